#!/usr/bin/env bash
# Messages that name the file and the system's reason: opens refused for want of descriptors
# (ulimit -n; ktr's and klf2kln's), a stage run's scratch OLC-file and a new database on a full disk, a working
# folder the listing cannot be made in (a read-only bind mount of a folder of the test's own)
# and a QLM plot file on a full disk (VQFIL FN= on a 16 KB tmpfs). Both in a mount namespace of the test's own (unshare -m):
# where that is not permitted, skipped (status 77; a part that cannot run makes the test a
# skipped one once the others have passed).
#   messages_with_reasons.sh <ktr> <klf2kln> <examples folder> <work folder> <fault inputs folder>
. "$(dirname "$0")/own_disk.sh" "$1" "$2" "$3" "$4"
inputs=$(readlink -f "$5")
cp "$examples/design.KLF" "$examples/design.INP" "$inputs/fatplot.INP" . || exit 1
"$klf2kln" -q design.KLF > klf2kln.log 2>&1 || fail "klf2kln"
mkdir ro && cp design.INP design.KLN ro/ || exit 1
skipped=
mkdir plot && cp design.KLN plot/ && # (FN= by a relative path: the name is limited to 64 characters)
sed "s#^VQFIL FN=slab #VQFIL FN=../../disk/slab #" fatplot.INP > plot/full.INP || exit 1
grep -q "^VQFIL FN=../../disk/slab " plot/full.INP || fail "full.INP has no VQFIL on the disk"
# Too few descriptors (ulimit -n, swept: where the run runs out moves with the libraries): a
# refused open of the OLC-file, of a design-case file or of a scratch file of OAOPEN names the
# file it was opening and "Too many open files" after its lines.
cases=$(readlink -f "$examples/../tests/e2e/cases")
mkdir fds && cp design.INP design.KLN fds/ && mkdir fds/stage &&
  cp "$cases/stage_restart_design/stage.INP" "$cases/stage_restart_design/T1.FEM" fds/stage/ &&
  "$klf2kln" -q "$cases/stage_restart_design/cant.KLF" fds/stage/cant.KLN > /dev/null || fail "descriptor cases"
met_olc=0 met_oaopen=0
for input in design.INP stage/stage.INP; do
  for n in $(seq 8 30); do
    (cd "fds/$(dirname "$input")" && ulimit -n "$n" && KESTRUN_THREADS=1 exec "$ktr" "$(basename "$input")" > console 2>&1)
    [ -s "fds/${input%.INP}.out" ] || continue
    # (a message line that names a deep folder goes on in the next line)
    out=fds/${input%.INP}.joined
    joined "fds/${input%.INP}.out" > "$out"
    if grep -q "^ \*\*\*ERROR found when trying to open a new OLC_file\|^ \*\*\*ERROR found when trying to OPEN a file\|subr\. OAOPEN" "$out" &&
       grep -q "IOSTAT.*105" "$out"; then
      joined "$out" | grep -qE "^ +when opening /[^ ]+ : Too many open files$" ||
        { cat "$out"; fail "ulimit -n $n, $input: the refused open names no file and no reason"; }
      grep -q "OLC_file" "$out" && met_olc=1
      grep -q "subr\. OAOPEN" "$out" && met_oaopen=1
    fi
    rm -f fds/design.out fds/stage/stage.out
  done
done
[ "$met_olc" = 1 ] && [ "$met_oaopen" = 1 ] ||
  fail "the sweep of ulimit -n met no refused OLC-file ($met_olc) or OAOPEN scratch file ($met_oaopen)"
echo "ok: opens refused for want of descriptors name the file and the reason"

