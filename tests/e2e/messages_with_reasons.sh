#!/usr/bin/env bash
# Messages that name the file and the system's reason: a working folder the listing cannot be
# made in (a read-only bind mount of a folder of the test's own) and a QLM plot file on a full
# disk (VQFIL FN= on a 16 KB tmpfs). Both in a mount namespace of the test's own (unshare -m):
# where that is not permitted, skipped.
#   messages_with_reasons.sh <ktr> <klf2kln> <examples folder> <work folder> <fault inputs folder>
. "$(dirname "$0")/own_disk.sh" "$1" "$2" "$3" "$4"
inputs=$(readlink -f "$5")
cp "$examples/design.KLF" "$examples/design.INP" "$inputs/fatplot.INP" . || exit 1
"$klf2kln" -q design.KLF > klf2kln.log 2>&1 || fail "klf2kln"
mkdir ro && cp design.INP design.KLN ro/ || exit 1
mkdir plot && cp design.KLN plot/ && # (FN= by a relative path: the name is limited to 64 characters)
sed "s#^VQFIL FN=slab #VQFIL FN=../../disk/slab #" fatplot.INP > plot/full.INP || exit 1
grep -q "^VQFIL FN=../../disk/slab " plot/full.INP || fail "full.INP has no VQFIL on the disk"
on_own_tmpfs 16k '
  # The listing of a run in a folder that takes no new file.
  mount --bind "$MODEL/ro" "$MODEL/ro" && mount -o remount,ro,bind "$MODEL/ro" ||
    { echo "ok: (no read-only bind mount here: skipped)"; exit 0; }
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
