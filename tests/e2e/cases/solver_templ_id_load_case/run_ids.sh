#!/bin/sh
# Runs in ktr's place: makes the cantilever (examples/cantilever.py), converts its card file,
# then runs id1.INP and id2.INP.
python3 cantilever.py . > make.log || exit 1
"$(dirname "$KTR")/klf2kln" -q cantilever.KLF > convert.log 2>&1 || exit 1
status=0
for run in id1 id2; do
  "$KTR" "$run.INP" > "$run.console" 2>&1 || { echo "$run.INP ended with status $?"; status=1; }
done
exit $status
