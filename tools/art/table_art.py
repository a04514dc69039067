"""The table's own pictures: background, carpet, logos, hand, buttons, slider, bubbles, board."""

import math

import cairo

import cards
import materials
from artlib import (SANS, SERIF, rgb, mix, fill, stroke, fill_stroke, rounded_rect, set_font,
                    draw_text, text_path, polygon, surface, save, vertical_gradient,
                    radial_gradient, ellipse)
from signs import GERMAN, FRENCH, draw_sign, GOLD, GOLD_DARK, INK

APPLICATION_NAME = "Jass"
GAME_NAMES = ["Schieber", "Differenzler", "Coiffeur", "Molotow", "Online"]
CREAM = rgb("#f6efdc")


def background():
    surf, ctx = surface(1024, 768)
    materials.paint_felt(ctx, 1024, 768)
    return surf


def carpet():
    size = 768
    surf, ctx = surface(size, size)
    r = 40
    rounded_rect(ctx, 4, 4, size - 8, size - 8, r)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    rounded_rect(ctx, 0, 0, size - 6, size - 6, r)
    ctx.save()
    ctx.clip()
    materials.paint_felt(ctx, size, size, rgb("#1d4f66"))
    ctx.restore()
    # border: a band of small signs between two gold lines
    band = 70
    rounded_rect(ctx, 16, 16, size - 38, size - 38, r - 10)
    stroke(ctx, GOLD, 3)
    rounded_rect(ctx, band, band, size - 6 - 2 * band, size - 6 - 2 * band, 16)
    stroke(ctx, GOLD, 3)
    rounded_rect(ctx, band + 8, band + 8, size - 22 - 2 * band, size - 22 - 2 * band, 12)
    stroke(ctx, rgb("#f2c12e", 0.5), 1.2)
    mid = (16 + band) / 2.0 + 1
    inner = size - 6
    count = 11
    k = 0
    for side in range(4):
        for i in range(count):
            t = (i + 1) / (count + 1.0)
            along = mid + (inner - 2 * mid) * t
            x, y = [(along, mid), (inner - mid, along), (inner - along, inner - mid),
                    (mid, inner - along)][side]
            if i % 2 == 0:
                ctx.new_path()
                ctx.arc(x, y, 17, 0, 2 * math.pi)
                fill(ctx, rgb("#f6efdc", 0.92))
                draw_sign(ctx, GERMAN, k % 4, x, y, 24, side * math.pi / 2)
                k += 1
            else:
                ctx.new_path()
                polygon(ctx, [(x - 6, y), (x, y - 6), (x + 6, y), (x, y + 6)])
                fill(ctx, GOLD)
    for x, y in ((mid, mid), (inner - mid, mid), (inner - mid, inner - mid), (mid, inner - mid)):
        ctx.new_path()
        for a in range(8):
            ang = a * math.pi / 4
            ctx.move_to(x, y)
            ctx.line_to(x + 18 * math.cos(ang), y + 18 * math.sin(ang))
        stroke(ctx, GOLD, 3)
        ctx.new_path()
        ctx.arc(x, y, 7, 0, 2 * math.pi)
        fill_stroke(ctx, rgb("#cf2030"), GOLD, 2)
    return surf


def draw_card_image(ctx, deck, colour, rank, x, y, width, angle, drop=0.0):
    """A card from the atlas drawing code, its body `width` wide, turned about a point
    `drop` card heights below its bottom middle at (x, y)."""
    s = width / float(cards.BODY[2])
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.scale(s, s)
    ctx.translate(-cards.CX, -(cards.BODY[1] + cards.BODY[3] + drop * cards.BODY[3]))
    ctx.save()
    cards.body_path(ctx, 3, 3)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    ctx.fill()
    ctx.restore()
    cards.draw_card(ctx, deck, colour, rank)
    ctx.restore()


