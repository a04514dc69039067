"""Review sheets written beside the build: every picture, and both decks at table size."""

import math
import os

import cairo

import cards
import materials
from artlib import rgb, surface, save, set_font, draw_text, rounded_rect, fill

LABEL = rgb("#f3efe4")


def _checker(ctx, x, y, w, h):
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    ctx.set_source_rgb(0.55, 0.55, 0.58)
    ctx.paint()
    ctx.set_source_rgb(0.62, 0.62, 0.65)
    for i in range(int(w // 12) + 1):
        for j in range(int(h // 12) + 1):
            if (i + j) % 2:
                ctx.rectangle(x + i * 12, y + j * 12, 12, 12)
    ctx.fill()
    ctx.restore()


def _place(ctx, pic, x, y, w, h):
    pw, ph = pic.get_width(), pic.get_height()
    s = min(w / float(pw), h / float(ph), 1.0)
    ox = x + (w - pw * s) / 2.0
    oy = y + (h - ph * s) / 2.0
    ctx.save()
    ctx.translate(ox, oy)
    ctx.scale(s, s)
    ctx.set_source_surface(pic, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_GOOD)
    ctx.paint()
    ctx.restore()


def contact(root, files, path):
    """files: paths relative to root. Wide pictures get a full row, the rest a grid."""
    width = 1600
    pics = [(f, cairo.ImageSurface.create_from_png(os.path.join(root, f))) for f in files]
    wide = [(f, p) for f, p in pics if p.get_width() >= 1024 and p.get_width() > p.get_height()]
    small = [(f, p) for f, p in pics if (f, p) not in wide]
    cols, cw, ch = 6, width // 6, 250
    rows = (len(small) + cols - 1) // cols
    wide_h = [min(p.get_height() * (width - 20) / float(p.get_width()), 760) + 30 for _, p in wide]
    height = int(sum(wide_h) + rows * (ch + 30) + 20)
    surf, ctx = surface(width, height)
    ctx.set_source_rgb(0.16, 0.18, 0.2)
    ctx.paint()
    set_font(ctx, 14, bold=True)
    y = 10
    for (f, p), hh in zip(wide, wide_h):
        _checker(ctx, 10, y + 24, width - 20, hh - 30)
        _place(ctx, p, 10, y + 24, width - 20, hh - 30)
        draw_text(ctx, "%s  %d x %d" % (f, p.get_width(), p.get_height()), 12, y + 12, LABEL,
                  anchor="left")
        y += hh
    for i, (f, p) in enumerate(small):
        x = 10 + (i % cols) * cw
        yy = y + (i // cols) * (ch + 30)
        _checker(ctx, x, yy + 24, cw - 12, ch)
        _place(ctx, p, x, yy + 24, cw - 12, ch)
        draw_text(ctx, "%s  %dx%d" % (f, p.get_width(), p.get_height()), x + 2, yy + 12, LABEL,
                  max_width=cw - 16, anchor="left")
    save(surf, path)


def _cell(ctx, atlas, n, x, y, width, angle, whole):
    """Draws card n as the table does: a cell minus 8.1 / 13.5 px, or the whole cell."""
    col, row = n % 9, 3 - n // 9
    mx, my = (0, 0) if whole else (8.1, 13.5)
    sw = cards.CELL_W - 2 * mx
    sh = cards.CELL_H - 2 * my
    s = width / sw
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.scale(s, s)
    ctx.translate(-sw / 2.0, -sh)
    ctx.rectangle(0, 0, sw, sh)
    ctx.clip()
    ctx.set_source_surface(atlas, -col * cards.CELL_W - mx, -row * cards.CELL_H - my)
    ctx.get_source().set_filter(cairo.FILTER_GOOD)
    ctx.paint()
    ctx.restore()


def _fan(ctx, atlas, hand, cx, cy, radius, spread, width, base_angle=0.0):
    n = len(hand)
    for i, card in enumerate(hand):
        a = base_angle + (i - (n - 1) / 2.0) * spread / max(1, n - 1)
        x = cx + radius * math.sin(a)
        y = cy - radius * math.cos(a) + radius
        _cell(ctx, atlas, card, x, y, width, a, whole=False)


def legibility(atlas, path, title):
    """A 1024 x 768 table (own hand at 120 px, two other hands at 72 px, a speech
    bubble of whole cells 54 px wide), then every card at 72 px and at 54 px."""
    surf, ctx = surface(1024, 768 + 540 + 420)
    materials.paint_felt(ctx, 1024, 768 + 540 + 420)
    set_font(ctx, 15, bold=True)
    draw_text(ctx, title, 512, 14, LABEL)
    own = [0, 5, 8, 10, 13, 17, 22, 30, 35]
    _fan(ctx, atlas, own, 512, 745, 372, math.pi / 2.6, 120)
    for k, base in enumerate((math.pi / 2, -math.pi / 2)):
        ctx.save()
        ctx.translate(60 if k == 0 else 964, 300)
        ctx.rotate(base)
        _fan(ctx, atlas, [1, 6, 14, 19, 23, 26, 28, 33, 34], 0, 0, 220, math.pi / 3.2, 72)
        ctx.restore()
    ctx.save()
    ctx.translate(512, 60)
    ctx.rotate(math.pi)
    _fan(ctx, atlas, [2, 7, 11, 15, 20, 24, 27, 31, 32], 0, -120, 220, math.pi / 3.2, 72)
    ctx.restore()
    rounded_rect(ctx, 300, 300, 424, 120, 16)
    fill(ctx, rgb("#18222c", 0.86))
    for i, n in enumerate((3, 12, 21, 30, 8, 17, 26)):
        _cell(ctx, atlas, n, 338 + i * 58, 400, 54, 0.0, whole=True)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.rectangle(0, 768, 1024, 2)
    ctx.fill()
    set_font(ctx, 15, bold=True)
    draw_text(ctx, "72 px (other hands)", 512, 786, LABEL)
    for n in range(36):
        _cell(ctx, atlas, n, 152 + (n % 9) * 90, 930 + (n // 9) * 128, 72, 0.0, whole=False)
    draw_text(ctx, "54 px whole cells (speech bubbles)", 512, 1326, LABEL)
    for n in range(36):
        _cell(ctx, atlas, n, 232 + (n % 9) * 70, 1438 + (n // 9) * 96, 54, 0.0, whole=True)
    save(surf, path)
