#!/bin/sh
# Runs in ktr's place: makes the cantilever of examples/cantilever.py and runs the stage
# analysis with the case's arguments, in a folder where a folder takes the STEP-file's name.
set -e
python3 cantilever.py . > make.log
"$(dirname "$KTR")/klf2kln" -q cantilever.KLF > convert.log 2>&1
exec "$KTR" "$@"