def card_fan(ctx, x, y, width, spread, deck=GERMAN):
    """Five cards fanned about a point below (x, y), the bottom middle of the middle card."""
    picks = [(3, 8), (1, 8), (0, 7), (2, 6), (3, 5)] if deck == GERMAN else \
            [(2, 8), (1, 8), (0, 7), (3, 6), (1, 5)]
    n = len(picks)
    drop = 0.45
    height = width * cards.BODY[3] / float(cards.BODY[2])
    for i, (c, r) in enumerate(picks):
        a = (i - (n - 1) / 2.0) * spread
        draw_card_image(ctx, deck, c, r, x, y + drop * height, width, a, drop)


def _title(ctx, text, cx, cy, size, family=SERIF, max_width=None):
    set_font(ctx, size, bold=True, family=family)
    ctx.new_path()
    text_path(ctx, text, cx + size * 0.02, cy + size * 0.025, max_width)
    ctx.set_source_rgba(0, 0, 0, 0.45)
    ctx.fill()
    ctx.new_path()
    text_path(ctx, text, cx, cy, max_width)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    stroke(ctx, rgb("#3a1f08"), size * 0.09, preserve=True)
    ext = ctx.fill_extents()
    ctx.set_source(vertical_gradient(ext[1], ext[3], [(0, rgb("#fff3b0")), (0.5, GOLD),
                                                      (1, rgb("#b8780c"))]))
    ctx.fill()


def logo():
    surf, ctx = surface(1024, 384)
    card_fan(ctx, 250, 300, 110, 0.26)
    _title(ctx, APPLICATION_NAME, 640, 200, 200)
    return surf


