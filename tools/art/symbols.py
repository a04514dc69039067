"""Trump symbol strips, the preference icons, and the menu and dialog symbols."""

import math

import cairo

from artlib import (SANS, rgb, fill, stroke, fill_stroke, rounded_rect, set_font, draw_text,
                    polygon, surface, save, vertical_gradient, ellipse)
from signs import GERMAN, FRENCH, draw_sign

CELL = 128
COLUMNS = 14
INK = rgb("#2b1a0e")
ARROW_TOP = rgb("#ffe27a")
ARROW_BOTTOM = rgb("#e39a16")


def _arrow_paint(ctx, y0, y1, line):
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_source_rgba(*INK)
    ctx.set_line_width(line)
    ctx.stroke_preserve()
    ctx.set_source(vertical_gradient(y0, y1, [(0, ARROW_TOP), (1, ARROW_BOTTOM)]))
    ctx.fill()


def _arrow_line(ctx, s):
    """Strokes the current path as a thick gold line with a dark outline."""
    ctx.set_source_rgba(*INK)
    ctx.set_line_width(0.17 + 7.0 / s)
    ctx.stroke_preserve()
    ctx.set_source(vertical_gradient(-0.5, 0.5, [(0, ARROW_TOP), (1, ARROW_BOTTOM)]))
    ctx.set_line_width(0.17)
    ctx.stroke()


def _straight_arrow(ctx, down, s):
    """A broad arrow with a bar at its start: top-down points down, bottom-up up."""
    ctx.save()
    if not down:
        ctx.translate(0, 0)
        ctx.scale(1, -1)
    ctx.new_path()
    polygon(ctx, [(-0.13, -0.30), (0.13, -0.30), (0.13, 0.08), (0.32, 0.08),
                  (0.0, 0.44), (-0.32, 0.08), (-0.13, 0.08)])
    rounded_rect(ctx, -0.34, -0.46, 0.68, 0.12, 0.04)
    ctx.restore()
    _arrow_paint(ctx, -0.5, 0.5, 6.0 / s)


def _zigzag_arrow(ctx, direction, s, smooth):
    """Slalom (sharp zigzag) or Gusti (a smooth wave) as a thick arrow; direction
    +1 down, -1 up, 0 both ends."""
    pts = [(-0.16, -0.42), (0.18, -0.22), (-0.18, 0.0), (0.16, 0.20)]
    end = (0.0, 0.33)
    ctx.save()
    if direction < 0:
        ctx.scale(1, -1)
    ctx.new_path()
    ctx.move_to(*pts[0])
    if smooth:
        ctx.curve_to(0.3, -0.38, 0.3, -0.16, 0.0, -0.12)
        ctx.curve_to(-0.3, -0.08, -0.3, 0.14, end[0], end[1] - 0.08)
    else:
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.line_to(end[0] + 0.03, end[1] - 0.08)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND if smooth else cairo.LINE_JOIN_MITER)
    _arrow_line(ctx, s)
    if direction != 0:
        x, y = end
        ctx.new_path()
        polygon(ctx, [(x - 0.2, y - 0.12), (x + 0.2, y - 0.12), (x, y + 0.14)])
        _arrow_paint(ctx, -0.5, 0.5, 6.0 / s)
    if direction != 0:
        # the starting bar shows where the order begins
        ctx.new_path()
        rounded_rect(ctx, -0.34, -0.50, 0.68, 0.10, 0.04)
        _arrow_paint(ctx, -0.5, 0.5, 6.0 / s)
    ctx.restore()


def _free_choice(ctx, deck, s):
    for k, (x, y) in enumerate(((-0.22, -0.22), (0.22, -0.22), (-0.22, 0.22), (0.22, 0.22))):
        ctx.new_path()
        ctx.arc(x * s, y * s, 0.205 * s, 0, 2 * math.pi)
        fill_stroke(ctx, rgb("#fbf8ee"), INK, 2.5)
        draw_sign(ctx, deck, k, x * s, y * s, 0.3 * s)


