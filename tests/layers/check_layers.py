#!/usr/bin/env python3
"""The layers of program/ kept: includes and symbols run down the layers only.

    check_layers.py includes --root SRC
    check_layers.py symbols  --root SRC --objects FILE [--nm NM]

The layers come from docs/architecture.md (the ```layers block: one line a layer, from the
ground up, "N folder ... | what it owns"). The folders stand in a strict order: no pair of
folders may include each other, and a line that would allow one ("mutual a b") is refused.
`includes` fails on every include of a file of another folder of the same or a higher layer
than the including file's own, naming file and line, and on a folder that no layer names. `symbols` reads
the objects of ktrcore (FILE: one object path a line) with nm and fails on every symbol that
a folder's objects use and that only other folders of the same or higher layers define (a
routine declared locally, without the include), naming the object and the symbol, and on every
function that a folder's header declares and only folders of higher layers define (its
declaration belongs with its definition), naming the header and the function.
"""
import argparse
import collections
import os
import re
import subprocess
import sys

DIRECTIVE = re.compile(r'^\s*#\s*include\s*([<"])([^">]*)[">]')
# The trees whose folders stand in layers, each with the trees below it that it may use.
TREES = {"program": ("platform", "felib", "writer", "plugins"), "felib": ("platform",), "writer": ()}
SOURCES = (".h", ".hpp", ".cpp", ".c", ".inc")


def read_layers(root):
    """{tree: {folder: layer}} from the ```layers blocks of docs/architecture.md: "```layers"
    for program/, "```layers felib", "```layers writer"."""
    path = os.path.join(root, "docs", "architecture.md")
    blocks, tree = {}, None
    with open(path, encoding="utf-8") as fh:
        for n, line in enumerate(fh, 1):
            if line.startswith("```layers"):
                tree = line[len("```layers"):].strip() or "program"
                if tree not in TREES:
                    sys.exit(f"docs/architecture.md:{n}: layers of an unknown tree: {tree}")
                blocks[tree] = {}
                continue
            if tree is None:
                continue
            if line.startswith("```"):
                tree = None
                continue
            if not line.strip():
                continue
            layer = blocks[tree]
            words = line.split("|", 1)[0].split()
            if not words:
                continue
            if words[0] == "mutual":
                sys.exit(f"docs/architecture.md:{n}: {line.rstrip()}: folders that include each other "
                         f"stand in no order; a lower folder that must call up does so through a "
                         f"hook interface of its own")
            if words[0].isdigit() and len(words) > 1:
                for f in words[1:]:
                    layer[f.rstrip("/")] = int(words[0])
            else:
                sys.exit(f"docs/architecture.md:{n}: not a layer line: {line.rstrip()}")
    if "program" not in blocks:
        sys.exit("docs/architecture.md: no ```layers block")
    return blocks


def place(rel):
    """(tree, folder) of a path relative to the root; a file directly in a tree is its own folder."""
    parts = rel.split("/")
    if len(parts) < 2:
        return None, None
    return parts[0], parts[1]


def resolve(root, source, quote, name):
    """The file an include names, as the compiler finds it (a quoted name first beside the
    including file, then in the include folder, the root; an angled one in the root only), or
    None where it is not a file of the tree (a system header)."""
    candidates = []
    if quote == '"':
        candidates.append(os.path.join(os.path.dirname(source), name))
    candidates.append(os.path.join(root, name))
    for c in candidates:
        if os.path.isfile(c):
            return os.path.normpath(c)
    return None


