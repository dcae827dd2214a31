#!/bin/sh
# Runs in ktr's place: the same analysis and checks with EXECD DM=V, DM=S and DM=A, and the
# listings compared from the start of the analysis on (the input echo before it differs by
# the EXECD line), less the warning of DM=S and DM=A that the run only verifies, its count and blank lines.
python3 cantilever.py . > make.log || exit 1
"$(dirname "$KTR")/klf2kln" -q cantilever.KLF > convert.log 2>&1 || exit 1
status=0
for run in dmv dms dma; do
  "$KTR" "$run.INP" > "$run.console" 2>&1 || { echo "$run.INP ended with status $?"; status=1; }
  sed -n '/ Start linear ZOZOZU FEA/,$p' "$run.out" | grep -v -e '^TOTAL C' -e 'Run date:' \
    -e 'beside the in-house analysis (NONLI FEA=VAV) designs nothing' -e 'the run verifies the reinforcement as given' \
    -e 'to design: store the OLC-file' -e '(RFILE FNM=, OLCFI OF=, EXECD DM=' -e 'Number of Warnings met' | sed '/^ *$/d' > "$run.results"
done
for run in dms dma; do
  if [ -s dmv.results ] && cmp -s dmv.results "$run.results"; then
    echo "$run.INP gives the listing of dmv.INP"
  else
    echo "$run.INP and dmv.INP differ"
    status=1
  fi
done
exit $status
