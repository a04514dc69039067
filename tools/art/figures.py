"""Stylised court figures: standing figures for the German deck, busts for the French."""

import math

import cairo

from artlib import rgb, fill, stroke, fill_stroke, ellipse, polygon

INK = rgb("#2b1a0e")
SKIN = rgb("#f4cfa8")
SKIN_SHADE = rgb("#e2ad84")
CHEEK = rgb("#e88b7a", 0.55)
GOLD = rgb("#f2c12e")
GOLD_DARK = rgb("#c98a12")
ERMINE = rgb("#fbf8ee")
STEEL = rgb("#c9d1d8")


class Style:
    """Colours and attributes of one court figure."""

    def __init__(self, robe, trim, sleeve, hair, headwear, beard=False, female=False,
                 hose=None, accent=None):
        self.robe = robe
        self.trim = trim
        self.sleeve = sleeve
        self.hair = hair
        self.headwear = headwear
        self.beard = beard
        self.female = female
        self.hose = hose or robe
        self.accent = accent or trim


def _lw(scale):
    return max(0.9, 1.2 / scale)


def back_hair(ctx, cx, cy, r, style, lw):
    """Long hair behind the head and shoulders; drawn before the body."""
    if not style.female:
        return
    ctx.new_path()
    ctx.move_to(cx - r * 1.0, cy - r * 0.2)
    ctx.curve_to(cx - r * 1.3, cy + r * 0.7, cx - r * 1.25, cy + r * 1.3, cx - r * 0.95, cy + r * 1.6)
    ctx.line_to(cx + r * 0.95, cy + r * 1.6)
    ctx.curve_to(cx + r * 1.25, cy + r * 1.3, cx + r * 1.3, cy + r * 0.7, cx + r * 1.0, cy - r * 0.2)
    ctx.close_path()
    fill_stroke(ctx, style.hair, INK, lw)


def face(ctx, cx, cy, r, style, lw):
    """A head of radius r centred on (cx, cy), looking ahead."""
    # neck
    ctx.rectangle(cx - r * 0.35, cy + r * 0.7, r * 0.7, r * 0.6)
    fill(ctx, SKIN_SHADE)
    # face
    ctx.new_path()
    ellipse(ctx, cx, cy, r * 0.86, r)
    fill_stroke(ctx, SKIN, INK, lw)
    # hair on the forehead
    ctx.new_path()
    ctx.move_to(cx - r * 0.88, cy - r * 0.05)
    ctx.curve_to(cx - r * 0.95, cy - r * 1.1, cx + r * 0.95, cy - r * 1.1, cx + r * 0.88, cy - r * 0.05)
    ctx.curve_to(cx + r * 0.6, cy - r * 0.55, cx - r * 0.2, cy - r * 0.62, cx - r * 0.88, cy - r * 0.05)
    ctx.close_path()
    fill_stroke(ctx, style.hair, INK, lw * 0.8)
    # eyes, brows, nose, mouth
    for side in (-1, 1):
        ex = cx + side * r * 0.34
        ctx.new_path()
        ellipse(ctx, ex, cy + r * 0.02, r * 0.09, r * 0.11)
        fill(ctx, INK)
        ctx.move_to(ex - r * 0.18, cy - r * 0.2 - side * 0.0)
        ctx.curve_to(ex - r * 0.05, cy - r * 0.3, ex + r * 0.08, cy - r * 0.28, ex + r * 0.18, cy - r * 0.2)
        stroke(ctx, INK, lw * 0.8)
        ctx.new_path()
        ellipse(ctx, cx + side * r * 0.5, cy + r * 0.35, r * 0.16, r * 0.1)
        fill(ctx, CHEEK)
    ctx.move_to(cx, cy + r * 0.05)
    ctx.curve_to(cx - r * 0.1, cy + r * 0.3, cx - r * 0.08, cy + r * 0.38, cx + r * 0.06, cy + r * 0.38)
    stroke(ctx, INK, lw * 0.7)
    if style.beard:
        ctx.new_path()
        ctx.move_to(cx - r * 0.82, cy + r * 0.15)
        ctx.curve_to(cx - r * 0.8, cy + r * 1.2, cx - r * 0.3, cy + r * 1.55, cx, cy + r * 1.6)
        ctx.curve_to(cx + r * 0.3, cy + r * 1.55, cx + r * 0.8, cy + r * 1.2, cx + r * 0.82, cy + r * 0.15)
        ctx.curve_to(cx + r * 0.6, cy + r * 0.7, cx + r * 0.3, cy + r * 0.52, cx, cy + r * 0.56)
        ctx.curve_to(cx - r * 0.3, cy + r * 0.52, cx - r * 0.6, cy + r * 0.7, cx - r * 0.82, cy + r * 0.15)
        ctx.close_path()
        fill_stroke(ctx, style.hair, INK, lw * 0.8)
        # moustache
        ctx.move_to(cx - r * 0.4, cy + r * 0.55)
        ctx.curve_to(cx - r * 0.2, cy + r * 0.4, cx + r * 0.2, cy + r * 0.4, cx + r * 0.4, cy + r * 0.55)
        stroke(ctx, INK, lw * 0.8)
    else:
        ctx.move_to(cx - r * 0.22, cy + r * 0.55)
        ctx.curve_to(cx - r * 0.08, cy + r * 0.66, cx + r * 0.08, cy + r * 0.66, cx + r * 0.22, cy + r * 0.55)
        ctx.set_source_rgba(*rgb("#b8404a"))
        ctx.set_line_width(lw * 1.1)
        ctx.stroke()
    headwear(ctx, cx, cy, r, style, lw)


