#!/usr/bin/env python3
"""Stages and stage loads that the stage run takes by no routine, each said, and the runs around them.

    stage_types_without_routine.py <build folder> <examples folder> <strip generator> <work folder>

The model is the tie of the generator (examples/creep_tie.py, mode hxy):
12 x 1 x 2 twenty-node elements, 6 m x 1 m x 0.40 m, ux held at both end faces, uy at every node,
so that a design that restarts from its STEP files runs (450 free degrees of freedom, within the
576 of its elements' integration). Stage 1 (S) casts it under its weight (STEPCO TYP=G OLC=1),
stage 2 (C) adds 30 days of creep and shrinkage, stage 3 is the stage of each row, with the load
case 2 of the T-file (6 kN/m2 on the top) given to it by `STEPCO CS=3 ... OLC=2`, stage 4 (C)
goes on to day 400.

Only TYPE=S, C and L run a stage routine. A stage of another type (B, P, G2, l: the comparison is
on the stored characters) applies nothing and stores no results: one counted warning names it, its
type and the STEPCO records on it; its table says that it holds none, and the run goes on; a
restart from it stops as a restart from a step that the file does not hold, and a plot file of it
is skipped as that of a stage without STORE=. Beside these rows the
S, C and L rows: an OLC= load on an S stage is left unapplied and said (an S stage takes BAS= and
TYP=G only; stage 1 with `LF=1.0 OLC=2` keeps the forces of the weight alone, the table of the run
without the record), a C stage and an L stage stop on it as before.
"""
import os
import shutil
import subprocess
import sys

from listing_lines import joined, in_order

BUILD, EXAMPLES, STRIP, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
KTR = os.path.join(BUILD, "ktr")

HEAD = """RFILE FNM=strip_hxy.KLN LUN=m FUN=kN TFI=hxy.FEM
NONLI FEA=VAV
SHAXE X1=1,0,0 X2=0,1,0 X3=0,0,1
SHSEC PA=slab FS=1-24 HS=1-2 EL=1 NE=2 XF=1,0,0 XH=0,1,0
"""


def stages(type3, tab3=True, stage1_olc=False, load3=True, plot3=False):
    tab = " TAB=SFA" if tab3 else ""
    s = HEAD + "STEPFI NF=TIE\n"
    s += "STEPCS CS=1 TYPE=S DAY=0 STORE=1,2 TXT=cast TAB=SFA\n"
    s += "STEPCS CS=2 TYPE=C DAY=30 STORE=1,2 TXT=c30 TAB=SFA\n"
    s += f"STEPCS CS=3 TYPE={type3} DAY=120 STORE=1,2 TXT=third{tab}\n"
    s += "STEPCS CS=4 TYPE=C DAY=400 STORE=1,2 TXT=c400 TAB=SFA\n"
    s += "STEPEL CS=1 ELS= AGEC=14 AGES=3 FCM=38 RH=60 CTY=R SHA=0.00008 SHC=0.00035\n"
    s += "STEPCO CS=1 IDA=1 IDD=2 TYP=G OLC=1\n"
    if stage1_olc:
        s += "STEPCO CS=1 IDA=1 IDD=2 LF=1.0 OLC=2\n"
    if load3:
        s += "STEPCO CS=3 IDA=1 IDD=2 OLC=2\n"
    if plot3:
        s += "VQFIL FN=third CS=3\n"
    return s + "EXECD\n"


def restart(cs):
    return HEAD + f"STEPFI OF=TIE\nBASCO ID=1 RESTART=1 CS={cs}\nDECAS LS=ULS BAS=1\nTABLE TAB=DF PA=slab FS=1-2 HS=1\nEXECD\n"


# The gap warning of a stage other than C after an interval (Creep from T= 30 to T= 120 days will
# be absent) is counted beside the stage's own.
GAP = "***WARNING: STEPCS Loading/Structural event occur after the previous creep step has ended"
NO_ROUTINE = (" ***WARNING*** STEPCS CS=3 TYPE={t}: no stage routine runs for this type (only TYPE=S, C and L are run):"
              " the stage applies no load and stores no results of its own")
UNAPPLIED = "    left unapplied: STEPCO CS=3 IDA=1 IDD=2 OLC=2"
NO_TABLE = " *STEPCS CS=3 TYPE={t} TAB=SFA : the stage holds no results of its own (its type runs no stage routine)"
R5 = ["***ERROR when initializing restart analysis:",
      "         Requested restart LC does not exist in current STEP file.",
      "      BASCO ID=     1 STEP =    3"]
R5_WHY = ["         its stage stored none (a STEPCS TYPE= other than S, C and L runs no stage routine)"]
TROUBLE = ["IOSTAT", "please contact program responsible", "damaged STEP-file"]


def warnings(n):
    return f" Number of Warnings met during run:{n:7d}"


CASES = []
for t in ("B", "P", "G2", "l"):
    CASES.append({   # The table of the stage: the notice, and the run goes on to stage 4.
        "name": f"type_{t}_table", "runs": [(stages(t), 0)],
        "listing": [GAP, NO_ROUTINE.format(t=t), UNAPPLIED, NO_TABLE.format(t=t), " *No section table printed. Ignore and continue.",
                    " Enter construction stage: 4 Name: c400", warnings(2)],
        "not": TROUBLE,
    })
    CASES.append({   # Without its table; a restart from it: the step is not on the file.
        "name": f"type_{t}_restart", "runs": [(stages(t, tab3=False), 0), (restart(3), 1)],
        "listing": [NO_ROUTINE.format(t=t), UNAPPLIED, " Enter construction stage: 4 Name: c400", warnings(2)],
        "restart": R5 + R5_WHY,
        "not": TROUBLE,
    })