def check_includes(root, blocks):
    faults = []
    for tree, below in TREES.items():
        if tree not in blocks:
            faults.append(f"{tree}/: no ```layers block of docs/architecture.md names its folders")
            continue
        layer = blocks[tree]
        top = os.path.join(root, tree)
        if not os.path.isdir(top):
            continue
        for name in sorted(os.listdir(top)):
            path = os.path.join(top, name)
            if os.path.isdir(path) and name not in layer:
                faults.append(f"{tree}/{name}/: a folder that no layer of docs/architecture.md names")
        for dirpath, dirs, files in os.walk(top):
            dirs.sort()
            for f in sorted(files):
                if not f.endswith(SOURCES):
                    continue
                fp = os.path.join(dirpath, f)
                rel = os.path.relpath(fp, root).replace(os.sep, "/")
                _, own = place(rel)
                with open(fp, encoding="utf-8", errors="replace") as fh:
                    for n, text in enumerate(fh, 1):
                        m = DIRECTIVE.match(text)
                        if not m:
                            continue
                        quote, inc = m.group(1), m.group(2)
                        target = resolve(root, fp, quote, inc)
                        if target is None:
                            continue
                        trel = os.path.relpath(target, root).replace(os.sep, "/")
                        if trel.startswith("../"):
                            continue
                        # A file of the tree is named by its path from the root, or by its bare
                        # name beside the including file; no "..", "./" or angle brackets.
                        beside = "/" not in inc and os.path.dirname(target) == os.path.dirname(os.path.normpath(fp))
                        if quote != '"' or not (inc == trel or beside):
                            faults.append(f"{rel}:{n}: {text.strip()}: a file of the tree is included as "
                                          f"\"{trel}\"")
                        ttree, folder = place(trel)
                        if ttree != tree:
                            if ttree not in below:
                                faults.append(f"{rel}:{n}: {tree}/ includes {ttree}/: {text.strip()}")
                            continue
                        if folder == own:
                            continue
                        if own not in layer:
                            faults.append(f"{rel}: {tree}/{own} stands in no layer of docs/architecture.md")
                            break
                        if folder not in layer:
                            faults.append(f"{rel}:{n}: includes {tree}/{folder}, which no layer names")
                        elif layer[folder] >= layer[own]:
                            faults.append(f"{rel}:{n}: {own} (layer {layer[own]}) includes "
                                          f"{folder} (layer {layer[folder]}): {text.strip()}")
    return faults


def strip_code(text):
    """The text without comments, string and character literals, and preprocessor lines."""
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\])*'", "''", text)
    return re.sub(r"^\s*#[^\n]*(\\\n[^\n]*)*", "", text, flags=re.M)


NOT_A_DECLARATION = re.compile(r"^(using|typedef|static_assert|return|friend|template|extern template|"
                               r"inline constexpr|constexpr|struct|class|enum|union)\b")


def header_declarations(path):
    """The qualified names (ktr::NAME) of the functions a header declares, without defining them,
    at namespace scope."""
    with open(path, encoding="utf-8", errors="replace") as fh:
        text = strip_code(fh.read())
    out, stack, stmt = [], [], ""
    for c in text:
        if c == "{":
            head = stmt.strip()
            m = re.search(r"\bnamespace\s*([\w:]*)\s*$", head)
            if m:
                stack.append(("ns", m.group(1)))
            elif re.search(r'extern\s*""$', head):
                stack.append(("ns", ""))
            else:
                stack.append(("block", ""))
            stmt = ""
        elif c == "}":
            if stack:
                stack.pop()
            stmt = ""
        elif c == ";":
            st = " ".join(stmt.split())
            stmt = ""
            if not all(kind == "ns" for kind, _ in stack) or "(" not in st or NOT_A_DECLARATION.match(st):
                continue
            if "=" in st.split("(")[0] or "operator" in st:
                continue
            m = re.match(r"^[\w:<>,\s\*&\[\]]*?\b([A-Za-z_]\w*)\s*\(", st)
            if m and st[:m.start(1)].strip():
                out.append("::".join([q for _, q in stack if q] + [m.group(1)]))
        else:
            stmt += c
    return out