# The file library's refused opens in klf2kln (ulimit -n swept): the KLF-file's open ("OPEN
# FAILURE", "Cannot read") and a direct-access open ("Direct access CIO OPEN failed") are
# followed by the file and "Too many open files".
met_seq=0 met_cio=0
for n in $(seq 4 16); do
  (cd fds && ulimit -n "$n" && exec "$klf2kln" -q ../design.KLF fds.KLN) > fds/klf2kln.console 2>&1
  c=fds/klf2kln.console
  if grep -q "OPEN FAILURE" "$c"; then
    # The message box's lines in one (a long name goes on in lines of " &" and "& ").
    awk '{ l = $0; if (cont) sub(/^ *& /, "", l); else { sub(/^ +/, "", l); if (NR > 1) printf " " }
           cont = sub(/ &$/, "", l); printf "%s", l }' "$c" |
      grep -qE "OPEN FAILURE Cannot read [^ ]+ when opening /[^ ]+/design\.KLF : Too many open files" ||
      { cat "$c"; fail "klf2kln, ulimit -n $n: the refused open of the KLF-file names no file and no reason"; }
    met_seq=1
  fi
  if grep -q "Direct access CIO OPEN failed" "$c"; then
    grep -q "^ *Too many open files$" "$c" && grep -qE "^ +when opening file [^ ]+$" "$c" ||
      { cat "$c"; fail "klf2kln, ulimit -n $n: the refused direct-access open names no file and no reason"; }
    met_cio=1
  fi
  rm -f fds/fds.KLN fds/.fds.K~
done
[ "$met_seq" = 1 ] && [ "$met_cio" = 1 ] ||
  fail "the sweep of klf2kln's descriptors met no refused KLF-file ($met_seq) or direct-access file ($met_cio)"
echo "ok: the file library's refused opens name the file and the reason"

# Back to a card file (KLN -> KLF, ulimit -n swept): a card file the file library cannot make
# is named, with the system's reason on the line after.
met_back=0
for n in $(seq 4 16); do
  (cd fds && ulimit -n "$n" && exec "$klf2kln" -q design.KLN back.KLF) > fds/back.console 2>&1
  c=fds/back.console
  if grep -q "cannot write back.KLF" "$c"; then
    grep -A1 -x "klf2kln: cannot write back.KLF: the file library could not create .back.KLF~" "$c" |
      grep -qE "^  when creating file /[^ ]+/fds/\.back\.KLF~ : Too many open files$" ||
      { cat "$c"; fail "klf2kln KLN -> KLF, ulimit -n $n: the card file not made is named without the reason"; }
    met_back=1
  fi
  rm -f fds/back.KLF fds/.back.KLF~
done
[ "$met_back" = 1 ] || fail "the sweep of klf2kln's descriptors met no card file that could not be made"
echo "ok: a card file klf2kln cannot make is named with the reason"

