#!/usr/bin/env python3
"""Stops that say what the item takes, or name the statement and item as the user writes them.

    stops_say_what_items_take.py <build folder> <examples folder> <work folder>

One table of cases, each a run of ktr in a folder of its own under the work folder. A stop of a
reader keeps its own lines and adds one from the reference's declaration of the item
(docs/statement-items.txt): the range or values and the unit, the reference's note for a key of
the template that the reader spells otherwise, or the statements that have a key the statement
has not. The stops of the construction stages that speak of their records (STPLC, STPCS, STPEL)
add the statement and item as written (STEPCO, STEPCS, STEPEL BCFILE=), and a stage whose
solution meets a zero pivot names the stage, its step combination, its supports and the way
out. The stages run on examples/cube.FEM, held at its base; the BC-file of the case
stage_solve_failed frees it.

Each case: the input, the files of examples/ it needs, and the stop's lines, which must stand
one after the other in the listing (its continued lines joined); every case ends with status 1.
"""
import os
import shutil
import subprocess
import sys

from listing_lines import joined

BUILD, EXAMPLES, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
KTR = os.path.join(BUILD, "ktr")

SYNTAX = " ERROR in {} data statement syntax for item :"
STAGES = "RFILE TFI=cube.FEM\nNONLI FEA=VAV\nSTEPFI NF=CUBE\n"
# The BC-file of the case stage_solve_failed: it frees every support of the cube.
FREE_BC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cases", "stage_solve_failed", "free.bc")

