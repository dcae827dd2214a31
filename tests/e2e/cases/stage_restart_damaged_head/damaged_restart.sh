#!/bin/sh
# Runs in ktr's place: makes the cantilever of examples/cantilever.py, runs the stage analysis
# stage.INP that writes CANT_1.STEP, then restarts from it with one damage at a time in its
# record 1 (a count) or record 3 (a part name), each run under its own input name (its listing
# beside it), and last with the case's arguments from the file whose byte 8 (the low byte of
# the parts count P, 1) is inverted to 254.
set -e
python3 cantilever.py . > make.log
"$(dirname "$KTR")/klf2kln" -q cantilever.KLF > convert.log 2>&1
"$KTR" stage.INP > stage.console 2>&1
cp CANT_1.STEP whole.STEP
# damage <run> <byte offset> <4-byte integer | text>
damage() {
  cp whole.STEP CANT_1.STEP
  python3 -c "
import struct, sys
at, v = int(sys.argv[2]), sys.argv[3]
b = struct.pack('<i', int(v)) if v.lstrip('-').isdigit() else v.encode()
with open(sys.argv[1], 'r+b') as f:
    f.seek(at)
    f.write(b)" CANT_1.STEP "$2" "$3"
  cp restart.INP "$1.INP"
  status=0
  "$KTR" "$1.INP" > "$1.console" 2>&1 || status=$?
  echo "$1: status $status"
}
damage steps 0 2000
damage length 4 721
damage no_parts 8 0
damage sections 12 5000
damage nodes 32 1000
damage part_name 5760 beaX
# Counts made smaller, which the file's length cannot show: the step records' first-record
# and count fields (record 9, step 1, at byte 8 x 2880 = 23040) no longer agree with them.
damage steps_fewer 0 1
damage sections_none 12 0
damage sections_fewer 12 79
damage nodes_fewer 32 320
# Counts raised by less than the limits above: the records the counts ask for are not there.
damage steps_more 0 3
damage sections_more 12 81
damage nodes_more 32 322
# A step record's own fields: the first stress record of step 1 (offset 204).
damage stress_first 23244 1215
# A node record's displacement position (word 8 of record S + N (S + 1) + 8 + 1 = 251, node 1,
# at byte 250 x 2880 + 28 = 720028) far past the step's 321 node displacements.
damage node_position 720028 9437410
# cut <run> <bytes>: the file cut to its first bytes, shorter than record 1.
cut() {
  head -c "$2" whole.STEP > CANT_1.STEP
  cp restart.INP "$1.INP"
  status=0
  "$KTR" "$1.INP" > "$1.console" 2>&1 || status=$?
  echo "$1: status $status"
}
cut empty 0
cut bytes_8 8
# A restart model with half the sections of the stored stage (FS=1-10 of FS=1-20).
cp whole.STEP CANT_1.STEP
sed 's/^SHSEC PA=beam FS=1-20/SHSEC PA=beam FS=1-10/' restart.INP > model_fewer.INP
status=0
"$KTR" model_fewer.INP > model_fewer.console 2>&1 || status=$?
echo "model_fewer: status $status"
cp whole.STEP CANT_1.STEP
python3 -c "
with open('CANT_1.STEP', 'r+b') as f:
    f.seek(8)
    b = f.read(1)[0]
    f.seek(8)
    f.write(bytes([b ^ 0xFF]))"
exec "$KTR" "$@"