def _shift(ctx, s):
    """Schieben: a curved arrow handing the choice over."""
    ctx.new_path()
    ctx.arc(0.0, 0.12, 0.30, math.pi * 1.0, math.pi * 1.85)
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    _arrow_line(ctx, s)
    a = math.pi * 1.85
    x, y = 0.30 * math.cos(a), 0.12 + 0.30 * math.sin(a)
    ctx.new_path()
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(a + math.pi / 2)
    polygon(ctx, [(-0.02, -0.2), (0.24, 0.0), (-0.02, 0.2)])
    ctx.restore()
    _arrow_paint(ctx, -0.5, 0.5, 6.0 / s)
    # two small cards below: passing to the partner
    for dx, ang in ((-0.16, -0.15), (0.16, 0.15)):
        ctx.save()
        ctx.translate(dx, 0.3)
        ctx.rotate(ang)
        rounded_rect(ctx, -0.09, -0.14, 0.18, 0.28, 0.03)
        ctx.restore()
        fill_stroke(ctx, rgb("#fbf8ee"), INK, 4.0 / s)


def draw_symbol(ctx, deck, column, cx, cy, size):
    """Symbol column 0..13 of a deck centred on (cx, cy) in a box of `size` pixels."""
    ctx.save()
    ctx.translate(cx, cy)
    if column < 4:
        draw_sign(ctx, deck, column, 0, 0, size)
    elif column == 12:
        _free_choice(ctx, deck, size)
    else:
        ctx.scale(size, size)
        if column in (4, 5):
            _straight_arrow(ctx, column == 4, size)
        elif column in (6, 7, 10):
            _zigzag_arrow(ctx, {6: 1, 7: -1, 10: 0}[column], size, smooth=False)
        elif column in (8, 9, 11):
            _zigzag_arrow(ctx, {8: 1, 9: -1, 11: 0}[column], size, smooth=True)
        else:
            _shift(ctx, size)
    ctx.restore()


def trump_strip(deck):
    surf, ctx = surface(CELL * COLUMNS, CELL)
    for c in range(COLUMNS):
        draw_symbol(ctx, deck, c, c * CELL + CELL / 2.0, CELL / 2.0, CELL - 24)
    return surf


def greyed(src):
    """The disabled look: no colour, lighter and half transparent."""
    w, h = src.get_width(), src.get_height()
    surf, ctx = surface(w, h)
    ctx.set_source_surface(src)
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_HSL_SATURATION)
    ctx.set_source_rgb(0.5, 0.5, 0.5)
    ctx.mask_surface(src)
    ctx.set_operator(cairo.OPERATOR_ATOP)
    ctx.set_source_rgba(0.78, 0.78, 0.78, 0.45)
    ctx.paint()
    out, octx = surface(w, h)
    octx.set_source_surface(surf)
    octx.paint_with_alpha(0.6)
    return out


def trump_buttons(deck):
    surf, ctx = surface(240, 42)
    for k in range(6):
        rounded_rect(ctx, 40 * k + 1.5, 2.5, 37, 37, 6)
        fill_stroke(ctx, rgb("#f4f0e4"), rgb("#9a927e"), 1)
        draw_symbol(ctx, deck, k, 40 * k + 20, 21, 30)
    return surf


MENU = ["MainMenu", "Settings", "Comment", "Statistic", "Rating", "Help", "ScreenMode",
        "Cheat", "Serious", "Open", "Computer", "ComputerActiv", "Close"]
DIALOG = ["OK", "Cancel", "Yes", "No"]
CAPTIONS = {
    "MainMenu": ("Mein Tisch", "My table"),
    "Settings": ("Einstellungen", "Settings"),
    "Comment": ("Kommentar", "Comment"),
    "Statistic": ("Statistik", "Statistics"),
    "Rating": ("Bewertung", "Rating"),
    "Help": ("Hilfe", "Help"),
    "ScreenMode": ("Ansicht", "View"),
    "Cheat": ("Üben", "Practice"),
    "Serious": ("Ernst", "Serious"),
    "Open": ("Öffnen", "Open"),
    "Computer": ("Zuschauer", "Viewer"),
    "ComputerActiv": ("Zuschauer", "Viewer"),
    "Close": ("Beenden", "Quit"),
    "OK": ("OK", "OK"),
    "Cancel": ("Abbrechen", "Cancel"),
    "Yes": ("Ja", "Yes"),
    "No": ("Nein", "No"),
}
MENU_BAND = 100
DIALOG_BAND = 40
GAP = 4
SYMBOL_W = 200


def bands():
    """(name, top, bottom) of every band, bottom the row below its last."""
    out = []
    y = 0
    for name in MENU + DIALOG:
        h = MENU_BAND if name in MENU else DIALOG_BAND
        out.append((name, y, y + h))
        y += h + GAP
    return out


def symbols_height():
    return bands()[-1][2]


