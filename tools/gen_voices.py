#!/usr/bin/env python3
"""Makes the program's voices and noises: for every voice of voices.txt a folder
audio/<folder>/ with profile.txt, a portrait.png (a plain one when the art has
not drawn it) and one WAV per sample name, spoken by espeak-ng from the phrase
table and trimmed and normalised by sox; and audio/noises/ synthesised by sox.
A voice whose inputs are unchanged is kept as it is."""

import argparse
import concurrent.futures
import hashlib
import os
import re
import struct
import subprocess
import sys
import time
import zlib

RATE = "22050"
GENERATOR_VERSION = "1"

# sox effects after the voice: trim silence at both ends, normalise, pad.
VOICE_EFFECTS = ["silence", "1", "0.01", "0.3%", "reverse", "silence", "1", "0.01", "0.3%",
                 "reverse", "norm", "-1", "pad", "0.03", "0.08"]

# Noise name -> sox synthesis (after "sox -n -r RATE -b 16 -c 1 out.wav").
NOISES = {
    "shuffle1": "synth 1.1 pinknoise tremolo 24 95 highpass 900 lowpass 6500 "
                "fade q 0.05 1.1 0.3 norm -4",
    "shuffle2": "synth 0.9 pinknoise tremolo 31 95 highpass 1100 lowpass 7000 "
                "fade q 0.04 0.9 0.25 norm -4",
    "card1": "synth 0.07 pinknoise band 1800 1400 fade h 0.001 0.07 0.06 norm -3",
    "card2": "synth 0.08 pinknoise band 1500 1200 fade h 0.001 0.08 0.07 norm -3",
    "card3": "synth 0.06 pinknoise band 2200 1600 fade h 0.001 0.06 0.05 norm -3",
    "trick1": "synth 0.35 pinknoise band 1300 900 tremolo 12 60 fade q 0.04 0.35 0.2 norm -5",
    "trick2": "synth 0.30 brownnoise band 1000 800 tremolo 15 60 fade q 0.03 0.30 0.18 norm -5",
}

LANGUAGE_COLUMN = {"G": 0, "E": 1}


def read_table(path, columns):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != columns:
                sys.exit(f"{path}:{number}: {columns} tab-separated fields expected")
            rows.append(fields)
    return rows


class Phrases:
    def __init__(self, path):
        self.exact = {}
        self.patterns = []
        self.parts = {}
        for name, *texts in read_table(path, 3):
            if name.startswith("@"):
                self.parts[name[1:]] = texts
            elif "{" in name:
                self.patterns.append((name, texts))
            else:
                self.exact[name] = texts
        self.suits = [k[5:] for k in self.parts if k.startswith("suit:")]
        self.ranks = [k[5:] for k in self.parts if k.startswith("rank:")]

    def card_text(self, word, column):
        if "card:" + word in self.parts:
            return self.parts["card:" + word][column]
        suit, _, rank = word.partition("_")
        if rank not in self.ranks or (suit != "TRUMP" and suit not in self.suits):
            return None
        rank_text = self.parts["rank:" + rank][column]
        if suit == "TRUMP":
            return self.parts["trumpcard"][column].replace("{rank}", rank_text)
        return (self.parts["card"][column].replace("{suit}", self.parts["suit:" + suit][column])
                .replace("{rank}", rank_text))

    def text(self, name, column):
        if name in self.exact:
            return self.exact[name][column]
        for pattern, texts in self.patterns:
            head, _, rest = pattern.partition("{")
            kind, _, tail = rest.partition("}")
            if not name.startswith(head) or not name.endswith(tail):
                continue
            value = name[len(head):len(name) - len(tail)]
            if kind == "n" and re.fullmatch(r"\d+", value):
                spoken = value
            elif kind == "trump" and value.startswith("TRUMP_") and value in self.exact:
                spoken = self.exact[value][column]
            elif kind == "card":
                spoken = self.card_text(value, column)
                if spoken is None:
                    continue
            else:
                continue
            return texts[column].replace("{" + kind + "}", spoken)
        return None