def _emblem(ctx, index, cx, cy):
    if index == 0:
        # Schieber: a fan of cards with a push arrow
        card_fan(ctx, cx - 20, cy + 60, 56, 0.3)
        ctx.new_path()
        ctx.move_to(cx + 40, cy - 10)
        ctx.curve_to(cx + 70, cy - 60, cx + 110, cy - 40, cx + 116, cy - 10)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        stroke(ctx, INK, 14)
        ctx.move_to(cx + 40, cy - 10)
        ctx.curve_to(cx + 70, cy - 60, cx + 110, cy - 40, cx + 116, cy - 10)
        stroke(ctx, GOLD, 8)
        polygon(ctx, [(cx + 100, cy - 14), (cx + 132, cy - 14), (cx + 117, cy + 10)])
        fill_stroke(ctx, GOLD, INK, 3)
    elif index == 1:
        # Differenzler: a target with a dart
        for i, c in enumerate([rgb("#f6efdc"), rgb("#cf2030"), rgb("#f6efdc"), rgb("#cf2030")]):
            ctx.new_path()
            ctx.arc(cx, cy, 62 - i * 15, 0, 2 * math.pi)
            fill_stroke(ctx, c, INK, 2.5)
        ctx.new_path()
        ctx.arc(cx, cy, 9, 0, 2 * math.pi)
        fill(ctx, GOLD)
        ctx.move_to(cx + 4, cy - 4)
        ctx.line_to(cx + 70, cy - 70)
        stroke(ctx, INK, 5)
        polygon(ctx, [(cx + 62, cy - 78), (cx + 84, cy - 84), (cx + 78, cy - 62)])
        fill_stroke(ctx, rgb("#2c5aa0"), INK, 2)
    elif index == 2:
        # Coiffeur: scissors and a comb
        ctx.save()
        ctx.translate(cx - 30, cy)
        ctx.rotate(-0.3)
        rounded_rect(ctx, -20, -62, 40, 124, 6)
        fill_stroke(ctx, rgb("#cf2030"), INK, 3)
        for i in range(11):
            ctx.move_to(-20, -55 + i * 11)
            ctx.line_to(-40, -55 + i * 11)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        stroke(ctx, INK, 8)
        for i in range(11):
            ctx.move_to(-20, -55 + i * 11)
            ctx.line_to(-38, -55 + i * 11)
        stroke(ctx, rgb("#cf2030"), 4.5)
        ctx.restore()
        ctx.save()
        ctx.translate(cx + 40, cy)
        for side in (-1, 1):
            ctx.save()
            ctx.rotate(side * 0.35)
            polygon(ctx, [(-5, -70), (5, -70), (7, 10), (-7, 10)])
            fill_stroke(ctx, rgb("#d9dee3"), INK, 3)
            ctx.new_path()
            ctx.arc(0, 34, 16, 0, 2 * math.pi)
            ctx.set_line_width(8)
            ctx.set_source_rgba(*INK)
            ctx.stroke_preserve()
            ctx.set_line_width(4.5)
            ctx.set_source_rgba(*GOLD)
            ctx.stroke()
            ctx.restore()
        ctx.new_path()
        ctx.arc(0, 0, 5, 0, 2 * math.pi)
        fill_stroke(ctx, GOLD, INK, 2)
        ctx.restore()
    elif index == 3:
        # Molotow: a flame
        ctx.new_path()
        ctx.move_to(cx, cy + 66)
        ctx.curve_to(cx - 62, cy + 60, cx - 62, cy - 10, cx - 20, cy - 40)
        ctx.curve_to(cx - 18, cy - 14, cx - 8, cy - 6, cx - 2, cy - 4)
        ctx.curve_to(cx - 12, cy - 36, cx + 6, cy - 60, cx + 10, cy - 76)
        ctx.curve_to(cx + 40, cy - 46, cx + 66, cy + 6, cx + 46, cy + 44)
        ctx.curve_to(cx + 38, cy + 58, cx + 20, cy + 66, cx, cy + 66)
        ctx.close_path()
        ctx.set_source(vertical_gradient(cy - 76, cy + 66, [(0, rgb("#ffe27a")), (0.5, rgb("#f08a1c")),
                                                            (1, rgb("#cf2030"))]))
        ctx.fill_preserve()
        stroke(ctx, INK, 3)
        ctx.new_path()
        ctx.move_to(cx, cy + 60)
        ctx.curve_to(cx - 30, cy + 56, cx - 28, cy + 20, cx - 8, cy + 6)
        ctx.curve_to(cx - 4, cy + 22, cx + 10, cy + 26, cx + 14, cy + 8)
        ctx.curve_to(cx + 34, cy + 30, cx + 26, cy + 58, cx, cy + 60)
        fill(ctx, rgb("#fff3b0"))
    else:
        # Online: a globe with two cards played in front of it
        gx, gy, r = cx - 24, cy - 2, 58
        ctx.new_path()
        ctx.arc(gx, gy, r, 0, 2 * math.pi)
        ctx.set_source(radial_gradient(gx - 18, gy - 22, 5, r + 6, [(0, rgb("#8fd0f4")), (1, rgb("#1f5f9a"))]))
        ctx.fill_preserve()
        stroke(ctx, INK, 3)
        ctx.save()
        ctx.arc(gx, gy, r, 0, 2 * math.pi)
        ctx.clip()
        for rx in (20, 40):
            ctx.new_path()
            ellipse(ctx, gx, gy, rx, r)
            stroke(ctx, rgb("#e8f4fb"), 3)
        for dy in (-30, 0, 30):
            ctx.move_to(gx - r, gy + dy)
            ctx.line_to(gx + r, gy + dy)
        stroke(ctx, rgb("#e8f4fb"), 3)
        ctx.restore()
        draw_card_image(ctx, GERMAN, 1, 5, cx + 34, cy + 64, 42, -0.18)
        draw_card_image(ctx, GERMAN, 3, 8, cx + 62, cy + 66, 42, 0.2)


def game_logos():
    surf, ctx = surface(512, 1280)
    for i, name in enumerate(GAME_NAMES):
        top = i * 256
        # Each logo keeps to its band with a clear margin, so filtering never
        # shows a neighbour's edge.
        ctx.save()
        ctx.rectangle(0, top + 8, 512, 240)
        ctx.clip()
        # The emblem stays above the lower 40 % of the band: a game's corner logo
        # shows that strip, the title alone.
        ctx.save()
        ctx.rectangle(0, top + 8, 512, 140)
        ctx.clip()
        _emblem(ctx, i, 256, top + 78)
        ctx.restore()
        _title(ctx, name, 256, top + 205, 60, family=SANS, max_width=340)
        ctx.restore()
    return surf


