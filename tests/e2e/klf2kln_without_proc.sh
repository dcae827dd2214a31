#!/usr/bin/env bash
# klf2kln converts to a KLN file whose path passes the 80 characters the file keeps of its name
# where the system has no /proc (a chroot, a container): in a mount namespace of the test's own
# (unshare -m) with an empty tmpfs over /proc, an absolute and a relative output name of more
# than 80 characters each convert, status 0, no temporary file left, and the file keeps the
# first 80 characters of its name, as with /proc; the KLN file converts back to a KLF file; what
# a conversion killed there leaves (fault points of the test build) is known for its own and
# made anew by the next one ("faults": the test build; "plain": a build without fault points,
# where the kill is left out, said so).
# Where no mount namespace may be made, or no tmpfs mounted there, skipped (status 77) with its
# reason; in a build without fault points the rest is run and the test is skipped (status 77)
# once it has passed.
#   klf2kln_without_proc.sh <klf2kln> <examples folder> <work folder> <faults | plain>
set -u
klf2kln=$(readlink -f "$1")
examples=$(readlink -f "$2")
work=$3
faults=${4:?faults or plain}
rm -rf "$work" && mkdir -p "$work" || exit 1
work=$(readlink -f "$work")
cd "$work" || exit 1
cp "$examples/strip.KLF" . || exit 1
long=$work/a_folder_whose_name_is_long_enough/that_the_path_of_its_files/passes_eighty_characters
rel=a_relative_folder_whose_name_is_long_enough/that_its_name_alone_passes_eighty_characters
mkdir -p "$long/killed" "$rel" || exit 1
if ! unshare -m true 2>/dev/null; then
  echo "skip: no mount namespace may be made here"
  exit 77
fi
export KLF2KLN=$klf2kln LONG=$long REL=$rel FAULTS=$faults
unshare -m bash -c '
  mount -t tmpfs -o size=64k tmpfs /proc 2>/dev/null || { echo "skip: no tmpfs may be mounted over /proc here"; exit 77; }
  [ -e /proc/self/fd ] && { echo "skip: /proc/self/fd is still there"; exit 77; }
  status=0
  "$KLF2KLN" -q strip.KLF "$LONG/strip.KLN" >console.abs 2>&1 || { echo "absolute: status $?"; status=1; }
  "$KLF2KLN" -q strip.KLF "$REL/strip.KLN" >console.rel 2>&1 || { echo "relative: status $?"; status=1; }
  "$KLF2KLN" -q "$LONG/strip.KLN" back.KLF >console.back 2>&1 || { echo "back: status $?"; status=1; }
  # A conversion killed at its second write of the KLN file (the fault points of the test
  # build) leaves it at the temporary name; the next conversion knows it for its own.
  if [ "$FAULTS" = faults ]; then
    KTR_FAULTS="at=2 mode=kill file=*.strip.K~" "$KLF2KLN" -q strip.KLF "$LONG/killed/strip.KLN" >console.kill 2>&1
    echo $? >status.kill
  else
    echo plain >status.kill
  fi
  if [ "$(cat status.kill)" = 137 ]; then
    "$KLF2KLN" -q strip.KLF "$LONG/killed/strip.KLN" >console.again 2>&1 || { echo "after the kill: status $?"; status=1; }
  fi
  exit $status
' >console 2>&1
st=$?
if [ $st -eq 77 ]; then
  cat console
  exit 77
fi
fail=0
skipped=
no() { echo "FAIL: $*"; fail=1; }
[ $st -eq 0 ] || { no "the conversions without /proc"; cat console console.*; }
for out in "$long/strip.KLN" "$rel/strip.KLN"; do
  [ -s "$out" ] || { no "no $out"; continue; }
  dir=${out%/*}
  [ -e "$dir/.strip.K~" ] && no "$dir/.strip.K~ is left"
  python3 - "$out" <<'EOF' || no "$out: the KLN file does not keep the first 80 characters of its name"
import sys
name = sys.argv[1]
data = open(name, 'rb').read(65536).decode('latin-1')
assert len(name) > 80 and data.count(name[:80]) == 1 and name[:81] not in data
EOF
done
[ -s back.KLF ] || no "the KLN file made without /proc did not convert back"
if [ "$(cat status.kill 2>/dev/null)" = 137 ]; then
  grep -qF "klf2kln: $long/killed/.strip.K~ was left unfinished by an earlier conversion; it is made anew" console.again ||
    { no "the killed conversion's file is not known for its own"; cat console.again; }
  [ -s "$long/killed/strip.KLN" ] && [ ! -e "$long/killed/.strip.K~" ] || no "after the kill: no whole strip.KLN"
elif [ "$faults" != faults ]; then
  echo "skip: a build without fault points: the killed conversion"
  skipped=1
else
  no "the conversion was to be killed at its second write (status $(cat status.kill 2>/dev/null))"; cat console.kill
fi
[ $fail -eq 0 ] && echo "ok: absolute and relative output names past 80 characters convert without /proc"
[ $fail -eq 0 ] && [ -n "$skipped" ] && exit 77
exit $fail
