#!/usr/bin/env bash
# Files the system refuses a run are named in the listing with their folder and the system's
# reason, and the file library's scratch folder can be moved (TMPDIR):
#  1. `ulimit -f` below the first pages of the file library's scratch file: the listing names
#     the scratch file (in the working folder), "File too large" and the folder;
#  2. `ulimit -f` below the size of a new OLC-file: the stop of the record write names the file
#     and the reason, where its own lines give only the unit's status;
#  3. (as root, with setpriv) a run that only reads stored files, as another user in a folder
#     it may not write: the refused scratch file named with "Permission denied"; with TMPDIR
#     set to a folder it may write, the same run succeeds.
#   refused_files.sh <ktr> <klf2kln> <examples folder> <work folder>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
examples=$(readlink -f "$3")
work=$4
export KESTRUN_THREADS=1
unset TMPDIR
fail() { echo "FAIL: $*"; exit 1; }
# has <file> <fixed text>: the text on a line of the file.
has() { grep -qF -- "$2" "$1" || { sed -n '1,200p' "$1"; fail "$1 lacks: $2"; }; }

rm -rf "$work" && mkdir -p "$work" || exit 1
work=$(readlink -f "$work")

# 1. The scratch file of the file library past the file-size limit.
d=$work/scratch && mkdir "$d" && cp "$examples/design.KLF" "$examples/design.INP" "$d/" && cd "$d" || exit 1
"$klf2kln" -q design.KLF > /dev/null || fail "klf2kln"
(ulimit -f 100 && exec "$ktr" design.INP) > console 2>&1
status=$?
[ "$status" = 1 ] || fail "scratch: status $status, expected 1"
has design.out " ***DREVEL ERROR met calling KLFTOL, ISTAT =      -1"
has design.out "    the file library makes its scratch files in the folder : $d"
has design.out "    (the working folder); the environment variable TMPDIR names another"
grep -qE "^ \*\*\*ERROR when writing file $d/[^ ]*SCR[0-9]+ : File too large$" design.out ||
  fail "scratch: the listing does not name the scratch file and File too large"
echo "ok: scratch file past the file-size limit named in the listing"

# 2. A new OLC-file past the file-size limit.
d=$work/olc && mkdir "$d" && cd "$d" || exit 1
python3 "$examples/slab.py" --nx 10 --ny 10 --cases 4 --dm V . > /dev/null || fail "slab.py"
"$klf2kln" -q slab.KLF > /dev/null || fail "klf2kln"
(ulimit -f 1500 && exec "$ktr" slab.INP) > console 2>&1
status=$?
[ "$status" = 1 ] || fail "olc: status $status, expected 1"
has slab.out " ***ERROR when writing file $d/slab.OLC.new : File too large"
[ -e slab.OLC.new ] && fail "olc: the half-written slab.OLC.new is left"
echo "ok: new OLC-file past the file-size limit named in the listing"

# 3. A run that only reads, in a folder it may not write.
if [ "$(id -u)" != 0 ] || ! command -v setpriv > /dev/null; then
  echo "ok: (the read-only folder needs root and setpriv: skipped)"
  exit 0
fi
d=$work/readonly && mkdir "$d" && cp "$examples/design.KLF" "$examples/design.INP" "$d/" && cd "$d" || exit 1
"$klf2kln" -q design.KLF > /dev/null || fail "klf2kln"
"$ktr" design.INP > console 2>&1 || fail "readonly: the design run failed"
cat > tables.INP << 'EOF'
RFILE FNM=design.KLN LUN=m FUN=kN
LOADC LC=1-2
LOADC ALC=3 OLC=13 LB="wave pressure, real and imaginary part"
OLCFI OF=design.OLC
CMPNS ID=1 GR=B45
RMPNS ID=1 GR=500
RETYP ID=1 MP=1 AR=0.5E-3 DI=12 C2=0.04
RETYP ID=2 MP=1 AR=1.0E-3 DI=12 C2=0.04
RETYP ID=3 MP=1 AR=1.5E-3 DI=12 C2=0.04
RETYP ID=4 MP=1 AR=2.0E-3 DI=12 C2=0.04
RETYP ID=5 MP=1 AR=2.5E-3 DI=12 C2=0.04
RETYP ID=6 MP=1 AR=3.0E-3 DI=12 C2=0.04
RELOC ID=X1 RT=1-6 FA=1 AL=0
RELOC ID=Y1 RT=1-6 FA=1 AL=90
RELOC ID=X2 RT=1-6 FA=2 AL=0
RELOC ID=Y2 RT=1-6 FA=2 AL=90
DESEC PA=strip
BASCO ID=1 LF=1.35 OLC=1 LF=1.5 OLC=2
DECAS LS=ULS BAS=1 TXT="dead and live load"
TABLE UR=RS
DECFI OF=design
EXECD
EOF
chmod 755 "$work" "$d" && chmod 644 "$d"/*
out=$work/out && mkdir "$out" && chown nobody "$out" || exit 1
tmp=$work/tmp && mkdir "$tmp" && chown nobody "$tmp" && chmod 700 "$tmp" || exit 1
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
as_nobody "$ktr" tables.INP "$out/refused.out" > "$out/console" 2>&1
status=$?
[ "$status" = 1 ] || fail "readonly: status $status, expected 1"
grep -qE "^ \*\*\*ERROR when creating file $d/[^ ]*SCR[0-9]+ : Permission denied$" "$out/refused.out" ||
  { cat "$out/refused.out"; fail "readonly: the refused scratch file is not named"; }
has "$out/refused.out" "    the file library makes its scratch files in the folder : $d"
TMPDIR=$tmp as_nobody "$ktr" tables.INP "$out/tables.out" > "$out/console" 2>&1
status=$?
[ "$status" = 0 ] || { cat "$out/tables.out"; fail "readonly: with TMPDIR the run ends with $status"; }
has "$out/tables.out" "maxUR Rebar layer Stresses  : TABLE UR=RS"
has "$out/tables.out" " Kestrun execution finished"
leftover=$(ls -A "$tmp")
[ -z "$leftover" ] || fail "readonly: scratch files left in TMPDIR: $leftover"
echo "ok: a read-only folder: the refusal named; with TMPDIR the run succeeds"
