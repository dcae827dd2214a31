#!/usr/bin/env bash
# Devices, FIFOs, sockets and links named for the run's files, all of the test's own on a tmpfs
# in a mount namespace of its own (unshare -m; the machine's /dev is never written):
# - the listing and PRIWF NF= on a block device or a socket: refused with the reason, the node
#   as it was; on a dangling link or a link to itself: stopped with the system's reason;
# - the listing (and PRIWF NF=) named by a link to the process's own open file
#   (/proc/self/fd/1, /dev/stdout, /dev/fd/1, a link to such a link): written through the
#   process's descriptor, the console lines and the listing in the one file, the link kept;
# - the plot file (VQFIL FN=) on a FIFO, a character device or a link to the FIFO: written into
#   it where it is; on a block device: refused;
# - the DEC, NOD and FAT files of DECFI NF= and the merged DEC-file of DECFI MF= on a FIFO, a
#   character device or a link to one: refused before the design, the node as it was;
# - OLCFI NF= and STEPFI NF= on a dangling link or a link to a folder: an existing name, the
#   link kept.
# - klf2kln's (both ways) and qlmdump's (the listing and the check) input on a FIFO (with a
#   writer and without), a link to a FIFO, a folder, a character and a block device, a socket, a
#   link to a device: refused naming the kind, nothing made, never a wait;
# Where nodes may not be made, the parts after the first are skipped (status 77) with a line.
#   devices_and_links.sh <ktr> <klf2kln> <qlmdump> <examples> <fault inputs> <stage case> <work>
qlmdump=$(readlink -f "$3")
inputs=$(readlink -f "$5")
stage=$(readlink -f "$6")
. "$(dirname "$0")/own_disk.sh" "$1" "$2" "$4" "$7"
cp "$examples/design.KLF" "$examples/design.INP" "$inputs"/{fatplot,attached,attached2,decmerge}.INP \
  "$stage/cant.KLF" "$stage/T1.FEM" "$stage/stage.INP" . || exit 1
"$klf2kln" -q design.KLF > klf2kln.log 2>&1 && "$klf2kln" -q cant.KLF >> klf2kln.log 2>&1 || fail "klf2kln"
# The plot file of a plain run, for the blocks a FIFO's reader must get.
mkdir plain && cp design.KLN fatplot.INP plain/ && (cd plain && exec "$ktr" fatplot.INP > console 2>&1) ||
  fail "the plain plot run failed"
"$qlmdump" --check plain/slab.qlm > plain.check 2>&1 || fail "qlmdump of the plain plot file"
# The input named by a FIFO (a writer giving it a whole input, and no writer), a link to a
# FIFO, a folder: refused naming what it is, nothing made, never a wait (the run's own write
# end would keep a FIFO from ever ending).
mkdir input_nodes && cp design.KLN input_nodes/ && mkfifo input_nodes/f.INP && ln -s f.INP input_nodes/l.INP &&
  mkdir input_nodes/d.INP || exit 1
for name in f.INP l.INP f.INP d.INP; do
  writer=
  if [ "$name" = l.INP ]; then
    # The writer of a whole input; it is let go (its open ended) once the run is over.
    cat design.INP > input_nodes/f.INP &
    writer=$!
  fi
  (cd input_nodes && exec timeout 20 "$ktr" "$name" > "console.$name" 2>&1)
  status=$?
  if [ -n "$writer" ]; then
    kill "$writer" 2> /dev/null
    wait "$writer" 2> /dev/null
  fi
  [ "$status" != 124 ] || fail "the input $name: the run waits (killed after 20 s)"
  [ "$status" = 1 ] || { cat "input_nodes/console.$name"; fail "the input $name: status $status, expected 1"; }
  case $name in d.INP) kind="a folder" ;; *) kind="a FIFO" ;; esac
  grep -qF " error : input  file is $kind, not a regular file : $name" "input_nodes/console.$name" ||
    { cat "input_nodes/console.$name"; fail "the input $name: not named as $kind"; }
done
[ -z "$(cd input_nodes && ls | grep -v -e '^console\.' -e '^design\.KLN$' -e '^[fld]\.INP$')" ] ||
  { ls input_nodes; fail "an input that is no regular file left files"; }
echo "ok: an input on a FIFO (with a writer and without), a link to one, a folder: refused naming its kind, no wait"

