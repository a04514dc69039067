"""Seamless felt and wood, shared by the 2-D table top and the 3-D table."""

import math

import cairo

from artlib import Rand, rgb, surface

FELT = rgb("#1f6a3b")
FELT_DARK = rgb("#17532d")


def noise_tile(size, seed):
    """A grey noise tile with alpha, seamless when repeated."""
    rand = Rand(seed)
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_ARGB32, size)
    data = bytearray(stride * size)
    for y in range(size):
        row = y * stride
        for x in range(size):
            v = int(rand.next() * 255)
            a = int(rand.next() * 200)
            p = row + 4 * x
            g = v * a // 255
            data[p] = data[p + 1] = data[p + 2] = g
            data[p + 3] = a
    return cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, size, size, stride)


def _tiled(ctx, tile, scale, alpha, w, h):
    pattern = cairo.SurfacePattern(tile)
    pattern.set_extend(cairo.EXTEND_REPEAT)
    pattern.set_filter(cairo.FILTER_BILINEAR)
    m = cairo.Matrix()
    m.scale(1.0 / scale, 1.0 / scale)
    pattern.set_matrix(m)
    ctx.save()
    ctx.rectangle(0, 0, w, h)
    ctx.clip()
    ctx.set_source(pattern)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


_TILES = {}


def _tile(seed):
    if seed not in _TILES:
        _TILES[seed] = noise_tile(64, seed)
    return _TILES[seed]


def paint_felt(ctx, w, h, base=FELT):
    """Felt: a flat green with fine and coarse fibre noise (periods divide 512)."""
    ctx.set_source_rgba(*base)
    ctx.rectangle(0, 0, w, h)
    ctx.fill()
    _tiled(ctx, _tile(3), 8.0, 0.10, w, h)
    _tiled(ctx, _tile(5), 2.0, 0.16, w, h)
    _tiled(ctx, _tile(7), 1.0, 0.14, w, h)


def felt(size=512):
    surf, ctx = surface(size, size)
    paint_felt(ctx, size, size)
    return surf


def wood(size=512):
    """Warm walnut with grain lines that wrap in both directions."""
    surf, ctx = surface(size, size)
    ctx.set_source_rgba(*rgb("#7a4a26"))
    ctx.paint()
    rand = Rand(11)
    shades = [rgb("#5e3519", 0.5), rgb("#8f5a30", 0.5), rgb("#4a2812", 0.35), rgb("#a06a3a", 0.4)]
    lines = 90
    for k in range(lines):
        y0 = k * size / lines + rand.uniform(-2, 2)
        amp = rand.uniform(1.5, 6.0)
        waves = int(rand.uniform(1, 4))
        phase = rand.uniform(0, 2 * math.pi)
        width = rand.uniform(0.8, 3.2)
        colour = shades[int(rand.next() * len(shades))]
        for dy in (-size, 0, size):
            ctx.new_path()
            for i in range(0, 65):
                x = i * size / 64.0
                y = y0 + dy + amp * math.sin(2 * math.pi * waves * x / size + phase)
                (ctx.move_to if i == 0 else ctx.line_to)(x, y)
            ctx.set_source_rgba(*colour)
            ctx.set_line_width(width)
            ctx.stroke()
    _tiled(ctx, _tile(13), 2.0, 0.10, size, size)
    return surf
