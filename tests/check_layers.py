#!/usr/bin/env python3
"""Layering check of the engine libraries.

usage: check_layers.py LAYERS_FILE SOURCE_DIR FOLDER...

LAYERS_FILE has one line per layer target: name|linked targets|declaration
headers|source files (lists separated by ';'). Every .h and .cpp file of the
folders must belong to exactly one layer, and may include only headers of its
own layer, of the layers it links (directly or through them), or the
declaration headers its layer names. Exits 1 with one line per fault.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def split(value):
    return [v for v in value.split(";") if v]


def read_layers(path, root):
    layers = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, links, declarations, sources = line.split("|")
            files = [os.path.normpath(os.path.join(root, s)) for s in split(sources)]
            layers[name] = (split(links), set(split(declarations)), files)
    return layers


def reachable(layers, name):
    seen, todo = set(), [name]
    while todo:
        layer = todo.pop()
        if layer in seen or layer not in layers:
            continue
        seen.add(layer)
        todo.extend(layers[layer][0])
    return seen


def check(layers, root, folders):
    faults = []
    rel = lambda p: os.path.relpath(p, root)
    owner = {}
    for name, (_, _, files) in layers.items():
        for f in files:
            if f in owner and owner[f] != name:
                faults.append(f"{rel(f)} is in both {owner[f]} and {name}")
            owner[f] = name
    by_name = {}
    for f in owner:
        by_name.setdefault(os.path.basename(f), []).append(f)

    for folder in folders:
        if not os.path.isdir(os.path.join(root, folder)):
            faults.append(f"{folder} is not a folder")
            continue
        for entry in sorted(os.listdir(os.path.join(root, folder))):
            path = os.path.normpath(os.path.join(root, folder, entry))
            if entry.endswith((".h", ".cpp")) and path not in owner:
                faults.append(f"{folder}/{entry} belongs to no layer")

    for f, name in sorted(owner.items()):
        allowed = reachable(layers, name)
        with open(f, encoding="utf-8") as src:
            text = src.read()
        for match in INCLUDE.finditer(text):
            header = match.group(1)
            path = os.path.normpath(os.path.join(os.path.dirname(f), header))
            if path not in owner:
                hits = by_name.get(os.path.basename(header), [])
                if len(hits) != 1:
                    continue  # not a header of the layers
                path = hits[0]
            layer = owner[path]
            if layer in allowed or os.path.basename(header) in layers[name][1]:
                continue
            faults.append(f'{rel(f)} ({name}) includes "{header}" of {layer}')
    return faults


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = os.path.abspath(argv[2])
    faults = check(read_layers(argv[1], root), root, argv[3:])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
