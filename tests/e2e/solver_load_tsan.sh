#!/usr/bin/env bash
# The solver libraries' first load on a design thread under ThreadSanitizer: ktr_tsan (ktr on
# the platform layer built with ThreadSanitizer, where the load, its flag, the environment's
# lock and the thread policy live) designs gm_sections (the General Method, whose eigenvalue
# routine comes from LAPACK) on 4 design threads with the fault setting lapack=late, which
# leaves the load to the first call, made on a design thread while the others design; three
# times. Each run: no ThreadSanitizer report (any report ends the run with status 66), status
# 0, the load made once and on a design thread (the threads= record), and the listing that ktr
# writes at the same settings, but for its date and times.
# The late load is a fault setting: in a build without fault points ("plain") the test is
# skipped (status 77).
#   solver_load_tsan.sh <ktr_tsan> <ktr> <GM case folder> <work folder> <faults | plain>
set -u
tsan=$(readlink -f "$1")
ktr=$(readlink -f "$2")
gm_case=$(readlink -f "$3")
work=$4
faults=${5:?faults or plain}
if [ "$faults" != faults ]; then
  echo "skip: a build without fault points: the late load cannot be asked for"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work" || exit 1
work=$(readlink -f "$work")
fail=0
no() { echo "FAIL: $*"; fail=1; }
cp -r "$gm_case"/. "$work/" || exit 1
cd "$work" || exit 1
masked() { grep -v -e 'Run date' -e 'Time:' -e 'Access time' -e 'CPU-TIME' -e 'CLOCK-TIME' "$1"; }
KESTRUN_THREADS=4 "$ktr" gm_sections.INP >console.ktr 2>&1 || { no "ktr: status $?"; exit 1; }
mv gm_sections.out reference.out
for try in 1 2 3; do
  rm -f record gm_sections.out
  KESTRUN_THREADS=4 KTR_FAULTS="threads=$work/record lapack=late" \
    TSAN_OPTIONS="halt_on_error=1 exitcode=66 report_signal_unsafe=0" \
    timeout 240 "$tsan" gm_sections.INP >console.$try 2>&1
  st=$?
  if grep -q ThreadSanitizer console.$try; then
    no "try $try: ThreadSanitizer reports (status $st)"; sed -n '/WARNING: ThreadSanitizer/,/SUMMARY/p' console.$try | head -60
    continue
  fi
  [ $st -eq 0 ] || { no "try $try: status $st"; tail -n 5 console.$try; continue; }
  loads=$(awk '$3 ~ /^lapack-load/ { print $3 }' record 2>/dev/null | tr '\n' ' ')
  [ "$loads" = "lapack-load-helper " ] || no "try $try: the libraries loaded by '${loads% }', expected one load on a design thread"
  if ! diff <(masked reference.out) <(masked gm_sections.out) >diff.$try; then
    no "try $try: the listing differs from ktr's"; head -20 diff.$try
  fi
done
[ $fail -eq 0 ] && echo "ok: three General-Method designs on 4 threads, the first load on a design thread, no report"
exit $fail