CASES += [
    {   # A stage of another type without a STEPCO record on it.
        "name": "type_B_no_load", "runs": [(stages("B", load3=False), 0)],
        "listing": [NO_ROUTINE.format(t="B"), "    no STEPCO record is on it", warnings(2)],
        "not": TROUBLE + ["left unapplied"],
    },
    {   # A plot file of the stage: nothing stored, the plot warning, and the run ends well.
        "name": "type_B_plot", "runs": [(stages("B", tab3=False, plot3=True), 0)],
        "listing": [NO_ROUTINE.format(t="B"), "***WARNING*** Plotfile for Step    3",
                    "   is requested, but no results are stored on current step.", "   Skipping plot file!", warnings(3)],
        "not": TROUBLE,
    },
    {   # A creep stage stops on the STEPCO record, as before.
        "name": "type_C", "runs": [(stages("C"), 1)],
        "listing": ["***ERROR : Construction stage 3 is referenced in a STPLC statement",
                    "    but is defined as a creep stage in STPCS !"],
        "not": ["no stage routine", "left unapplied"],
    },
    {   # The stages as the fixture has them (stage 3 C, no load on it): tables, a restart that runs.
        "name": "stages_C", "runs": [(stages("C", load3=False), 0), (restart(3), 0)],
        "listing": [" Enter construction stage: 3 Name: third", "STEPCS TAB=SFA : shell section accumulatd load forces/moments",
                    " Enter construction stage: 4 Name: c400", warnings(0)],
        "restart": ["       Restart from CS =   3 Step comb. LCO =    1", warnings(0)],
        "not": TROUBLE + ["no stage routine", "left unapplied", "Requested restart LC"],
    },
    {   # An L stage stops on the OLC= record, as before.
        "name": "type_L", "runs": [(stages("L"), 1)],
        "listing": [" ***ERROR in STPLC statement construction stage number: 3",
                    "   Current step is TYPE=L but permanent load OLC= is given. ", "   Only BAS type loads are allowed."],
        "not": ["no stage routine", "left unapplied"],
    },
    {   # An S stage leaves the OLC= record unapplied and says so; it has no other load.
        "name": "type_S", "runs": [(stages("S"), 0)],
        "listing": [" ***WARNING*** STEPCO CS=3 OLC=2: the load case is left unapplied: a TYPE=S stage takes a load by BAS="
                    " (a BAS combination) or as gravity (TYP=G) only", "    record: STEPCO CS=3 IDA=1 IDD=2 OLC=2",
                    " ***WARNING*** No loads were determined in step    3", warnings(3)],
        "not": TROUBLE + ["no stage routine"],
    },
    {   # Stage 1 with the OLC= record beside its weight: the weight alone, one warning.
        "name": "stage1_olc", "runs": [(stages("C", stage1_olc=True, load3=False), 0)],
        "listing": [" ***WARNING*** STEPCO CS=1 OLC=2: the load case is left unapplied: a TYPE=S stage takes a load by BAS="
                    " (a BAS combination) or as gravity (TYP=G) only", "    record: STEPCO CS=1 IDA=1 IDD=2 OLC=2", warnings(1)],
        "same_stage1_as": "stages_C",
        "not": TROUBLE,
    },
]


def stage1_table(listing):
    """The rows of stage 1's SFA table."""
    start = listing.index(" Enter construction stage: 1 Name: cast")
    end = listing.index(" Enter construction stage: 2 Name: c30")
    return [l for l in listing[start:end] if l.startswith("slab ")]


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    model = os.path.join(WORK, "model")
    os.makedirs(model)
    subprocess.run([sys.executable, STRIP, model, EXAMPLES, "hxy"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run([os.path.join(BUILD, "klf2kln"), "-q", "strip_hxy.KLF"], cwd=model, check=True)
    failed = 0
    tables = {}
    for c in CASES:
        d = os.path.join(WORK, c["name"])
        os.makedirs(d)
        for f in ("strip_hxy.KLN", "hxy.FEM"):
            shutil.copy(os.path.join(model, f), d)
        problems, listings = [], []
        for k, (text, status) in enumerate(c["runs"], 1):
            name = f"run{k}"
            with open(os.path.join(d, name + ".INP"), "w") as f:
                f.write(text)
            env = dict(os.environ, KESTRUN_THREADS="1")
            p = subprocess.run([KTR, name + ".INP"], cwd=d, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
            if p.returncode != status:
                problems.append(f"{name}: status {p.returncode}, not {status}")
            path = os.path.join(d, name + ".out")
            listings.append(joined(path) if os.path.exists(path) else [])
        for where, have in (("listing", listings[0]), ("restart", listings[-1])):
            missing = in_order(have, c.get(where, []))
            if missing is not None:
                problems.append(f"{where} lacks (in order): {missing!r}")
        for n in c.get("not", []):
            for k, have in enumerate(listings, 1):
                if any(n in l for l in have):
                    problems.append(f"run{k} prints {n!r}")
        if c["name"] == "stages_C" and " Enter construction stage: 2 Name: c30" in listings[0]:
            tables["stages_C"] = stage1_table(listings[0])
        other = c.get("same_stage1_as")
        if other and " Enter construction stage: 2 Name: c30" in listings[0]:
            mine, theirs = stage1_table(listings[0]), tables.get(other, [])
            if not theirs or mine != theirs:
                problems.append(f"stage 1's table is not that of {other} (the weight alone): {mine[:3]} against {theirs[:3]}")
        if problems:
            failed += 1
            print(f"FAIL {c['name']} ({d}):")
            for m in problems:
                print("    " + m)
        else:
            print(f"ok   {c['name']}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
