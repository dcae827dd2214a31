#!/usr/bin/env bash
# Files the system refuses a run are named in the listing with their folder and the system's
# reason, and the file library's scratch folder can be moved (TMPDIR):
#  1. `ulimit -f` below the first pages of the file library's scratch file: the listing names
#     the scratch file (in the working folder), "File too large" and the folder; with a TMPDIR
#     that is refused, the stop says that TMPDIR named a refused folder and why;
#  2. `ulimit -f` below the size of a new OLC-file: the stop of the record write names the file
#     and the reason, where its own lines give only the unit's status;
#  3. a TMPDIR refused for scratch files (others may write to it and it has no sticky bit, it is
#     missing, it is no folder) is named in the listing once, right after its header, with the
#     reason, and is no warning; a TMPDIR that may take them is not named;
#  4. (as root, with setpriv) a run that only reads stored files, as another user in a folder
#     it may not write: the refused scratch file named with "Permission denied"; with TMPDIR
#     set to a folder it may write, the same run succeeds. That user runs copies of the program,
#     its libraries and the inputs in a folder of its own under /tmp (mode 755, removed at the
#     end): the build may lie under a folder that others cannot enter (a clone in root's home).
#   refused_files.sh <ktr> <klf2kln> <examples folder> <work folder>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
examples=$(readlink -f "$3")
work=$4
export KESTRUN_THREADS=1
unset TMPDIR
fail() { echo "FAIL: $*"; exit 1; }
# A listing with its continued lines joined (join_lines.awk): a line that names a file in the
# long work folder goes on past column 164.
joiner=$(readlink -f "$(dirname "$0")")/join_lines.awk
joined() { LC_ALL=C awk -f "$joiner" "$1"; }
# has <file> <fixed text>: the text on a line of the file.
has() { joined "$1" | grep -qF -- "$2" || { sed -n '1,200p' "$1"; fail "$1 lacks: $2"; }; }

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
joined design.out | grep -qE "^ \*\*\*ERROR when writing file $d/[^ ]*SCR[0-9]+ : File too large$" ||
  fail "scratch: the listing does not name the scratch file and File too large"
# The same with a TMPDIR that others may write (no sticky bit): the stop says it was refused.
open=$work/open && mkdir "$open" && chmod 777 "$open" || exit 1
(ulimit -f 100 && TMPDIR=$open exec "$ktr" design.INP) > console 2>&1
status=$?
[ "$status" = 1 ] || fail "scratch with TMPDIR: status $status, expected 1"
has design.out "    the file library makes its scratch files in the folder : $d"
has design.out "    (the working folder); the environment variable TMPDIR named a refused folder : $open"
has design.out "    others may write to it and it has no sticky bit"
grep -qF "TMPDIR names another" design.out && fail "scratch with TMPDIR: the stop says TMPDIR names another"
echo "ok: scratch file past the file-size limit named in the listing, and the refused TMPDIR"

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

# 3. The note on a refused TMPDIR, in runs that end well.
d=$work/note && mkdir "$d" && cp "$examples/design.KLF" "$examples/design.INP" "$d/" && cd "$d" || exit 1
"$klf2kln" -q design.KLF > /dev/null || fail "klf2kln"
warnings() { sed -n 's/^ Number of Warnings met during run: *//p' "$1"; }
note=" NOTE : the environment variable TMPDIR names a folder refused for scratch files : "
# Each run in a folder of its own, as the first run of the design there.
n=0
fresh() { n=$((n + 1)) && mkdir "$d/$n" && cp "$d/design.KLN" "$d/design.INP" "$d/$n/" && cd "$d/$n"; }
fresh || exit 1
"$ktr" design.INP > console 2>&1 || fail "note: the run without TMPDIR ends with $?"
plain=$PWD/design.out
sticky=$work/sticky && mkdir "$sticky" && chmod 1777 "$sticky" || exit 1
own=$work/own && mkdir "$own" && chmod 700 "$own" || exit 1
# TMPDIR | the reason named ("" for a folder that may take the scratch files)
while IFS='|' read -r folder reason; do
  fresh || exit 1
  TMPDIR=$folder "$ktr" design.INP > console 2>&1 || fail "note: with TMPDIR=$folder the run ends with $?"
  if [ -z "$reason" ]; then
    grep -qF "TMPDIR" design.out && { sed -n '1,20p' design.out; fail "note: TMPDIR=$folder is named"; }
    continue
  fi
  [ "$(grep -cF "$note" design.out)" = 1 ] || { sed -n '1,30p' design.out; fail "note: TMPDIR=$folder not named once"; }
  # Right after the header: its closing rule, an empty line, the note and its reason.
  joined design.out > design.joined
  at=$(grep -n "^ Output file opened : design.out$" design.joined | cut -d: -f1)
  [ "$(sed -n "$((at + 3))p" design.joined)" = "$note$folder" ] ||
    { sed -n '1,20p' design.out; fail "note: TMPDIR=$folder is not named after the header"; }
  [ "$(sed -n "$((at + 4))p" design.joined)" = "        $reason; the scratch files are made in the working folder" ] ||
    { sed -n '1,20p' design.out; fail "note: the reason for TMPDIR=$folder"; }
  [ -n "$(warnings "$plain")" ] && [ "$(warnings design.out)" = "$(warnings "$plain")" ] ||
    fail "note: TMPDIR=$folder counted as a warning"
  [ -z "$(ls -A "$open")" ] || fail "note: scratch files left in the refused $open"
