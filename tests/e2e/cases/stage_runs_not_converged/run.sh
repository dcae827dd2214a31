#!/bin/sh
# Runs in ktr's place: makes the cantilever (cantilever.py), converts its card file, runs the
# variants of limit.INP that must not warn (NDT=0: every run asked for; NDT=0.05: each stage
# converges at run 2; NSR=1: one run), then the case's own run, and keeps from each listing
# the lines that tell how the stage runs ended (<name>.runs).
set -e
python3 cantilever.py . > make.log
"$(dirname "$KTR")/klf2kln" -q cantilever.KLF > convert.log 2>&1
runs() {
  grep -E '^ Enter construction stage|^     run No\.|^     run: |^     displ\. diff|^     acc\. node displ|WARNING|^    runs \(NSR=\)|^    last displacement|^    threshold NDT=|^    the results are|^ Number of Warnings' \
    "$1.out" > "$1.runs" || true
}
variant() {
  sed "$2; s/NF=LIMIT/NF=$3/" limit.INP > "$1.INP"
  "$KTR" "$1.INP" > "console.$1" 2>&1
  runs "$1"
}
variant zero 's/NDT=0.0001/NDT=0/' ZERO
variant early 's/NDT=0.0001/NDT=0.05/' EARLY
variant one 's/NSR=3/NSR=1/' ONE
status=0
"$KTR" "$@" || status=$?
runs limit
exit $status
