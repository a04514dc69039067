"""The two card atlases (9 x 4 cells of 150 x 250) and the card back."""

import math

import cairo

import figures
from artlib import (SANS, rgb, fill, stroke, fill_stroke, rounded_rect, set_font, draw_text,
                    polygon, surface, save, radial_gradient, vertical_gradient)
from signs import GERMAN, FRENCH, FRENCH_COLOURS, draw_sign, GOLD, GOLD_DARK, GREEN, INK

CELL_W, CELL_H = 150, 250
BODY = (7, 12, 136, 226)          # x, y, w, h of the card inside its cell
RADIUS = 10
PAPER = rgb("#fdfbf4")
EDGE = rgb("#8d877a")

GERMAN_RANKS = ["6", "7", "8", "9", "10", "U", "O", "K", "A"]
FRENCH_RANKS = ["6", "7", "8", "9", "10", "B", "D", "K", "A"]
GERMAN_INDEX_COLOURS = [rgb("#2b1a0e")] * 4

# Index column: rank glyph and a small sign, top left; repeated turned at the bottom right.
INDEX_X = 24
INDEX_Y = 36
INDEX_SIZE = 44
INDEX_MAX_W = 30
INDEX_SIGN_Y = 68
INDEX_SIGN = 22

CX, CY = BODY[0] + BODY[2] / 2.0, BODY[1] + BODY[3] / 2.0


def body_path(ctx, x=0, y=0):
    rounded_rect(ctx, x + BODY[0], y + BODY[1], BODY[2], BODY[3], RADIUS)


def _index_colour(deck, colour):
    return FRENCH_COLOURS[colour] if deck == FRENCH else rgb("#1d1d1d")


def _turned(ctx, fn):
    """Runs fn a second time turned by half a turn about the card's centre."""
    fn()
    ctx.save()
    ctx.translate(CX, CY)
    ctx.rotate(math.pi)
    ctx.translate(-CX, -CY)
    fn()
    ctx.restore()


def draw_index(ctx, deck, colour, rank):
    label = (GERMAN_RANKS if deck == GERMAN else FRENCH_RANKS)[rank]

    def one():
        set_font(ctx, INDEX_SIZE, bold=True, family="DejaVu Sans")
        draw_text(ctx, label, INDEX_X, INDEX_Y, _index_colour(deck, colour), max_width=INDEX_MAX_W)
        draw_sign(ctx, deck, colour, INDEX_X, INDEX_SIGN_Y, INDEX_SIGN)
    _turned(ctx, one)


# Pip places as (x, y, turned) in the pip field.
def _rows(n):
    return [i / (n - 1) for i in range(n)]


def french_pips(rank):
    cols = (55, 95)
    top, bottom = 47, 203
    def y(t):
        return top + (bottom - top) * t
    spots = []
    def two(t):
        spots.extend([(cols[0], y(t)), (cols[1], y(t))])
    n = rank + 6
    if n in (6, 7, 8):
        for t in (0, 0.5, 1):
            two(t)
        if n >= 7:
            spots.append((75, y(0.25)))
        if n == 8:
            spots.append((75, y(0.75)))
    else:
        for t in _rows(4):
            two(t)
        if n == 9:
            spots.append((75, y(0.5)))
        else:
            spots.extend([(75, y(1 / 6.0)), (75, y(5 / 6.0))])
    return [(x, yy, yy > CY + 0.5) for x, yy in spots], 25


def german_pips(rank):
    top, bottom = 44, 206
    n = rank + 6
    def y(t):
        return top + (bottom - top) * t
    if n == 9:
        spots = [(x, y(t)) for t in _rows(4) for x in (55, 95)] + [(75, y(0.5))]
        return [(x, yy, False) for x, yy in spots], 27
    cols = (57, 93)
    if n == 8:
        spots = [(x, y(t)) for t in _rows(4) for x in cols]
    else:
        spots = [(x, y(t)) for t in (0, 0.5, 1) for x in cols]
        if n == 7:
            spots.append((75, y(0.25)))
    return [(x, yy, False) for x, yy in spots], 31


def draw_pips(ctx, deck, colour, rank):
    spots, size = (french_pips if deck == FRENCH else german_pips)(rank)
    for x, y, turned in spots:
        draw_sign(ctx, deck, colour, x, y, size, math.pi if turned else 0.0)
    if deck == GERMAN and rank == 0:
        # small ornaments between the rows
        for y in (85, 165):
            _sprig(ctx, CX, y, 0.6)


