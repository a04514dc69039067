"""Window pictures: the start-up splash, the rating page background and the icons."""

import math

import materials
import table_art
from artlib import (SANS, rgb, fill, stroke, fill_stroke, rounded_rect, set_font, draw_text,
                    surface, save, vertical_gradient, radial_gradient)
from signs import GERMAN, FRENCH, draw_sign, GOLD

ICON_SIZES = [16, 32, 48, 64, 128, 256]


def startup_splash():
    w, h = 640, 400
    surf, ctx = surface(w, h)
    materials.paint_felt(ctx, w, h)
    ctx.set_source(radial_gradient(w / 2.0, h / 2.0, 60, 420, [(0, rgb("#000000", 0.0)),
                                                               (1, rgb("#000000", 0.45))]))
    ctx.paint()
    table_art._title(ctx, table_art.APPLICATION_NAME, 320, 90, 120)
    table_art.card_fan(ctx, 205, 330, 92, 0.24)
    table_art.card_fan(ctx, 435, 330, 92, 0.24, FRENCH)
    set_font(ctx, 18, bold=True)
    draw_text(ctx, "Schieber · Differenzler · Coiffeur · Molotow", 320, 378, rgb("#f6efdc"),
              outline=rgb("#000000", 0.6), outline_width=3)
    ctx.rectangle(1, 1, w - 2, h - 2)
    stroke(ctx, GOLD, 2)
    return surf


def rating_back():
    w, h = 360, 600
    surf, ctx = surface(w, h)
    ctx.set_source(vertical_gradient(0, h, [(0, rgb("#1c2833")), (1, rgb("#0c1218"))]))
    ctx.paint()
    ctx.set_source_rgba(1, 1, 1, 0.035)
    for k in range(-20, 40):
        ctx.move_to(k * 24, 0)
        ctx.line_to(k * 24 - h, h)
    ctx.set_line_width(8)
    ctx.stroke()
    for i, x in enumerate((60, 140, 220, 300)):
        draw_sign(ctx, GERMAN, i, x, h - 36, 26)
    ctx.save()
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgba(0.05, 0.08, 0.1, 0.45)
    ctx.fill()
    ctx.restore()
    ctx.rectangle(4, 4, w - 8, h - 8)
    stroke(ctx, rgb("#f2c12e", 0.6), 1.5)
    return surf


def app_icon(size):
    surf, ctx = surface(size, size)
    s = size / 256.0
    ctx.scale(s, s)
    rounded_rect(ctx, 8, 8, 240, 240, 48)
    ctx.set_source(vertical_gradient(8, 248, [(0, rgb("#2f8a4e")), (1, rgb("#175a30"))]))
    ctx.fill_preserve()
    stroke(ctx, rgb("#0f3a20"), max(4, 2 / s))
    # two cards fanned, the front one an acorn ace
    for angle, dx, sign in ((-0.32, -22, None), (0.18, 18, 0)):
        ctx.save()
        ctx.translate(128 + dx, 140)
        ctx.rotate(angle)
        rounded_rect(ctx, -56, -88, 112, 176, 14)
        fill_stroke(ctx, rgb("#fdfbf4"), rgb("#2b1a0e"), max(3, 1.5 / s))
        if sign is None:
            rounded_rect(ctx, -44, -76, 88, 152, 8)
            fill(ctx, rgb("#9c1f2b"))
        else:
            draw_sign(ctx, GERMAN, 3 if size < 32 else 1, 0, 0, 110 if size < 32 else 96)
        ctx.restore()
    return surf


def write(out2d):
    save(startup_splash(), out2d + "/startupSplash.png")
    save(rating_back(), out2d + "/ratingBack.png")
    for size in ICON_SIZES:
        save(app_icon(size), out2d + "/appicon%d.png" % size)
