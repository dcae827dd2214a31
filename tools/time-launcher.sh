#!/usr/bin/env bash
# Compile and link launcher that logs what each command cost, for finding where a build's time
# goes. Configure a fresh build folder with it (and without a compiler cache):
#   cmake -S . -B b -DCMAKE_CXX_COMPILER_LAUNCHER=$PWD/tools/time-launcher.sh \
#         -DCMAKE_C_COMPILER_LAUNCHER=$PWD/tools/time-launcher.sh \
#         -DCMAKE_CXX_LINKER_LAUNCHER=$PWD/tools/time-launcher.sh
#   KESTRUN_TIME_LOG=/tmp/times.log cmake --build b -j3
# Each line of the log: user seconds, system seconds, wall seconds, peak memory (KB), output.
#   awk '{ split($5, p, ".dir/"); sub(/.*CMakeFiles\//, "", p[1]); t[p[1]] += $1 + $2 }
#        END { for (k in t) printf "%8.1f %s\n", t[k], k }' /tmp/times.log | sort -rn
# sums them by target.
out=""
prev=""
for a in "$@"; do
  [ "$prev" = "-o" ] && out=$a
  prev=$a
done
exec /usr/bin/time -f "%U %S %e %M $out" -a -o "${KESTRUN_TIME_LOG:-/tmp/kestrun-times.log}" "$@"
