"""Seat portraits (128 x 160): the six voices, the default own picture and the computer.
The bottom 32 rows stay plain: the display name is written there."""

import math

import cairo

from artlib import (rgb, mix, fill, stroke, fill_stroke, rounded_rect, ellipse, polygon,
                    surface, save, vertical_gradient, radial_gradient)

W, H = 128, 160
CALM = 32
INK = rgb("#2b1a0e")


class Person:
    def __init__(self, female, skin, hair, hair_style, clothes, background, eyes="#3a2a1a",
                 glasses=False, beard=None, moustache=False, age=0, hat=None, pattern=None,
                 lips=None, earrings=False, scarf=None):
        self.female = female
        self.skin = rgb(skin)
        self.hair = rgb(hair)
        self.hair_style = hair_style
        self.clothes = rgb(clothes)
        self.background = rgb(background)
        self.eyes = rgb(eyes)
        self.glasses = glasses
        self.beard = beard
        self.moustache = moustache
        self.age = age
        self.hat = hat
        self.pattern = pattern
        self.lips = rgb(lips) if lips else None
        self.earrings = earrings
        self.scarf = rgb(scarf) if scarf else None


# Looks of the voices, keyed by voice folder; the gender comes from the voice table.
VOICE_LOOKS = {
    "speaker1": dict(skin="#eec39a", hair="#6b4423", hair_style="short", clothes="#c0392b",
                     background="#e9d8a6", moustache=True, pattern="check", age=1, hat="straw"),
    "speaker2": dict(skin="#f4cfb0", hair="#a0522d", hair_style="bob", clothes="#3f8f5a",
                     background="#bfd8e8", glasses=True, lips="#c24a5a", earrings=True),
    "speaker3": dict(skin="#e8b894", hair="#b8b8b0", hair_style="bald", clothes="#3a3f4a",
                     background="#d9c2a0", beard="#c8c8c0", age=2, hat="flat"),
    "speaker4": dict(skin="#f6d5bc", hair="#e8c060", hair_style="ponytail", clothes="#7a4fa8",
                     background="#f2c6c2", eyes="#3a6a9a", lips="#d0606a"),
    "speaker5": dict(skin="#f2c8a8", hair="#b5561c", hair_style="short", clothes="#2c5aa0",
                     background="#c8dcc0", beard="#a8501c", scarf="#2f7a3a", eyes="#4a7a5a"),
    "speaker6": dict(skin="#f0c8a8", hair="#3a2414", hair_style="long", clothes="#1f2f4a",
                     background="#e6d2e6", lips="#b8283a", earrings=True),
}
DEFAULT_LOOKS = [dict(skin="#eec39a", hair="#4a3020", hair_style="short", clothes="#2c7a8a",
                      background="#d0e0d8"),
                 dict(skin="#f4cfb0", hair="#4a3020", hair_style="long", clothes="#8a2c5a",
                      background="#e0d8d0")]


def _background(ctx, colour):
    ctx.set_source(radial_gradient(64, 60, 10, 110, [(0, mix(colour, rgb("#ffffff"), 0.35)),
                                                     (1, colour)]))
    ctx.paint()


def _shoulders(ctx, p):
    ctx.new_path()
    ctx.move_to(6, H)
    ctx.curve_to(6, 122, 22, 110, 48, 106)
    ctx.line_to(80, 106)
    ctx.curve_to(106, 110, 122, 122, 122, H)
    ctx.close_path()
    fill_stroke(ctx, p.clothes, INK, 1.5)
    if p.pattern == "check":
        ctx.save()
        ctx.new_path()
        ctx.move_to(6, H)
        ctx.curve_to(6, 122, 22, 110, 48, 106)
        ctx.line_to(80, 106)
        ctx.curve_to(106, 110, 122, 122, 122, H)
        ctx.close_path()
        ctx.clip()
        ctx.set_source_rgba(1, 1, 1, 0.35)
        for x in range(0, W, 8):
            ctx.rectangle(x, 100, 3, 30)
        for y in range(104, 130, 8):
            ctx.rectangle(0, y, W, 3)
        ctx.fill()
        ctx.restore()
    # neck and collar
    ctx.rectangle(52, 92, 24, 18)
    fill(ctx, mix(p.skin, rgb("#000000"), 0.12))
    if p.female:
        ctx.new_path()
        ctx.move_to(46, 106)
        ctx.curve_to(54, 122, 74, 122, 82, 106)
        fill(ctx, mix(p.skin, rgb("#000000"), 0.05))
    else:
        polygon(ctx, [(48, 106), (64, 118), (56, 124), (44, 110)])
        polygon(ctx, [(80, 106), (64, 118), (72, 124), (84, 110)])
        fill_stroke(ctx, rgb("#f6f3ea"), INK, 1)
    if p.scarf:
        ctx.new_path()
        ellipse(ctx, 64, 108, 26, 8)
        fill_stroke(ctx, p.scarf, INK, 1.2)
        ctx.set_source_rgba(*rgb("#c0392b", 0.8))
        for x in range(42, 88, 8):
            ctx.rectangle(x, 101, 2, 14)
        ctx.fill()


