"""Shared drawing helpers of the art generator: surfaces, paths, text, colours."""

import math
import os
import struct
import sys
import zlib

import cairo

SANS = "DejaVu Sans"
SANS_CONDENSED = "DejaVu Sans Condensed"
SERIF = "DejaVu Serif"


def surface(width, height):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surf)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    return surf, ctx


def _png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _write_opaque_rgba(surf, path):
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    data = bytes(surf.get_data())
    rows = bytearray()
    for y in range(h):
        src = data[y * stride:y * stride + 4 * w]
        row = bytearray(4 * w)
        if sys.byteorder == "little":
            row[0::4], row[1::4], row[2::4] = src[2::4], src[1::4], src[0::4]
        else:
            row[0::4], row[1::4], row[2::4] = src[1::4], src[2::4], src[3::4]
        row[3::4] = b"\xff" * w
        rows += b"\x00" + row
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_png_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(_png_chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
        f.write(_png_chunk(b"IEND", b""))


def save(surf, path):
    """Writes an 8-bit RGBA PNG (colour type 6). Cairo drops the alpha channel of a
    fully opaque picture, so those are written here."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surf.flush()
    alpha = bytes(surf.get_data())[(3 if sys.byteorder == "little" else 0)::4]
    if alpha.count(255) == len(alpha):
        _write_opaque_rgba(surf, path)
    else:
        surf.write_to_png(path)


def rgb(hexcode, alpha=1.0):
    hexcode = hexcode.lstrip("#")
    return (int(hexcode[0:2], 16) / 255.0, int(hexcode[2:4], 16) / 255.0,
            int(hexcode[4:6], 16) / 255.0, alpha)


def mix(a, b, t):
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(4))


def fill(ctx, colour, preserve=False):
    ctx.set_source_rgba(*colour)
    if preserve:
        ctx.fill_preserve()
    else:
        ctx.fill()


def stroke(ctx, colour, width, preserve=False):
    ctx.set_source_rgba(*colour)
    ctx.set_line_width(width)
    if preserve:
        ctx.stroke_preserve()
    else:
        ctx.stroke()


def fill_stroke(ctx, fill_colour, line_colour, width):
    fill(ctx, fill_colour, preserve=True)
    stroke(ctx, line_colour, width)


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def polygon(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def vertical_gradient(y0, y1, stops):
    grad = cairo.LinearGradient(0, y0, 0, y1)
    for offset, colour in stops:
        grad.add_color_stop_rgba(offset, *colour)
    return grad


def radial_gradient(cx, cy, r0, r1, stops):
    grad = cairo.RadialGradient(cx, cy, r0, cx, cy, r1)
    for offset, colour in stops:
        grad.add_color_stop_rgba(offset, *colour)
    return grad


def set_font(ctx, size, bold=False, family=SANS, italic=False):
    ctx.select_font_face(family,
                         cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    options = cairo.FontOptions()
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    options.set_hint_style(cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(options)


def text_path(ctx, text, cx, cy, max_width=None, anchor="centre"):
    """Adds the outline of text to the path with its ink box centred on (cx, cy)
    (or its left edge at cx with anchor "left"), squeezed horizontally to max_width."""
    ext = ctx.text_extents(text)
    sx = 1.0
    if max_width is not None and ext.width > max_width:
        sx = max_width / ext.width
    ctx.save()
    left = cx if anchor == "left" else cx - ext.width * sx / 2.0
    ctx.translate(left, cy - (ext.y_bearing + ext.height / 2.0))
    ctx.scale(sx, 1.0)
    ctx.move_to(-ext.x_bearing, 0)
    ctx.text_path(text)
    ctx.restore()
    return ext.width * sx, ext.height


def draw_text(ctx, text, cx, cy, colour, max_width=None, outline=None, outline_width=0,
              anchor="centre"):
    ctx.new_path()
    size = text_path(ctx, text, cx, cy, max_width, anchor)
    if outline is not None:
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        stroke(ctx, outline, outline_width, preserve=True)
    fill(ctx, colour)
    return size


class Rand:
    """A small deterministic generator, so that every run draws the same pictures."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()


def noise_texture(ctx, w, h, rand, count, colour_a, colour_b, radius):
    """Sprinkles faint soft dots for a woven or grained look."""
    for _ in range(count):
        x = rand.uniform(0, w)
        y = rand.uniform(0, h)
        c = colour_a if rand.next() < 0.5 else colour_b
        ctx.set_source_rgba(*c)
        ctx.arc(x, y, radius * rand.uniform(0.5, 1.0), 0, 2 * math.pi)
        ctx.fill()
