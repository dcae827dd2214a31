#!/usr/bin/env python3
"""The folders of program/ and who includes whom.

    tools/layers.py [--root DIR] [graph|pairs|cycles|edges|layers|all]

Reads the `#include "program/<folder>/..."` lines of every source and header under
program/ and prints the folder-to-folder graph (each folder and the folders it includes,
with the number of include lines), the pairs of folders that include each other, and the
cycles (the strongly connected groups of more than one folder, and one shortest cycle
through each); `layers` gives each folder the lowest layer that puts every folder it includes
below it (possible only without cycles). Nothing is built; the sources are read as text.
"""
import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"program/([^/"]+)/[^"]+"')


def folder_edges(root):
    """{(from, to): [(file, line), ...]} for every include of another folder of program/."""
    edges = defaultdict(list)
    folders = set()
    top = os.path.join(root, "program")
    for name in sorted(os.listdir(top)):
        path = os.path.join(top, name)
        if not os.path.isdir(path):
            continue
        folders.add(name)
        for dirpath, _, files in os.walk(path):
            for f in sorted(files):
                if not f.endswith((".h", ".cpp", ".c", ".inc")):
                    continue
                fp = os.path.join(dirpath, f)
                with open(fp, encoding="utf-8", errors="replace") as fh:
                    for n, text in enumerate(fh, 1):
                        m = INCLUDE.match(text)
                        if m and m.group(1) != name:
                            edges[(name, m.group(1))].append((os.path.relpath(fp, root), n))
    return folders, edges


def strongly_connected(folders, succ):
    """Tarjan's groups, each a sorted list."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(succ[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            out.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(folders):
        if v not in index:
            visit(v)
    return out


def shortest_cycle(start, succ, allowed):
    """One shortest cycle from start back to start inside allowed, as a list of folders."""
    prev = {start: None}
    queue = [start]
    while queue:
        nxt = []
        for v in queue:
            for w in sorted(succ[v]):
                if w not in allowed:
                    continue
                if w == start:
                    path = [v]
                    while prev[path[-1]] is not None:
                        path.append(prev[path[-1]])
                    return list(reversed(path)) + [start]
                if w not in prev:
                    prev[w] = v
                    nxt.append(w)
        queue = nxt
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    ap.add_argument("what", nargs="?", default="all", choices=["graph", "pairs", "cycles", "edges", "layers", "all"])
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    folders, edges = folder_edges(root)
    succ = defaultdict(set)
    for a, b in edges:
        succ[a].add(b)

    if args.what in ("graph", "all"):
        print(f"{len(folders)} folders, {len(edges)} of {len(folders) * (len(folders) - 1)} possible edges")
        for a in sorted(folders):
            outs = ", ".join(f"{b}({len(edges[(a, b)])})" for b in sorted(succ[a]))
            print(f"  {a} -> {outs if outs else '(none)'}")
    if args.what == "edges":
        for (a, b), where in sorted(edges.items()):
            for f, n in where:
                print(f"{a} -> {b}  {f}:{n}")
    if args.what in ("pairs", "all"):
        pairs = sorted((a, b) for a, b in edges if a < b and (b, a) in edges)
        print(f"{len(pairs)} mutual pairs")
        for a, b in pairs:
            print(f"  {a}<->{b}  ({len(edges[(a, b)])} / {len(edges[(b, a)])} include lines)")
    if args.what in ("cycles", "all"):
        groups = [g for g in strongly_connected(folders, succ) if len(g) > 1]
        print(f"{len(groups)} cyclic groups")
        for g in groups:
            print(f"  {{{', '.join(g)}}}")
            for v in g:
                c = shortest_cycle(v, succ, set(g))
                if c:
                    print(f"    {' -> '.join(c)}")
    if args.what in ("layers", "all"):
        if any(len(g) > 1 for g in strongly_connected(folders, succ)):
            print("no layers: the folders include each other in cycles")
        else:
            level = {}

            def depth(v):
                if v not in level:
                    level[v] = 1 + max((depth(w) for w in succ[v]), default=0)
                return level[v]

            for v in folders:
                depth(v)
            print("layers, from the ground up")
            for n in sorted(set(level.values())):
                print(f"  {n:2d} {' '.join(sorted(v for v in folders if level[v] == n))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
