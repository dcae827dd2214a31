#!/bin/sh
# Runs in ktr's place: makes the cantilever with the unequal stack (make_model.py), converts
# its card file and runs ktr with the case's arguments.
set -e
python3 make_model.py . > make.log
"$(dirname "$KTR")/klf2kln" -q cantilever.KLF > convert.log 2>&1
exec "$KTR" "$@"
