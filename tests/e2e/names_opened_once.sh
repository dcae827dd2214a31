#!/usr/bin/env bash
# No file the run made is opened again by a name that may lead elsewhere by then. A fault point
# puts a link to a file outside the folder at the name where the run once opened its file
# again: the plot file's temporary name before the writer takes it (NAME.qlm.new), the new
# OLC-file's before its rename (NAME.OLC.new, two design threads), the listing's while a table
# goes to another file (TABLE OF=). Each time the file outside stays byte for byte and the run
# stops with status 1 naming the name. Then, as root where setpriv is there, a program of user
# nobody puts links at the temporary names of a run in a folder everybody may write (mode 777,
# no sticky bit) while the run goes: root's mode-600 file stays as it was in every try.
#   names_opened_once.sh <ktr> <klf2kln> <examples> <fault inputs> <tab_redirect case> <work folder>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
examples=$(readlink -f "$3")
inputs=$(readlink -f "$4")
tabcase=$(readlink -f "$5")
rm -rf "$6" && mkdir -p "$6" || exit 1
work=$(readlink -f "$6")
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
  echo "ok: (no fault points in this build: the links by fault point skipped)"
else
  one design 1 fatplot.INP slab.qlm.new " ***ERROR when creating file slab.qlm.new : File exists"
  # (the commit beside the loop meets the link as it syncs or as it renames, as the threads go)
  one design 2 fatplot.INP fatplot.OLC.new "^    when (syncing|renaming) fatplot\.OLC\.new : " -E
  mkdir tab && cp "$tabcase/tab_redirect.INP" tab/ || exit 1
  one tab 1 tab_redirect.INP tab_redirect.out " ***ERROR : the listing is no longer the file at its name : tab_redirect.out"
fi

# The race of another user.
if [ "$(id -u)" != 0 ] || ! command -v setpriv > /dev/null || ! id nobody > /dev/null 2>&1; then
  echo "ok: links by fault point; (not root or no setpriv: the other user's race skipped)"
  exit 0
fi
# The folder everybody may write lies under /tmp: the work folder may lie below one only root
# may enter (a clone made by mktemp -d).
shared=$(mktemp -d /tmp/kestrun-names-opened-once.XXXXXX) || exit 1
trap 'rm -rf "$shared"' EXIT
chmod 777 "$shared" && cp design/design.KLN "$inputs/fatplot.INP" "$shared/" || exit 1
chmod 644 "$shared"/*
for try in 1 2 3 4; do
  rm -f "$shared"/fatplot.out "$shared"/fatplot.OLC* "$shared"/fatplot.DEC* "$shared"/fatplot.NOD* \
    "$shared"/fatplot.FAT* "$shared"/slab.qlm*
  # The other user's program: a link renamed over each temporary name it sees made.
  setpriv --reuid=nobody --regid=nogroup --clear-groups bash -c '
    cd "$1" || exit 1
    : > swaps.nobody || exit 1
    while [ ! -e stop ]; do
      for n in slab.qlm.new fatplot.OLC.new; do
        if [ -e "$n" ] && [ ! -L "$n" ]; then
          ln -sfn "$2" ".l$n" 2> /dev/null && mv -Tf ".l$n" "$n" 2> /dev/null && echo "$n" >> swaps.nobody
        fi
      done
    done' racer "$shared" "$outside" &
  racer=$!
  (cd "$shared" && KESTRUN_THREADS=2 "$ktr" fatplot.INP > console 2>&1)
  status=$?
  touch "$shared/stop"
  wait "$racer" || fail "try $try: the other user's program could not work in the folder"
  rm -f "$shared/stop"
  swaps=$((${swaps:-0} + $(wc -l < "$shared/swaps.nobody")))
  cmp -s "$outside" "$work/outside.orig" || fail "try $try: root's file was written by the run"
  case $status in
    0) ;;
    1) grep -qE "(slab\.qlm|fatplot\.OLC)\.new" "$shared/console" "$shared/fatplot.out" ||
         { tail -20 "$shared/console"; fail "try $try: the stop does not name the temporary name"; } ;;
    *) tail -20 "$shared/console"; fail "try $try: status $status" ;;
  esac
done
echo "ok: links at the names by fault point and by another user's program ($swaps links put): nothing outside written"
