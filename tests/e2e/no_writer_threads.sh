#!/usr/bin/env bash
# A run whose write-behind writers cannot start (the fault seam's nothread=writer; a limit of
# processes, ulimit -u 1, for an ordinary user) writes its files on its own thread: status 0,
# one counted warning with the system's reason, and the DEC-, NOD- and OLC-files byte for byte
# those of a run with one design thread. The 30 x 30 slab writes more than the 4 MB after which
# a unit writes behind.
#   no_writer_threads.sh <ktr> <klf2kln> <examples folder> <work folder> <faults | plain>
# The last argument is the build's: "faults" where it has the fault points (the seam's case is
# run and its record must be written), "plain" where it has none (that case is left out). A case
# that cannot run here (that one, the process limit's without a user to run it) makes the test a
# skipped one (status 77) once the others have passed.
faults=${5:?faults or plain}
. "$(dirname "$0")/own_disk.sh" "$1" "$2" "$3" "$4"
python3 "$examples/slab.py" . --nx 30 --ny 30 --cases 10 --dm A > slab.log 2>&1 || fail "slab.py"
"$klf2kln" -q slab.KLF > klf2kln.log 2>&1 || fail "klf2kln"
rm -f slab.KLF
cd "$work" || exit 1
files="slab.DEC slab.NOD slab.OLC"
warning=" ***WARNING : no write-behind thread could be started : Resource temporarily unavailable"

# fresh <folder>: the model's inputs in a new folder everybody may write (the ordinary user's
# run below writes there too).
fresh() {
  mkdir "$1" && cp "$work/model/slab.INP" "$work/model/slab.KLN" "$1/" && chmod 777 "$1" && chmod 644 "$1"/* || exit 1
}
# same_files <folder> <what> [<reference folder>]: the run's files those of the reference
# (a run with one design thread by the same user: the OLC-file names its user).
same_files() {
  for f in $files; do
    cmp -s "${3:-ref}/$f" "$1/$f" || fail "$2: $f differs from the run with one thread"
  done
  left=$(ls -A "$1" | grep '\.new$')
  [ -z "$left" ] || fail "$2: left under a temporary name: $left"
}

fresh ref
(cd ref && KESTRUN_THREADS=1 exec "$ktr" slab.INP > console 2>&1) || fail "the run with one thread failed"
grep -qF -e "$warning" ref/slab.out && fail "the run with one thread names writer threads"

skipped=
# 1. The fault seam: both writers refused, the design threads there.
if [ "$faults" != faults ]; then
  echo "skip: a build without fault points: the seam's case"
  skipped=1
else
  fresh seam
  (cd seam && KESTRUN_THREADS=2 KTR_FAULTS="nothread=writer threads=$work/threads.log" exec "$ktr" slab.INP > console 2>&1)
  status=$?
  [ -s threads.log ] || fail "no writer thread (the seam): the fault points wrote no thread record"
  [ "$status" = 0 ] || { tail -5 seam/console; fail "no writer thread (the seam): status $status"; }
  [ "$(grep -cF -e "$warning" seam/slab.out)" = 1 ] || fail "no writer thread (the seam): the warning is not there once"
  grep -qF "Number of Warnings met during run:      1" seam/slab.out || fail "no writer thread (the seam): the warning is not counted"
  same_files seam "no writer thread (the seam)"
  echo "ok: no writer thread (the fault seam): status 0, one counted warning, the files as with one thread"
fi

# 2. A limit of one process for an ordinary user (it does not bind root): no thread at all.
# The user's runs go in a folder of their own under /tmp, with a copy of ktr and of the build's
# libraries it loads: the work folder and the build tree may lie below a folder only root may
# enter (a clone made by mktemp -d).
user_ktr=$ktr
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv > /dev/null && id nobody > /dev/null 2>&1; then
    box=$(mktemp -d /tmp/kestrun-no-writer-threads.XXXXXX) || exit 1
    trap 'rm -rf "$box"' EXIT
    mkdir "$box/bin" "$box/lib" && cp "$ktr" "$box/bin/ktr" || exit 1
    ldd "$ktr" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' | while read -r soname path; do
      case $path in /lib/* | /usr/*) ;; *) cp -L "$path" "$box/lib/$soname" ;; esac
    done
    chmod -R a+rX "$box"
    user_ktr=$box/bin/ktr
    as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups env LD_LIBRARY_PATH="$box/lib" "$@"; }
    cd "$box" || exit 1
  else
    echo "skip: root without setpriv or user nobody: the process limit's case"
    exit 77
  fi
else
  as_user() { "$@"; }
fi
fresh user_ref
if ! as_user test -w user_ref -a -x "$user_ktr"; then
  echo "skip: user nobody cannot reach the work folder or ktr here: the process limit's case"
  exit 77
fi
(cd user_ref && KESTRUN_THREADS=1 as_user bash -c "exec \"$user_ktr\" slab.INP > console 2>&1") ||
  fail "the ordinary user's run with one thread failed"
fresh limit
# exec: the shell under the limit could not start another process.
(cd limit && KESTRUN_THREADS=2 as_user bash -c "ulimit -u 1 && exec \"$user_ktr\" slab.INP > console 2>&1")
status=$?
if [ ! -s limit/slab.out ]; then
  echo "skip: the run could not be started under ulimit -u 1 here: the process limit's case"
  exit 77
fi
[ "$status" = 0 ] || { tail -5 limit/console; fail "ulimit -u 1: status $status"; }
grep -qF -e "$warning" limit/slab.out || fail "ulimit -u 1: no warning for the writer threads"
same_files limit "ulimit -u 1" user_ref
echo "ok: ulimit -u 1 as an ordinary user: status 0, the warning, the files as with one thread"
[ -z "$skipped" ] || exit 77
