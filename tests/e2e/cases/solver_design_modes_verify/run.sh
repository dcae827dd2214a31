#!/bin/sh
# Runs in ktr's place: makes the cantilever (examples/cantilever.py) and converts its card file,
# then the area and the section design beside the in-house analysis (each verifies and says so),
# then the area design on the OLC-file that the first run stored, in a run of its own.
python3 cantilever.py . > make.log || exit 1
"$(dirname "$KTR")/klf2kln" -q cantilever.KLF > convert.log 2>&1 || exit 1
for run in vav_a vav_s design; do
  "$KTR" "$run.INP" > "$run.console" 2>&1 || { echo "$run.INP ended with status $?"; exit 1; }
done
echo "three runs ended well"