def _hair_back(ctx, p):
    if p.hair_style == "long":
        ctx.new_path()
        ctx.move_to(34, 50)
        ctx.curve_to(24, 90, 26, 118, 36, 124)
        ctx.line_to(92, 124)
        ctx.curve_to(102, 118, 104, 90, 94, 50)
        ctx.close_path()
        fill_stroke(ctx, p.hair, INK, 1.5)
    elif p.hair_style == "bob":
        ctx.new_path()
        ctx.move_to(34, 50)
        ctx.curve_to(28, 80, 30, 96, 38, 100)
        ctx.line_to(90, 100)
        ctx.curve_to(98, 96, 100, 80, 94, 50)
        ctx.close_path()
        fill_stroke(ctx, p.hair, INK, 1.5)
    elif p.hair_style == "ponytail":
        ctx.new_path()
        ctx.move_to(90, 44)
        ctx.curve_to(112, 50, 112, 86, 100, 100)
        ctx.curve_to(102, 80, 98, 62, 86, 56)
        ctx.close_path()
        fill_stroke(ctx, p.hair, INK, 1.5)


def _face(ctx, p):
    # ears
    for x in (37, 91):
        ctx.new_path()
        ellipse(ctx, x, 66, 5, 8)
        fill_stroke(ctx, p.skin, INK, 1.2)
        if p.earrings:
            ctx.new_path()
            ctx.arc(x, 76, 2.6, 0, 2 * math.pi)
            fill_stroke(ctx, rgb("#f2c12e"), INK, 0.6)
    ctx.new_path()
    ctx.move_to(38, 56)
    ctx.curve_to(38, 86, 50, 98, 64, 98)
    ctx.curve_to(78, 98, 90, 86, 90, 56)
    ctx.curve_to(90, 36, 80, 28, 64, 28)
    ctx.curve_to(48, 28, 38, 36, 38, 56)
    ctx.close_path()
    ctx.set_source(radial_gradient(58, 56, 4, 44, [(0, mix(p.skin, rgb("#ffffff"), 0.15)),
                                                   (1, mix(p.skin, rgb("#000000"), 0.08))]))
    ctx.fill_preserve()
    stroke(ctx, INK, 1.5)
    # eyes
    for side in (-1, 1):
        ex = 64 + side * 11
        ctx.new_path()
        ellipse(ctx, ex, 63, 5.2, 3.6)
        fill(ctx, rgb("#ffffff"))
        ctx.new_path()
        ctx.arc(ex, 63.3, 2.8, 0, 2 * math.pi)
        fill(ctx, p.eyes)
        ctx.new_path()
        ctx.arc(ex, 63.3, 1.3, 0, 2 * math.pi)
        fill(ctx, INK)
        ctx.new_path()
        ctx.arc(ex - 1, 62.2, 0.8, 0, 2 * math.pi)
        fill(ctx, rgb("#ffffff"))
        ctx.new_path()
        ellipse(ctx, ex, 63, 5.2, 3.6)
        stroke(ctx, INK, 0.9)
        # brows
        ctx.move_to(ex - 6, 55.5 + (0.5 if p.age else 0))
        ctx.curve_to(ex - 2, 53, ex + 2, 53, ex + 6, 55.5)
        stroke(ctx, mix(p.hair, INK, 0.4) if p.hair_style != "bald" else rgb("#9a948a"), 2.0)
        if p.female:
            ctx.move_to(ex + side * 4, 60.5)
            ctx.line_to(ex + side * 7, 59)
            stroke(ctx, INK, 0.9)
    # wrinkles
    if p.age:
        for side in (-1, 1):
            ctx.move_to(64 + side * 18, 60)
            ctx.line_to(64 + side * 20, 62)
            ctx.move_to(64 + side * 14, 78)
            ctx.curve_to(64 + side * 16, 82, 64 + side * 15, 86, 64 + side * 12, 88)
        if p.age > 1:
            ctx.move_to(54, 44)
            ctx.curve_to(60, 42, 68, 42, 74, 44)
        stroke(ctx, mix(p.skin, INK, 0.45), 0.9)
    # nose and cheeks
    ctx.move_to(64, 64)
    ctx.curve_to(61, 72, 60, 75, 63, 76)
    ctx.curve_to(65, 77, 67, 76, 68, 75)
    stroke(ctx, mix(p.skin, INK, 0.5), 1.2)
    for side in (-1, 1):
        ctx.new_path()
        ellipse(ctx, 64 + side * 16, 76, 5, 3)
        fill(ctx, rgb("#e88b7a", 0.35))
    # mouth
    ctx.move_to(56, 84)
    ctx.curve_to(60, 89, 68, 89, 72, 84)
    if p.lips:
        ctx.curve_to(68, 86, 60, 86, 56, 84)
        ctx.close_path()
        fill_stroke(ctx, p.lips, mix(p.lips, INK, 0.4), 1.0)
    else:
        stroke(ctx, rgb("#a04040"), 1.6)
    if p.beard:
        ctx.new_path()
        ctx.move_to(39, 64)
        ctx.curve_to(40, 96, 54, 108, 64, 108)
        ctx.curve_to(74, 108, 88, 96, 89, 64)
        ctx.curve_to(86, 80, 78, 82, 72, 80)
        ctx.curve_to(68, 79, 60, 79, 56, 80)
        ctx.curve_to(50, 82, 42, 80, 39, 64)
        ctx.close_path()
        fill_stroke(ctx, rgb(p.beard) if isinstance(p.beard, str) else p.beard, INK, 1.2)
        ctx.move_to(57, 87)
        ctx.curve_to(61, 90, 67, 90, 71, 87)
        stroke(ctx, rgb("#7a3030"), 1.6)
    if p.moustache or p.beard:
        ctx.new_path()
        ctx.move_to(52, 82)
        ctx.curve_to(56, 76, 62, 77, 64, 79)
        ctx.curve_to(66, 77, 72, 76, 76, 82)
        ctx.curve_to(70, 81, 66, 82, 64, 81)
        ctx.curve_to(62, 82, 58, 81, 52, 82)
        ctx.close_path()
        beard = rgb(p.beard) if p.beard else mix(p.hair, INK, 0.2)
        fill_stroke(ctx, beard, INK, 0.8)
    if p.glasses:
        for side in (-1, 1):
            ctx.new_path()
            rounded_rect(ctx, 64 + side * 11 - 8, 57, 16, 12, 4)
            stroke(ctx, rgb("#5a2a6a"), 2)
        ctx.move_to(61, 62)
        ctx.line_to(67, 62)
        stroke(ctx, rgb("#5a2a6a"), 2)


