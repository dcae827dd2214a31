#!/usr/bin/env bash
# klf2kln removes and writes through no file it did not make. Its KLN file is written under a
# hidden name of the same length (.design.K~ for design.KLN) and renamed when whole:
#  1. a user's file of the name the converter once took (slab2.new for slab2.KLN) is kept
#     byte for byte, with -q too;
#  2. a KLN file beside a mark OUTPUT.part of earlier versions is an existing OUTPUT: refused,
#     both files kept;
#  3. a user's file, an empty file (a conversion stopped before its first write leaves one, but
#     nothing shows whose it is: the line says so), a link to a file outside the folder and a
#     dangling link at the temporary name: refused with a line naming it, each kept as it was,
#     the link's target byte for byte;
#     a link at OUTPUT is an existing OUTPUT;
#  4. what a stopped conversion left at the temporary name (a KLN file under that name) is
#     removed with a line and the file is made anew, the same as a clean conversion;
#     a KLN file whose path is longer than the 80 characters it keeps of its name is made too;
#     a conversion killed at an output folder of 200 characters and more, and at a path of some
#     1,000, is made anew the same way; a name past the 4,095 characters the system opens is
#     refused with a line;
#  5. (as root, with setpriv) in a folder all may write without the sticky bit, a link made by
#     user nobody at the temporary name to a file of root's (mode 600): root's conversion
#     refuses it and that file keeps its bytes.
#   klf2kln_own_files.sh <klf2kln> <examples folder> <work folder> <faults | plain>
# The last argument is the build's: "faults" where it has the fault points (the kills of 4c are
# made and must happen), "plain" where it has none (the kills are left out, said so). A case
# left out (the kills, the cross-user case) makes the test a skipped one (status 77) once the
# others have passed.
set -u
klf2kln=$(readlink -f "$1")
examples=$(readlink -f "$2")
work=$3
faults=${4:?faults or plain}
fail() { [ -f console ] && cat console; echo "FAIL: $*"; exit 1; }
has() { grep -qF -- "$2" "$1" || fail "$1 lacks: $2"; }
same() { cmp -s "$1" "$2" || fail "$1 differs from $2"; }

rm -rf "$work" && mkdir -p "$work" || exit 1
work=$(readlink -f "$work")
mkdir "$work/ref" && cd "$work/ref" && cp "$examples/design.KLF" . && "$klf2kln" -q design.KLF > /dev/null ||
  fail "the clean conversion"
ref=$work/ref/design.KLN
fresh() { rm -rf "$work/$1" && mkdir "$work/$1" && cp "$examples/design.KLF" "$work/$1/" && cd "$work/$1"; }

# 1. A user's slab2.new stays.
fresh notes || exit 1
echo notes > slab2.new
"$klf2kln" -q design.KLF slab2.KLN > console 2>&1 || fail "notes: status $?"
[ "$(cat slab2.new)" = notes ] || fail "notes: slab2.new is not the user's file any more"
[ "$(stat -c %s slab2.KLN)" = "$(stat -c %s "$ref")" ] || fail "notes: slab2.KLN is not the whole KLN file"

# 2. A KLN file with a mark design.KLN.part beside it is an existing OUTPUT.
fresh part || exit 1
echo "a KLN of the user" > design.KLN && : > design.KLN.part
"$klf2kln" -q design.KLF > console 2>&1
status=$?
[ "$status" = 1 ] || fail "part: status $status, expected 1"
has console "klf2kln: design.KLN exists; it is not replaced"
[ "$(cat design.KLN)" = "a KLN of the user" ] || fail "part: design.KLN replaced"
[ -e design.KLN.part ] || fail "part: design.KLN.part removed"

