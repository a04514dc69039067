"""The eight suit signs, each drawn in a unit box centred on the origin (height 1)."""

import math

import cairo

from artlib import (rgb, fill, stroke, fill_stroke, ellipse, polygon,
                    radial_gradient, vertical_gradient)

INK = rgb("#2b1a0e")
GOLD = rgb("#f2c12e")
GOLD_DARK = rgb("#c98a12")
RED = rgb("#cf2030")
RED_DARK = rgb("#8e1020")
GREEN = rgb("#3f8f38")
GREEN_DARK = rgb("#24602a")
BROWN = rgb("#7b4a22")
WHITE = rgb("#fbf8ee")
FRENCH_RED = rgb("#d2142c")
FRENCH_BLACK = rgb("#161616")

GERMAN = 0
FRENCH = 1


def _line(size):
    # Outline in unit space: at least about one pixel at small sizes.
    return max(0.035, 1.1 / size)


def _oak_leaf(ctx, base, tip, width, lobes):
    bx, by = base
    tx, ty = tip
    length = math.hypot(tx - bx, ty - by)
    ux, uy = (tx - bx) / length, (ty - by) / length
    nx, ny = -uy, ux
    steps = 60
    left, right = [], []
    for i in range(steps + 1):
        t = i / steps
        env = math.sin(math.pi * min(1.0, t * 1.08)) ** 0.8
        lobe = 0.62 + 0.38 * abs(math.sin(lobes * math.pi * t))
        w = width * env * lobe
        px, py = bx + ux * length * t, by + uy * length * t
        left.append((px + nx * w, py + ny * w))
        right.append((px - nx * w, py - ny * w))
    polygon(ctx, left + right[::-1])
    return (bx, by), (tx, ty)


def eichel(ctx, lw):
    # oak leaf behind, to the upper left and upper right
    for side in (-1, 1):
        ctx.new_path()
        _oak_leaf(ctx, (0.02 * side, -0.16), (0.40 * side, -0.47), 0.13, 3.5)
        fill_stroke(ctx, GREEN if side < 0 else mix_green(), INK, lw)
        ctx.move_to(0.02 * side, -0.16)
        ctx.line_to(0.36 * side, -0.43)
        stroke(ctx, GREEN_DARK, lw * 0.7)
    # stem
    ctx.move_to(0, -0.12)
    ctx.curve_to(0.0, -0.22, 0.04, -0.28, 0.08, -0.33)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    stroke(ctx, INK, lw * 2.6)
    ctx.move_to(0, -0.12)
    ctx.curve_to(0.0, -0.22, 0.04, -0.28, 0.08, -0.33)
    stroke(ctx, BROWN, lw * 1.2)
    # nut
    ctx.new_path()
    ctx.move_to(-0.25, 0.0)
    ctx.curve_to(-0.27, 0.22, -0.12, 0.44, 0.0, 0.49)
    ctx.curve_to(0.12, 0.44, 0.27, 0.22, 0.25, 0.0)
    ctx.close_path()
    ctx.set_source(radial_gradient(-0.08, 0.12, 0.02, 0.36,
                                   [(0, rgb("#ffe9a0")), (0.5, GOLD), (1, GOLD_DARK)]))
    ctx.fill_preserve()
    stroke(ctx, INK, lw)
    ctx.move_to(0.0, 0.40)
    ctx.line_to(0.0, 0.49)
    stroke(ctx, INK, lw)
    # cap with scales
    ctx.new_path()
    ctx.move_to(-0.30, 0.04)
    ctx.curve_to(-0.31, -0.10, -0.17, -0.17, 0.0, -0.17)
    ctx.curve_to(0.17, -0.17, 0.31, -0.10, 0.30, 0.04)
    ctx.curve_to(0.15, 0.09, -0.15, 0.09, -0.30, 0.04)
    ctx.close_path()
    fill(ctx, BROWN, preserve=True)
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    for k in range(-6, 7):
        ctx.move_to(k * 0.07 - 0.2, 0.1)
        ctx.line_to(k * 0.07 + 0.1, -0.2)
        ctx.move_to(k * 0.07 + 0.2, 0.1)
        ctx.line_to(k * 0.07 - 0.1, -0.2)
    stroke(ctx, rgb("#4a2a10"), lw * 0.6)
    ctx.restore()
    ctx.new_path()
    ctx.move_to(-0.30, 0.04)
    ctx.curve_to(-0.31, -0.10, -0.17, -0.17, 0.0, -0.17)
    ctx.curve_to(0.17, -0.17, 0.31, -0.10, 0.30, 0.04)
    ctx.curve_to(0.15, 0.09, -0.15, 0.09, -0.30, 0.04)
    ctx.close_path()
    stroke(ctx, INK, lw)


