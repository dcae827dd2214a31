#!/usr/bin/env bash
# klf2kln KLN -> KLF leaves the card file whole at OUTPUT or none at all: under a file-size
# limit, on a full disk (a small tmpfs in a mount namespace of the test's own) and when it is
# killed in its write (a fault point) the conversion ends without a file at OUTPUT, with status
# 1 and the system's reason where it is not killed; the next conversion makes what a killed
# one left anew. A scratch file that cannot be made is named with the system's reason.
#   klf2kln_back_whole.sh <klf2kln> <examples folder> <work folder> <faults | plain>
# The last argument is the build's: "faults" where it has the fault points (the kill is made and
# must happen), "plain" where it has none (the kill is left out, said so). A part left out (the
# kill, the full disks where no mount namespace or tmpfs may be made) makes the test a skipped
# one (status 77) once the others have passed.
set -u
klf2kln=$(readlink -f "$1")
examples=$(readlink -f "$2")
work=$3
faults=${4:?faults or plain}
rm -rf "$work" && mkdir -p "$work/disk" || exit 1
work=$(readlink -f "$work")
cd "$work" || exit 1
fail() { [ -f console ] && cat console; echo "FAIL: $*"; exit 1; }
skipped=
# A card file of 505 KB, larger than the converter's scratch files.
python3 "$examples/slab.py" --nx 10 --ny 10 --cases 4 . > /dev/null && mv slab.KLF design.KLF && rm slab.INP ||
  fail "slab.py"
"$klf2kln" -q design.KLF > /dev/null || fail "design.KLF -> design.KLN"
"$klf2kln" -q design.KLN whole.KLF > /dev/null || fail "design.KLN -> whole.KLF"
# Nothing but the files named may be left beside OUTPUT.
only() {
  local left
  left=$(ls -A | grep -v -x -e design.KLF -e design.KLN -e whole.KLF -e console -e disk "$@")
  [ -z "$left" ] || fail "left behind: $left"
}

# A file-size limit below the card file's size.
(ulimit -f 400 && exec "$klf2kln" -q design.KLN back.KLF) > console 2>&1
status=$?
[ "$status" = 1 ] || fail "file-size limit: status $status, expected 1"
grep -q "File too large" console || fail "file-size limit: no system reason"
[ -e back.KLF ] && fail "file-size limit: a file at OUTPUT"
only

# Killed in its write: no file at OUTPUT; the next conversion removes what it left.
if [ "$faults" = faults ]; then
  if KTR_FAULTS="op=write,file=.back.KLF~,at=2,mode=kill" "$klf2kln" -q design.KLN back.KLF > console 2>&1; then
    fail "the conversion was to be killed"
  fi
  [ -e .back.KLF~ ] || fail "kill: the killed conversion left no .back.KLF~"
  [ -e back.KLF ] && fail "kill: a file at OUTPUT"
  "$klf2kln" -q design.KLN back.KLF > console 2>&1 || fail "the conversion after a kill"
  grep -q "left unfinished by an earlier conversion" console || fail "the leftover is not named"
  cmp -s back.KLF whole.KLF || fail "the conversion after a kill differs from a whole one"
  rm back.KLF
else
  echo "skip: a build without fault points: the kill"
  skipped=1
fi
only

# A scratch file with no room for it (no inode left) and a full disk for OUTPUT.
if ! unshare -m true 2> /dev/null; then
  echo "ok: no file at OUTPUT under a file-size limit$([ -n "$skipped" ] || echo " and a kill")"
  echo "skip: no mount namespace may be made here: the full disks"
  exit 77
fi
export KLF2KLN=$klf2kln DISK=$work/disk
unshare -m bash -c '
  set -u
  fail() { cat console; echo "FAIL: $*"; exit 1; }
  mount -t tmpfs -o size=1m,nr_inodes=2 tmpfs "$DISK" || { echo "skip: no tmpfs may be mounted here: the full disks"; exit 77; }
  : > "$DISK/taken"
  TMPDIR=$DISK "$KLF2KLN" -q design.KLN back.KLF > console 2>&1
  status=$?
  [ "$status" = 1 ] || fail "no room for the scratch file: status $status, expected 1"
  grep -q "klf2kln: the file library did not start" console || fail "no end message"
  grep -q "when creating file $DISK/[^ ]*SCR[0-9]* : No space left on device" console ||
    fail "the scratch file and the reason are not named"
  [ -e back.KLF ] && fail "no scratch room: a file at OUTPUT"
  umount "$DISK"
  mount -t tmpfs -o size=256k tmpfs "$DISK" || exit 1
  cd "$DISK" && TMPDIR=$OLDPWD "$KLF2KLN" -q "$OLDPWD/design.KLN" back.KLF > console 2>&1
  status=$?
  [ "$status" = 1 ] || fail "full disk: status $status, expected 1"
  grep -q "No space left on device" console || fail "full disk: no system reason"
  left=$(ls -A | grep -v -x console)
  [ -z "$left" ] || fail "full disk: left behind: $left"
'
status=$?
[ "$status" = 0 ] || exit "$status"
only
echo "ok: no file at OUTPUT under a file-size limit, $([ -n "$skipped" ] || echo "a kill, ")a full disk; the scratch file named"
[ -z "$skipped" ] || exit 77