def speak(job):
    out, voice, pitch, speed, text = job
    tmp = out + ".tmp.wav"
    espeak = subprocess.Popen(["espeak-ng", "-v", voice, "-p", pitch, "-s", speed, "--stdout"],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    sox = subprocess.Popen(["sox", "-q", "-t", "wav", "-", "-r", RATE, "-b", "16", "-c", "1",
                            "-e", "signed-integer", tmp] + VOICE_EFFECTS,
                           stdin=espeak.stdout, stderr=subprocess.PIPE)
    espeak.stdout.close()
    espeak.stdin.write(text.encode("utf-8"))
    espeak.stdin.close()
    _, error = sox.communicate()
    if espeak.wait() != 0 or sox.returncode != 0:
        return f"{out}: espeak-ng/sox failed: {error.decode(errors='replace').strip()}"
    os.replace(tmp, out)
    return None


def synth_noise(job):
    out, effects = job
    tmp = out + ".tmp.wav"
    result = subprocess.run(["sox", "-q", "-n", "-r", RATE, "-b", "16", "-c", "1",
                             "-e", "signed-integer", tmp] + effects.split(),
                            stderr=subprocess.PIPE)
    if result.returncode != 0:
        return f"{out}: sox failed: {result.stderr.decode(errors='replace').strip()}"
    os.replace(tmp, out)
    return None


def png_bytes(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def place_if_absent(made, path):
    """Moves a made file to path unless the art has drawn one there meanwhile."""
    try:
        os.link(made, path)
    except FileExistsError:
        pass
    os.remove(made)


def write_placeholder_portrait(path, female, seed):
    """A plain 128 x 160 head-and-shoulders figure; the art replaces it."""
    try:
        import cairo
    except ImportError:
        cairo = None
    if cairo is None:
        write_flat_portrait(path, female, seed)
        return
    w, h = 128, 160
    backs = [(0.36, 0.45, 0.58), (0.52, 0.44, 0.60), (0.40, 0.52, 0.66),
             (0.44, 0.40, 0.58), (0.33, 0.47, 0.68), (0.48, 0.53, 0.56)]
    coats = [(0.16, 0.20, 0.24), (0.27, 0.39, 0.50), (0.40, 0.24, 0.45),
             (0.50, 0.42, 0.42), (0.16, 0.27, 0.40), (0.27, 0.47, 0.36)]
    hairs = [(0.20, 0.14, 0.10), (0.38, 0.24, 0.13), (0.62, 0.60, 0.58),
             (0.70, 0.52, 0.24), (0.32, 0.20, 0.12), (0.15, 0.12, 0.10)]
    skin = (0.93, 0.76, 0.63)
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, w, h)
    cr = cairo.Context(surface)
    back = backs[seed % 6]
    gradient = cairo.LinearGradient(0, 0, 0, h)
    gradient.add_color_stop_rgb(0, *[min(1, v + 0.12) for v in back])
    gradient.add_color_stop_rgb(1, *[v * 0.8 for v in back])
    cr.set_source(gradient)
    cr.paint()

    def ellipse(x, y, rx, ry):
        cr.save()
        cr.translate(x, y)
        cr.scale(rx, ry)
        cr.arc(0, 0, 1, 0, 6.2832)
        cr.restore()

    hair = hairs[seed % 6]
    if female:  # long hair behind the head
        cr.set_source_rgb(*hair)
        ellipse(64, 72, 36, 42)
        cr.rectangle(28, 72, 72, 40)
        cr.fill()
    cr.set_source_rgb(*coats[seed % 6])  # shoulders
    cr.move_to(8, h)
    cr.curve_to(10, 120, 36, 112, 64, 112)
    cr.curve_to(92, 112, 118, 120, 120, h)
    cr.close_path()
    cr.fill()
    cr.set_source_rgb(*[v * 0.92 for v in skin])  # neck
    cr.rectangle(54, 92, 20, 24)
    cr.fill()
    cr.set_source_rgb(*skin)  # ears
    ellipse(38, 72, 5, 8)
    ellipse(90, 72, 5, 8)
    cr.fill()
    cr.set_source_rgb(*hair)  # hair on top, under the face
    ellipse(64, 61, 29, 33)
    cr.fill()
    cr.set_source_rgb(*skin)  # face
    ellipse(64, 71, 26, 29)
    cr.fill()
    cr.set_source_rgb(*hair)  # fringe
    cr.move_to(38, 60)
    cr.curve_to(40, 30, 88, 30, 90, 60)
    cr.curve_to(78, 50, 52, 48, 38, 60)
    cr.fill()
    cr.set_source_rgb(0.15, 0.12, 0.12)  # eyes
    ellipse(54, 71, 3, 3.4)
    ellipse(74, 71, 3, 3.4)
    cr.fill()
    cr.set_line_width(2)
    cr.set_source_rgb(0.62, 0.30, 0.28)  # smile
    cr.arc(64, 81, 9, 0.5, 2.64)
    cr.stroke()
    surface.write_to_png(path + ".tmp")
    place_if_absent(path + ".tmp", path)


def write_flat_portrait(path, female, seed):
    """The same figure without cairo: flat shapes only."""
    w, h = 128, 160
    back = (80 + seed * 9 % 40, 100 + seed * 13 % 40, 140 + seed * 7 % 40)
    coat = (40 + seed * 30 % 120, 50 + seed * 50 % 90, 60 + seed * 70 % 80)
    skin = (236, 194, 160)
    hair = (90, 60, 30) if seed % 2 else (40, 30, 25)

    def pixel(x, y):
        dx, dy = x - 64, y - 66
        if dx * dx / (27 * 27) + dy * dy / (34 * 34) <= 1:
            return hair if y < 46 else skin
        if female and dx * dx / (36 * 36) + (y - 72) ** 2 / (42 * 42) <= 1 and y < 112:
            return hair
        if 54 <= x < 74 and 92 <= y < 116:
            return skin
        if y > 112 and dx * dx / (58 * 58) + (y - 175) ** 2 / (64 * 64) <= 1:
            return coat
        return back
    with open(path + ".tmp", "wb") as f:
        f.write(png_bytes(w, h, pixel))
    place_if_absent(path + ".tmp", path)


def digest(*parts):
    h = hashlib.sha256()
    for part in parts:
        h.update(repr(part).encode("utf-8"))
    return h.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--voices", required=True)
    parser.add_argument("--phrases", required=True)
    parser.add_argument("--names", required=True, help="sample names, one a line")
    parser.add_argument("--out", required=True, help="the audio folder")
    parser.add_argument("--stamp", help="touched when everything is made")
    parser.add_argument("--state", help="where the keys of the made voices are kept "
                        "(default: beside the audio folder)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()

    started = time.monotonic()
    state = args.state or os.path.dirname(os.path.abspath(args.out))
    os.makedirs(state, exist_ok=True)
    with open(args.names, encoding="utf-8") as f:
        names = [line.strip() for line in f if line.strip()]
    phrases = Phrases(args.phrases)
    with open(__file__, "rb") as f:
        script = hashlib.sha256(f.read()).hexdigest()

    voice_jobs, profiles, noise_jobs = [], [], []
    for seed, row in enumerate(read_table(args.voices, 9)):
        folder, nickname, realname, gender, language, voice, pitch, speed, description = row
        if "noise" in folder or not folder.startswith("speaker"):
            sys.exit(f"voice folder {folder}: must begin with 'speaker' and not hold 'noise'")
        column = LANGUAGE_COLUMN.get(language.upper())
        if column is None:
            sys.exit(f"voice {folder}: no phrases for language {language}")
        texts = []
        for name in names:
            text = phrases.text(name, column)
            if text is None:
                sys.exit(f"{args.phrases}: no text for the sample {name}")
            texts.append(text)
        path = os.path.join(args.out, folder)
        os.makedirs(path, exist_ok=True)
        profiles.append((path, row, seed))
        key = digest(GENERATOR_VERSION, script, row, names, texts)
        key_file = os.path.join(state, folder + ".key")
        wavs = [os.path.join(path, name + ".wav") for name in names]
        try:
            with open(key_file) as f:
                current = f.read().strip() == key and all(map(os.path.exists, wavs))
        except OSError:
            current = False
        if current:
            continue
        if os.path.exists(key_file):
            os.remove(key_file)
        voice_jobs += [(wav, voice, pitch, speed, text) for wav, text in zip(wavs, texts)]
        profiles[-1] = (path, row, seed, key_file, key)

    noise_dir = os.path.join(args.out, "noises")
    os.makedirs(noise_dir, exist_ok=True)
    noise_key = digest(GENERATOR_VERSION, script, NOISES)
    noise_key_file = os.path.join(state, "noises.key")
    try:
        with open(noise_key_file) as f:
            noises_current = f.read().strip() == noise_key
    except OSError:
        noises_current = False
    if not noises_current:
        noise_jobs = [(os.path.join(noise_dir, n + ".wav"), e) for n, e in NOISES.items()]

    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for error in pool.map(synth_noise, noise_jobs):
            if error:
                failures.append(error)
        for error in pool.map(speak, voice_jobs, chunksize=16):
            if error:
                failures.append(error)
    if failures:
        sys.exit("\n".join(failures[:10]))

    for entry in profiles:
        path, row, seed = entry[:3]
        folder, nickname, realname, gender, language, *_, description = row
        with open(os.path.join(path, "profile.txt"), "w", encoding="utf-8") as f:
            f.write(f"nickname = {nickname}\nrealname = {realname}\n"
                    f"description = {description}\ngender = {gender}\n"
                    f"language = {language}\nimage = portrait.png\n")
        portrait = os.path.join(path, "portrait.png")
        if not os.path.exists(portrait):
            write_placeholder_portrait(portrait, gender.lower() != "m", seed)
        if len(entry) == 5:
            with open(entry[3], "w") as f:
                f.write(entry[4] + "\n")
    if not noises_current:
        with open(noise_key_file, "w") as f:
            f.write(noise_key + "\n")
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("voices and noises made\n")
    print(f"gen_voices: {len(voice_jobs)} voice samples, {len(noise_jobs)} noises "
          f"in {time.monotonic() - started:.1f} s on {args.jobs} workers")


if __name__ == "__main__":
    main()
