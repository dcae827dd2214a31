#!/usr/bin/env bash
# Prints the tests that a ctest run skipped (status 77 of a test with SKIP_RETURN_CODE 77, which
# ctest lists under "The following tests did not run:" as "(Skipped)"; a disabled test is listed
# there too), each with the lines of its output that say why ("skip: ..."), read from the run's
# full log, Testing/Temporary/LastTest.log beside the ctest log. Nothing when none was skipped.
#   skipped-tests.sh <ctest log> ...   (ctest --output-log, as make test and make sanitize keep it)
set -uo pipefail
for log in "$@"; do
  [ -f "$log" ] || continue
  full=$(dirname "$log")/Testing/Temporary/LastTest.log
  # "	  12 - e2e_devices_and_links (Skipped)"
  sed -n '/^The following tests did not run:/,/^$/s/^[[:space:]]*[0-9]* - \(.*\) (\(.*\))$/\1 \2/p' "$log" |
    while read -r name why; do
      echo "  $name ($why, $log)"
      [ -f "$full" ] || continue
      awk -v name="$name" '
        $0 ~ "^[0-9]+/[0-9]+ Test: " && substr($0, index($0, ": ") + 2) == name { inside = 1; next }
        inside && /^<end of output>$/ { inside = 0 }
        inside && /^skip: / { print "      " $0 }
      ' "$full"
    done
done