def _sprig(ctx, cx, cy, s):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(s, s)
    ctx.move_to(0, -22)
    ctx.line_to(0, 22)
    stroke(ctx, rgb("#6b4423"), 1.6)
    for k in (-1, 1):
        for y in (-14, -2, 10):
            ctx.new_path()
            ctx.save()
            ctx.translate(0, y)
            ctx.rotate(k * 0.9)
            ctx.scale(1, 0.45)
            ctx.arc(0, -9, 8, 0, 2 * math.pi)
            ctx.restore()
            fill_stroke(ctx, GREEN, INK, 0.8)
    ctx.restore()


def draw_banner(ctx, colour):
    # pole with a knob and a foot
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(50, 40)
    ctx.line_to(50, 222)
    stroke(ctx, INK, 6)
    ctx.move_to(50, 40)
    ctx.line_to(50, 222)
    stroke(ctx, rgb("#8a5a2b"), 3.6)
    ctx.new_path()
    ctx.arc(50, 34, 6, 0, 2 * math.pi)
    ctx.set_source(radial_gradient(48, 32, 0, 7, [(0, rgb("#fff0a0")), (1, GOLD_DARK)]))
    ctx.fill_preserve()
    stroke(ctx, INK, 1)
    # a waving cloth
    cloth = [rgb("#f6efe0"), rgb("#f6efe0"), rgb("#f6efe0"), rgb("#f6efe0")][colour]
    ctx.new_path()
    ctx.move_to(52, 44)
    ctx.curve_to(78, 36, 100, 54, 132, 44)
    ctx.curve_to(126, 80, 130, 116, 134, 150)
    ctx.curve_to(104, 160, 80, 142, 52, 150)
    ctx.close_path()
    ctx.set_source(vertical_gradient(40, 160, [(0, cloth), (1, rgb("#e4d8bf"))]))
    ctx.fill_preserve()
    stroke(ctx, INK, 1.3)
    # a coloured hem and fringe
    accent = [rgb("#3f8f38"), rgb("#cf2030"), rgb("#cf2030"), rgb("#2c5aa0")][colour]
    ctx.move_to(56, 50)
    ctx.curve_to(80, 43, 100, 60, 127, 50)
    ctx.move_to(56, 144)
    ctx.curve_to(82, 137, 104, 154, 129, 145)
    stroke(ctx, accent, 3)
    for k in range(9):
        t = k / 8.0
        x = 52 + 82 * t
        y = 150 + 8 * math.sin(t * math.pi * 1.2) - 2
        ctx.move_to(x, y)
        ctx.line_to(x, y + 6)
    stroke(ctx, GOLD_DARK, 1.4)
    draw_sign(ctx, GERMAN, colour, 92, 97, 56)


def draw_german_ace(ctx, colour):
    # a laurel wreath under a large sign, with a ribbon
    for side in (-1, 1):
        for k in range(9):
            a = math.pi / 2 + side * (0.35 + k * 0.27)
            x = CX + 48 * math.cos(a)
            y = CY + 8 + 60 * math.sin(a)
            ctx.save()
            ctx.translate(x, y)
            ctx.rotate(a + side * 1.2)
            ctx.scale(1, 0.42)
            ctx.new_path()
            ctx.arc(0, 0, 9, 0, 2 * math.pi)
            ctx.restore()
            fill_stroke(ctx, rgb("#4f9a44") if k % 2 else GREEN, INK, 0.8)
    ctx.new_path()
    ctx.move_to(CX - 30, CY + 72)
    ctx.curve_to(CX - 10, CY + 62, CX + 10, CY + 62, CX + 30, CY + 72)
    ctx.line_to(CX + 36, CY + 86)
    ctx.line_to(CX + 24, CY + 82)
    ctx.curve_to(CX + 8, CY + 76, CX - 8, CY + 76, CX - 24, CY + 82)
    ctx.line_to(CX - 36, CY + 86)
    ctx.close_path()
    fill_stroke(ctx, rgb("#cf2030"), INK, 1.0)
    draw_sign(ctx, GERMAN, colour, CX, CY - 4, 92)
    # small flourishes above and below
    for y, s in ((38, 1), (212, -1)):
        ctx.move_to(CX - 22, y)
        ctx.curve_to(CX - 10, y - 8 * s, CX - 4, y + 6 * s, CX, y)
        ctx.curve_to(CX + 4, y + 6 * s, CX + 10, y - 8 * s, CX + 22, y)
        stroke(ctx, GOLD_DARK, 1.6)


