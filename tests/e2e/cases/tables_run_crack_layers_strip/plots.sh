#!/bin/sh
# Runs in ktr's place: the design and its tables runs of the stored design, each run's plot file
# p.qlm kept under the run's name; then the tables runs of the set merged from two copies of the
# design's (DECFI MF=); last the case's own run (other.INP), which stops before its first table
# and writes no plot file. A tables run's plot file holds the design's blocks: qlmdump lists the
# same blocks, and the files are the same bytes but the export date.
qlmdump=$(dirname "$KTR")/qlmdump
[ -x "$qlmdump" ] || { echo "no qlmdump beside $KTR"; exit 2; }

run() {  # run <input>: ktr on <input>.INP, its plot file kept as <input>.qlm
  rm -f p.qlm
  "$KTR" "$1.INP" > "console.$1" 2>&1 || echo "$1.INP: status $?"
  [ -f p.qlm ] && mv p.qlm "$1.qlm"
}

listing() {  # listing <plot file>: qlmdump's listing without the file's name and export date
  "$qlmdump" "$1" > /dev/null 2>&1 || { echo "qlmdump failed on $1"; return; }
  sed -e '/^File: /d' -e 's/EXPORT_DATE: .*/EXPORT_DATE:/' "$1.txt"
}

same_plot() {  # same_plot <reference> <plot file>
  if [ ! -f "$2" ]; then
    echo "$2: not written"
    return
  fi
  listing "$1" > want.dump
  listing "$2" > got.dump
  if ! diff want.dump got.dump > blocks.diff; then
    echo "$2: other blocks than $1"
    head -20 blocks.diff
    return
  fi
  # The 19 characters of the date after "EXPORT_DATE: " may differ (cmp counts from 1).
  at=$(grep -obUa "EXPORT_DATE: " "$1" | head -n 1 | cut -d: -f1)
  if cmp -l "$1" "$2" 2>&1 | awk -v lo=$((at + 14)) -v hi=$((at + 32)) \
       '!($1 ~ /^[0-9]+$/ && $1 >= lo && $1 <= hi) { bad = 1 } END { exit bad }'; then
    echo "$2: the blocks of $1"
  else
    echo "$2: other values than $1"
  fi
}

run design
run none
run same
for k in 1 2; do
  cp design.DEC grp_$k.DEC
  cp design.NOD grp_$k.NOD
done
run merged_none
run merged_same
same_plot design.qlm none.qlm
same_plot design.qlm same.qlm
same_plot merged_same.qlm merged_none.qlm
rm -f p.qlm
status=0
"$KTR" "$@" || status=$?
if [ -f p.qlm ]; then echo "$*: wrote p.qlm"; else echo "$*: no plot file"; fi
exit $status
