#!/usr/bin/env python3
"""Stops and notes that name the statement, its line, what was counted or found and the way out.

    stops_name_statement.py <build folder> <examples folder> <work folder>

One table of cases, each a run of ktr in a folder of its own under the work folder (a deep one:
the e2e work folder has 200 characters at least, so that the listing's Folder line is continued).
The model is the cantilever of examples/cantilever.py cut to a strip of 19 x 1 x 2 twenty-node
elements, 9.5 m x 1 m x 0.28 m (in m), root fixed: 38 F-sections of two H-sections along it.

The counts of the linear in-house analysis by hand, the nodes by kind: corners 20 x 2 x 3 = 120,
mid-nodes of the x edges 19 x 2 x 3 = 114, of the y edges 20 x 1 x 3 = 60, of the z edges
20 x 2 x 2 = 80: 374 nodes, 1122 degrees of freedom; the root x = 0 holds 6 + 3 + 4 = 13 nodes (39): 1083 free. The elements' 2 x 2 x 2
integration holds 24 a twenty-node element: 24 x 38 = 912 < 1083, the integration stop.

Each case: the input, the arguments (the input's name when none), the exit status, lines that
must appear in this order in the listing (its continued lines joined) or on the console, and
lines that must not appear.
"""
import os
import shutil
import subprocess
import sys

from listing_lines import joined, in_order

BUILD, EXAMPLES, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
KTR = os.path.join(BUILD, "ktr")

MODEL = """RFILE FNM=cantilever.KLN LUN=m FUN=kN TFI=cantilever.FEM
SHAXE X1=1,0,0 X2=0,1,0 X3=0,0,1
OLCFI NF=beam NAME=beam VERS=1.0
SHSEC PA=beam FS=1-38 HS=1-2 EL=1 NE=2 XF=1,0,0 XH=0,1,0
CMPNS ID=1 GR=B45
RMPNS ID=1 GR=500
RETYP ID=1 MP=1 AR=1.0E-3 DI=12 C2=0.04
RELOC ID=X1 RT=1 FA=1 AL=0
RELOC ID=X2 RT=1 FA=2 AL=0
"""
DESIGN = """BASCO ID=1 LF=1.0 OLC=1
DECAS LS=ULS BAS=1
"""

