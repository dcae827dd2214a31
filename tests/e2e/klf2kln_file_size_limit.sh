#!/usr/bin/env bash
# klf2kln under a file-size limit (ulimit -f): the write that meets the limit fails as on a
# full disk (a clear error, status 1, no KLN file left), the process is not killed by SIGXFSZ;
# under a limit of open files (ulimit -n) from 5 to 14: status 0 and the KLN file, or status 1
# and nothing left (its temporary file neither), whichever open the limit meets.
#   klf2kln_file_size_limit.sh <klf2kln> <examples folder> <work folder>
set -u
klf2kln=$1
examples=$2
work=$3
rm -rf "$work" && mkdir -p "$work" && cp "$examples/design.KLF" "$work/" || exit 1
cd "$work" || exit 1
(ulimit -f 100 && exec "$klf2kln" design.KLF) > console 2>&1
status=$?
fail() { cat console; echo "FAIL: $*"; exit 1; }
[ "$status" = 1 ] || fail "exit status $status, expected 1"
grep -q "File too large" console || fail "no word of the file-size limit"
[ -e design.KLN ] && fail "a half-written design.KLN is left"
leftover=$(ls -A | grep -v -x -e design.KLF -e console)
[ -z "$leftover" ] || fail "left behind: $leftover"
echo "ok: status 1, File too large, nothing left"
for n in 5 6 7 8 9 10 11 12 13 14; do
  rm -f design.KLN
  # Only the standard streams open (ctest may hand a test more), so that each limit meets the
  # same open of the conversion.
  (for fd in $(ls "/proc/$BASHPID/fd"); do [ "$fd" -le 2 ] || eval "exec $fd>&-"; done
   ulimit -n "$n" && exec "$klf2kln" -q design.KLF) > console 2>&1
  status=$?
  case $status in
    0) [ -s design.KLN ] || fail "ulimit -n $n: status 0 and no design.KLN" ;;
    1) [ -e design.KLN ] && fail "ulimit -n $n: status 1 and a design.KLN is left" ;;
    *) fail "ulimit -n $n: exit status $status, expected 0 or 1" ;;
  esac
  leftover=$(ls -A | grep -v -x -e design.KLF -e design.KLN -e console)
  [ -z "$leftover" ] || fail "ulimit -n $n: left behind: $leftover"
done
echo "ok: under ulimit -n 5 to 14: the KLN file, or status 1 and nothing left"