# 3. Whatever is at the temporary name is not the converter's: refused and kept.
echo precious > "$work/victim"
for what in file empty link dangling; do
  fresh "$what" || exit 1
  case $what in
    file) echo "the user's" > .design.K~ ;;
    empty) : > .design.K~ ;;
    link) ln -s ../victim .design.K~ ;;
    dangling) ln -s ../nothing_here .design.K~ ;;
  esac
  "$klf2kln" -q design.KLF > console 2>&1
  status=$?
  [ "$status" = 1 ] || fail "$what: status $status, expected 1"
  if [ "$what" = empty ]; then
    has console "klf2kln: .design.K~ is in the way of the conversion: an empty file that klf2kln cannot tell for its own; it is not removed (remove it if a stopped conversion left it)"
  else
    has console "klf2kln: .design.K~ is in the way of the conversion and is not a file klf2kln left; it is not removed"
  fi
  [ -e design.KLN ] && fail "$what: a design.KLN is made"
  case $what in
    file) [ "$(cat .design.K~)" = "the user's" ] || fail "file: .design.K~ changed" ;;
    empty) [ -f .design.K~ ] || fail "empty: .design.K~ removed" ;;
    link) [ "$(readlink .design.K~)" = ../victim ] || fail "link: the link is gone" ;;
    dangling) [ "$(readlink .design.K~)" = ../nothing_here ] || fail "dangling: the link is gone"
              [ -e ../nothing_here ] && fail "dangling: its target is made" ;;
  esac
  [ "$(cat "$work/victim")" = precious ] || fail "$what: the file outside the folder is written"
done
fresh outlink || exit 1
ln -s ../victim design.KLN
"$klf2kln" -q design.KLF > console 2>&1 && fail "outlink: a link at design.KLN is replaced"
has console "klf2kln: design.KLN exists; it is not replaced"
[ "$(cat "$work/victim")" = precious ] || fail "outlink: the file outside the folder is written"

# 4. A stopped conversion's file: the KLN file under its temporary name, its own name inside.
fresh leftover || exit 1
python3 - "$ref" .design.K~ <<'EOF' || fail "leftover: cannot make the fixture"
import sys
data = open(sys.argv[1], "rb").read()
assert data.count(b"design.KLN") == 1
open(sys.argv[2], "wb").write(data.replace(b"design.KLN", b".design.K~")[:16384])
EOF
"$klf2kln" -q design.KLF > console 2>&1 || fail "leftover: status $?"
has console "klf2kln: .design.K~ was left unfinished by an earlier conversion; it is made anew"
same design.KLN "$ref"
[ -e .design.K~ ] && fail "leftover: .design.K~ is left"

# 4b. A path longer than the 80 characters the file keeps of its name converts too.
long=$work/a_folder_whose_name_is_long_enough/that_the_path_of_its_files/passes_eighty_characters
mkdir -p "$long" && cp "$examples/design.KLF" "$long/" || exit 1
"$klf2kln" -q "$long/design.KLF" > console 2>&1 || fail "long path: status $?"
[ -s "$long/design.KLN" ] || fail "long path: no design.KLN"
[ -e "$long/.design.K~" ] && fail "long path: .design.K~ is left"