CASES = [
    {   # DESEC past its part: the look-up's own lines, then the statement and the way out.
        "name": "desec_past_part",
        "input": MODEL + "DESEC PA=beam FS=1-50\n" + DESIGN + "EXECD DM=V\n",
        "status": 1,
        "listing": [
            " ***ERROR found in subr. GET_GSEC_PFH, part = beam",
            "    F-section No. out of range :     39",
            "    available F-section  range :      1    38",
            "    called from location       : DEMOD_CR2",
            "    DESEC PA=beam FS=1-50 asks for F-sections 1 to 50 and H-sections 1 to 2 of part beam,"
            " which has F-sections 1 to 38 and H-sections 1 to 2",
            "    statement in line 10 of input file : {dir}/run.INP",
            "    give DESEC FS= and HS= within the part's sections (without FS= or HS= it takes all of them)",
        ],
    },
    {   # A TABLE range past the part: its heading, then a counted warning.
        "name": "table_past_part",
        "input": MODEL + "DESEC PA=beam\n" + DESIGN + "TABLE TAB=DF PA=beam FS=40-45 HS=1\nEXECD DM=V\n",
        "status": 0,
        "listing": [
            "TABLE TAB=DF : shell section design forces/moments, part = beam",
            " ***WARNING : TABLE TAB=DF PA=beam FS=40-45 HS=1 prints no rows: no section of part beam lies"
            " in FS=40-45 and HS=1",
            "    part beam has F-sections 1 to 38 and H-sections 1 to 2",
            "    statement in line 13 of input file : {dir}/run.INP",
            "    give FS= and HS= within the part's sections (without them the table takes all of them)",
            " Number of Warnings met during run:      1",
        ],
    },
    {   # The same table within the part prints rows and warns of nothing.
        "name": "table_in_part",
        "input": MODEL + "DESEC PA=beam\n" + DESIGN + "TABLE TAB=DF PA=beam FS=37-45 HS=1\nEXECD DM=V\n",
        "status": 0,
        "listing": [
            "TABLE TAB=DF : shell section design forces/moments, part = beam",
            "beam       37    1       BAS1  *  ULS        0        0        0        0        0        0        0        0",
            " Number of Warnings met during run:      0",
        ],
        "not": ["prints no rows"],
    },
    {   # A model in m read in mm: the stack has no thickness; the unit and RFILE's line named.
        "name": "rfile_lun_mm_solids",
        "input": MODEL.replace("LUN=m", "LUN=mm") + "DESEC PA=beam\n" + DESIGN + "EXECD DM=V\n",
        "status": 1,
        "listing": [
            " ***ERROR found in subr. SHSEC_SOL when making a shell section :",
            "    stack without thickness along axis 3, elements :           2",
            "    please check the FE results",
            "    with RFILE LUN=mm the coordinates give the stack no thickness along axis 3:"
            " LUN= must be the model's length unit",
            "    RFILE FNM=cantilever.KLN LUN=mm FUN=kN TFI=cantilever.FEM",
            "    statement in line 1 of input file : {dir}/run.INP",
        ],
    },
    {   # The linear in-house analysis of the strip: the count and the way out (1083 and 912 above).
        "name": "solver_integration_count",
        "input": "RFILE FNM=cantilever.KLN LUN=m FUN=kN TFI=cantilever.FEM\nNONLI FEA=VAV\n"
                 "SHAXE X1=1,0,0 X2=0,1,0 X3=0,0,1\n"
                 "SHSEC PA=beam FS=1-38 HS=1-2 EL=1 NE=2 XF=1,0,0 XH=0,1,0\n" + DESIGN + "EXECD\n",
        "status": 1,
        "listing": [
            " ***ERROR: the current structural model involves a need for 3*3*3",
            "           element integration points which is not implemented",
            "           contact program responsible if necessary",
            "    free degrees of freedom: 1083, more than the 912 that the elements' 2*2*2 integration holds"
            " (24 per twenty-node element: 38, 18 per fifteen-node prism: 0)",
            "    give the model more elements across its width or its depth: a strip one element wide has"
            " too few for its free degrees of freedom",
            "    NONLI FEA=VAV",
            "    statement in line 2 of input file : {dir}/run.INP",
        ],
    },
    {   # A grade that does not read: what the reader takes, the item written so.
        "name": "cmpec_grade_class",
        "input": "DEPAR D_COD=EC\nCMPEC ID=1 GR=C35/45\nEXECD DM=V\n",
        "status": 1,
        "listing": [
            " ***ERROR in CMPEC data statement, item : GR=C35/45",
            "    GR= takes a class letter and the grade after it, a whole number of at most three digits:"
            " GR=C35/45 is written GR=C35",
            "    statement in line 2 of input file : {dir}/run.INP",
        ],
    },
    {   # N_LAY above 100: a note, no counted warning.
        "name": "n_lay_clamped_note",
        "input": "DEPAR N_LAY=101\nDEPAR PRI=\n" + MODEL + "DESEC PA=beam\n" + DESIGN + "EXECD DM=V\n",
        "status": 0,
        "listing": [
            " NOTE : DEPAR N_LAY=101 is more than the 100 integration layers a section takes: N_LAY=100 is used",
            "    statement in line 1 of input file : {dir}/run.INP",
            "   N_LAY: 100",
            " Number of Warnings met during run:      0",
        ],
    },
    {   # An unknown option is named as one, not taken for an input name.
        "name": "unknown_option",
        "input": None,
        "args": ["-x"],
        "status": 1,
        "console": [" error : unknown option : -x", " VALID ARGUMENTS ARE:"],
        "not": ["does not end in .INP"],
    },
]


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    sys.path.insert(0, EXAMPLES)
    import cantilever  # noqa: E402
    model = os.path.join(WORK, "model")
    os.makedirs(model)
    cantilever.main(model, nx=19, ny=1, nz=2, lx=9.5, ly=1.0, lz=0.28)
    subprocess.run([os.path.join(BUILD, "klf2kln"), "-q", "cantilever.KLF"], cwd=model, check=True)
    failed = 0
    for c in CASES:
        d = os.path.join(WORK, c["name"])
        os.makedirs(d)
        for f in ("cantilever.KLN", "cantilever.FEM"):
            shutil.copy(os.path.join(model, f), d)
        args = c.get("args", ["run.INP"])
        if c["input"] is not None:
            with open(os.path.join(d, "run.INP"), "w") as f:
                f.write(c["input"])
        env = dict(os.environ, KESTRUN_THREADS="1")
        p = subprocess.run([KTR] + args, cwd=d, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
        problems = []
        if p.returncode != c["status"]:
            problems.append(f"status {p.returncode}, not {c['status']}")
        console = [l.rstrip() for l in p.stdout.split("\n")]
        listing_path = os.path.join(d, "run.out")
        listing = joined(listing_path) if os.path.exists(listing_path) else []
        for where, have in (("listing", listing), ("console", console)):
            want = [w.replace("{dir}", d) for w in c.get(where, [])]
            missing = in_order(have, want)
            if missing is not None:
                problems.append(f"{where} lacks (in order): {missing!r}")
        for n in c.get("not", []):
            if any(n in l for l in listing + console):
                problems.append(f"prints {n!r}")
        # Every listing line within the width: the deep folder's line is continued.
        if os.path.exists(listing_path):
            with open(listing_path, errors="replace") as f:
                raw = f.read().split("\n")
            wide = [l for l in raw if len(l) > 164]
            if wide:
                problems.append(f"a listing line past column 164: {wide[0][:80]!r}...")
            if len(" Folder             : " + d) > 164:
                first = next((l for l in raw if l.startswith(" Folder             : ")), "")
                if not (len(first) == 164 and first.endswith("&")):
                    problems.append(f"the Folder line is not continued: {first[:80]!r}...")
                if " Folder             : " + d not in listing:
                    problems.append("the joined Folder line is not the folder")
        if problems:
            failed += 1
            print(f"FAIL {c['name']} ({d}):")
            for m in problems:
                print("    " + m)
            print("  console:\n    " + "\n    ".join(console[-25:]))
        else:
            print(f"ok   {c['name']}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
