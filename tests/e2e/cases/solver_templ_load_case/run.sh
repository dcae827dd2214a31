#!/bin/sh
# Runs in ktr's place: makes the cantilever (examples/cantilever.py), converts its card file and
# runs run.INP on it.
python3 cantilever.py . > make.log || exit 1
"$(dirname "$KTR")/klf2kln" -q cantilever.KLF > convert.log 2>&1 || exit 1
exec "$KTR" run.INP
