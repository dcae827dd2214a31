#!/usr/bin/env bash
# A link at the temporary name of a lasting file (NAME.OLC.new, NAME.DEC.new, NAME.NOD.new,
# NAME.FAT.new, NAME_1.STEP.new, NAME.qlm.new, the merged DEC-, NOD- and OLC-files' own,
# qlmdump's FILE.txt.new) is never written
# through: the link itself is removed and the file made anew, the file the link leads to stays
# byte for byte as it was (a dangling link's target is not made), and the run's file is in
# place, a regular file. Then the same in a folder everybody may write (mode 777, no sticky bit)
# with the link made by user nobody to a file of root's (mode 600): run as root where setpriv
# is there, else skipped (status 77) with a line.
#   temp_links.sh <ktr> <klf2kln> <qlmdump> <examples> <fault inputs> <stage case> <work folder>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
qlmdump=$(readlink -f "$3")
examples=$(readlink -f "$4")
inputs=$(readlink -f "$5")
stage=$(readlink -f "$6")
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$7" && mkdir -p "$7" || exit 1
work=$(readlink -f "$7")
cd "$work" || exit 1
export KESTRUN_THREADS=1

# The lasting files of the two runs and the temporary names they are written under.
design_files="fatplot.OLC fatplot.DEC fatplot.NOD fatplot.FAT slab.qlm"
stage_files="CANT_1.STEP"
merge_files="attached.DEC attached.NOD merged.OLC"

# setup <folder>: the inputs of both runs, their models converted.
setup() {
  mkdir -p "$1" && cp "$examples/design.KLF" "$examples/design.INP" "$inputs/fatplot.INP" "$stage/cant.KLF" \
    "$stage/T1.FEM" "$stage/stage.INP" "$inputs"/{attached,attached2,decmerge,part_a,part_b,olcmerge}.INP "$1/" || exit 1
  (cd "$1" && "$klf2kln" -q design.KLF && "$klf2kln" -q cant.KLF) > "$1.klf2kln" 2>&1 || fail "klf2kln in $1"
}
# runs <folder>: both runs and the dump of the plot file; each must end with status 0.
runs() {
  (cd "$1" && "$ktr" fatplot.INP > console.design 2>&1) || { tail -20 "$1/console.design"; fail "$1: the design run failed"; }
  (cd "$1" && "$ktr" stage.INP > console.stage 2>&1) || { tail -20 "$1/console.stage"; fail "$1: the stage run failed"; }
  (cd "$1" && "$qlmdump" slab.qlm > console.dump 2>&1) || { tail -5 "$1/console.dump"; fail "$1: qlmdump failed"; }
  # The merges, after the runs that make the sets and OLC-files they merge.
  for i in design attached attached2 decmerge part_a part_b olcmerge; do
    (cd "$1" && "$ktr" $i.INP > console.$i 2>&1) || { tail -20 "$1/console.$i"; fail "$1: the run of $i.INP failed"; }
  done
}
# in_place <folder> <what>: every lasting file a regular file of its own, no temporary left.
in_place() {
  for f in $design_files $stage_files $merge_files slab.qlm.txt; do
    [ -f "$1/$f" ] && [ ! -L "$1/$f" ] && [ -s "$1/$f" ] || fail "$2: $f is not the run's file"
  done
  left=$(cd "$1" && ls -A | grep '\.new$')
  [ -z "$left" ] || fail "$2: left under a temporary name: $left"
}

# 1. Links to files outside the folder and dangling links, one for each temporary name.
setup links
mkdir outside
for f in $design_files $stage_files $merge_files slab.qlm.txt; do
  printf 'precious %s\n' "$f" > "outside/$f"
  cp "outside/$f" "outside/$f.orig"
  ln -s "../outside/$f" "links/$f.new"
done
runs links
for f in $design_files $stage_files $merge_files slab.qlm.txt; do
  cmp -s "outside/$f" "outside/$f.orig" || fail "a link at $f.new: its target was written ($(stat -c %s "outside/$f") bytes)"
done
in_place links "links at the temporary names"
grep -qF "fatplot.DEC.new" links/fatplot.out || fail "the leftover link at fatplot.DEC.new is not named in the listing"

setup dangling
for f in $design_files $stage_files $merge_files slab.qlm.txt; do ln -s "../outside/missing.$f" "dangling/$f.new"; done
runs dangling
made=$(ls outside | grep '^missing\.')
[ -z "$made" ] && in_place dangling "dangling links" || fail "a dangling link at a temporary name: made through it: $made"
echo "ok: links at the temporary names removed, their targets as they were, the files in place"

# 2. Another user's link in a folder everybody may write, to a file of root's.
if [ "$(id -u)" != 0 ]; then
  echo "skip: not root: the cross-user case"
  exit 77
fi
if ! command -v setpriv > /dev/null; then
  echo "skip: no setpriv: the cross-user case"
  exit 77
fi
setup shared
chmod 777 shared
printf 'root only\n' > secret && chmod 600 secret && cp -p secret secret.orig
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
for f in $design_files $stage_files $merge_files; do
  as_nobody ln -s ../secret "shared/$f.new" 2> nobody.log || { cat nobody.log; echo "skip: user nobody cannot make links here: the cross-user case"; exit 77; }
done
[ "$(stat -c %U shared/fatplot.NOD.new)" = nobody ] || fail "the link is not nobody's"
runs shared
cmp -s secret secret.orig || fail "another user's link: root's file was written ($(stat -c %s secret) bytes)"
[ "$(stat -c %a secret)" = 600 ] || fail "another user's link: root's file changed its mode"
in_place shared "another user's links"
echo "ok: links of user nobody in a folder of mode 777 (no sticky bit) left root's mode-600 file as it was"
