#!/usr/bin/env bash
# One run of an input in a folder at a time, 10 tries of each:
# - two runs of design.INP started together: each ends 0 or 1; one that ends 1 named the other
#   ("design.out is being written by another run", then "process N (ktr, user U), the run of
#   .../design.INP") and wrote nothing, or started
#   after the other had ended (and was refused the OLC-file that run made); the folder then
#   holds the files of a run that ended well (the design-case file as a run on its own writes
#   it) and, but for the run that came after, its listing;
# - a run stopped (SIGSTOP) while it works: a second run of its input stops at once, naming its
#   process, and leaves its listing as it was; a run of another input that writes the same
#   OLC-file (other.INP) stops at the OLC-file the stopped run holds, naming it and the run,
#   instead of taking its design.OLC.new for a stopped run's leftover and removing it; the
#   stopped run, continued, ends well.
#   one_run_per_folder.sh <ktr> <klf2kln> <examples folder> <work folder>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
examples=$(readlink -f "$3")
work=$4
fail=0
no() { echo "FAIL: $*"; fail=1; }
rm -rf "$work" && mkdir -p "$work" && cp "$examples/design.KLF" "$examples/design.INP" "$work/" || exit 1
cd "$work" || exit 1
export KESTRUN_THREADS=1
"$klf2kln" -q design.KLF >/dev/null || { no klf2kln; exit 1; }
"$ktr" design.INP >/dev/null 2>&1 || { no "the run on its own"; exit 1; }
cp design.DEC reference.DEC
cp design.INP other.INP
clean() { rm -f design.out other.out design.DEC design.OLC design.NOD design.FAT ./*.new console.*; }
ends_well() { tail -n 3 "$1" | grep -q "^ Kestrun execution finished$"; }

together=0
for try in 1 2 3 4 5 6 7 8 9 10; do
  clean
  "$ktr" design.INP >console.a 2>&1 & a=$!
  "$ktr" design.INP >console.b 2>&1 & b=$!
  wait $a; sa=$?
  wait $b; sb=$?
  after=0
  for r in "a $sa $b" "b $sb $a"; do
    set -- $r
    case $2 in
      0) ;;
      1) if grep -qx " error : design.out is being written by another run :" console.$1 &&
            grep -q "^    process $3 (ktr, user " console.$1; then
           together=$((together + 1))
         elif grep -q "the file design.OLC exists already" design.out; then
           # It started after the other had ended: a second run of the input, refused as such.
           after=1
         else no "try $try: run $1 ended 1 without naming process $3"; cat console.$1; grep -A4 "ERROR" design.out; fi ;;
      *) no "try $try: run $1 ended with status $2" ;;
    esac
  done
  [ $sa = 0 ] || [ $sb = 0 ] || no "try $try: neither run ended well ($sa, $sb)"
  [ $after = 1 ] || ends_well design.out || { no "try $try: the listing is not that of a run that ended well"; tail -5 design.out; }
  cmp -s design.DEC reference.DEC || no "try $try: design.DEC is not the run's own"
  [ -z "$(ls ./*.new 2>/dev/null)" ] || no "try $try: left: $(ls ./*.new)"
done

stopped=0
leftover=0
for try in 1 2 3 4 5 6 7 8 9 10; do
  clean
  "$ktr" design.INP >console.a 2>&1 & a=$!
  until [ -s design.out ] || ! kill -0 $a 2>/dev/null; do :; done
  kill -STOP $a 2>/dev/null
  if [ "$(cut -d' ' -f3 /proc/$a/stat 2>/dev/null)" != T ]; then kill -CONT $a 2>/dev/null; wait $a; continue; fi
  stopped=$((stopped + 1))
  cp design.out listing.before
  timeout 20 "$ktr" design.INP >console.b 2>&1; sb=$?
  [ $sb = 1 ] || no "try $try: the second run of design.INP ended $sb while the first ran"
  grep -qx " error : design.out is being written by another run :" console.b &&
    grep -q "^    process $a (ktr, user .*), the run of .*/design.INP$" console.b ||
    { no "try $try: the second run did not name process $a"; cat console.b; }
  cmp -s design.out listing.before || no "try $try: the second run changed the first's listing"
  if [ -e design.OLC.new ]; then
    leftover=$((leftover + 1))
    timeout 20 "$ktr" other.INP >console.c 2>&1; sc=$?
    [ $sc = 1 ] || no "try $try: other.INP ended $sc beside the live design.OLC.new"
    grep -q "^ \*\*\*ERROR : design.OLC is being written by another run :" other.out &&
      grep -q "^    process $a (ktr, user " other.out ||
      { no "try $try: other.INP did not name the live file and process $a"; tail -8 other.out; }
    [ -e design.OLC.new ] || no "try $try: other.INP removed the live design.OLC.new"
  fi
  kill -CONT $a
  wait $a || no "try $try: the stopped run, continued, ended $?"
  ends_well design.out || no "try $try: the continued run's listing has no good end"
  cmp -s design.DEC reference.DEC || no "try $try: the continued run's design.DEC differs"
done
[ $stopped -gt 0 ] || no "no run was stopped while it worked: the second half tests nothing"
# A leftover of a stopped run where no run works: a warning, written anew.
clean
: >design.OLC.new
"$ktr" design.INP >console.a 2>&1 || no "a leftover design.OLC.new without a run: status $?"
grep -q "files left under a temporary name by an earlier run that was stopped" design.out ||
  no "a leftover design.OLC.new without a run was not taken for one"
[ $fail = 0 ] && echo "one_run_per_folder: $together of 10 together stopped by the other, $stopped stopped runs ($leftover with their live OLC-file), all passed"
exit $fail