def headwear(ctx, cx, cy, r, style, lw):
    kind = style.headwear
    if kind == "crown":
        top = cy - r * 1.95
        base = cy - r * 0.72
        pts = [(cx - r * 0.95, base), (cx - r * 1.0, top + r * 0.35), (cx - r * 0.55, top + r * 0.75),
               (cx - r * 0.3, top), (cx, top + r * 0.6), (cx + r * 0.3, top),
               (cx + r * 0.55, top + r * 0.75), (cx + r * 1.0, top + r * 0.35), (cx + r * 0.95, base)]
        polygon(ctx, pts)
        ctx.set_source(_gold_gradient(top, base))
        ctx.fill_preserve()
        stroke(ctx, INK, lw)
        ctx.rectangle(cx - r * 0.97, base - r * 0.32, r * 1.94, r * 0.32)
        fill_stroke(ctx, GOLD_DARK, INK, lw * 0.8)
        for x in (-0.55, 0.0, 0.55):
            ctx.new_path()
            ctx.arc(cx + r * x, base - r * 0.16, r * 0.1, 0, 2 * math.pi)
            fill(ctx, style.accent)
        for x, yy in ((-1.0, 0.35), (-0.3, 0.0), (0.3, 0.0), (1.0, 0.35)):
            ctx.new_path()
            ctx.arc(cx + r * x, top + r * yy, r * 0.12, 0, 2 * math.pi)
            fill_stroke(ctx, GOLD, INK, lw * 0.6)
    elif kind == "tiara":
        base = cy - r * 0.7
        ctx.new_path()
        ctx.move_to(cx - r * 0.9, base)
        ctx.curve_to(cx - r * 0.7, cy - r * 1.5, cx + r * 0.7, cy - r * 1.5, cx + r * 0.9, base)
        ctx.curve_to(cx + r * 0.5, base - r * 0.3, cx - r * 0.5, base - r * 0.3, cx - r * 0.9, base)
        ctx.close_path()
        ctx.set_source(_gold_gradient(cy - r * 1.5, base))
        ctx.fill_preserve()
        stroke(ctx, INK, lw)
        for x in (-0.45, 0.0, 0.45):
            ctx.new_path()
            ctx.arc(cx + r * x, base - r * (0.45 if x == 0 else 0.32), r * 0.11, 0, 2 * math.pi)
            fill_stroke(ctx, style.accent, INK, lw * 0.5)
        ctx.new_path()
        ctx.arc(cx, cy - r * 1.45, r * 0.14, 0, 2 * math.pi)
        fill_stroke(ctx, GOLD, INK, lw * 0.6)
    elif kind == "hat":
        # a broad beret with a feather
        ctx.new_path()
        ctx.move_to(cx + r * 0.3, cy - r * 1.1)
        ctx.curve_to(cx + r * 1.3, cy - r * 2.3, cx + r * 2.0, cy - r * 1.9, cx + r * 1.9, cy - r * 1.3)
        ctx.curve_to(cx + r * 1.5, cy - r * 1.6, cx + r * 1.0, cy - r * 1.5, cx + r * 0.45, cy - r * 0.9)
        ctx.close_path()
        fill_stroke(ctx, ERMINE, INK, lw * 0.8)
        ctx.new_path()
        ellipse(ctx, cx - r * 0.05, cy - r * 0.95, r * 1.25, r * 0.5)
        fill_stroke(ctx, style.accent, INK, lw)
        ctx.new_path()
        ellipse(ctx, cx - r * 0.1, cy - r * 1.2, r * 0.85, r * 0.45)
        fill_stroke(ctx, style.accent, INK, lw)
        ctx.rectangle(cx - r * 0.95, cy - r * 0.95, r * 1.9, r * 0.2)
        fill_stroke(ctx, GOLD, INK, lw * 0.6)
    elif kind == "cap":
        ctx.new_path()
        ctx.move_to(cx - r * 0.95, cy - r * 0.55)
        ctx.curve_to(cx - r * 1.0, cy - r * 1.6, cx + r * 0.6, cy - r * 1.8, cx + r * 1.4, cy - r * 1.1)
        ctx.curve_to(cx + r * 1.2, cy - r * 0.8, cx + r * 1.0, cy - r * 0.7, cx + r * 0.95, cy - r * 0.55)
        ctx.close_path()
        fill_stroke(ctx, style.accent, INK, lw)
        ctx.move_to(cx - r * 0.95, cy - r * 0.6)
        ctx.line_to(cx + r * 0.95, cy - r * 0.6)
        stroke(ctx, GOLD, lw * 1.6)
        # feather
        ctx.move_to(cx + r * 0.7, cy - r * 0.9)
        ctx.curve_to(cx + r * 1.6, cy - r * 1.6, cx + r * 1.5, cy - r * 2.4, cx + r * 0.9, cy - r * 2.6)
        stroke(ctx, INK, lw * 3.2)
        ctx.move_to(cx + r * 0.7, cy - r * 0.9)
        ctx.curve_to(cx + r * 1.6, cy - r * 1.6, cx + r * 1.5, cy - r * 2.4, cx + r * 0.9, cy - r * 2.6)
        stroke(ctx, ERMINE, lw * 1.8)


