#!/usr/bin/env bash
# Prints the slowest tests of a ctest run from its log (ctest --output-log, as make test and
# make sanitize keep it in their build folder), slowest first. (ctest itself closes with the
# time of each label.)
#   slowest-tests.sh <ctest log> [how many, default 15]
set -euo pipefail
log=$1
count=${2:-15}
[ -f "$log" ] || { echo "slowest-tests: no ctest log $log"; exit 0; }
# ctest's lines: "  12/390 Test  #45: e2e_strip ..........   Passed    1.23 sec"
sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* \([0-9][0-9.]*\) sec$/\2 \1/p' "$log" |
  sort -rn > "$log.times" || true
total=$(awk '{ s += $1 } END { printf "%.1f", s }' "$log.times")
echo "---- slowest $count of $(wc -l < "$log.times") tests ($total s of test time in all) ----"
head -n "$count" "$log.times" | awk '{ printf "%9.2f s  %s\n", $1, $2 }'
