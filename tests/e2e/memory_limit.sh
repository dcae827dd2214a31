#!/usr/bin/env bash
# ktr under a limit of its address space (ulimit -v), at one and at two design threads, at
# limits from where the program can barely load to where it runs whole (where the memory runs
# out depends on the machine, so the limits are swept). Every run ends with status 0 or 1,
# never by a signal: one that ran out of memory says so in its listing (or on the console when
# it ran out before it had one) and leaves none of the files it was making; one that ends well
# writes the design-case file a run without a limit writes, whatever threads it could start
# (a design thread that could not start is named in a counted warning).
#   memory_limit.sh <ktr> <klf2kln> <examples folder> <work folder>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
examples=$(readlink -f "$3")
work=$4
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cp "$examples/design.KLF" "$examples/design.INP" "$work/" || exit 1
cd "$work" || exit 1
"$klf2kln" -q design.KLF > /dev/null || fail "klf2kln"
KESTRUN_THREADS=1 "$ktr" design.INP > console 2>&1 || fail "the run without a limit failed"
mv design.DEC reference.DEC && rm -f design.out design.OLC design.NOD design.FAT

ran_out=0
whole=0
for threads in 1 2; do
  for limit in 15000 17500 20000 22500 25000 27500 30000 35000 40000 50000 62500 65000 67500 70000 72500 75000 77500 80000 82500 85000 87500 90000 95000 100000 110000; do
    rm -f design.out console
    (ulimit -v "$limit" && ulimit -c 0 && KESTRUN_THREADS=$threads exec "$ktr" design.INP) > console 2>&1
    status=$?
    at="KESTRUN_THREADS=$threads ulimit -v $limit"
    # Too little to load the shared libraries: the loader's refusal, before the program runs
    # (which of its steps runs out first moves with the size of the libraries).
    if [ "$status" = 127 ] && grep -qE "error while loading shared libraries|cannot allocate TLS data structures|cannot allocate memory for find-object data" console; then continue; fi
    case "$status" in
      0)
        cmp -s design.DEC reference.DEC || fail "$at: status 0 but design.DEC differs from the run without a limit"
        if grep -q "design threads could be started" design.out; then
          grep -q "Number of Warnings met during run: *[1-9]" design.out ||
            fail "$at: the warning of the missing threads is not counted"
        fi
        whole=$((whole + 1))
        ;;
      1)
        if [ -s design.out ]; then
          grep -q "^\*\*\*Error met during allocation of memory" design.out ||
            { tail -20 design.out; fail "$at: status 1 without the allocation error in the listing"; }
          grep -q "^ Kestrun execution finished due to found error" design.out ||
            fail "$at: the listing has no end line"
        else
          # Before a listing there is, the program's message or that of a library being loaded
          # (libgomp: "Out of memory allocating ...").
          grep -q -e "^\*\*\*Error met during allocation of memory" -e "Out of memory" console ||
            { cat console; fail "$at: status 1 without a listing and without the allocation error"; }
        fi
        ran_out=$((ran_out + 1))
        ;;
      *)
        cat console
        fail "$at: ended with status $status"
        ;;
    esac
    left=$(ls -A | grep -v -x -e design.KLF -e design.KLN -e design.INP -e design.out -e console \
             -e reference.DEC -e design.DEC -e design.OLC -e design.NOD -e design.FAT)
    [ -z "$left" ] || fail "$at: left behind: $left"
    if [ "$status" = 1 ]; then
      for f in design.OLC design.DEC design.NOD design.FAT; do
        [ -e "$f" ] && fail "$at: the failed run left $f"
      done
    fi
    rm -f design.OLC design.DEC design.NOD design.FAT
  done
done
# The design with a QLM plot file (VQFIL), on one design thread, swept finely around where
# the run barely gets through: a plot file whose write runs out of memory (the compressor's
# working memory or the writer's buffers) is named with the system's reason, not the writer's
# status alone, and leaves no plot file behind.
sed 's/^EXECD DM=A/VQFIL FN=plot PA=strip\nEXECD DM=A/' design.INP > plot.INP || exit 1
grep -q "^VQFIL FN=plot PA=strip" plot.INP || fail "plot.INP has no VQFIL"
plot_out=0
for limit in $(seq 15000 1000 60000); do
  rm -f plot.out console plot.qlm plot.OLC design.OLC design.DEC design.NOD design.FAT
  (ulimit -v "$limit" && ulimit -c 0 && KESTRUN_THREADS=1 exec "$ktr" plot.INP) > console 2>&1
  status=$?
  at="plot file, ulimit -v $limit"
  [ "$status" = 127 ] && continue
  [ "$status" = 0 ] || [ "$status" = 1 ] || { cat console; fail "$at: ended with status $status"; }
  if [ "$status" = 1 ] && [ -s plot.out ] && grep -q "^\*\*\*Error met during creation of a VIMBLE plot file" plot.out; then
    line=" ***ERROR when writing file plot.qlm : Cannot allocate memory"
    if grep -q "^   on location  *: QLMAERR_FILE_WRITE_ERROR" plot.out; then
      grep -qxF "$line" plot.out ||
        { cat plot.out; fail "$at: the plot file's failed write names no reason"; }
      grep -qxF "$line" console || { cat console; fail "$at: the console names no reason"; }
      plot_out=$((plot_out + 1))
    fi
    [ -e plot.qlm ] && fail "$at: the failed run left plot.qlm"
  fi
done
rm -f plot.out plot.qlm design.OLC design.DEC design.NOD design.FAT
[ "$plot_out" -gt 0 ] || fail "no limit made the plot file's write run out of memory: the sweep tests nothing"
[ "$ran_out" -gt 0 ] || fail "no limit made the memory run out: the sweep tests nothing"
[ "$whole" -gt 0 ] || fail "no limit let the run end well"
echo "ok: $ran_out runs out of memory ended with status 1 and the message, $whole whole runs as without a limit;" \
  "$plot_out plot files out of memory named with the reason"
