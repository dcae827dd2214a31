#!/usr/bin/env python3
"""The rebar areas that the user's guide and examples/design.INP state in cm2 (or mm2) per m are
those of the RETYP AR= values (m2 per m) they stand for: 1 m2 = 1.0E4 cm2 = 1.0E6 mm2.

    guide_units.py <clone>

- the guide's "type N, X cm2/m" of the design example against RETYP ID=N AR= of
  examples/design.INP (X = AR x 1.0E4), and a figure in brackets after it, "(A m2/m, B mm2/m)",
  against the same AR;
- the guide's "X cm2/m (m2/m, mm2/m) of D mm bars" of a worked example against the AR= of the
  first RETYP line with DI=D after it (the example's input file);
- design.INP's own comment "Rebar types of X to Y cm2 per m" against the smallest and the
  largest AR= of its RETYP lines.
"""
import pathlib
import re
import sys


def close(a, b):
    return abs(a - b) <= 1e-6 * max(abs(a), abs(b), 1.0)


def main():
    clone = pathlib.Path(sys.argv[1])
    guide = (clone / "docs" / "guide.md").read_text()
    design = (clone / "examples" / "design.INP").read_text()
    areas = {int(m.group(1)): float(m.group(2))
             for m in re.finditer(r"^RETYP ID=(\d+)\b.*?\bAR=([0-9.E+-]+)", design, re.M)}
    problems, checked = [], 0
    text = re.sub(r"\s+", " ", guide)
    for m in re.finditer(r"type (\d+), ([0-9.]+) cm2/m( \(([^)]*)\))?", text):
        n, cm2 = int(m.group(1)), float(m.group(2))
        if n not in areas:
            problems.append(f"guide: {m.group(0)!r}: design.INP has no RETYP ID={n}")
            continue
        ar = areas[n]
        checked += 1
        if not close(cm2, ar * 1e4):
            problems.append(f"guide: {m.group(0)!r}: RETYP ID={n} AR={ar:g} m2/m is {ar * 1e4:g} cm2/m")
        for v, unit in re.findall(r"([0-9.E+-]+) (m2|mm2)/m", m.group(4) or ""):
            factor = 1.0 if unit == "m2" else 1e6
            checked += 1
            if not close(float(v), ar * factor):
                problems.append(f"guide: {m.group(0)!r}: AR={ar:g} m2/m is {ar * factor:g} {unit}/m, not {v}")
    if checked == 0:
        problems.append("guide: no \"type N, X cm2/m\" of the design example found")
    factors = {"m2": 1.0, "cm2": 1e4, "mm2": 1e6}
    bars = 0
    for m in re.finditer(r"([0-9][0-9.E+-]*) (m2|cm2|mm2)/m of (\d+) mm bars", text):
        di = m.group(3)
        ar = None
        for st in re.finditer(r"\bRETYP ((?:(?![A-Z]{5} )\S+ )*)", text[m.end():]):
            items = dict(t.split("=", 1) for t in st.group(1).split() if "=" in t)
            if items.get("DI") == di and "AR" in items:
                ar = items["AR"]
                break
        if ar is None:
            problems.append(f"guide: {m.group(0)!r}: no RETYP ... DI={di} after it")
            continue
        ar = float(ar)
        bars += 1
        if not close(float(m.group(1)), ar * factors[m.group(2)]):
            problems.append(f"guide: {m.group(0)!r}: its RETYP AR={ar:g} m2/m is {ar * factors[m.group(2)]:g} "
                            f"{m.group(2)}/m")
    if bars == 0:
        problems.append("guide: no \"X cm2/m of D mm bars\" found")
    checked += bars
    comment = re.sub(r"\s*\n!\s*", " ", design)
    m = re.search(r"Rebar types of ([0-9.]+) to ([0-9.]+) cm2 per m", comment)
    if not m:
        problems.append("design.INP: no \"Rebar types of X to Y cm2 per m\" comment")
    else:
        lo, hi = min(areas.values()) * 1e4, max(areas.values()) * 1e4
        if not (close(float(m.group(1)), lo) and close(float(m.group(2)), hi)):
            problems.append(f"design.INP: {m.group(0)!r}: its RETYP AR= run from {lo:g} to {hi:g} cm2 per m")
    for p in problems:
        print(p)
    print(f"{checked} figures checked, {len(problems)} wrong")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
