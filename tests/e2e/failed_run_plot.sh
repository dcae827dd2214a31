#!/usr/bin/env bash
# A run whose listing cannot be written to its end (on a full disk) fails, and its new QLM plot
# file goes with its other new files: an old plot file is left byte for byte, and where there was
# none, none is left. The listing's disk is a 4 KB tmpfs in a mount namespace of the test's own
# (unshare -m): where that is not permitted, skipped.
#   failed_run_plot.sh <ktr> <klf2kln> <examples folder> <work folder> <fault inputs folder>
. "$(dirname "$0")/own_disk.sh" "$1" "$2" "$3" "$4"
inputs=$(readlink -f "$5")
cp "$examples/design.KLF" "$inputs/fatplot.INP" . || exit 1
"$klf2kln" -q design.KLF > klf2kln.log 2>&1 || fail "klf2kln"
# With room for its listing the run ends well and makes the plot file.
mkdir old && cp design.KLN fatplot.INP old/ && (cd old && exec "$ktr" fatplot.INP > console 2>&1) ||
  fail "the run with a roomy listing failed"
[ -s old/slab.qlm ] || fail "the run made no plot file"
on_own_tmpfs 4k '
  for old in yes no; do
    d=$MODEL/run_$old
    rm -rf "$d" && mkdir "$d" && cp "$MODEL/design.KLN" "$MODEL/fatplot.INP" "$d/" || exit 1
    [ "$old" = yes ] && { printf "an old plot file\n" > "$d/slab.qlm" && cp "$d/slab.qlm" "$MODEL/old.qlm" || exit 1; }
    rm -f "$DISK/fatplot.out"
    (cd "$d" && exec "$KTR" fatplot.INP "$DISK/fatplot.out" > console 2>&1)
    status=$?
    [ "$status" = 1 ] || { cat "$d/console"; fail "old plot file $old: status $status, expected 1"; }
    grep -qF "$DISK/fatplot.out : No space left on device" "$d/console" ||
      { cat "$d/console"; fail "old plot file $old: the console does not name the listing and the full disk"; }
    if [ "$old" = yes ]; then
      cmp -s "$MODEL/old.qlm" "$d/slab.qlm" || fail "the old plot file is not kept as it was"
    fi
    left=$(ls -A "$d" | grep -v -x -e design.KLN -e fatplot.INP -e console)
    [ "$old" = yes ] && left=$(echo "$left" | grep -v -x slab.qlm)
    [ -z "$left" ] || fail "old plot file $old: the failed run left: $left"
  done
  echo "ok: a run whose listing fills its disk keeps the old plot file and leaves no new one"
'