def mix_green():
    return rgb("#4fa243")


def rosen(ctx, lw):
    # sepals between the petals
    for k in range(5):
        a = -math.pi / 2 + math.pi / 5 + k * 2 * math.pi / 5
        ca, sa = math.cos(a), math.sin(a)
        tip = (0.49 * ca, 0.49 * sa)
        l = (0.22 * math.cos(a - 0.42), 0.22 * math.sin(a - 0.42))
        r = (0.22 * math.cos(a + 0.42), 0.22 * math.sin(a + 0.42))
        ctx.move_to(*l)
        ctx.curve_to(0.36 * math.cos(a - 0.12), 0.36 * math.sin(a - 0.12),
                     tip[0], tip[1], tip[0], tip[1])
        ctx.curve_to(0.36 * math.cos(a + 0.12), 0.36 * math.sin(a + 0.12), r[0], r[1], r[0], r[1])
        ctx.close_path()
        fill_stroke(ctx, GREEN, INK, lw)
    # outer petals
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        ctx.new_path()
        ctx.arc(0.22 * math.cos(a), 0.22 * math.sin(a), 0.205, 0, 2 * math.pi)
        fill(ctx, RED)
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        ctx.new_path()
        ctx.arc(0.22 * math.cos(a), 0.22 * math.sin(a), 0.205, a - 1.9, a + 1.9)
        stroke(ctx, INK, lw)
    # inner petals
    for k in range(5):
        a = -math.pi / 2 + math.pi / 5 + k * 2 * math.pi / 5
        ctx.new_path()
        ctx.arc(0.12 * math.cos(a), 0.12 * math.sin(a), 0.11, 0, 2 * math.pi)
        fill_stroke(ctx, rgb("#e8505a"), RED_DARK, lw * 0.7)
    # seed
    ctx.new_path()
    ctx.arc(0, 0, 0.105, 0, 2 * math.pi)
    ctx.set_source(radial_gradient(-0.03, -0.03, 0.0, 0.11, [(0, rgb("#fff1a8")), (1, GOLD)]))
    ctx.fill_preserve()
    stroke(ctx, INK, lw * 0.8)
    for k in range(6):
        a = k * math.pi / 3
        ctx.arc(0.055 * math.cos(a), 0.055 * math.sin(a), 0.016, 0, 2 * math.pi)
        ctx.new_sub_path()
    ctx.arc(0, 0, 0.016, 0, 2 * math.pi)
    fill(ctx, GOLD_DARK)


def _shield_path(ctx, inset=0.0):
    i = inset
    ctx.new_path()
    ctx.move_to(-0.37 + i, -0.47 + i)
    ctx.curve_to(-0.12, -0.42 + i, 0.12, -0.42 + i, 0.37 - i, -0.47 + i)
    ctx.line_to(0.37 - i, 0.0)
    ctx.curve_to(0.37 - i, 0.25 - i * 0.3, 0.2 - i * 0.5, 0.40 - i, 0.0, 0.49 - i * 1.3)
    ctx.curve_to(-0.2 + i * 0.5, 0.40 - i, -0.37 + i, 0.25 - i * 0.3, -0.37 + i, 0.0)
    ctx.close_path()


