#!/bin/sh
# Runs in ktr's place: makes the cantilever of examples/cantilever.py, runs the stage analysis
# stage.INP that writes CANT_1.STEP, cuts that file to half its length (rounded down to 512
# bytes: the end of a disk block, as a copy broken off or a full disk leaves it) and then runs
# ktr with the case's arguments, the restart from the cut file.
set -e
python3 cantilever.py . > make.log
"$(dirname "$KTR")/klf2kln" -q cantilever.KLF > convert.log 2>&1
"$KTR" stage.INP > stage.console 2>&1
python3 -c "
import os
n = os.path.getsize('CANT_1.STEP') // 2 // 512 * 512
os.truncate('CANT_1.STEP', n)
print('CANT_1.STEP cut to', n, 'bytes')"
exec "$KTR" "$@"