def draw_french_ace(ctx, colour):
    ctx.new_path()
    ctx.arc(CX, CY, 46, 0, 2 * math.pi)
    stroke(ctx, rgb("#d8cfb8"), 1.2)
    draw_sign(ctx, FRENCH, colour, CX, CY, 84)


FRAME = (14, 18, 122, 214)   # court frame; its corner at the index is cut away
NOTCH_W, NOTCH_H = 31, 68


def _court_frame_path(ctx):
    x, y, w, h = FRAME
    ctx.new_path()
    ctx.move_to(x + NOTCH_W, y)
    ctx.line_to(x + w, y)
    ctx.line_to(x + w, y + h - NOTCH_H)
    ctx.line_to(x + w - NOTCH_W, y + h - NOTCH_H)
    ctx.line_to(x + w - NOTCH_W, y + h)
    ctx.line_to(x, y + h)
    ctx.line_to(x, y + NOTCH_H)
    ctx.line_to(x + NOTCH_W, y + NOTCH_H)
    ctx.close_path()


GERMAN_STYLES = {
    # (under, ober, koenig) per colour
    0: (dict(robe=rgb("#3f7f3a"), trim=rgb("#f2c12e"), sleeve=rgb("#e9b33a"), hair=rgb("#6b4423"),
             headwear="cap", hose=rgb("#c0392b"), accent=rgb("#2f6f2a")),
        dict(robe=rgb("#b8322a"), trim=rgb("#f2c12e"), sleeve=rgb("#3f7f3a"), hair=rgb("#3a2616"),
             headwear="hat", hose=rgb("#2c5aa0"), accent=rgb("#2c5aa0")),
        dict(robe=rgb("#2c5aa0"), trim=rgb("#f2c12e"), sleeve=rgb("#2c5aa0"), hair=rgb("#8a8a8a"),
             headwear="crown", beard=True, accent=rgb("#cf2030"))),
    1: (dict(robe=rgb("#c0392b"), trim=rgb("#fbf8ee"), sleeve=rgb("#f2c12e"), hair=rgb("#c28a3a"),
             headwear="cap", hose=rgb("#2f6f2a"), accent=rgb("#c0392b")),
        dict(robe=rgb("#2f6f2a"), trim=rgb("#f2c12e"), sleeve=rgb("#c0392b"), hair=rgb("#6b4423"),
             headwear="hat", hose=rgb("#f2c12e"), accent=rgb("#c0392b")),
        dict(robe=rgb("#c0392b"), trim=rgb("#f2c12e"), sleeve=rgb("#c0392b"), hair=rgb("#d9d2c0"),
             headwear="crown", beard=True, accent=rgb("#2c5aa0"))),
    2: (dict(robe=rgb("#2c5aa0"), trim=rgb("#f2c12e"), sleeve=rgb("#c0392b"), hair=rgb("#3a2616"),
             headwear="cap", hose=rgb("#f2c12e"), accent=rgb("#c0392b")),
        dict(robe=rgb("#e0a82a"), trim=rgb("#c0392b"), sleeve=rgb("#2c5aa0"), hair=rgb("#c28a3a"),
             headwear="hat", hose=rgb("#c0392b"), accent=rgb("#2c5aa0")),
        dict(robe=rgb("#7a2f8a"), trim=rgb("#f2c12e"), sleeve=rgb("#7a2f8a"), hair=rgb("#6b4423"),
             headwear="crown", beard=True, accent=rgb("#3f8f38"))),
    3: (dict(robe=rgb("#e0a82a"), trim=rgb("#2c5aa0"), sleeve=rgb("#c0392b"), hair=rgb("#6b4423"),
             headwear="cap", hose=rgb("#2c5aa0"), accent=rgb("#c0392b")),
        dict(robe=rgb("#c0392b"), trim=rgb("#f2c12e"), sleeve=rgb("#e0a82a"), hair=rgb("#3a2616"),
             headwear="hat", hose=rgb("#3f7f3a"), accent=rgb("#3f7f3a")),
        dict(robe=rgb("#2f6f2a"), trim=rgb("#f2c12e"), sleeve=rgb("#2f6f2a"), hair=rgb("#a8a090"),
             headwear="crown", beard=True, accent=rgb("#c0392b"))),
}

