#!/usr/bin/env bash
# ktr's figures must not depend on the processor: OpenBLAS picks kernels of other widths (and
# so other last bits) on a processor with AVX-512 than on one with AVX2 alone. ktr runs every
# processor with AVX2 and FMA on the same kernels, and keeps a setting of the user's own.
# OPENBLAS_VERBOSE=2 makes the library name the kernels it took as it starts.
set -u
ktr=$1
fail=0
flags=$(grep -m1 '^flags' /proc/cpuinfo || true)
core() { env "$@" OPENBLAS_VERBOSE=2 "$ktr" x.INP 2>&1 | sed -n 's/^Core: //p' | head -n 1; }
if ! OPENBLAS_VERBOSE=2 "$ktr" x.INP 2>&1 | grep -q '^Core: '; then
  echo "SKIP: this OpenBLAS does not name its kernels"
  exit 0
fi
if [[ " $flags " == *" avx2 "* && " $flags " == *" fma "* ]]; then
  got=$(core)
  [ "$got" = Haswell ] || { echo "FAIL: kernels $got on a processor with AVX2 and FMA, want Haswell"; fail=1; }
else
  echo "note: no AVX2 and FMA here; the kernels stay OpenBLAS's choice ($(core))"
fi
got=$(core OPENBLAS_CORETYPE=Nehalem)
[ "$got" = Nehalem ] || { echo "FAIL: the user's OPENBLAS_CORETYPE=Nehalem gave kernels $got"; fail=1; }
# The run's own arguments reach the restarted program: the usage message names the file.
"$ktr" x 2>&1 | grep -q 'does not end in .INP : x' || { echo "FAIL: the arguments were lost"; fail=1; }
[ $fail -eq 0 ] && echo "blas_kernels: 3 passed, 0 failed"
exit $fail
