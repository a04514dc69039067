"""Draws every picture of the program and the 3-D table into a resource folder.

usage: generate.py --rsrc DIR --voices voices.txt [--sheets DIR] [--stamp FILE]
"""

import argparse
import os
import sys
import time

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cards      # noqa: E402
import faces      # noqa: E402
import model      # noqa: E402
import table_art  # noqa: E402
import sheets     # noqa: E402
import splash     # noqa: E402
import symbols    # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rsrc", required=True)
    parser.add_argument("--voices", required=True)
    parser.add_argument("--sheets")
    parser.add_argument("--stamp")
    args = parser.parse_args()
    start = time.time()
    out2d = os.path.join(args.rsrc, "2d")
    out3d = os.path.join(args.rsrc, "3d")
    os.makedirs(out2d, exist_ok=True)
    cards.write(out2d)
    symbols.write(out2d)
    table_art.write(out2d)
    splash.write(out2d)
    portraits = faces.write(args.rsrc, args.voices)
    model.write(out3d)
    triangles = model.check(out3d, out2d)
    if args.sheets:
        os.makedirs(args.sheets, exist_ok=True)
        names = sorted(f for f in os.listdir(out2d) if f.endswith(".png"))
        files = ["2d/" + f for f in names] + [os.path.relpath(p, args.rsrc) for p in portraits]
        sheets.contact(args.rsrc, files, os.path.join(args.sheets, "contact.png"))
        for prefix, title in (("d", "German deck at table size"), ("f", "French deck at table size")):
            atlas = cairo.ImageSurface.create_from_png(os.path.join(out2d, prefix + "cardset01.png"))
            sheets.legibility(atlas, os.path.join(args.sheets, "legibility_%s.png" % prefix), title)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("art\n")
    print("art: pictures and table model (%d triangles) written in %.1f s"
          % (triangles, time.time() - start))


if __name__ == "__main__":
    main()
