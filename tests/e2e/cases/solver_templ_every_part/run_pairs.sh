#!/bin/sh
# Runs in ktr's place: makes the cantilever (examples/cantilever.py), converts its card file,
# then runs each input with PA= and its twin (without PA=, with lines that overlap, with PA=ALL
# or with a range from high to low) and compares the listings from the start of the analysis
# on (before it the input echo and the TEMPL print differ by their lines).
python3 cantilever.py . > make.log || exit 1
"$(dirname "$KTR")/klf2kln" -q cantilever.KLF > convert.log 2>&1 || exit 1
results() {
  sed -n '/ Start linear ZOZOZU FEA/,$p' "$1" | grep -v -e '^TOTAL C' -e 'Run date:' > "$2"
}
status=0
for pair in parts:every tip_hs:every_hs parts:overlap parts:all parts:replaced tip_hs:tip_hs_down; do
  named=${pair%%:*}
  every=${pair##*:}
  for run in "$named" "$every"; do
    "$KTR" "$run.INP" > "$run.console" 2>&1 || { echo "$run.INP ended with status $?"; status=1; }
  done
  results "$named.out" "$named.results"
  results "$every.out" "$every.results"
  if [ -s "$named.results" ] && cmp -s "$named.results" "$every.results"; then
    echo "$every.INP gives the results of $named.INP"
  else
    echo "$every.INP and $named.INP differ"
    status=1
  fi
done
exit $status