def _hair_front(ctx, p):
    style = p.hair_style
    if style == "bald":
        for side in (-1, 1):
            ctx.new_path()
            ctx.move_to(64 + side * 26, 64)
            ctx.curve_to(64 + side * 27, 50, 64 + side * 24, 42, 64 + side * 18, 38)
            ctx.curve_to(64 + side * 22, 48, 64 + side * 23, 56, 64 + side * 22, 64)
            ctx.close_path()
            fill_stroke(ctx, p.hair, INK, 1)
        return
    ctx.new_path()
    ctx.move_to(37, 60)
    if style in ("long", "bob"):
        ctx.curve_to(32, 30, 52, 20, 66, 22)
        ctx.curve_to(84, 22, 96, 34, 91, 60)
        ctx.curve_to(86, 44, 76, 38, 66, 36)
        ctx.curve_to(58, 42, 46, 44, 37, 60)
    elif style == "ponytail":
        ctx.curve_to(34, 30, 52, 22, 66, 22)
        ctx.curve_to(84, 22, 94, 34, 91, 54)
        ctx.curve_to(84, 42, 72, 36, 60, 38)
        ctx.curve_to(50, 40, 42, 46, 37, 60)
    else:
        ctx.curve_to(34, 32, 50, 22, 64, 22)
        ctx.curve_to(82, 22, 94, 32, 91, 58)
        ctx.curve_to(88, 46, 86, 42, 82, 40)
        ctx.curve_to(70, 44, 54, 38, 46, 40)
        ctx.curve_to(40, 44, 38, 50, 37, 60)
    ctx.close_path()
    fill_stroke(ctx, p.hair, INK, 1.4)
    ctx.move_to(56, 28)
    ctx.curve_to(62, 26, 70, 26, 76, 30)
    stroke(ctx, mix(p.hair, rgb("#ffffff"), 0.3), 1.4)


