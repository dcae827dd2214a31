#!/usr/bin/env bash
# No file the run made is opened again by a name that may lead elsewhere by then. A fault point
# puts a link to a file outside the folder at the name where the run once opened its file
# again: the plot file's temporary name before the writer takes it (NAME.qlm.new), the new
# OLC-file's before its rename (NAME.OLC.new, two design threads), the listing's while a table
# goes to another file (TABLE OF=). Each time the file outside stays byte for byte and the run
# stops with status 1 naming the name.
# Then, as root where setpriv is there, the races of another user, made certain: a fault point
# holds the run (or qlmdump) where it once opened, synced or renamed a file by its name
# (mode=hold:), a program of user nobody puts a link to root's mode-600 file, or a FIFO, at the
# name in a folder everybody may write (mode 777, no sticky bit), and lets the run go on. Each
# time no run hangs, root's file stays as it was, and the run stops naming the name (qlmdump,
# whose listing was whole and in place, shows the listing it wrote). A race whose link was
# never put (the run not held there) fails; without fault points or root the races are skipped
# (status 77), never passed.
#   names_opened_once.sh <ktr> <klf2kln> <examples> <fault inputs> <tab_redirect case> <work folder>
#                        <qlmdump> <stage case>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
examples=$(readlink -f "$3")
inputs=$(readlink -f "$4")
tabcase=$(readlink -f "$5")
rm -rf "$6" && mkdir -p "$6" || exit 1
work=$(readlink -f "$6")
qlmdump=$(readlink -f "$7")
stage=$(readlink -f "$8")
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
outside=$work/outside
printf 'a file of its own, outside the run\n' > "$outside" && chmod 600 "$outside"
cp "$outside" "$work/outside.orig"

# one <folder> <threads> <input> <name> <line> [-E]: the run with the link put at <name>; the
# stop holds <line> (with -E: a line that the extended regular expression <line> matches).
one() {
  local dir=$1 threads=$2 input=$3 name=$4 line=$5 how=${6:--F} listing=${3%.INP}.out
  # Each run starts from its inputs alone.
  find "$dir" -maxdepth 1 -type f ! -name '*.INP' ! -name '*.KLF' ! -name '*.KLN' -delete
  find "$dir" -maxdepth 1 -type l -delete
  (cd "$dir" && KESTRUN_THREADS=$threads KTR_FAULTS="op=open,file=$name,at=1,mode=link:$outside" \
    "$ktr" "$input" > console 2>&1)
  local status=$?
  cmp -s "$outside" "$work/outside.orig" || fail "$name: the file outside was written"
  [ "$status" = 1 ] || { tail -20 "$dir/console"; fail "$name: status $status, expected 1"; }
  cat "$dir/console" "$dir/$listing" 2> /dev/null | grep -q "$how" -- "$line" ||
    { tail -20 "$dir/console"; fail "$name: the stop does not name it ($line)"; }
}

mkdir design && cp "$examples/design.KLF" "$inputs/fatplot.INP" design/ || exit 1
(cd design && "$klf2kln" -q design.KLF > /dev/null) || fail "klf2kln"
(cd design && KTR_FAULTS="count=$work/count,op=open" "$ktr" fatplot.INP > /dev/null 2>&1)
if [ ! -s "$work/count" ]; then
  echo "skip: no fault points in this build: the links by fault point and the races of another user"
  exit 77
else
  one design 1 fatplot.INP slab.qlm.new " ***ERROR when creating file slab.qlm.new : File exists"
  # (the commit beside the loop meets the link as it syncs or as it renames, as the threads go)
  one design 2 fatplot.INP fatplot.OLC.new "^    when (syncing|renaming) fatplot\.OLC\.new : " -E
  mkdir tab && cp "$tabcase/tab_redirect.INP" tab/ || exit 1
  one tab 1 tab_redirect.INP tab_redirect.out " ***ERROR : the listing is no longer the file at its name : tab_redirect.out"
fi

# The races of another user.
if [ "$(id -u)" != 0 ] || ! command -v setpriv > /dev/null || ! id nobody > /dev/null 2>&1; then
  echo "ok: links by fault point"
  echo "skip: not root or no setpriv: the races of another user"
  exit 77
fi
# The inputs of every race, made once: the models converted, a plot file for qlmdump.
mkdir ready && cp design/design.KLN "$inputs/fatplot.INP" "$stage/cant.KLF" "$stage/T1.FEM" "$stage/stage.INP" ready/ &&
  (cd ready && "$klf2kln" -q cant.KLF > /dev/null && rm cant.KLF) || fail "the inputs of the races"
(cd ready && "$ktr" fatplot.INP > /dev/null 2>&1 && mv slab.qlm plot.qlm &&
  find . -maxdepth 1 -type f ! -name '*.INP' ! -name '*.KLN' ! -name T1.FEM ! -name plot.qlm -delete) ||
  fail "the plot file for qlmdump"
# The folder everybody may write lies under /tmp: the work folder may lie below one only root
# may enter (a clone made by mktemp -d).
shared=$(mktemp -d /tmp/kestrun-names-opened-once.XXXXXX) || exit 1
trap 'rm -rf "$shared"' EXIT
chmod 777 "$shared" || exit 1