# A stage run whose scratch OLC-file fills its disk (TMPDIR on a tmpfs, the sizes swept): the
# records the writers could not write stop the making of the file, not a later read of them.
mkdir gsec && cp fds/stage/stage.INP fds/stage/T1.FEM fds/stage/cant.KLN gsec/ || exit 1
if unshare -m true 2> /dev/null; then
  full=0
  for size in 1500k 1600k 1700k 1800k 2m; do
    (cd gsec && exec unshare -m bash -c 'mount -t tmpfs -o size='"$size"' tmpfs "$1" || exit 0
      TMPDIR=$1 exec "$2" stage.INP > console 2>&1' - "$work/disk" "$ktr")
    [ -s gsec/stage.out ] || continue
    joined gsec/stage.out > gsec/stage.joined && mv gsec/stage.joined gsec/stage.out
    ! grep -q "ERROR found in GET_GSEC\|ERROR found in subr. GET_GSEC" gsec/stage.out ||
      { cat gsec/stage.out; fail "TMPDIR on $size: a failed write of the OLC-file seen only when read back"; }
    if grep -q "No space left on device" gsec/stage.out; then
      grep -q "location text:      subr. OLCFI_CRE" gsec/stage.out ||
        { cat gsec/stage.out; fail "TMPDIR on $size: the full disk is not stopped at the OLC-file's making"; }
      joined gsec/stage.out | grep -qE "^ \*\*\*ERROR when writing file $work/disk/ktr_scratch_[^ ]+ : No space left on device$" ||
        { cat gsec/stage.out; fail "TMPDIR on $size: the scratch file and the reason are not named"; }
      full=$((full + 1))
    fi
    rm -f gsec/stage.out
  done
  [ "$full" -gt 0 ] || fail "no size of the scratch disk filled it while the OLC-file was made"
  echo "ok: a scratch OLC-file on a full disk stops its making, named with the reason ($full sizes)"

  # A new database on a full disk: the file that failed is the temporary one it is made under.
  mkdir dabas && sed 's#FN=run.db#FN=../../disk/run.db#' "$cases/dabas_export/run.INP" > dabas/run.INP || exit 1
  (cd dabas && exec unshare -m bash -c 'mount -t tmpfs -o size=12k tmpfs "$1" || exit 77
    exec "$2" run.INP > console 2>&1' - "$work/disk" "$ktr")
  if [ $? = 77 ]; then
    echo "skip: no tmpfs may be mounted here: the database on a full disk"
    skipped=1
  else
    [ -s dabas/run.out ] || { cat dabas/console; fail "full disk: the database run wrote no listing"; }
    joined dabas/run.out > dabas/run.joined && mv dabas/run.joined dabas/run.out
    grep -qx " \*\*\*ERROR when closing database file : ../../disk/run.db.new" dabas/run.out ||
      { cat dabas/run.out; fail "full disk: the database error does not name the file being written"; }
    ! grep "DataBase.so: database" dabas/console | grep -qv "run.db.new:" ||
      { cat dabas/console; fail "full disk: the plug-in names another file than the one it writes"; }
    echo "ok: the database on a full disk named at its temporary name"
  fi
else
  echo "skip: no mount namespace may be made here: the scratch OLC-file and the database on a full disk"
  skipped=1
fi

on_own_tmpfs 16k '
  # The listing of a run in a folder that takes no new file.
  mount --bind "$MODEL/ro" "$MODEL/ro" && mount -o remount,ro,bind "$MODEL/ro" ||
    { echo "skip: no read-only bind mount here: the read-only folder and the plot file on a full disk"; exit 77; }
  (cd "$MODEL/ro" && exec "$KTR" design.INP > ../ro.console 2>&1)
  status=$?
  [ "$status" = 1 ] || { cat "$MODEL/ro.console"; fail "read-only folder: status $status, expected 1"; }
  grep -qx " error when opening output file : design.out" "$MODEL/ro.console" &&
    grep -qx "    the folder $MODEL/ro : Read-only file system" "$MODEL/ro.console" ||
    { cat "$MODEL/ro.console"; fail "read-only folder: the console does not name the folder and the reason"; }
  # The plot file on a full disk: named with the reason on the console and in the listing.
  (cd "$MODEL/plot" && exec "$KTR" full.INP > console 2>&1)
  status=$?
  [ "$status" = 1 ] || { cat "$MODEL/plot/console"; fail "full disk: status $status, expected 1"; }
  line=" ***ERROR when writing file ../../disk/slab.qlm : No space left on device"
  grep -qxF "$line" "$MODEL/plot/console" ||
    { cat "$MODEL/plot/console"; fail "full disk: the console does not name the plot file and the reason"; }
  grep -qxF "$line" "$MODEL/plot/full.out" ||
    { cat "$MODEL/plot/full.out"; fail "full disk: the listing does not name the plot file and the reason"; }
  [ -z "$(ls -A "$DISK")" ] || fail "full disk: left on the disk: $(ls -A "$DISK")"
  echo "ok: the read-only folder and the full disk of the plot file named with the reason"
'
status=$?
[ "$status" = 0 ] && [ -n "$skipped" ] && exit 77
exit "$status"