# tool_input <folder> <kind> <program> <arguments>: klf2kln or qlmdump, run in the folder under
# timeout, stops with status 1 naming the kind of its input (the argument after the options),
# never a wait; its console in console.<program>.<n>.
tool_input() {
  local dir=$1 kind=$2 tool=${3##*/} name=${!#}
  tool_runs=$((${tool_runs:-0} + 1))
  local console=console.$tool.$tool_runs
  (cd "$dir" && exec timeout 20 "${@:3}" > "$console" 2>&1)
  local status=$?
  [ "$status" != 124 ] || fail "$tool on the input $name: it waits (killed after 20 s)"
  [ "$status" = 1 ] || { cat "$dir/$console"; fail "$tool on the input $name: status $status, expected 1"; }
  grep -qxF "$tool: the input file is $kind, not a regular file: $name" "$dir/$console" ||
    { cat "$dir/$console"; fail "$tool on the input $name: not named as $kind"; }
}
export -f tool_input
# The tools' inputs on a FIFO (with a writer and without), a link to one, a folder: klf2kln
# both ways, qlmdump's listing and check.
mkdir tool_nodes && mkfifo tool_nodes/f.KLF tool_nodes/f.KLN tool_nodes/f.qlm && ln -s f.KLF tool_nodes/l.KLF &&
  ln -s f.KLN tool_nodes/l.KLN && ln -s f.qlm tool_nodes/l.qlm && mkdir tool_nodes/d.KLF tool_nodes/d.KLN tool_nodes/d.qlm ||
  exit 1
for name in f l d; do
  case $name in d) kind="a folder" ;; *) kind="a FIFO" ;; esac
  for writer in "" design.KLF; do
    [ -z "$writer" ] || [ "$name" = f ] || continue
    for input in KLF KLN qlm; do
      pid=
      # A writer with bytes to give; let go (its open ended) once the tool is over.
      if [ -n "$writer" ]; then cat "$writer" > "tool_nodes/f.$input" & pid=$!; fi
      case $input in
        qlm) tool_input tool_nodes "$kind" "$qlmdump" "$name.qlm"
             tool_input tool_nodes "$kind" "$qlmdump" --check "$name.qlm" ;;
        *) tool_input tool_nodes "$kind" "$klf2kln" -q "$name.$input" ;;
      esac
      if [ -n "$pid" ]; then kill "$pid" 2> /dev/null; wait "$pid" 2> /dev/null; fi
    done
  done
done
[ -z "$(cd tool_nodes && ls -A | grep -v -e '^console\.' -e '^[fld]\.\(KLF\|KLN\|qlm\)$')" ] ||
  { ls -A tool_nodes; fail "a tool's input that is no regular file left files"; }
echo "ok: klf2kln's and qlmdump's input on a FIFO (with a writer and without), a link to one, a folder: refused naming its kind, no wait"