FRENCH_STYLES = {
    # (bube, dame, koenig); red suits warm, black suits cool
    0: (dict(robe=rgb("#2c5aa0"), trim=rgb("#f2c12e"), sleeve=rgb("#2c5aa0"), hair=rgb("#c28a3a"),
             headwear="hat", accent=rgb("#d2142c")),
        dict(robe=rgb("#d2142c"), trim=rgb("#f2c12e"), sleeve=rgb("#d2142c"), hair=rgb("#6b4423"),
             headwear="tiara", female=True, accent=rgb("#2c5aa0")),
        dict(robe=rgb("#d2142c"), trim=rgb("#2c5aa0"), sleeve=rgb("#d2142c"), hair=rgb("#a8a090"),
             headwear="crown", beard=True, accent=rgb("#2c5aa0"))),
    1: (dict(robe=rgb("#d2142c"), trim=rgb("#f2c12e"), sleeve=rgb("#d2142c"), hair=rgb("#3a2616"),
             headwear="hat", accent=rgb("#2c5aa0")),
        dict(robe=rgb("#2c5aa0"), trim=rgb("#f2c12e"), sleeve=rgb("#2c5aa0"), hair=rgb("#c28a3a"),
             headwear="tiara", female=True, accent=rgb("#d2142c")),
        dict(robe=rgb("#2c5aa0"), trim=rgb("#d2142c"), sleeve=rgb("#2c5aa0"), hair=rgb("#6b4423"),
             headwear="crown", beard=True, accent=rgb("#d2142c"))),
    2: (dict(robe=rgb("#2f6f2a"), trim=rgb("#f2c12e"), sleeve=rgb("#2f6f2a"), hair=rgb("#6b4423"),
             headwear="hat", accent=rgb("#1f1f1f")),
        dict(robe=rgb("#1f2f4a"), trim=rgb("#f2c12e"), sleeve=rgb("#1f2f4a"), hair=rgb("#3a2616"),
             headwear="tiara", female=True, accent=rgb("#d2142c")),
        dict(robe=rgb("#262626"), trim=rgb("#f2c12e"), sleeve=rgb("#262626"), hair=rgb("#d9d2c0"),
             headwear="crown", beard=True, accent=rgb("#2f6f2a"))),
    3: (dict(robe=rgb("#1f2f4a"), trim=rgb("#f2c12e"), sleeve=rgb("#1f2f4a"), hair=rgb("#c28a3a"),
             headwear="hat", accent=rgb("#2f6f2a")),
        dict(robe=rgb("#2f6f2a"), trim=rgb("#f2c12e"), sleeve=rgb("#2f6f2a"), hair=rgb("#6b4423"),
             headwear="tiara", female=True, accent=rgb("#1f2f4a")),
        dict(robe=rgb("#1f2f4a"), trim=rgb("#2f6f2a"), sleeve=rgb("#1f2f4a"), hair=rgb("#6b4423"),
             headwear="crown", beard=True, accent=rgb("#d2142c"))),
}


def _frame_ground(ctx, deck, colour):
    _court_frame_path(ctx)
    x, y, w, h = FRAME
    ctx.set_source(vertical_gradient(y, y + h, [(0, rgb("#fbf3df")), (0.5, rgb("#f3e6c6")),
                                                (1, rgb("#fbf3df"))]))
    ctx.fill()


def _frame_line(ctx, deck, colour):
    _court_frame_path(ctx)
    line = FRENCH_COLOURS[colour] if deck == FRENCH else rgb("#6b4423")
    stroke(ctx, line, 1.6)


def draw_german_court(ctx, colour, rank):
    _frame_ground(ctx, GERMAN, colour)
    ctx.save()
    _court_frame_path(ctx)
    ctx.clip()
    style = figures.Style(**GERMAN_STYLES[colour][rank - 5])
    pose = ("low", "high", "king")[rank - 5]
    x, y, w, h = FRAME
    s = min((w - 8) / 100.0, (h - 6) / 200.0)
    ctx.translate(CX - 50 * s - 3, y + 4)
    ctx.scale(s, s)
    figures.standing(ctx, style, pose,
                     lambda px, py, size: draw_sign(ctx, GERMAN, colour, px, py, size), s)
    ctx.restore()
    _frame_line(ctx, GERMAN, colour)


def draw_french_court(ctx, colour, rank):
    _frame_ground(ctx, FRENCH, colour)
    style = figures.Style(**FRENCH_STYLES[colour][rank - 5])
    attribute = ("halberd", "flower", "sword")[rank - 5]
    x, y, w, h = FRAME
    s = (h / 2.0) / 100.0
    def half():
        ctx.save()
        _court_frame_path(ctx)
        ctx.clip()
        ctx.rectangle(0, 0, CELL_W, CY)
        ctx.clip()
        ctx.translate(CX - 50 * s * 1.1, y)
        ctx.scale(s * 1.1, s)
        figures.bust(ctx, style, attribute,
                     lambda px, py, size: draw_sign(ctx, FRENCH, colour, px, py, size), s)
        ctx.restore()
    _turned(ctx, half)
    ctx.move_to(x, CY)
    ctx.line_to(x + w, CY)
    stroke(ctx, FRENCH_COLOURS[colour], 1.2)
    _frame_line(ctx, FRENCH, colour)


