#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzz build for a number of seconds each (make fuzz).
#   [FUZZ_SEEDS_REPLAYED=1] run_fuzzers.sh <folder of fuzz_* programs> <seconds> [harness...]
# Each harness starts from its seeds (written by its replay driver) and the inputs saved in
# tests/fuzz/crashes/<harness>/; what it finds is kept in <folder>/corpus/<harness> for the
# next run, a crashing input in <folder>/crashes/<harness>/. A summary line per harness gives
# its executions per second.
set -u
dir=$(cd "$1" && pwd)
seconds=$2
shift 2
src=$(cd "$(dirname "$0")" && pwd)
only=("$@")

# A harness runs ktr's loops on one design thread: the harnesses run side by side, and in a
# fuzz build every thread counts its coverage in the same counters, so threads that solve side
# by side slow each other down many times over (an M-N diagram input took 8 times as long on 8
# threads as on one, past libFuzzer's timeout).
export KESTRUN_THREADS=1

# A harness may not fill the disk: a file over 1 GB ends it (SIGXFSZ, which libFuzzer reports
# as a finding and saves the input of).
ulimit -f 1048576

# Harnesses run side by side, FUZZ_JOBS at a time (default: the processors, at most 8, as each
# may take up to 2 GB); each works in folders of its own, and what it says is printed in order
# once all have ended.
jobs_max=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 1)}
[ "$jobs_max" -gt 8 ] && jobs_max=8
[ "$jobs_max" -lt 1 ] && jobs_max=1
out=$dir/run
rm -rf "$out" && mkdir -p "$out"

run_one() {
  local h=$1 prog=$2
  local corpus=$dir/corpus/$h
  local artifacts=$dir/crashes/$h
  mkdir -p "$corpus" "$artifacts"
  # FUZZ_SEEDS_REPLAYED=1: the caller has just replayed every harness's seeds and saved inputs
  # into these corpus folders with these replay drivers (make sanitize's fuzz tests, in CI), so
  # a corpus folder that holds them is not replayed again.
  if [ -n "${FUZZ_SEEDS_REPLAYED:-}" ] && [ -n "$(ls -A "$corpus")" ]; then
    :
  elif ! "$dir/replay_$h" --seeds "$corpus" > /dev/null 2> "$dir/replay_$h.log"; then
    echo "FAIL [$h]: its seeds do not replay cleanly (see $dir/replay_$h.log)"
    tail -20 "$dir/replay_$h.log"
    printf '%-32s %10s execs %8s execs/s  %s\n' "$h" "?" "?" "FAILED" > "$out/$h.summary"
    return 1
  fi
  local dirs=("$corpus")
  [ -d "$src/crashes/$h" ] && dirs+=("$src/crashes/$h")
  local log=$dir/fuzz_$h.log
  # The harness's work folder lives here, and goes with whatever a killed run left in it.
  local tmp=$dir/tmp/$h
  rm -rf "$tmp" && mkdir -p "$tmp"
  echo "== fuzz_$h: $seconds s"
  (cd "$dir" && TMPDIR="$tmp" "$prog" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "${dirs[@]}") > "$log" 2>&1
  local status=$?
  rm -rf "$tmp"
  local execs rate
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if [ $status -ne 0 ]; then
    tail -40 "$log"
    echo "FAIL [$h]: status $status; the input is in $artifacts/ (full log $log)."
    echo "  Mend the fault, then commit the input as tests/fuzz/crashes/$h/<name> so that"
    echo "  make test replays it from now on."
  fi
  printf '%-32s %10s execs %8s execs/s  %s\n' "$h" "${execs:-?}" "${rate:-?}" \
         "$([ $status -eq 0 ] && echo ok || echo FAILED)" > "$out/$h.summary"
  return $status
}

names=()
for prog in "$dir"/fuzz_*; do
  [ -x "$prog" ] || continue
  h=${prog##*/fuzz_}
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " =~ " $h " ]]; then continue; fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n; done
  names+=("$h")
  ( run_one "$h" "$prog" > "$out/$h.out" 2>&1; echo $? > "$out/$h.status" ) &
done
wait

failed=0
for h in "${names[@]}"; do
  cat "$out/$h.out"
  [ "$(cat "$out/$h.status" 2>/dev/null)" = 0 ] || failed=1
done
echo "---- fuzz summary ($seconds s each, $jobs_max at a time) ----"
for h in "${names[@]}"; do cat "$out/$h.summary" 2>/dev/null || printf '%-32s %s\n' "$h" "FAILED (no summary)"; done
exit $failed