export QLMDUMP=$qlmdump KLF2KLN=$klf2kln
on_own_tmpfs 64m '
  cd "$DISK" && mkdir d || exit 1
  if ! mknod -m 666 d/null c 1 3 2> mknod.log || ! mknod -m 666 d/block b 240 0 2>> mknod.log; then
    echo "skip: device nodes may not be made here: the parts on devices, sockets and links"
    exit 77
  fi
  mkfifo d/fifo && ln -s fifo d/to_fifo && ln -s null d/to_null && ln -s missing d/dangling &&
    ln -s self d/self && mkdir d/folder && ln -s folder d/to_folder || exit 1
  python3 -c "import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])" d/socket || exit 1
  # The links that stand for the process'"'"'s own standard output.
  ln -s /proc/self/fd/1 d/proc_fd && ln -s /dev/stdout d/stdout && ln -s /dev/fd/1 d/dev_fd &&
    ln -s proc_fd d/chain || exit 1
  snapshot() { (cd d && for n in *; do printf "%s %s %s\n" "$n" "$(stat -c %F "$n")" "$(readlink "$n")"; done); }
  snapshot > nodes.before
  nodes_kept() {
    snapshot > nodes.after
    cmp -s nodes.before nodes.after || { diff nodes.before nodes.after; fail "$1: the nodes and links changed"; }
    [ -z "$(ls -A d/folder)" ] || fail "$1: something was made in the folder a link leads to"
  }
  # run <folder> <input> [<listing>]: the input in a folder of its own with the models; status.
  run() {
    mkdir -p "$1" && cp "$MODEL"/*.KLN "$MODEL"/*.INP "$MODEL/T1.FEM" "$1/" || exit 1
    (cd "$1" && exec timeout 60 "$KTR" "$2" ${3:+"$3"} > console 2>&1)
    local status=$?
    [ "$status" = 124 ] && fail "$1: the run did not end"
    return "$status"
  }
  has() { joined "$1" | grep -qF -e "$2" || { cat "$1"; fail "$1 lacks: $2"; }; }

  # 1. Block devices, sockets, dangling links and links to themselves as the listing and as
  # PRIWF NF=: the run stops with the reason.
  for name in block socket dangling self; do
    case $name in
      block) why="it is a block device: only character devices and FIFOs are written in place" ;;
      socket) why="it is a socket: only character devices and FIFOs are written in place" ;;
      dangling) why="No such file or directory" ;;
      self) why="Too many levels of symbolic links" ;;
    esac
    if run "list_$name" design.INP "$DISK/d/$name"; then fail "the listing on d/$name: the run ended well"; fi
    has "list_$name/console" " error when opening output file : $DISK/d/$name"
    has "list_$name/console" "$why"
    # Relative: an input line keeps 164 columns, fewer than the path of a deep work folder.
    { echo "PRIWF NF=../d/$name"; cat "$MODEL/design.INP"; } > "$MODEL/priwf_$name.INP"
    if run "priwf_$name" "priwf_$name.INP"; then fail "PRIWF NF= on d/$name: the run ended well"; fi
    has "priwf_$name/console" " new output file could not be opened :../d/$name"
    has "priwf_$name/console" "    $why"
    rm "$MODEL/priwf_$name.INP"
  done
  nodes_kept "the refused listings"
  echo "ok: block devices, sockets, dangling links and links to themselves refused as listings with the reason"

  # 1b. The tools'"'"' inputs on a character device, a block device, a socket, a link to a device:
  # refused naming the kind, nothing made beside them.
  for name in null block socket to_null; do
    case $name in
      block) kind="a block device" ;;
      socket) kind="a socket" ;;
      *) kind="a character device" ;;
    esac
    for input in KLF KLN qlm; do ln -s "$name" "d/$name.$input" || exit 1; done
    tool_input d "$kind" "$KLF2KLN" -q "$name.KLF"
    tool_input d "$kind" "$KLF2KLN" -q "$name.KLN"
    tool_input d "$kind" "$QLMDUMP" "$name.qlm"
    tool_input d "$kind" "$QLMDUMP" --check "$name.qlm"
    rm d/"$name".{KLF,KLN,qlm} d/console.* || exit 1
  done
  nodes_kept "the tools'"'"' inputs"
  echo "ok: klf2kln'"'"'s and qlmdump'"'"'s input on a device, a socket, a link to a device: refused naming its kind"

  # 2. A link to the process'"'"'s own standard output as the listing: the one file gets the
  # console lines and the listing, the link stays.
  for name in proc_fd stdout dev_fd chain; do
    run "own_$name" design.INP "$DISK/d/$name" || { cat "own_$name/console"; fail "the listing on d/$name: the run failed"; }
    has "own_$name/console" " Output file opened : $DISK/d/$name"
    # The console'"'"'s first lines stay ahead of the listing: one file position for both.
    sed -n 2p "own_$name/console" | grep -qF " Kestrun : " || { head -3 "own_$name/console"; fail "d/$name: the console lines were written over"; }
    has "own_$name/console" "Program      : Kestrun"
    has "own_$name/console" " Kestrun execution finished"
    has "own_$name/console" "Number of Warnings met during run"
  done
  { echo "PRIWF NF=../d/chain"; cat "$MODEL/design.INP"; } > "$MODEL/priwf_own.INP"
  run priwf_own priwf_own.INP "$DISK/priwf_own/start.out" || { cat priwf_own/console; fail "PRIWF NF= on d/chain: the run failed"; }
  has priwf_own/console "Number of Warnings met during run"
  rm "$MODEL/priwf_own.INP"
  nodes_kept "the listings on the own standard output"
  echo "ok: a listing named by a link to the own standard output written through it, the link kept"

  # 3. The plot file on a FIFO (itself and through a link) and on a character device: written
  # into it; on a block device: refused. FN= names them from the run'"'"'s folder (FN= takes 64
  # characters).
  for name in fifo to_fifo; do
    sed "s|VQFIL FN=slab|VQFIL FN=../d/plot_$name|" "$MODEL/fatplot.INP" > "$MODEL/plot_$name.INP"
  done
  for name in fifo to_fifo; do
    ln -s "$name" "d/plot_$name.qlm"
  done
  # The links named for the plot file count as nodes of the test from here on.
  snapshot > nodes.before
  for name in fifo to_fifo; do
    timeout 60 cat d/fifo > "plot_$name.qlm" &
    reader=$!
    run "plot_$name" "plot_$name.INP" || { kill "$reader"; grep -B2 -A8 ERROR "plot_$name/plot_$name.out"; fail "the plot file on d/$name: the run failed"; }
    wait "$reader"
    "$QLMDUMP" --check "plot_$name.qlm" > "plot_$name.check" 2>&1 || { cat "plot_$name.check"; fail "the plot file on d/$name: the reader got no whole plot file"; }
    cmp -s "$MODEL/plain.check" "plot_$name.check" || fail "the plot file on d/$name: other blocks than the plain run'"'"'s"
    left=$(ls -A "plot_$name" | grep "\.new$")
    [ -z "$left" ] || fail "the plot file on d/$name: left $left"
  done
  ln -s null d/plot_null.qlm && ln -s block d/plot_block.qlm || exit 1
  snapshot > nodes.before
  sed "s|VQFIL FN=slab|VQFIL FN=../d/plot_null|" "$MODEL/fatplot.INP" > "$MODEL/plot_null.INP"
  run plot_null plot_null.INP || { cat plot_null/console; fail "the plot file on the null device: the run failed"; }
  sed "s|VQFIL FN=slab|VQFIL FN=../d/plot_block|" "$MODEL/fatplot.INP" > "$MODEL/plot_block.INP"
  if run plot_block plot_block.INP; then fail "the plot file on a block device: the run ended well"; fi
  has plot_block/plot_block.out "    it is a block device: only character devices and FIFOs are written in place"
  rm "$MODEL"/plot_*.INP
  nodes_kept "the plot files"
  echo "ok: the plot file written into a FIFO and a character device, refused on a block device"

  # 4. DECFI NF= and MF= on nodes: refused before the design, the nodes as they were.
  for name in fifo to_null to_fifo; do
    for ext in DEC NOD FAT; do
      f=nf_${name}_$ext
      mkdir "$f" && ln -s "$DISK/d/$name" "$f/fatplot.$ext" || exit 1
      if run "$f" fatplot.INP; then fail "DECFI NF= with fatplot.$ext on d/$name: the run ended well"; fi
      has "$f/fatplot.out" " names a set whose file is not a regular file : fatplot.$ext"
      grep -qF "New permanent DEC-file opened" "$f/fatplot.out" && fail "DECFI NF= with fatplot.$ext on d/$name: the set was opened"
      [ -L "$f/fatplot.$ext" ] || fail "DECFI NF= with fatplot.$ext on d/$name: the link was replaced"
    done
  done
  mkdir mf && cp "$MODEL"/*.KLN "$MODEL"/*.INP mf/ || exit 1
  for i in design attached attached2; do
    (cd mf && exec "$KTR" "$i.INP" > "console.$i" 2>&1) || fail "the run of $i.INP before the merge failed"
  done
  ln -s "$DISK/d/fifo" mf/attached.DEC || exit 1
  (cd mf && exec timeout 60 "$KTR" decmerge.INP > console 2>&1)
  status=$?
  [ "$status" = 1 ] || fail "DECFI MF= with attached.DEC on a FIFO: status $status"
  has mf/decmerge.out " names a set whose file is not a regular file : attached.DEC"
  [ -L mf/attached.DEC ] || fail "DECFI MF=: the link was replaced"
  nodes_kept "the design-case files"
  echo "ok: DECFI NF= and MF= on a FIFO, a character device and links to them refused before the work"

  # 5. OLCFI NF= and STEPFI NF= on a dangling link and a link to a folder: an existing name.
  for name in dangling to_folder; do
    mkdir "olc_$name" && ln -s "$DISK/d/$name" "olc_$name/design.OLC" || exit 1
    if run "olc_$name" design.INP; then fail "OLCFI NF= on d/$name: the run ended well"; fi
    has "olc_$name/design.out" "    the file design.OLC exists already: attach it with OLCFI OF=, or remove it"
    [ "$(readlink "olc_$name/design.OLC")" = "$DISK/d/$name" ] || fail "OLCFI NF= on d/$name: the link was replaced"
    mkdir "step_$name" && ln -s "$DISK/d/$name" "step_$name/CANT_1.STEP" || exit 1
    if run "step_$name" stage.INP; then fail "STEPFI NF= on d/$name: the run ended well"; fi
    has "step_$name/stage.out" " ***ERROR found when trying to open a new STEP-file"
    [ "$(readlink "step_$name/CANT_1.STEP")" = "$DISK/d/$name" ] || fail "STEPFI NF= on d/$name: the link was replaced"
  done
  nodes_kept "OLCFI NF= and STEPFI NF="
  echo "ok: OLCFI NF= and STEPFI NF= take a dangling link and a link to a folder as an existing name"
'
