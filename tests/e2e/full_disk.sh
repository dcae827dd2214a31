#!/usr/bin/env bash
# A run on a disk that fills up: the new files it was making are removed before the listing's
# last lines are written, so the listing holds the error that stopped the run (with the file
# and "No space left on device") and its end, not nothing. The disk is a small tmpfs mounted in
# a mount namespace of the test's own (unshare -m): where that is not permitted, skipped (status 77).
#   full_disk.sh <ktr> <klf2kln> <examples folder> <work folder>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
examples=$(readlink -f "$3")
work=$4
fail() { echo "FAIL: $*"; exit 1; }
# A listing with its continued lines joined (join_lines.awk): a line that names a file in the
# long work folder goes on past column 164.
joiner=$(readlink -f "$(dirname "$0")")/join_lines.awk
joined() { LC_ALL=C awk -f "$joiner" "$1"; }
rm -rf "$work" && mkdir -p "$work/model" "$work/disk" || exit 1
work=$(readlink -f "$work")
cd "$work/model" || exit 1
python3 "$examples/slab.py" --nx 10 --ny 10 --cases 4 --dm V . > /dev/null || fail "slab.py"
"$klf2kln" -q slab.KLF > /dev/null || fail "klf2kln"
if ! unshare -m true 2> /dev/null; then
  echo "skip: no mount namespace may be made here"
  exit 77
fi
# The slab's KLN file and input take 150 KB of the 3 MB; its OLC-file needs 5 MB.
export KTR=$ktr KLN_DIR=$work/model DISK=$work/disk KESTRUN_THREADS=1 JOIN_LINES=$joiner
unshare -m bash -c '
  set -u
  fail() { echo "FAIL: $*"; exit 1; }
  joined() { LC_ALL=C awk -f "$JOIN_LINES" "$1"; }
  mount -t tmpfs -o size=3m tmpfs "$DISK" || { echo "skip: no tmpfs may be mounted here"; exit 77; }
  cd "$DISK" && cp "$KLN_DIR/slab.INP" "$KLN_DIR/slab.KLN" . || exit 1
  "$KTR" slab.INP > console 2>&1
  status=$?
  [ "$status" = 1 ] || { cat console; fail "status $status, expected 1"; }
  [ -s slab.out ] || { cat console; fail "the listing is empty"; }
  joined slab.out | grep -qF " ***ERROR when writing file $DISK/slab.OLC.new : No space left on device" ||
    { cat slab.out; fail "the listing does not name the file and the full disk"; }
  grep -qF " Kestrun execution finished due to found error" slab.out ||
    { cat slab.out; fail "the listing has no end"; }
  left=$(ls -A | grep -v -x -e slab.INP -e slab.KLN -e slab.out -e console)
  [ -z "$left" ] || fail "left behind: $left"
  echo "ok: a full disk: the half-written file removed, the listing holds the error and its end"
'