def _gold_gradient(top, bottom):
    grad = cairo.LinearGradient(0, top, 0, bottom)
    grad.add_color_stop_rgba(0, *rgb("#fff0a0"))
    grad.add_color_stop_rgba(0.5, *GOLD)
    grad.add_color_stop_rgba(1, *GOLD_DARK)
    return grad


def _arm(ctx, shoulder, hand, width, sleeve, lw):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(*shoulder)
    ctx.line_to(*hand)
    stroke(ctx, INK, width + 2 * lw)
    ctx.move_to(*shoulder)
    ctx.line_to(*hand)
    stroke(ctx, sleeve, width)
    ctx.new_path()
    ctx.arc(hand[0], hand[1], width * 0.45, 0, 2 * math.pi)
    fill_stroke(ctx, SKIN, INK, lw * 0.8)


def standing(ctx, style, pose, draw_sign, scale):
    """A standing figure in a 100 x 200 box (y down). pose: "low" (sign held low),
    "high" (sign raised) or "king" (long robe, sceptre, sign before the chest)."""
    lw = _lw(scale)
    king = pose == "king"
    # legs and shoes
    if not king:
        for x in (40, 54):
            ctx.rectangle(x, 136, 10, 48)
            fill_stroke(ctx, style.hose, INK, lw)
            ctx.new_path()
            ellipse(ctx, x + 6, 187, 8, 4.5)
            fill_stroke(ctx, rgb("#3a2616"), INK, lw)
    # body: doublet with a short skirt, or a long robe
    ctx.new_path()
    if king:
        ctx.move_to(30, 60)
        ctx.curve_to(24, 110, 18, 160, 14, 190)
        ctx.line_to(86, 190)
        ctx.curve_to(82, 160, 76, 110, 70, 60)
    else:
        ctx.move_to(30, 60)
        ctx.line_to(34, 108)
        ctx.curve_to(28, 122, 25, 132, 24, 142)
        ctx.line_to(76, 142)
        ctx.curve_to(75, 132, 72, 122, 66, 108)
        ctx.line_to(70, 60)
    ctx.curve_to(60, 53, 40, 53, 30, 60)
    ctx.close_path()
    fill_stroke(ctx, style.robe, INK, lw)
    if king:
        # ermine edges and a cape
        ctx.rectangle(46, 60, 8, 130)
        fill_stroke(ctx, ERMINE, INK, lw * 0.7)
        for y in range(70, 190, 14):
            ctx.new_path()
            ctx.arc(50, y, 1.4, 0, 2 * math.pi)
            fill(ctx, INK)
        ctx.new_path()
        ctx.move_to(14, 190)
        ctx.line_to(86, 190)
        ctx.line_to(86, 182)
        ctx.curve_to(60, 178, 40, 178, 14, 182)
        ctx.close_path()
        fill_stroke(ctx, ERMINE, INK, lw * 0.7)
    else:
        # buttons, belt and a slashed trim on the skirt
        ctx.move_to(50, 60)
        ctx.line_to(50, 106)
        stroke(ctx, style.trim, 5)
        for y in range(66, 104, 9):
            ctx.new_path()
            ctx.arc(50, y, 1.7, 0, 2 * math.pi)
            fill(ctx, GOLD)
        ctx.rectangle(33, 104, 34, 7)
        fill_stroke(ctx, rgb("#4a2e18"), INK, lw * 0.8)
        ctx.rectangle(46, 104, 8, 7)
        fill_stroke(ctx, GOLD, INK, lw * 0.6)
        for x in range(29, 73, 8):
            ctx.move_to(x + 1, 142)
            ctx.line_to(x + 3, 118)
        stroke(ctx, style.trim, 2.2)
    # collar
    ctx.new_path()
    ellipse(ctx, 50, 58, 15, 5)
    fill_stroke(ctx, ERMINE if king else style.trim, INK, lw * 0.8)
    # arms
    if pose == "high":
        sign_at = (80, 22)
        _arm(ctx, (66, 64), (78, 36), 10, style.sleeve, lw)
        _arm(ctx, (34, 64), (24, 112), 10, style.sleeve, lw)
        # a short sword at the belt
        ctx.move_to(24, 118)
        ctx.line_to(16, 176)
        stroke(ctx, STEEL, 3.5)
        ctx.move_to(17, 114)
        ctx.line_to(31, 118)
        stroke(ctx, GOLD_DARK, 3)
    elif pose == "low":
        sign_at = (72, 124)
        _arm(ctx, (66, 64), (72, 108), 10, style.sleeve, lw)
        _arm(ctx, (34, 64), (22, 100), 10, style.sleeve, lw)
        # a staff in the other hand
        ctx.move_to(19, 40)
        ctx.line_to(23, 190)
        stroke(ctx, rgb("#6b4423"), 3.5)
        ctx.new_path()
        ctx.arc(19, 38, 3.5, 0, 2 * math.pi)
        fill_stroke(ctx, GOLD, INK, lw * 0.6)
    else:
        sign_at = (62, 96)
        _arm(ctx, (66, 64), (66, 92), 11, style.sleeve, lw)
        _arm(ctx, (34, 64), (22, 92), 11, style.sleeve, lw)
        # sceptre
        ctx.move_to(20, 40)
        ctx.line_to(24, 150)
        stroke(ctx, GOLD_DARK, 4)
        ctx.new_path()
        ctx.arc(20, 36, 5, 0, 2 * math.pi)
        fill_stroke(ctx, GOLD, INK, lw * 0.8)
        polygon(ctx, [(20, 27), (23, 33), (17, 33)])
        fill_stroke(ctx, GOLD, INK, lw * 0.6)
    face(ctx, 50, 38, 13, style, lw)
    draw_sign(sign_at[0], sign_at[1], 30 if pose != "king" else 30)