def _hat(ctx, p):
    if p.hat == "straw":
        ctx.new_path()
        ellipse(ctx, 64, 36, 44, 9)
        fill_stroke(ctx, rgb("#e8c874"), INK, 1.4)
        ctx.new_path()
        ctx.move_to(42, 36)
        ctx.curve_to(42, 14, 86, 14, 86, 36)
        ctx.close_path()
        fill_stroke(ctx, rgb("#f0d488"), INK, 1.4)
        ctx.rectangle(42, 28, 44, 6)
        fill_stroke(ctx, rgb("#2f4a8a"), INK, 1)
    elif p.hat == "flat":
        ctx.new_path()
        ctx.move_to(36, 42)
        ctx.curve_to(36, 22, 92, 20, 94, 38)
        ctx.curve_to(100, 42, 100, 46, 92, 46)
        ctx.curve_to(80, 42, 50, 42, 36, 46)
        ctx.close_path()
        fill_stroke(ctx, rgb("#6a6a5a"), INK, 1.4)
        ctx.move_to(44, 30)
        ctx.curve_to(60, 26, 76, 26, 88, 32)
        stroke(ctx, rgb("#4a4a3a"), 1)


def _calm_band(ctx, colour):
    ctx.rectangle(0, H - CALM, W, CALM)
    fill(ctx, mix(colour, rgb("#000000"), 0.25))
    ctx.rectangle(0, H - CALM, W, 1.5)
    fill(ctx, rgb("#000000", 0.25))


def portrait(person):
    surf, ctx = surface(W, H)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    _background(ctx, person.background)
    _hair_back(ctx, person)
    _shoulders(ctx, person)
    _face(ctx, person)
    _hair_front(ctx, person)
    _hat(ctx, person)
    _calm_band(ctx, person.clothes)
    return surf


def computer_portrait():
    surf, ctx = surface(W, H)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    _background(ctx, rgb("#b8c8d8"))
    # antenna
    ctx.move_to(64, 30)
    ctx.line_to(64, 14)
    stroke(ctx, INK, 3)
    ctx.new_path()
    ctx.arc(64, 12, 5, 0, 2 * math.pi)
    fill_stroke(ctx, rgb("#ff5a4a"), INK, 1.5)
    # body and neck
    rounded_rect(ctx, 14, 112, 100, 60, 14)
    fill_stroke(ctx, rgb("#5a6e80"), INK, 1.5)
    ctx.rectangle(54, 96, 20, 18)
    fill_stroke(ctx, rgb("#8a9aaa"), INK, 1.2)
    # head
    rounded_rect(ctx, 26, 30, 76, 68, 16)
    ctx.set_source(vertical_gradient(30, 98, [(0, rgb("#e6edf2")), (1, rgb("#9aaab8"))]))
    ctx.fill_preserve()
    stroke(ctx, INK, 1.8)
    for x in (22, 106):
        rounded_rect(ctx, x - 4, 52, 8, 24, 3)
        fill_stroke(ctx, rgb("#7a8a9a"), INK, 1.2)
    # screen face
    rounded_rect(ctx, 36, 42, 56, 40, 9)
    fill_stroke(ctx, rgb("#1a2a30"), INK, 1.2)
    for x in (52, 76):
        ctx.new_path()
        ctx.arc(x, 58, 6, 0, 2 * math.pi)
        fill(ctx, rgb("#5ef0a0"))
        ctx.new_path()
        ctx.arc(x - 1.5, 56.5, 1.8, 0, 2 * math.pi)
        fill(ctx, rgb("#e8fff0"))
    ctx.move_to(54, 71)
    ctx.curve_to(60, 76, 68, 76, 74, 71)
    stroke(ctx, rgb("#5ef0a0"), 2.5)
    _calm_band(ctx, rgb("#5a6e80"))
    return surf


def read_voices(path):
    """(folder, gender) of each voice line of the voice table."""
    voices = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) < 4 or fields[3] not in ("m", "f"):
                raise ValueError("bad voice line: %r" % line)
            voices.append((fields[0], fields[3] == "f"))
    return voices


def write(rsrc, voices_path):
    out2d = rsrc + "/2d"
    save(portrait(Person(False, **DEFAULT_LOOKS[0])), out2d + "/humanface.png")
    save(computer_portrait(), out2d + "/computerPortrait.png")
    written = []
    fallback = 0
    for folder, female in read_voices(voices_path):
        looks = VOICE_LOOKS.get(folder)
        if looks is None:
            looks = DEFAULT_LOOKS[fallback % 2]
            fallback += 1
        path = "%s/audio/%s/portrait.png" % (rsrc, folder)
        save(portrait(Person(female, **looks)), path)
        written.append(path)
    return written