def hand():
    """A white glove pointing right, the tip of the index finger at (255, 100)."""
    surf, ctx = surface(256, 200)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    line = 4
    glove = rgb("#fbfbf8")
    shade = rgb("#dedcd4")

    def shape(draw, colour=glove):
        ctx.new_path()
        draw()
        fill_stroke(ctx, colour, INK, line)
    # cuff
    shape(lambda: rounded_rect(ctx, 6, 62, 40, 100, 12), rgb("#2c5aa0"))
    ctx.move_to(18, 68)
    ctx.line_to(18, 156)
    stroke(ctx, rgb("#5a86c8"), 3)
    # back of the hand
    shape(lambda: rounded_rect(ctx, 38, 66, 112, 96, 36))
    # folded fingers, the lowest first
    for y in (146, 130, 114):
        shape(lambda y=y: rounded_rect(ctx, 104, y - 2, 58, 22, 11))
    # index finger
    shape(lambda: rounded_rect(ctx, 112, 84, 142, 32, 16))
    ctx.move_to(196, 90)
    ctx.line_to(196, 110)
    ctx.move_to(160, 90)
    ctx.line_to(160, 110)
    stroke(ctx, shade, 3)
    # thumb across the folded fingers
    def thumb():
        ctx.move_to(70, 112)
        ctx.curve_to(86, 104, 120, 108, 140, 112)
        ctx.curve_to(152, 114, 152, 130, 140, 130)
        ctx.curve_to(116, 132, 92, 130, 74, 132)
        ctx.close_path()
    shape(thumb)
    # glove seams on the back
    for x in (62, 82):
        ctx.move_to(x, 80)
        ctx.curve_to(x + 6, 92, x + 6, 100, x + 4, 106)
    stroke(ctx, shade, 3)
    return surf


def _round_button(ctx, cx, cy, r, over=False):
    ctx.new_path()
    ctx.arc(cx, cy + 1.5, r, 0, 2 * math.pi)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    ctx.new_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source(radial_gradient(cx - r * 0.3, cy - r * 0.4, r * 0.1, r * 1.2,
                                   [(0, rgb("#4d6a80")), (1, rgb("#17232d"))]))
    ctx.fill_preserve()
    stroke(ctx, rgb("#c9d6df"), 2)


def wind_buttons():
    surf, ctx = surface(384, 64)
    for k in range(6):
        cx, cy = 32 + 64 * k, 32
        _round_button(ctx, cx, cy, 28)
        ctx.set_source_rgba(*CREAM)
        def tri(x, left):
            d = -1 if left else 1
            polygon(ctx, [(x - 7 * d, cy - 11), (x + 7 * d, cy), (x - 7 * d, cy + 11)])
            ctx.fill()
        def bar(x):
            ctx.rectangle(x - 2.5, cy - 11, 5, 22)
            ctx.fill()
        if k == 0:
            bar(cx - 10); tri(cx - 1, True); tri(cx + 10, True)
        elif k == 1:
            tri(cx - 5, True); tri(cx + 7, True)
        elif k == 2:
            tri(cx, True)
        elif k == 3:
            tri(cx, False)
        elif k == 4:
            tri(cx - 7, False); tri(cx + 5, False)
        else:
            tri(cx - 10, False); tri(cx + 1, False); bar(cx + 10)
    return surf


def number_buttons():
    surf, ctx = surface(640, 64)
    set_font(ctx, 34, bold=True)
    for d in range(10):
        cx = 32 + 64 * d
        _round_button(ctx, cx, 32, 28)
        draw_text(ctx, str(d), cx, 32, CREAM)
    return surf


def slider_bar():
    surf, ctx = surface(512, 32)
    rounded_rect(ctx, 4, 10, 504, 12, 6)
    ctx.set_source(vertical_gradient(10, 22, [(0, rgb("#0f161c")), (1, rgb("#3a4a56"))]))
    ctx.fill_preserve()
    stroke(ctx, rgb("#c9d6df"), 1.5)
    for i in range(17):
        x = 10 + i * (492 / 16.0)
        long = i % 4 == 0
        ctx.move_to(x, 2 if long else 5)
        ctx.line_to(x, 9)
        ctx.move_to(x, 23)
        ctx.line_to(x, 30 if long else 27)
    stroke(ctx, CREAM, 2)
    return surf