# 4c. At any output path: a conversion killed in its write at a folder of 200 characters and
# more, and at a path of some 1,000, leaves its file under the temporary name; the next
# conversion takes it for its own and writes the same KLN file as a clean one, which keeps
# the first 80 characters of its name as the format has it.
deep=$work/$(printf 'a_folder_of_two_hundred_characters_%.0s' 1 2 3 4 5 | cut -c1-200)
deeper=$deep
while [ ${#deeper} -lt 1000 ]; do deeper=$deeper/$(printf 'and_one_more_folder_below_it_%.0s' 1 2 3 4 5 6); done
# Relative output names of 80 and 81 characters, on either side of the kept 80, too.
cd "$work" || exit 1
for folder in "$deep" "$deeper" "$(printf 'b%.0s' {1..69})" "$(printf 'c%.0s' {1..70})"; do
  mkdir -p "$folder" && cp "$examples/design.KLF" "$folder/" || exit 1
  out=$folder/design.KLN
  "$klf2kln" -q "$folder/design.KLF" > console 2>&1 || fail "${#out} characters: status $?"
  python3 - "$out" <<'EOF' || fail "${#out} characters: the KLN file does not keep the first 80 characters of its name"
import sys
name = sys.argv[1].encode()
data = open(sys.argv[1], "rb").read()
assert data.count(name[:80]) == 1 and (len(name) <= 80 or name[:81] not in data)
EOF
  [ "$faults" = faults ] || continue
  mv "$out" "$work/clean.KLN" || exit 1
  KTR_FAULTS="op=write,file=.design.K~,at=2,mode=kill" "$klf2kln" -q "$folder/design.KLF" > console 2>&1 &&
    fail "${#out} characters: the conversion was to be killed"
  [ -e "$folder/.design.K~" ] || fail "${#out} characters: the killed conversion left no .design.K~"
  [ -e "$out" ] && fail "${#out} characters: a design.KLN after the kill"
  "$klf2kln" -q "$folder/design.KLF" > console 2>&1 || fail "${#out} characters: the conversion after a kill: status $?"
  has console "klf2kln: $folder/.design.K~ was left unfinished by an earlier conversion; it is made anew"
  same "$out" "$work/clean.KLN"
  [ -e "$folder/.design.K~" ] && fail "${#out} characters: .design.K~ is left"
done
skipped=
[ "$faults" = faults ] || { echo "skip: a build without fault points: the kills of 4c"; skipped=1; }
# A base name too long for a short name of the file through its folder: the kept copy of the
# name a killed conversion left is cut, and the file is not taken for its own but kept.
base=design_of_a_base_name_too_long_for_a_short_name_through_its_folder
cp "$examples/design.KLF" "$deep/$base.KLF" || exit 1
if [ "$faults" = faults ]; then
  KTR_FAULTS="op=write,file=.$base.K~,at=2,mode=kill" "$klf2kln" -q "$deep/$base.KLF" > console 2>&1 &&
    fail "a long base name: the conversion was to be killed"
  [ -e "$deep/.$base.K~" ] || fail "a long base name: the killed conversion left no .$base.K~"
  "$klf2kln" -q "$deep/$base.KLF" > console 2>&1
  status=$?
  [ "$status" = 1 ] || fail "a long base name: status $status, expected 1"
  has console "klf2kln: $deep/.$base.K~ is in the way of the conversion: a KLN file whose kept name is cut, so that klf2kln cannot tell it for its own; it is not removed (remove it if a stopped conversion left it)"
  [ -s "$deep/.$base.K~" ] || fail "a long base name: the file at the temporary name is not kept"
  [ -e "$deep/$base.KLN" ] && fail "a long base name: a KLN file is made"
fi
# A name longer than the system opens is refused with a line that says so, nothing made.
toolong=$deeper
while [ ${#toolong} -le 4095 ]; do toolong=$toolong/x; done
"$klf2kln" -q "$folder/design.KLF" "$toolong.KLN" > console 2>&1
status=$?
[ "$status" = 1 ] || fail "a name past 4095 characters: status $status, expected 1"
has console "klf2kln: the name of OUTPUT has $(( ${#toolong} + 4 )) characters, more than the 4095 the system opens: $toolong.KLN"

# 5. The cross-user case.
if [ "$(id -u)" != 0 ] || ! command -v setpriv > /dev/null || ! id nobody > /dev/null 2>&1; then
  echo "skip: the case of another user's link needs root and setpriv"
  exit 77
fi
shared=$(mktemp -d /tmp/klf2kln_shared.XXXXXX) || fail "mktemp"
trap 'rm -rf "$shared"' EXIT
chmod 755 "$shared" && mkdir -m 700 "$shared/root" && mkdir "$shared/all" && chmod 777 "$shared/all"
echo "root's own" > "$shared/root/secret" && chmod 600 "$shared/root/secret"
cp "$examples/design.KLF" "$shared/all/" && chmod 644 "$shared/all/design.KLF"
setpriv --reuid=nobody --regid=nogroup --clear-groups ln -s "$shared/root/secret" "$shared/all/.design.K~" ||
  fail "cross-user: nobody cannot make the link"
cd "$shared/all" || exit 1
"$klf2kln" -q design.KLF > console 2>&1
status=$?
[ "$status" = 1 ] || fail "cross-user: status $status, expected 1"
has console "klf2kln: .design.K~ is in the way of the conversion"
[ "$(cat "$shared/root/secret")" = "root's own" ] || fail "cross-user: root's file is written"
[ "$(stat -c %a "$shared/root/secret")" = 600 ] || fail "cross-user: root's file changed its mode"
echo "ok: user files kept, no file written through a link, the leftover made anew (cross-user case as root)"
[ -z "$skipped" ] || exit 77