def nm_lines(nm, objects, *flags):
    """nm's lines for each object, by one run over all of them (-A names the object on each
    line: "<object>: <line>" with -P, "<object>:<line>" without)."""
    out = subprocess.run([nm, "-A", *flags, *objects], capture_output=True, text=True, check=True).stdout
    lines = {obj: [] for obj in objects}
    for line in out.splitlines():
        for obj in (line[:line.find(": ")], line[:line.find(":")]):
            if obj in lines:
                lines[obj].append(line[len(obj) + 1:])
                break
    return lines


def defined_functions(objects, nm):
    """For each object, the qualified names of the functions it defines for others (demangled,
    without their parameters)."""
    names = {}
    for obj, lines in nm_lines(nm, objects, "--defined-only", "-C").items():
        found = names[obj] = set()
        for line in lines:
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[1] in ("T", "W"):
                found.add(parts[2].split("(")[0])
    return names


def check_declarations(root, layer, objects, nm):
    """A function declared in a folder's header and defined only in folders of higher layers: its
    declaration belongs in the header of the folder that defines it."""
    defined_in = collections.defaultdict(set)
    functions = defined_functions([o for o in objects if object_folder(o) is not None], nm)
    for obj in objects:
        folder = object_folder(obj)
        if folder is None:
            continue
        for name in functions[obj]:
            defined_in[name].add("drivers" if folder == "main" else folder)
    faults = []
    top = os.path.join(root, "program")
    for folder in sorted(os.listdir(top)):
        if folder not in layer:
            continue
        for dirpath, dirs, files in os.walk(os.path.join(top, folder)):
            dirs.sort()
            for f in sorted(files):
                if not f.endswith(".h"):
                    continue
                fp = os.path.join(dirpath, f)
                for name in sorted(set(header_declarations(fp))):
                    where = defined_in.get(name)
                    if not where or folder in where:
                        continue
                    if all(w in layer and layer[w] > layer[folder] for w in where):
                        faults.append(f"{os.path.relpath(fp, root)}: declares {name}, defined only in "
                                      f"{', '.join(f'{w} (layer {layer[w]})' for w in sorted(where))}")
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


def symbols(objects, nm):
    """For each object, the symbols it defines and those it uses from elsewhere."""
    defined = nm_lines(nm, objects, "--defined-only", "-P")
    used = nm_lines(nm, objects, "--undefined-only", "-P")
    return {obj: ({l.split()[0] for l in defined[obj] if l.strip()}, {l.split()[0] for l in used[obj] if l.strip()})
            for obj in objects}


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout
        return out.splitlines()
    except OSError:
        return names


def check_symbols(layer, objects, nm):
    faults = []
    defined_by = collections.defaultdict(set)
    uses = []
    kept = [o for o in objects if object_folder(o) not in (None, "main") and object_folder(o) in layer]
    table = symbols(kept, nm)
    for obj in objects:
        folder = object_folder(obj)
        if folder is None or folder == "main":
            continue
        if folder not in layer:
            faults.append(f"{obj}: object of a folder that no layer names ({folder})")
            continue
        d, u = table[obj]
        for s in d:
            defined_by[s].add(folder)
        uses.append((obj, folder, u))
    found = []
    for obj, folder, used in uses:
        for s in sorted(used):
            where = defined_by.get(s)
            if not where or folder in where:
                continue
            if all(layer[w] >= layer[folder] for w in where):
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
    blocks = read_layers(args.root)
    layer = blocks["program"]
    if args.what == "includes":
        faults = check_includes(os.path.abspath(args.root), blocks)
    else:
        with open(args.objects, encoding="utf-8") as fh:
            objects = [line.strip() for line in fh if line.strip()]
        if not objects:
            sys.exit(f"{args.objects}: no objects")
        faults = check_symbols(layer, objects, args.nm)
        faults += check_declarations(os.path.abspath(args.root), layer, objects, args.nm)
    for f in faults:
        print(f)
    print(f"{len(faults)} faults" if faults else f"layers kept ({args.what})")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
