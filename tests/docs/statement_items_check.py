#!/usr/bin/env python3
"""The item declarations of the statement reference (docs/statement-items.txt) are what the
readers take: `statement_reference --check` runs every declared item through its reader, tries
every key of the program's sources, help texts and templates on every reader, runs each declared
range's values inside and outside it, compares the records stored with each declared default
and without the item (every declared default, with a sample value same= or without), tries a
key after each declared item before it calls the key refused, and asks a spelling for every
template item the reader refuses. The check passes on the checked-in declarations, and each wrong declaration of the
table below (the faults the reference had when it was read out of the help texts) fails it,
naming the statement and the item."""
import argparse
import pathlib
import re
import subprocess
import sys

# (case, what is changed in the declarations, text the check must print)
CASES = [
    # An item a reader takes that the reference lacks: STEPEL BCFILE= (the guide's and
    # examples/stages.INP's item, missing from the help text).
    ("item taken, not listed", ("drop", "STEPEL", "BCFILE="), "STEPEL: the reader takes BCFILE=, which the reference lacks"),
    # The same for STEPCS TYPE= and STORE=.
    ("STEPCS TYPE= not listed", ("drop", "STEPCS", "TYPE="), "STEPCS: the reader takes TYPE=, which the reference lacks"),
    ("STEPCS STORE= not listed", ("drop", "STEPCS", "STORE="), "STEPCS: the reader takes STORE=, which the reference lacks"),
    # An item of the reference that its reader refuses: the help text's STEPEL TEL=.
    ("item listed, refused", ("add", "STEPEL", "item: TEL=t | | | | tendon layer"), "STEPEL: the reference lists TEL= but the reader refuses"),
    # A range that is not the reader's: the help text's CMPEC GR= 12-80 (the reader's is 12-90).
    ("range of the help text", ("replace", "CMPEC", "GR=", "ok=C12;C90|refuse=C11;C91", "ok=C12;C80|refuse=C11;C81"),
     "CMPEC: GR=C81 (outside the declared range"),
    # A default that is not the reader's: the help text's DEPAR I_WAV= +1 (the reader keeps 0,
    # not given) and a wrong STEPEL AGEC= (the reader's is 28 days).
    ("default of the help text", ("replace", "DEPAR", "I_WAV=", "same=0", "same=1"),
     "DEPAR: I_WAV=1 stores other records than the line without I_WAV=: the reader's default is not 1"),
    ("wrong default", ("replace", "STEPEL", "AGEC=", "same=28", "same=20"),
     "STEPEL: AGEC=20 stores other records than the line without AGEC=: the reader's default is not 20"),
    # A key a reader takes only after another item: BASCO CS= after RESTART= (the restart
    # RESTART=n CS=c), BRSEC XR= after PA= (a location line). Tried alone, each stops.
    ("key taken after another", ("drop", "BASCO", "CS="), "BASCO: the reader takes CS=, which the reference lacks"),
    ("location key after PA=", ("drop", "BRSEC", "XR="), "BRSEC: the reader takes XR=, which the reference lacks"),
    # A default without a sample value (same=), checked by the run without the item: DEPAR
    # D_COD= "none", where the reader keeps NS until a DEPAR line sets another, and STEPEL ELS=
    # "0", where a line without ELS= activates no element and ELS=0 all of them.
    ("default without a sample", ("replace", "DEPAR", "D_COD=",
                                  "NS (NS3473) until a DEPAR statement sets another | NS, EC, GM or OS | the design code: NS NS3473, EC EN 1992-1-1 (EC 2), GM, OS QVR-ST-C502 | ok=NS;EC;GM;OS|refuse=XX|same=NS",
                                  "none | NS, EC, GM or OS | the design code | ok=NS;EC;GM;OS|refuse=XX"),
     "DEPAR: the line without D_COD= stores what D_COD=NS stores: the reader's default is NS, not the declared \"none\""),
    ("default value not stored", ("replace", "STEPEL", "ELS=",
                                  "none: the line activates no element by a set (ELS= or ELS=0: all analysis elements)",
                                  "0 (with no LAR=: all elements)"),
     "STEPEL: ELS=0 stores other records than the line without ELS=: the reader's default is not the declared"),
    # A template item the reader refuses without the reader's spelling beside it.
    ("template item, no spelling", ("dropspell", "STEPEL", "BCFI="), "STEPEL: the template names BCFI=, which the reader refuses"),
    ("template item twice, no spelling", ("dropspell", "CMPEC", "K1C=#2"), "CMPEC: the template names K1C=#2 again"),
    ("STEPCS TYP=, no spelling", ("dropspell", "STEPCS", "TYP="), "STEPCS: the template names TYP=, which the reader refuses"),
    # A spelling that names no item of the reader.
    ("spelling to no item", ("replacespell", "STEPEL", "BCFI=", "BCFILE=", "BCFILES="), "names no item of the reference"),
]


def blocks(text):
    return re.split(r"\n(?=== )", text)


def change(text, how):
    out = []
    for b in blocks(text):
        lines = b.split("\n")
        if lines[0] != "== " + how[1]:
            out.append(b)
            continue
        kind = how[0]
        if kind == "drop":
            lines = [l for l in lines if not l.startswith("item: " + how[2])]
        elif kind == "add":
            lines.insert(1, how[2])
        elif kind == "replace":
            lines = [l.replace(how[3], how[4]) if l.startswith("item: " + how[2]) else l for l in lines]
        elif kind == "dropspell":
            lines = [l for l in lines if not l.startswith("spell: " + how[2] + " ")]
        elif kind == "replacespell":
            lines = [l.replace("-> " + how[3], "-> " + how[4]) if l.startswith("spell: " + how[2] + " ") else l
                     for l in lines]
        new = "\n".join(lines)
        if new == b:
            raise SystemExit(f"the case {how} changes nothing: the declarations moved, update the test")
        out.append(new)
    return "\n".join(out)


def main() -> int:
    ap = argparse.ArgumentParser()
    for k in ("tool", "source", "items", "notes", "work"):
        ap.add_argument("--" + k, required=True)
    a = ap.parse_args()
    work = pathlib.Path(a.work)
    work.mkdir(parents=True, exist_ok=True)

    def check(items, only=None):
        return subprocess.run([a.tool, "--check", "--source", a.source, "--items", str(items), "--notes", a.notes,
                               "--work", str(work / "probe")] + (["--only", only] if only else []),
                              capture_output=True, text=True)

    failed = 0
    run = check(a.items)
    if run.returncode != 0:
        sys.stdout.write(run.stderr)
        print("the checked-in item declarations do not agree with the readers")
        failed += 1
    text = pathlib.Path(a.items).read_text()
    for name, how, expect in CASES:
        changed = work / "items.txt"
        changed.write_text(change(text, how))
        run = check(changed, how[1])
        if run.returncode == 0 or expect not in run.stderr:
            print(f"case '{name}': the check did not report \"{expect}\"; it printed:\n{run.stderr}")
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