def bust(ctx, style, attribute, draw_sign, scale):
    """The upper half of a double-headed court in a 100 x 100 box (y down, the
    card's middle line at y = 100). attribute: "sword", "flower" or "halberd"."""
    lw = _lw(scale)
    # the held attribute stands behind the shoulder
    if attribute == "sword":
        ctx.move_to(80, 96)
        ctx.line_to(80, 24)
        stroke(ctx, INK, 5.5)
        ctx.move_to(80, 96)
        ctx.line_to(80, 24)
        stroke(ctx, STEEL, 3.5)
        ctx.move_to(72, 82)
        ctx.line_to(88, 82)
        stroke(ctx, GOLD_DARK, 3.5)
    elif attribute == "flower":
        ctx.move_to(80, 92)
        ctx.curve_to(82, 70, 78, 56, 80, 40)
        stroke(ctx, rgb("#2f7a34"), 2.2)
        ctx.new_path()
        ellipse(ctx, 85, 60, 5, 2.2)
        fill(ctx, rgb("#2f7a34"))
        for k in range(5):
            a = k * 2 * math.pi / 5
            ctx.new_path()
            ctx.arc(80 + 4.2 * math.cos(a), 36 + 4.2 * math.sin(a), 3.6, 0, 2 * math.pi)
            fill_stroke(ctx, style.accent, INK, lw * 0.5)
        ctx.new_path()
        ctx.arc(80, 36, 2.6, 0, 2 * math.pi)
        fill(ctx, GOLD)
    else:
        ctx.move_to(82, 98)
        ctx.line_to(82, 26)
        stroke(ctx, rgb("#6b4423"), 3.2)
        ctx.new_path()
        ctx.move_to(82, 30)
        ctx.line_to(86, 34)
        ctx.curve_to(94, 34, 96, 42, 94, 48)
        ctx.curve_to(90, 44, 86, 44, 82, 46)
        ctx.close_path()
        fill_stroke(ctx, STEEL, INK, lw * 0.7)
        polygon(ctx, [(80.5, 30), (83.5, 30), (82, 22)])
        fill_stroke(ctx, STEEL, INK, lw * 0.5)
    back_hair(ctx, 50, 40, 17, style, lw)
    # shoulders, sleeves and chest
    def torso():
        ctx.new_path()
        ctx.move_to(14, 100)
        ctx.curve_to(14, 82, 20, 70, 36, 66)
        ctx.line_to(64, 66)
        ctx.curve_to(80, 70, 86, 82, 86, 100)
        ctx.close_path()
    torso()
    fill_stroke(ctx, style.robe, INK, lw)
    ctx.save()
    torso()
    ctx.clip()
    for x0, x1 in ((14, 30), (70, 86)):
        ctx.rectangle(x0, 60, x1 - x0, 40)
    ctx.set_source_rgba(*style.sleeve)
    ctx.fill()
    for x in (30, 70):
        ctx.move_to(x, 70)
        ctx.line_to(x, 100)
    stroke(ctx, INK, lw * 0.7)
    for y in range(76, 100, 7):
        ctx.move_to(16, y)
        ctx.line_to(28, y + 2)
        ctx.move_to(72, y + 2)
        ctx.line_to(84, y)
    stroke(ctx, style.trim, 1.6)
    ctx.restore()
    ctx.new_path()
    ctx.move_to(39, 66)
    ctx.line_to(61, 66)
    ctx.line_to(57, 100)
    ctx.line_to(43, 100)
    ctx.close_path()
    fill_stroke(ctx, style.trim, INK, lw * 0.8)
    for y in range(72, 100, 7):
        polygon(ctx, [(50, y - 2.6), (52.6, y), (50, y + 2.6), (47.4, y)])
        fill(ctx, style.accent)
    # collar
    ctx.new_path()
    ctx.move_to(32, 66)
    ctx.curve_to(40, 76, 60, 76, 68, 66)
    ctx.curve_to(60, 61, 40, 61, 32, 66)
    ctx.close_path()
    fill_stroke(ctx, ERMINE if style.headwear == "crown" else GOLD, INK, lw * 0.8)
    # hands: the right one holds the attribute, the left one rests on the chest
    for x, y in ((80, 88), (36, 90)):
        ctx.new_path()
        ctx.arc(x, y, 5, 0, 2 * math.pi)
        fill_stroke(ctx, SKIN, INK, lw * 0.8)
    face(ctx, 50, 40, 17, style, lw)
    draw_sign(91, 12, 17)
