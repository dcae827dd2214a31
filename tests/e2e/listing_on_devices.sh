#!/usr/bin/env bash
# A listing (the name on the command line, or PRIWF NF=) that is a device or a FIFO, or a link
# to one, is written where it is: the node stays a node, the link a link. A device that refuses
# the writes (a full one) fails the run with a console line naming it and the reason, and the
# run's new files go as in every failed run. A link to a regular file is replaced, as ever.
# The nodes are the test's own, on a tmpfs in a mount namespace of its own (unshare -m): the
# machine's /dev is never written. Where that is not permitted, skipped (status 77).
#   listing_on_devices.sh <ktr> <klf2kln> <examples folder> <work folder>
. "$(dirname "$0")/own_disk.sh" "$1" "$2" "$3" "$4"
cp "$examples/design.KLF" "$examples/design.INP" . || exit 1
"$klf2kln" -q design.KLF > klf2kln.log 2>&1 || fail "klf2kln"
on_own_tmpfs 64m '
  cd "$DISK" && mkdir d || exit 1
  if ! mknod -m 666 d/null c 1 3 2> mknod.log || ! mknod -m 666 d/full c 1 7 2>> mknod.log; then
    echo "skip: device nodes may not be made here"
    exit 77
  fi
  mkfifo d/fifo && ln -s null d/to_null && ln -s fifo d/to_fifo || exit 1
  kind() { stat -c %F "$1"; }
  nodes_kept() {
    [ "$(kind d/null)" = "character special file" ] || fail "$1: d/null is now a $(kind d/null)"
    [ "$(kind d/full)" = "character special file" ] || fail "$1: d/full is now a $(kind d/full)"
    [ "$(kind d/fifo)" = "fifo" ] || fail "$1: d/fifo is now a $(kind d/fifo)"
    [ "$(readlink d/to_null)" = null ] || fail "$1: the link to d/null is gone"
    [ "$(readlink d/to_fifo)" = fifo ] || fail "$1: the link to d/fifo is gone"
    left=$(ls -A d | grep -v -x -e null -e full -e fifo -e to_null -e to_fifo)
    [ -z "$left" ] || fail "$1: left beside the nodes: $left"
  }
  # run <folder> <input> <listing>: the design example in a folder of its own; the status.
  run() {
    mkdir -p "$1" && cp "$MODEL/design.INP" "$MODEL/design.KLN" "$1/" || exit 1
    [ "$2" = design.INP ] || cp "$2" "$1/" || exit 1
    # A run that waits for ever on a FIFO fails the test by its own line.
    (cd "$1" && exec timeout 60 "$KTR" "$(basename "$2")" "$3" > console 2>&1)
    local status=$?
    [ "$status" = 124 ] && fail "$1: the run did not end"
    return "$status"
  }
  # The listing without the lines of the moment and the place of the run.
  steady() {
    joined "$1" | grep -v -e "Access time" -e "Output file opened" -e "File last saved" -e "TIME  *:" -e "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]" |
      sed "s|$DISK/[^/ ]*|FOLDER|g"
  }

  run ref design.INP "$DISK/ref/design.out" || fail "the run on a plain listing failed"
  made=$(ls -A ref | grep -v -x -e design.INP -e design.KLN -e design.out -e console)
  [ -n "$made" ] || fail "the design example made no files of its own"

  # The null device, itself and through a link.
  for name in d/null d/to_null; do
    f=run_${name#d/}
    run "$f" design.INP "$DISK/$name" || { cat "$f/console"; fail "$name: the run failed"; }
    nodes_kept "$name"
    [ "$(ls -A "$f" | grep -v -x -e design.INP -e design.KLN -e console)" = "$made" ] ||
      fail "$name: the run made other files than on a plain listing"
  done

  # A full device: the run fails naming it, its new files go.
  if run full design.INP "$DISK/d/full"; then fail "a full device: the run ended well"; fi
  joined full/console | grep -qF " ***ERROR when writing file $DISK/d/full : No space left on device" ||
    { cat full/console; fail "a full device: the console does not name it with the reason"; }
  nodes_kept "a full device"
  left=$(ls -A full | grep -v -x -e design.INP -e design.KLN -e console)
  [ -z "$left" ] || fail "a full device: the failed run left: $left"

  # A FIFO, itself and through a link: its reader gets the whole listing, the run goes on
  # writing it across the tables.
  for name in d/fifo d/to_fifo; do
    timeout 60 cat d/fifo > fifo.out &
    reader=$!
    f=run_${name#d/}
    run "$f" design.INP "$DISK/$name" || { cat "$f/console"; fail "$name: the run failed"; }
    wait "$reader"
    nodes_kept "$name"
    steady ref/design.out > ref.steady
    steady fifo.out > fifo.steady
    diff ref.steady fifo.steady > fifo.diff || { head -20 fifo.diff; fail "$name: the reader did not get the listing"; }
  done

  # A FIFO whose reader leaves after the first byte of a long listing (the help text of
  # PRIWF 400 times, past two pipe buffers): a refused write as on a full device.
  { for k in $(seq 400); do echo "PRIWF ??"; done; cat "$MODEL/design.INP"; } > long.INP
  timeout 60 head -c 1 d/fifo > early.out &
  reader=$!
  if run early long.INP "$DISK/d/fifo"; then fail "a FIFO whose reader left: the run ended well"; fi
  wait "$reader"
  joined early/console | grep -qF " ***ERROR when writing file $DISK/d/fifo : Broken pipe" ||
    { cat early/console; fail "a FIFO whose reader left: the console does not name it with the reason"; }
  nodes_kept "a FIFO whose reader left"
  left=$(ls -A early | grep -v -x -e long.INP -e design.INP -e design.KLN -e console)
  [ -z "$left" ] || fail "a FIFO whose reader left: the failed run left: $left"

  # PRIWF NF= on a full device and on a link to the FIFO.
  # Relative names: an input line keeps 164 columns, fewer than the path of a deep work folder.
  { echo "PRIWF NF=../d/full"; cat "$MODEL/design.INP"; } > priwf_full.INP
  if run priwf_full priwf_full.INP "$DISK/priwf_full/start.out"; then fail "PRIWF NF= on a full device: the run ended well"; fi
  joined priwf_full/console | grep -qF " ***ERROR when writing file $DISK/d/full : No space left on device" ||
    { cat priwf_full/console; fail "PRIWF NF= on a full device: the console does not name it with the reason"; }
  nodes_kept "PRIWF NF= on a full device"
  left=$(ls -A priwf_full | grep -v -x -e priwf_full.INP -e design.INP -e design.KLN -e console -e start.out)
  [ -z "$left" ] || fail "PRIWF NF= on a full device: the failed run left: $left"
  { echo "PRIWF NF=../d/to_fifo"; cat "$MODEL/design.INP"; } > priwf_fifo.INP
  timeout 60 cat d/fifo > priwf_fifo.out &
  reader=$!
  run priwf_fifo priwf_fifo.INP "$DISK/priwf_fifo/start.out" || { cat priwf_fifo/console; fail "PRIWF NF= on a FIFO: the run failed"; }
  wait "$reader"
  nodes_kept "PRIWF NF= on a FIFO"
  grep -qF " Kestrun execution finished" priwf_fifo.out || fail "PRIWF NF= on a FIFO: the reader did not get the listing"
  joined priwf_fifo/start.out | grep -qF " new output file opened : ../d/to_fifo" || fail "PRIWF NF= on a FIFO: the first listing"

  # A link to a regular file is replaced by the listing, never written through.
  echo kept > kept.txt
  mkdir link && ln -s ../kept.txt link/design.out || exit 1
  run link design.INP "$DISK/link/design.out" || fail "a link to a regular file: the run failed"
  [ -L link/design.out ] && fail "a link to a regular file: the link is still there"
  [ "$(cat kept.txt)" = kept ] || fail "a link to a regular file: written through"
  grep -qF " Kestrun execution finished" link/design.out || fail "a link to a regular file: no listing"
  echo "ok: listings on devices, a FIFO and links to them written in place; a full device fails the run"
'