done << EOF
$open|others may write to it and it has no sticky bit
$work/missing|No such file or directory
$d/design.INP|it is not a folder
$sticky|
$own|
EOF
echo "ok: a refused TMPDIR named after the listing's header with the reason, not as a warning"

# 4. A run that only reads, in a folder it may not write.
if [ "$(id -u)" != 0 ] || ! command -v setpriv > /dev/null; then
  echo "skip: the read-only folder needs root and setpriv"
  exit 77
fi
box=$(mktemp -d /tmp/ktr-refused.XXXXXX) || fail "readonly: no folder under /tmp"
trap 'rm -rf "$box"' EXIT
chmod 755 "$box" && mkdir "$box/bin" "$box/lib" && cp "$ktr" "$box/bin/ktr" || exit 1
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups env LD_LIBRARY_PATH="$box/lib" "$@"; }
# Every library of ktr that the other user cannot read where it lies.
ldd "$ktr" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' | while read -r soname path; do
  as_nobody test -r "$path" || cp -L "$path" "$box/lib/$soname" || exit 1
done || fail "readonly: the libraries of ktr"
chmod -R a+rX "$box"
if ! as_nobody "$box/bin/ktr" -V > /dev/null 2>&1; then
  echo "skip: the read-only folder: user nobody cannot run the copy of ktr in $box"
  exit 77
fi
d=$box/readonly && mkdir "$d" && cp "$examples/design.KLF" "$examples/design.INP" "$d/" && cd "$d" || exit 1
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
chmod 755 "$d" && chmod 644 "$d"/*
out=$box/out && mkdir "$out" && chown nobody "$out" || exit 1
tmp=$box/tmp && mkdir "$tmp" && chown nobody "$tmp" && chmod 700 "$tmp" || exit 1
as_nobody "$box/bin/ktr" tables.INP "$out/refused.out" > "$out/console" 2>&1
status=$?
[ "$status" = 1 ] || { cat "$out/console"; fail "readonly: status $status, expected 1"; }
joined "$out/refused.out" | grep -qE "^ \*\*\*ERROR when creating file $d/[^ ]*SCR[0-9]+ : Permission denied$" ||
  { cat "$out/refused.out"; fail "readonly: the refused scratch file is not named"; }
has "$out/refused.out" "    the file library makes its scratch files in the folder : $d"
TMPDIR=$tmp as_nobody "$box/bin/ktr" tables.INP "$out/tables.out" > "$out/console" 2>&1
status=$?
[ "$status" = 0 ] || { cat "$out/tables.out"; fail "readonly: with TMPDIR the run ends with $status"; }
has "$out/tables.out" "maxUR Rebar layer Stresses  : TABLE UR=RS"
has "$out/tables.out" " Kestrun execution finished"
leftover=$(ls -A "$tmp")
[ -z "$leftover" ] || fail "readonly: scratch files left in TMPDIR: $leftover"
echo "ok: a read-only folder: the refusal named; with TMPDIR the run succeeds"