def slider_over_bar():
    surf, ctx = surface(512, 32)
    ctx.rectangle(0, 11, 512, 10)
    ctx.set_source(vertical_gradient(11, 21, [(0, rgb("#ffe27a")), (1, rgb("#e39a16"))]))
    ctx.fill()
    return surf


def slider_needle():
    surf, ctx = surface(32, 80)
    ctx.new_path()
    ctx.move_to(16, 78)
    ctx.line_to(4, 58)
    ctx.line_to(4, 6)
    ctx.curve_to(4, 2, 28, 2, 28, 6)
    ctx.line_to(28, 58)
    ctx.close_path()
    ctx.set_source(vertical_gradient(0, 80, [(0, rgb("#fff3b0")), (1, rgb("#d08a12"))]))
    ctx.fill_preserve()
    stroke(ctx, INK, 2)
    ctx.move_to(16, 12)
    ctx.line_to(16, 56)
    stroke(ctx, rgb("#8a5a10"), 2)
    return surf


BUBBLE_FILL = rgb("#18222c", 0.86)


def bubble(rim):
    """A frame stretched with a 30-px border: rows and columns 30..97 stay one colour."""
    surf, ctx = surface(128, 128)
    rounded_rect(ctx, 2, 2, 124, 124, 22)
    fill(ctx, BUBBLE_FILL)
    rounded_rect(ctx, 9, 9, 110, 110, 16)
    stroke(ctx, rim, 3)
    rounded_rect(ctx, 3, 3, 122, 122, 21)
    stroke(ctx, rgb("#000000", 0.5), 1.5)
    return surf


def board():
    w, h = 400, 600
    surf, ctx = surface(w, h)
    # wooden frame inside the 30-px margin
    rounded_rect(ctx, 0, 0, w, h, 14)
    ctx.save()
    ctx.clip()
    ctx.set_source_surface(materials.wood(512), 0, 0)
    ctx.paint()
    ctx.set_source(vertical_gradient(0, h, [(0, rgb("#ffffff", 0.12)), (1, rgb("#000000", 0.2))]))
    ctx.paint()
    ctx.restore()
    rounded_rect(ctx, 1, 1, w - 2, h - 2, 13)
    stroke(ctx, rgb("#2e1808"), 2)
    ctx.rectangle(22, 22, w - 44, h - 44)
    stroke(ctx, rgb("#3a2010", 0.8), 3)
    # slate
    ctx.rectangle(24, 24, w - 48, h - 48)
    ctx.set_source(radial_gradient(w / 2.0, h / 2.0, 40, h * 0.6,
                                   [(0, rgb("#34403d")), (1, rgb("#232c2a"))]))
    ctx.fill()
    materials._tiled(ctx, materials._tile(17), 2.0, 0.05, w, h)
    return surf


def write(out2d):
    save(background(), out2d + "/background.png")
    save(carpet(), out2d + "/carpet.png")
    save(logo(), out2d + "/logo.png")
    save(game_logos(), out2d + "/gameLogos.png")
    save(hand(), out2d + "/hand.png")
    save(wind_buttons(), out2d + "/windButtons.png")
    save(number_buttons(), out2d + "/numberButtons.png")
    save(slider_bar(), out2d + "/sliderBar.png")
    save(slider_over_bar(), out2d + "/sliderOverBar.png")
    save(slider_needle(), out2d + "/sliderNeedle.png")
    save(bubble(rgb("#d8dee4", 0.85)), out2d + "/bubble.png")
    save(bubble(rgb("#ff4a4a")), out2d + "/bubbleAlert.png")
    save(bubble(rgb("#4ccf5a")), out2d + "/bubbleTrump.png")
    save(board(), out2d + "/board.png")
    save(materials.felt(), out2d + "/tableFelt.png")
    save(materials.wood(), out2d + "/tableWood.png")