# race <program> <threads> <op> <point> <name> <kind> <status> <line>: <program> (fatplot,
# stage, qlmdump) held at the first fault point <op> of <point> while user nobody puts <kind>
# (link, fifo) at <name>; it must end with <status>, its console or listing holding a line the
# extended regular expression <line> matches.
races=0
race() {
  local program=$1 threads=$2 op=$3 point=$4 name=$5 kind=$6 want=$7 line=$8 what="$1 $3 $4: $6 at $5"
  find "$shared" -mindepth 1 -delete && cp ready/* "$shared/" && chmod 644 "$shared"/* || exit 1
  # The other user's program: it waits until the run says it is held, puts its node at the
  # name by a rename (as a program of its own would, racing the run), and lets the run go on.
  setpriv --reuid=nobody --regid=nogroup --clear-groups bash -c '
    cd "$1" || exit 1
    for ((i = 0; i < 9000; ++i)); do [ -e go.held ] || [ -e go ] && break; sleep 0.01; done
    if [ -e go.held ] && [ ! -e go ]; then
      case $3 in
        link) ln -sfn "$4" ".l$2" ;;
        fifo) mkfifo ".l$2" ;;
      esac && mv -Tf ".l$2" "$2" && echo "$2" > put.nobody && touch go || exit 1
    fi
    exit 0' racer "$shared" "$name" "$kind" "$outside" &
  local racer=$! status
  local faults="op=$op,file=$point,at=1,mode=hold:$shared/go"
  case $program in
    qlmdump) (cd "$shared" && KTR_FAULTS=$faults timeout 90 "$qlmdump" plot.qlm > console 2>&1) ;;
    *) (cd "$shared" && KESTRUN_THREADS=$threads KTR_FAULTS=$faults timeout 90 "$ktr" "$program.INP" > console 2>&1) ;;
  esac
  status=$?
  touch "$shared/go"
  wait "$racer" || fail "$what: the other user's program could not work in the folder"
  cmp -s "$outside" "$work/outside.orig" || fail "$what: root's file was written"
  [ "$status" != 124 ] || fail "$what: the run hangs (killed after 90 s)"
  [ -s "$shared/put.nobody" ] || fail "$what: no $kind was put (the run was never held there)"
  races=$((races + 1))
  [ "$status" = "$want" ] || { tail -20 "$shared/console"; fail "$what: status $status, expected $want"; }
  local listing=$shared/$program.out
  [ -L "$listing" ] && listing=/dev/null
  cat "$shared/console" "$listing" 2> /dev/null | grep -qE -- "$line" ||
    { tail -20 "$shared/console"; fail "$what: the stop does not name it ($line)"; }
}
moved="the name is no longer the file the run wrote"
# The listing, left on its unit at the end of the table driver (no table went elsewhere).
race fatplot 1 open fatplot.out fatplot.out link 1 "the listing is no longer the file at its name : fatplot\.out"
# The plot file: its temporary name before the writer takes it, at its sync, at its rename.
race fatplot 1 open slab.qlm.new slab.qlm.new link 1 "ERROR when creating file slab\.qlm\.new : File exists"
race fatplot 1 fsync slab.qlm.new slab.qlm.new fifo 1 "QLM plot file could not be put in place"
race fatplot 1 rename slab.qlm slab.qlm.new link 1 "slab\.qlm\.new : $moved"
# The new OLC-file, the design-case files: at each sync a FIFO, at each rename a link.
for f in OLC DEC FAT NOD; do
  race fatplot 1 fsync fatplot.$f.new fatplot.$f.new fifo 1 "fatplot\.$f\.new : $moved"
  race fatplot 1 rename fatplot.$f fatplot.$f.new link 1 "fatplot\.$f\.new : $moved"
done
# Two design threads: the syncs behind the run, the OLC-file's commit beside the loop.
race fatplot 2 open fatplot.OLC.new fatplot.OLC.new link 1 "fatplot\.OLC\.new : $moved"
race fatplot 2 fsync fatplot.DEC.new fatplot.DEC.new fifo 1 "fatplot\.DEC\.new : $moved"
race fatplot 2 rename fatplot.NOD fatplot.NOD.new link 1 "fatplot\.NOD\.new : $moved"
# The STEP-file of a stage run.
race stage 1 fsync CANT_1.STEP.new CANT_1.STEP.new fifo 1 "CANT_1\.STEP\.new : $moved"
race stage 1 rename CANT_1.STEP CANT_1.STEP.new link 1 "CANT_1\.STEP\.new : $moved"
# qlmdump: its listing at the sync and at the rename; the listing in place replaced before it
# is copied to standard output, which shows the listing written all the same.
race qlmdump 1 fsync plot.qlm.txt.new plot.qlm.txt.new fifo 1 "plot\.qlm\.txt\.new in place of plot\.qlm\.txt : when renaming : the name is no longer the listing written"
race qlmdump 1 rename plot.qlm.txt plot.qlm.txt.new link 1 "plot\.qlm\.txt\.new in place of plot\.qlm\.txt : when renaming : the name is no longer the listing written"
race qlmdump 1 open plot.qlm.txt plot.qlm.txt link 0 "^QLM File Dump"
! grep -qF "$(cat "$work/outside.orig")" "$shared/console" || fail "qlmdump showed root's file"
echo "ok: links at the names by fault point and $races races of another user's program held at the names: nothing outside written, no hang"