def _icon(ctx, name, cx, cy, s, colour, lw):
    """Menu icons, outlined in one colour, in a box of s pixels."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_source_rgba(*colour)
    ctx.set_line_width(lw)
    h = s / 2.0
    if name == "MainMenu":
        polygon(ctx, [(-h * 0.9, -h * 0.05), (0, -h * 0.85), (h * 0.9, -h * 0.05)])
        ctx.stroke()
        ctx.rectangle(-h * 0.62, -h * 0.2, h * 1.24, h * 0.95)
        ctx.stroke()
        ctx.rectangle(-h * 0.18, h * 0.2, h * 0.36, h * 0.55)
        ctx.fill()
        ctx.rectangle(h * 0.4, -h * 0.8, h * 0.18, h * 0.4)
        ctx.fill()
    elif name == "Settings":
        teeth = 8
        ctx.new_path()
        for i in range(teeth * 2):
            a = i * math.pi / teeth
            r = h * (0.85 if i % 2 == 0 else 0.66)
            a0, a1 = a - math.pi / teeth / 2.4, a + math.pi / teeth / 2.4
            ctx.line_to(r * math.cos(a0), r * math.sin(a0))
            ctx.line_to(r * math.cos(a1), r * math.sin(a1))
        ctx.close_path()
        ctx.new_sub_path()
        ctx.arc_negative(0, 0, h * 0.28, 2 * math.pi, 0)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.fill()
    elif name == "Comment":
        ctx.save()
        ctx.rotate(-math.pi / 4)
        rounded_rect(ctx, -h * 0.2, -h * 0.95, h * 0.4, h * 1.35, h * 0.06)
        ctx.fill()
        polygon(ctx, [(-h * 0.2, h * 0.48), (h * 0.2, h * 0.48), (0, h * 0.95)])
        ctx.fill()
        ctx.restore()
        ctx.move_to(-h * 0.2, h * 0.85)
        ctx.line_to(h * 0.9, h * 0.85)
        ctx.stroke()
    elif name == "Statistic":
        for i, t in enumerate((0.45, 0.95, 0.7, 1.35)):
            x = -h * 0.85 + i * h * 0.45
            ctx.rectangle(x, h * 0.8 - h * t, h * 0.32, h * t)
        ctx.fill()
        ctx.move_to(-h * 0.95, h * 0.85)
        ctx.line_to(h * 0.95, h * 0.85)
        ctx.stroke()
    elif name == "Rating":
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = h * (0.95 if i % 2 == 0 else 0.4)
            pts.append((r * math.cos(a), r * math.sin(a) + h * 0.06))
        polygon(ctx, pts)
        ctx.fill()
    elif name == "Help":
        set_font(ctx, s * 1.0, bold=True)
        ctx.arc(0, 0, h * 0.92, 0, 2 * math.pi)
        ctx.stroke()
        draw_text(ctx, "?", 0, h * 0.02, colour)
    elif name == "ScreenMode":
        set_font(ctx, s * 0.46, bold=True)
        rounded_rect(ctx, -h * 0.95, -h * 0.6, h * 1.9, h * 1.2, h * 0.2)
        ctx.stroke()
        draw_text(ctx, "2D/3D", 0, 0, colour, max_width=h * 1.6)
    elif name in ("Cheat", "Serious"):
        ctx.move_to(-h * 0.95, 0)
        ctx.curve_to(-h * 0.5, -h * 0.7, h * 0.5, -h * 0.7, h * 0.95, 0)
        ctx.curve_to(h * 0.5, h * 0.7, -h * 0.5, h * 0.7, -h * 0.95, 0)
        ctx.close_path()
        if name == "Cheat":
            ctx.stroke()
            ctx.arc(0, 0, h * 0.3, 0, 2 * math.pi)
            ctx.fill()
        else:
            ctx.new_path()
            ctx.move_to(-h * 0.95, -h * 0.05)
            ctx.curve_to(-h * 0.5, h * 0.55, h * 0.5, h * 0.55, h * 0.95, -h * 0.05)
            ctx.stroke()
            for x in (-0.55, 0.0, 0.55):
                ctx.move_to(h * x, h * 0.38 - abs(x) * h * 0.15)
                ctx.line_to(h * x * 1.15, h * 0.65 - abs(x) * h * 0.15)
            ctx.stroke()
    elif name == "Open":
        ctx.move_to(-h * 0.9, h * 0.7)
        ctx.line_to(-h * 0.9, -h * 0.6)
        ctx.line_to(-h * 0.35, -h * 0.6)
        ctx.line_to(-h * 0.2, -h * 0.4)
        ctx.line_to(h * 0.7, -h * 0.4)
        ctx.line_to(h * 0.7, -h * 0.15)
        ctx.stroke()
        polygon(ctx, [(-h * 0.9, h * 0.7), (-h * 0.55, -h * 0.1), (h * 0.95, -h * 0.1), (h * 0.6, h * 0.7)])
        ctx.fill()
    elif name in ("Computer", "ComputerActiv"):
        rounded_rect(ctx, -h * 0.9, -h * 0.75, h * 1.8, h * 1.2, h * 0.12)
        if name == "ComputerActiv":
            ctx.set_source_rgba(*rgb("#ffe27a"))
            ctx.fill_preserve()
            ctx.set_source_rgba(*colour)
            ctx.stroke()
            ctx.set_source_rgba(*rgb("#2a3a47"))
            for k in range(3):
                ctx.move_to(-h * 0.55, -h * 0.4 + k * h * 0.3)
                ctx.line_to(h * (0.5 - 0.25 * (k % 2)), -h * 0.4 + k * h * 0.3)
            ctx.stroke()
            ctx.set_source_rgba(*colour)
        else:
            ctx.stroke()
        ctx.move_to(0, h * 0.45)
        ctx.line_to(0, h * 0.75)
        ctx.move_to(-h * 0.45, h * 0.8)
        ctx.line_to(h * 0.45, h * 0.8)
        ctx.stroke()
    elif name == "Close":
        ctx.arc(0, h * 0.08, h * 0.78, -math.pi / 2 + 0.65, 3 * math.pi / 2 - 0.65)
        ctx.stroke()
        ctx.move_to(0, -h * 0.95)
        ctx.line_to(0, -h * 0.05)
        ctx.stroke()
    ctx.restore()


def _menu_band(ctx, name, top, lang, over):
    plate_top = rgb("#3d5a6e") if over else rgb("#2a3a47")
    plate_bottom = rgb("#26384a") if over else rgb("#18232d")
    rim = rgb("#f2c12e") if over else rgb("#8fa4b3", 0.9)
    ink = rgb("#ffe27a") if over else rgb("#f3efe4")
    rounded_rect(ctx, 1, top + 1, SYMBOL_W - 2, MENU_BAND - 2, 16)
    ctx.set_source(vertical_gradient(top, top + MENU_BAND, [(0, plate_top), (1, plate_bottom)]))
    ctx.fill_preserve()
    stroke(ctx, rim, 2.5 if over else 1.5)
    _icon(ctx, name, SYMBOL_W / 2.0, top + 38, 52, ink, 5)
    set_font(ctx, 18, bold=True)
    draw_text(ctx, CAPTIONS[name][lang], SYMBOL_W / 2.0, top + 83, ink, max_width=SYMBOL_W - 20)


def _dialog_band(ctx, name, top, lang, over):
    face_top = rgb("#ffe78f") if over else rgb("#f6f0de")
    face_bottom = rgb("#f0b42a") if over else rgb("#d9cfb4")
    rounded_rect(ctx, 30, top + 3, 140, 34, 9)
    ctx.set_source(vertical_gradient(top + 3, top + 37, [(0, face_top), (1, face_bottom)]))
    ctx.fill_preserve()
    stroke(ctx, rgb("#5b4a2e"), 1.5)
    set_font(ctx, 18, bold=True)
    draw_text(ctx, CAPTIONS[name][lang], SYMBOL_W / 2.0, top + 20, rgb("#2b1a0e"), max_width=124)


def menu_symbols(lang, over):
    surf, ctx = surface(SYMBOL_W, symbols_height())
    for name, top, _ in bands():
        (_menu_band if name in MENU else _dialog_band)(ctx, name, top, lang, over)
    return surf


def symbol_table():
    return "".join("%s = %d %d\n" % b for b in bands())


def write(out2d):
    for deck, prefix in ((GERMAN, "d"), (FRENCH, "f")):
        strip = trump_strip(deck)
        save(strip, out2d + "/%strumps.png" % prefix)
        save(greyed(strip), out2d + "/%strumpButtonsDisabled.png" % prefix)
        save(trump_buttons(deck), out2d + "/%strumpButtons.png" % prefix)
    for lang, prefix in ((0, "g"), (1, "e")):
        save(menu_symbols(lang, False), out2d + "/%ssymbols.png" % prefix)
        save(menu_symbols(lang, True), out2d + "/%ssymbolsover.png" % prefix)
        with open(out2d + "/%ssymbols.txt" % prefix, "w", newline="\n") as f:
            f.write(symbol_table())