def schilten(ctx, lw):
    _shield_path(ctx)
    ctx.set_source(vertical_gradient(-0.5, 0.5, [(0, rgb("#ffe27a")), (1, GOLD_DARK)]))
    ctx.fill_preserve()
    stroke(ctx, INK, lw)
    _shield_path(ctx, 0.075)
    fill_stroke(ctx, RED, INK, lw * 0.8)
    # a white band across with a gold boss
    ctx.save()
    _shield_path(ctx, 0.075)
    ctx.clip()
    ctx.rectangle(-0.5, -0.09, 1.0, 0.16)
    fill_stroke(ctx, WHITE, INK, lw * 0.8)
    ctx.restore()
    ctx.new_path()
    ctx.arc(0, -0.01, 0.075, 0, 2 * math.pi)
    fill_stroke(ctx, GOLD, INK, lw * 0.8)
    # rivets in the rim
    for x, y in ((-0.29, -0.37), (0.29, -0.37), (0.0, 0.38)):
        ctx.new_path()
        ctx.arc(x, y, 0.022, 0, 2 * math.pi)
        fill(ctx, INK)


def schellen(ctx, lw):
    cy = 0.07
    r = 0.40
    # top loop
    ctx.new_path()
    ctx.arc(0, cy - r - 0.03, 0.065, 0, 2 * math.pi)
    stroke(ctx, INK, lw * 2.6)
    ctx.arc(0, cy - r - 0.03, 0.065, 0, 2 * math.pi)
    stroke(ctx, GOLD, lw * 1.1)
    # ball
    ctx.new_path()
    ctx.arc(0, cy, r, 0, 2 * math.pi)
    ctx.set_source(radial_gradient(-0.12, cy - 0.14, 0.02, r * 1.15,
                                   [(0, rgb("#fff3b8")), (0.45, GOLD), (1, GOLD_DARK)]))
    ctx.fill_preserve()
    stroke(ctx, INK, lw)
    # band
    ctx.save()
    ctx.arc(0, cy, r, 0, 2 * math.pi)
    ctx.clip()
    ctx.new_path()
    ctx.move_to(-0.5, cy - 0.16)
    ctx.curve_to(-0.2, cy - 0.10, 0.2, cy - 0.10, 0.5, cy - 0.16)
    ctx.line_to(0.5, cy - 0.02)
    ctx.curve_to(0.2, cy + 0.04, -0.2, cy + 0.04, -0.5, cy - 0.02)
    ctx.close_path()
    fill_stroke(ctx, RED, INK, lw * 0.8)
    for k in range(-3, 4):
        ctx.new_path()
        ctx.arc(k * 0.1, cy - 0.075 + 0.02 * (1 - abs(k) / 3.0), 0.022, 0, 2 * math.pi)
        fill(ctx, GOLD)
    ctx.restore()
    # slit from a round hole
    hy = cy + 0.2
    ctx.new_path()
    ctx.move_to(0, hy)
    ctx.line_to(0, cy + r)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    stroke(ctx, INK, lw * 1.5)
    ctx.new_path()
    ctx.arc(0, hy, 0.06, 0, 2 * math.pi)
    fill(ctx, INK)
    ctx.move_to(-0.2, hy - 0.02)
    ctx.curve_to(-0.14, hy + 0.03, -0.08, hy + 0.04, -0.065, hy + 0.03)
    ctx.move_to(0.2, hy - 0.02)
    ctx.curve_to(0.14, hy + 0.03, 0.08, hy + 0.04, 0.065, hy + 0.03)
    stroke(ctx, INK, lw * 0.8)
    # highlight
    ctx.new_path()
    ellipse(ctx, -0.17, cy - 0.24, 0.07, 0.035)
    fill(ctx, rgb("#ffffff", 0.7))


