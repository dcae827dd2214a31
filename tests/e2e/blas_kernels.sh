#!/usr/bin/env bash
# ktr's figures must not depend on the processor: OpenBLAS picks kernels of other widths (and
# so other last bits) on a processor with AVX-512 than on one with AVX2 alone. ktr runs every
# processor with AVX2 and FMA on the same kernels, and keeps a setting of the user's own. It
# does so without starting itself again: the process keeps its name (/proc/PID/comm) through
# the whole run. The run is the stage analysis of stage_restart_design (the in-house solver,
# so the libraries are loaded); OPENBLAS_VERBOSE=2 makes the library name the kernels it took.
#   blas_kernels.sh <ktr> <klf2kln> <case folder> <work folder>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
case_dir=$(readlink -f "$3")
work=$4
fail=0
rm -rf "$work" && mkdir -p "$work" && cp "$case_dir"/{T1.FEM,cant.KLF,stage.INP} "$work/" || exit 1
cd "$work" || exit 1
"$klf2kln" -q cant.KLF >/dev/null || { echo "FAIL: klf2kln"; exit 1; }
flags=$(grep -m1 '^flags' /proc/cpuinfo || true)
# Without a setting of the environment it was started with (the machine's own may have one),
# where ktr pins the kernels itself; elsewhere the machine's own setting stays (an older
# OpenBLAS may take wrong kernels without it).
unset OPENBLAS_NUM_THREADS
if [[ " $flags " == *" avx2 "* && " $flags " == *" fma "* ]]; then unset OPENBLAS_CORETYPE; fi
run() { rm -f CANT_1.STEP stage.out; env KESTRUN_THREADS=1 "$@" "$ktr" stage.INP; }
core() { run "$@" OPENBLAS_VERBOSE=2 2>&1 | sed -n 's/^Core: //p' | head -n 1; }
if [ -z "$(core)" ]; then
  echo "skip: this OpenBLAS does not name its kernels"
  exit 77
fi
if [[ " $flags " == *" avx2 "* && " $flags " == *" fma "* ]]; then
  got=$(core)
  [ "$got" = Haswell ] || { echo "FAIL: kernels $got on a processor with AVX2 and FMA, want Haswell"; fail=1; }
else
  echo "note: no AVX2 and FMA here; the kernels stay OpenBLAS's choice ($(core))"
fi
got=$(core OPENBLAS_CORETYPE=Nehalem)
[ "$got" = Nehalem ] || { echo "FAIL: the user's OPENBLAS_CORETYPE=Nehalem gave kernels $got"; fail=1; }
# The name of the process while it runs, read as often as the shell can until it ends.
rm -f CANT_1.STEP stage.out names
KESTRUN_THREADS=1 "$ktr" stage.INP >console 2>&1 &
pid=$!
# (Until the shell's child has started ktr it is named as the shell.)
started=0
while name=$(cat /proc/$pid/comm 2>/dev/null); do
  [ "$(cat /proc/$pid/stat 2>/dev/null | cut -d' ' -f3)" = Z ] && break
  [ "$name" = ktr ] && started=1
  [ $started = 1 ] && echo "$name" >>names
done
wait $pid || { echo "FAIL: the stage run ended with status $?"; fail=1; }
seen=$(sort -u names 2>/dev/null | tr '\n' ' ')
[ "$seen" = "ktr " ] || { echo "FAIL: the process was named '$seen' while it ran, want 'ktr'"; fail=1; }
# The run's own arguments reach the program: the usage message names the file.
"$ktr" x 2>&1 | grep -q 'does not end in .INP : x' || { echo "FAIL: the arguments were lost"; fail=1; }
[ $fail -eq 0 ] && echo "blas_kernels: 4 passed, 0 failed"
exit $fail
