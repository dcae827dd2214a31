#!/bin/sh
# Runs in ktr's place: makes the cantilever (cantilever.py), converts its card file and runs
# ktr with the case's arguments.
set -e
python3 cantilever.py . > make.log
"$(dirname "$KTR")/klf2kln" -q cantilever.KLF > convert.log 2>&1
exec "$KTR" "$@"
