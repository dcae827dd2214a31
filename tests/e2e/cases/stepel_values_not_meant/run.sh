#!/bin/sh
# Runs in ktr's place: writes the tie of strip.py (mode hx: held at both ends, 12 x 1 x 2
# twenty-node solids), converts its cards and runs fcm.INP, then the case's own run (rh.INP).
set -e
python3 strip.py . . hx > strip.log
"$(dirname "$KTR")/klf2kln" -q strip_hx.KLF > convert.log 2>&1
"$KTR" fcm.INP > console.fcm 2>&1
exec "$KTR" "$@"