CASES = [
    ("depar_n_lay", "DEPAR N_LAY=0\n", [], [
        SYNTAX.format("DEPAR"), "N_LAY=0",
        "    DEPAR N_LAY= (number of integration layers through the shell thickness) takes 1 and up;"
        " above 100 taken as 100"]),
    ("depar_i_wav", "DEPAR I_WAV=2\n", [], [
        SYNTAX.format("DEPAR"), "I_WAV=2",
        "    DEPAR I_WAV= (imaginary wave sign) takes -1, 0 or +1 (a value that rounds to one of them)"]),
    ("reloc_rp", "RELOC ID=X1 RT=1 FA=1 RP=AB\n", [], [
        SYNTAX.format("RELOC"), "RP=AB",
        "    RELOC RP= (reference plane of the layer direction) takes 12, XY, XZ or YZ"]),
    ("reloc_cov", "RELOC ID=X1 RT=1 FA=1 COV=0.030\n", [], [
        SYNTAX.format("RELOC"), "COV=0.030", "    RELOC COV= (rebar cover in mm, default 0) takes a whole number"]),
    ("retyp_cov", "RETYP ID=1 MP=1 COV=0.030\n", [], [
        SYNTAX.format("RETYP"), "COV=0.030",
        "    RETYP takes no item COV=; COV= is an item of RELOC (rebar cover in mm, default 0)"]),
    ("stepel_sha", "STEPCS CS=1 TYPE=S\nSTEPEL CS=1 SHA=-0.00005\n", [], [
        " ***ERROR in STEPEL data statement syntax for item :", "SHA=-0.00005",
        "    STEPEL SHA= (autogenous shrinkage strain (eps-a), stored negative, in m/m) takes 0 and up (its size)"]),
    ("stepcs_rh", "STEPCS CS=1 TYPE=S RH=70\n", [], [
        " ***ERROR in STEPCS data statement syntax for item :", "RH=70",
        "    STEPCS takes no RH= (a name of its template): the humidity is an item of STEPEL (RH=)"]),
    ("stepel_tel", "STEPCS CS=1 TYPE=S\nSTEPEL CS=1 TEL=1\n", [], [
        " ***ERROR in STEPEL data statement syntax for item :", "TEL=1",
        "    STEPEL takes no TEL= (a name of its template): tendon layers are activated with TID="]),
    ("rmpec_gr", "RMPEC ID=1 GR=B600\n", [], [
        " ***ERROR in RMPEC data statement : GR=B600",
        "    RMPEC GR= (steel grade, in MPa) takes a whole number, the yield strength: GR=500 for B500 (fyk 500 MPa)"]),
    ("stepel_bcfile", "STEPCS CS=1 TYPE=S\nSTEPEL CS=1 BCFILE=nosuch.bc\n", [], [
        "***ERROR: referenced boundary conditions file not found: nosuch.bc",
        "          please check STPEL ... BCF=fnm",
        "    STEPEL BCFILE=nosuch.bc names no existing file: BCFILE= takes the name of a file of BNBCD cards"]),
    ("stepcs_first_creep", STAGES + "STEPCS CS=1 TYPE=C DAY=10\nSTEPCS CS=2 TYPE=S DAY=20\nSTEPEL CS=2 ELS=\n"
     "STEPCO CS=2 IDA=1 IDD=2 TYP=G OLC=1\nEXECD\n", ["cube.FEM"], [
        "***ERROR : STPCS STP=   1", "    Structural step must be given before any creep step",
        "    Checl STEPCS statements",
        "    the first stage, STEPCS CS=1, is TYPE=C: the first stage must be a structural one, TYPE=S"]),
    ("stepco_olc_in_l_stage", STAGES + "STEPCS CS=1 TYPE=S\nSTEPCS CS=2 TYPE=L\nSTEPEL CS=1 ELS=\n"
     "STEPCO CS=1 IDA=1 IDD=2 TYP=G OLC=1\nSTEPCO CS=2 IDA=3 IDD=4 OLC=1\nEXECD\n", ["cube.FEM"], [
        " ***ERROR in STPLC statement construction stage number: 2",
        "   Current step is TYPE=L but permanent load OLC= is given.", "   Only BAS type loads are allowed.",
        "    the load is STEPCO CS=2 OLC=1 of a STEPCS TYPE=L stage: give its load with STEPCO BAS="]),
    ("stage_zero_pivot", STAGES + "STEPCS CS=1 TYPE=S\nSTEPCS CS=2 TYPE=S\nSTEPEL CS=1 ELS=\n"
     "STEPEL CS=2 BCFILE=free.bc\nSTEPCO CS=1 IDA=1 IDD=2 TYP=G OLC=1\nEXECD\n", ["cube.FEM"], [
        " FEM-analysis failed, subr. YQSTP_PoT",
        "    construction stage 2 (STEPCS CS=2 TYPE=S), step combination 1 (STEPCO IDA=1): its active part can move",
        "    supports in this stage: 0 held nodes of its active part (BNBCD cards of the T-file and the BC-files"
        " free.bc)",
        "    hold the active part in this stage: supports on its nodes (BNBCD cards, or a STEPEL BCFILE= at this"
        " or an earlier stage), or activate it together with held elements"]),
]


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    failed = 0
    for name, text, examples, want in CASES:
        d = os.path.join(WORK, name)
        os.makedirs(d)
        for f in examples:
            shutil.copy(os.path.join(EXAMPLES, f), d)
        shutil.copy(FREE_BC, d)
        with open(os.path.join(d, "run.INP"), "w") as f:
            f.write(text)
        env = dict(os.environ, KESTRUN_THREADS="1")
        p = subprocess.run([KTR, "run.INP"], cwd=d, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
        problems = []
        if p.returncode != 1:
            problems.append(f"status {p.returncode}, not 1")
        path = os.path.join(d, "run.out")
        listing = joined(path) if os.path.exists(path) else []
        at = listing.index(want[0]) if want[0] in listing else -1
        if at < 0:
            problems.append(f"no line {want[0]!r}")
        elif listing[at:at + len(want)] != want:
            problems.append("the stop's lines are\n      " + "\n      ".join(listing[at:at + len(want) + 1]))
        if problems:
            failed += 1
            print(f"FAIL {name} ({d}):")
            for m in problems:
                print("    " + m)
        else:
            print(f"ok   {name}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
