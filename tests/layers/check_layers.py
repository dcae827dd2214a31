#!/usr/bin/env python3
"""The layers of program/ kept: includes and symbols run down the layers only.

    check_layers.py includes --root SRC
    check_layers.py symbols  --root SRC --objects FILE [--nm NM]

The layers come from docs/architecture.md (the ```layers block: one line a layer, from the
ground up, "N folder ... | what it owns"; and "mutual a b | why" for a pair of folders that
may include each other). `includes` fails on every `#include "program/<folder>/..."` of
another folder of the same or a higher layer than the including file's own (but the other of
a mutual pair), naming file and line, and on a folder that no layer names. `symbols` reads
the objects of ktrcore (FILE: one object path a line) with nm and fails on every symbol that
a folder's objects use and that only other folders of the same or higher layers define (a
routine declared locally, without the include), naming the object and the symbol.
"""
import argparse
import collections
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"program/([^/"]+)/[^"]+"')


def read_layers(root):
    path = os.path.join(root, "docs", "architecture.md")
    layer, mutual, inside = {}, set(), False
    with open(path, encoding="utf-8") as fh:
        for n, line in enumerate(fh, 1):
            if line.startswith("```layers"):
                inside = True
                continue
            if inside and line.startswith("```"):
                break
            if not inside or not line.strip():
                continue
            words = line.split("|", 1)[0].split()
            if not words:
                continue
            if words[0] == "mutual" and len(words) == 3:
                mutual.add(tuple(sorted(words[1:])))
            elif words[0].isdigit() and len(words) > 1:
                for f in words[1:]:
                    layer[f.rstrip("/")] = int(words[0])
            else:
                sys.exit(f"docs/architecture.md:{n}: not a layer line: {line.rstrip()}")
    if not layer:
        sys.exit("docs/architecture.md: no ```layers block")
    return layer, mutual


def folder_of_source(root, path):
    rel = os.path.relpath(path, os.path.join(root, "program"))
    return rel.split(os.sep)[0]


def check_includes(root, layer, mutual):
    faults = []
    top = os.path.join(root, "program")
    for name in sorted(os.listdir(top)):
        if not os.path.isdir(os.path.join(top, name)):
            continue
        if name not in layer:
            faults.append(f"program/{name}/: a folder that no layer of docs/architecture.md names")
            continue
        for dirpath, _, files in sorted(os.walk(os.path.join(top, name))):
            for f in sorted(files):
                if not f.endswith((".h", ".cpp", ".c", ".inc")):
                    continue
                fp = os.path.join(dirpath, f)
                rel = os.path.relpath(fp, root)
                with open(fp, encoding="utf-8", errors="replace") as fh:
                    for n, text in enumerate(fh, 1):
                        m = INCLUDE.match(text)
                        if not m or m.group(1) == name:
                            continue
                        to = m.group(1)
                        if to not in layer:
                            faults.append(f"{rel}:{n}: includes program/{to}/, which no layer names")
                        elif layer[to] >= layer[name] and tuple(sorted((name, to))) not in mutual:
                            faults.append(f"{rel}:{n}: {name} (layer {layer[name]}) includes "
                                          f"{to} (layer {layer[to]}): {text.strip()}")
    return faults


def object_folder(path):
    base = os.path.basename(path)
    m = re.match(r"unity_(.+)_\d+_cxx\.cxx\.o$", base)
    if m:
        return m.group(1)
    parts = path.replace("\\", "/").split("/")
    if "ktrcore.dir" in parts:
        rest = parts[parts.index("ktrcore.dir") + 1:]
        if len(rest) > 1:
            return rest[0]
    return None


def symbols(nm, obj):
    out = subprocess.run([nm, "--defined-only", "-P", obj], capture_output=True, text=True, check=True).stdout
    defined = {line.split()[0] for line in out.splitlines() if line.strip()}
    out = subprocess.run([nm, "--undefined-only", "-P", obj], capture_output=True, text=True, check=True).stdout
    used = {line.split()[0] for line in out.splitlines() if line.strip()}
    return defined, used


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout
        return out.splitlines()
    except OSError:
        return names


def check_symbols(layer, mutual, objects, nm):
    faults = []
    defined_by = collections.defaultdict(set)
    uses = []
    for obj in objects:
        folder = object_folder(obj)
        if folder is None or folder == "main":
            continue
        if folder not in layer:
            faults.append(f"{obj}: object of a folder that no layer names ({folder})")
            continue
        d, u = symbols(nm, obj)
        for s in d:
            defined_by[s].add(folder)
        uses.append((obj, folder, u))
    found = []
    for obj, folder, used in uses:
        for s in sorted(used):
            where = defined_by.get(s)
            if not where or folder in where:
                continue
            if all(layer[w] >= layer[folder] and tuple(sorted((w, folder))) not in mutual
                   for w in where):
                found.append((obj, folder, s, sorted(where)))
    names = demangle([s for _, _, s, _ in found])
    for (obj, folder, s, where), name in zip(found, names):
        faults.append(f"{os.path.basename(obj)}: {folder} (layer {layer[folder]}) uses {name}, "
                      f"defined only in {', '.join(f'{w} (layer {layer[w]})' for w in where)}")
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("what", choices=["includes", "symbols"])
    ap.add_argument("--root", required=True)
    ap.add_argument("--objects")
    ap.add_argument("--nm", default="nm")
    args = ap.parse_args()
    layer, mutual = read_layers(args.root)
    if args.what == "includes":
        faults = check_includes(args.root, layer, mutual)
    else:
        with open(args.objects, encoding="utf-8") as fh:
            objects = [line.strip() for line in fh if line.strip()]
        if not objects:
            sys.exit(f"{args.objects}: no objects")
        faults = check_symbols(layer, mutual, objects, args.nm)
    for f in faults:
        print(f)
    print(f"{len(faults)} faults" if faults else f"layers kept ({args.what})")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