def herz(ctx, colour):
    ctx.new_path()
    ctx.move_to(0, 0.46)
    ctx.curve_to(-0.12, 0.31, -0.48, 0.09, -0.48, -0.17)
    ctx.curve_to(-0.48, -0.36, -0.36, -0.47, -0.23, -0.47)
    ctx.curve_to(-0.11, -0.47, -0.03, -0.39, 0, -0.28)
    ctx.curve_to(0.03, -0.39, 0.11, -0.47, 0.23, -0.47)
    ctx.curve_to(0.36, -0.47, 0.48, -0.36, 0.48, -0.17)
    ctx.curve_to(0.48, 0.09, 0.12, 0.31, 0, 0.46)
    ctx.close_path()
    fill(ctx, colour)


def egge(ctx, colour):
    ctx.new_path()
    ctx.move_to(0, -0.5)
    ctx.curve_to(0.1, -0.32, 0.23, -0.14, 0.38, 0)
    ctx.curve_to(0.23, 0.14, 0.1, 0.32, 0, 0.5)
    ctx.curve_to(-0.1, 0.32, -0.23, 0.14, -0.38, 0)
    ctx.curve_to(-0.23, -0.14, -0.1, -0.32, 0, -0.5)
    ctx.close_path()
    fill(ctx, colour)


def schufle(ctx, colour):
    ctx.new_path()
    ctx.move_to(0, -0.5)
    ctx.curve_to(0.1, -0.34, 0.46, -0.14, 0.46, 0.1)
    ctx.curve_to(0.46, 0.28, 0.34, 0.37, 0.22, 0.37)
    ctx.curve_to(0.12, 0.37, 0.06, 0.33, 0.03, 0.27)
    ctx.curve_to(0.05, 0.37, 0.1, 0.45, 0.19, 0.5)
    ctx.line_to(-0.19, 0.5)
    ctx.curve_to(-0.1, 0.45, -0.05, 0.37, -0.03, 0.27)
    ctx.curve_to(-0.06, 0.33, -0.12, 0.37, -0.22, 0.37)
    ctx.curve_to(-0.34, 0.37, -0.46, 0.28, -0.46, 0.1)
    ctx.curve_to(-0.46, -0.14, -0.1, -0.34, 0, -0.5)
    ctx.close_path()
    fill(ctx, colour)


def chruez(ctx, colour):
    ctx.new_path()
    for x, y in ((0, -0.27), (-0.245, 0.07), (0.245, 0.07)):
        ctx.new_sub_path()
        ctx.arc(x, y, 0.215, 0, 2 * math.pi)
    fill(ctx, colour)
    polygon(ctx, [(0, -0.2), (0.14, 0.06), (0, 0.16), (-0.14, 0.06)])
    fill(ctx, colour)
    ctx.move_to(-0.04, 0.1)
    ctx.curve_to(-0.04, 0.3, -0.1, 0.43, -0.19, 0.5)
    ctx.line_to(0.19, 0.5)
    ctx.curve_to(0.1, 0.43, 0.04, 0.3, 0.04, 0.1)
    ctx.close_path()
    fill(ctx, colour)


GERMAN_SIGNS = [eichel, rosen, schilten, schellen]
FRENCH_SIGNS = [egge, herz, schufle, chruez]
FRENCH_COLOURS = [FRENCH_RED, FRENCH_RED, FRENCH_BLACK, FRENCH_BLACK]


def draw_sign(ctx, deck, colour, cx, cy, size, angle=0.0, tint=None):
    """Draws sign `colour` (0..3 in the engine's order) of `deck`, `size` pixels high.
    A tint replaces the French colour (greyed buttons)."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(size, size)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    if deck == GERMAN:
        GERMAN_SIGNS[colour](ctx, _line(size))
    else:
        FRENCH_SIGNS[colour](ctx, tint or FRENCH_COLOURS[colour])
    ctx.restore()