def draw_card(ctx, deck, colour, rank):
    body_path(ctx)
    fill(ctx, PAPER)
    ctx.save()
    body_path(ctx)
    ctx.clip()
    if rank < 4 or (rank == 4 and deck == FRENCH):
        draw_pips(ctx, deck, colour, rank)
    elif rank == 4:
        draw_banner(ctx, colour)
    elif rank < 8:
        (draw_german_court if deck == GERMAN else draw_french_court)(ctx, colour, rank)
    else:
        (draw_german_ace if deck == GERMAN else draw_french_ace)(ctx, colour)
    draw_index(ctx, deck, colour, rank)
    ctx.restore()
    rounded_rect(ctx, BODY[0] + 0.6, BODY[1] + 0.6, BODY[2] - 1.2, BODY[3] - 1.2, RADIUS - 0.6)
    stroke(ctx, EDGE, 1.2)


def atlas(deck):
    surf, ctx = surface(9 * CELL_W, 4 * CELL_H)
    for colour in range(4):
        for rank in range(9):
            ctx.save()
            ctx.translate(rank * CELL_W, (3 - colour) * CELL_H)
            draw_card(ctx, deck, colour, rank)
            ctx.restore()
    return surf


def card_back():
    w, h = 240, 400
    surf, ctx = surface(w, h)
    r = RADIUS * w / BODY[2]
    rounded_rect(ctx, 0, 0, w, h, r)
    fill(ctx, PAPER)
    ctx.save()
    rounded_rect(ctx, 0, 0, w, h, r)
    ctx.clip()
    border = 14
    rounded_rect(ctx, border, border, w - 2 * border, h - 2 * border, r * 0.5)
    ground = rgb("#9c1f2b")
    fill(ctx, ground)
    ctx.save()
    rounded_rect(ctx, border, border, w - 2 * border, h - 2 * border, r * 0.5)
    ctx.clip()
    # a lattice of diamonds with small crosses, symmetric about both axes
    step = 20
    line = rgb("#c9454f")
    for k in range(-30, 31):
        ctx.move_to(w / 2 + k * step - h, h / 2 - h)
        ctx.line_to(w / 2 + k * step + h, h / 2 + h)
        ctx.move_to(w / 2 + k * step + h, h / 2 - h)
        ctx.line_to(w / 2 + k * step - h, h / 2 + h)
    stroke(ctx, line, 1.6)
    for i in range(-8, 9):
        for j in range(-12, 13):
            x = w / 2 + i * step
            y = h / 2 + j * step
            if (i + j) % 2:
                continue
            ctx.save()
            ctx.translate(x, y + step / 2.0)
            ctx.new_path()
            ctx.move_to(-3.5, 0)
            ctx.line_to(3.5, 0)
            ctx.move_to(0, -3.5)
            ctx.line_to(0, 3.5)
            stroke(ctx, rgb("#f3d9a0"), 1.6)
            ctx.restore()
    ctx.restore()
    # the middle medallion: a white cross on a round red shield with a gold ring
    cx, cy = w / 2.0, h / 2.0
    ctx.new_path()
    ctx.arc(cx, cy, 46, 0, 2 * math.pi)
    fill_stroke(ctx, rgb("#fbf3df"), rgb("#f2c12e"), 5)
    ctx.new_path()
    ctx.arc(cx, cy, 36, 0, 2 * math.pi)
    fill_stroke(ctx, rgb("#c8202e"), rgb("#7a1420"), 1.5)
    for a, b in ((22, 7), (7, 22)):
        ctx.rectangle(cx - a, cy - b, 2 * a, 2 * b)
    fill(ctx, rgb("#ffffff"))
    # inner frame line
    rounded_rect(ctx, border + 6, border + 6, w - 2 * border - 12, h - 2 * border - 12, r * 0.4)
    stroke(ctx, rgb("#f2c12e"), 2)
    ctx.restore()
    rounded_rect(ctx, 0.6, 0.6, w - 1.2, h - 1.2, r - 0.6)
    stroke(ctx, EDGE, 1.2)
    return surf


def write(out2d):
    save(atlas(GERMAN), out2d + "/dcardset01.png")
    save(atlas(FRENCH), out2d + "/fcardset01.png")
    save(card_back(), out2d + "/cardBack.png")
