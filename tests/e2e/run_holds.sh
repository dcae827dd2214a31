#!/usr/bin/env bash
# A run holds every name it writes. Three pairs of runs that share a file but not an input:
#   1. design.INP x.out beside fatplot.INP x.out (one listing; other OLC-, DEC-, NOD- and
#      FAT-names and a plot file);
#   2. design.INP beside design.inp (one listing, design.out);
#   3. design.INP in folder A beside b.INP in folder B, which reads ../A/design.KLN and writes
#      ../A/design.OLC and the set ../A/design.
# Each pair 10 times started together: every run ends 0 or 1, one of them 0; one that ends 1
# named the file and the other run's process (or came after the other had ended and was refused
# the OLC-file it made); every listing is whole and one run's (one head, one end), that of a run
# that ended well; every file is whole and one run's (the file of a run of its own). Then each
# pair with its first run stopped (SIGSTOP) while it holds the shared file, both ways in pair 3:
# the second stops naming the file and the stopped run and touches none of its files; the first,
# continued, ends well with its own files.
# The NFS roads through the fault point of the lock call (op=lock, where the build has fault
# points): flock refused with EBADF, the run holds its names by fcntl's lock, which a run of
# either road meets; ENOLCK stops the run before it writes, naming the file system.
# As root (setpriv), in a folder of its own under /tmp: user nobody's `flock -s design.INP` stops
# no run, nor does `flock -s .` beside a leftover (it is taken as one, with the warning); a lock
# on a run's hold file by a program that is no run is named as what it is (flock, user nobody).
# A file of the user's own named con.new is no leftover of a stopped run; a killed run's
# design.OLC.new is named as one.
# The NFS roads need the fault points: "faults" (the test build) runs them, "plain" leaves them
# out, saying so.
#   run_holds.sh <ktr> <klf2kln> <examples folder> <fault inputs folder> <work folder> <faults | plain>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
examples=$(readlink -f "$3")
inputs=$(readlink -f "$4")
work=$5
faults=${6:?faults or plain}
fail=0
no() { echo "FAIL: $*"; fail=1; }
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1
work=$(pwd)
export KESTRUN_THREADS=1
mkdir p1 p2 p3 p3/A p3/B ref || exit 1
"$klf2kln" -q "$examples/design.KLF" p1/design.KLN > /dev/null || { no klf2kln; exit 1; }
cp "$examples/design.INP" "$inputs/fatplot.INP" p1/ && cp p1/design.KLN "$examples/design.INP" p2/ &&
  cp p2/design.INP p2/design.inp && cp p1/design.KLN "$examples/design.INP" p3/A/ || exit 1
sed -e 's#^RFILE FNM=design.KLN #RFILE FNM=../A/design.KLN #' -e 's#^OLCFI NF=design.OLC #OLCFI NF=../A/design.OLC #' \
  -e 's#^DECFI NF=design #DECFI NF=../A/design #' "$examples/design.INP" > p3/B/b.INP || exit 1
[ "$(grep -c '\.\./A/design' p3/B/b.INP)" = 3 ] || { no "b.INP does not name the three files in A"; exit 1; }

# The files each pair writes, beside the runs' folders; the runs as "folder arguments...".
p1_files="x.out design.OLC design.DEC design.NOD fatplot.OLC fatplot.DEC fatplot.NOD fatplot.FAT"
p2_files="design.out design.OLC design.DEC design.NOD"
p3_files="A/design.out B/b.out A/design.OLC A/design.DEC A/design.NOD"
clean() { (cd "$1" && rm -f $2 ./*.new */*.new slab.qlm console.* .ktr_hold_* */.ktr_hold_*); }
run() {  # run <pair folder> <console> <folder> <arguments...>
  local p=$1 c=$2 d=$3
  shift 3
  (cd "$p/$d" && exec "$ktr" "$@") > "$p/$c" 2>&1
}
# The same in the background: $! is the run's own process.
start() {  # start <pair folder> <console> <folder> <arguments...>
  local p=$1 c=$2 d=$3
  shift 3
  (cd "$p/$d" && exec "$ktr" "$@" > "$work/$p/$c" 2>&1) &
}
# The files of each run on its own.
reference() {  # reference <pair> <files> <tag> <folder> <arguments...>
  local p=$1 files=$2 tag=$3
  shift 3
  clean "$p" "$files"
  run "$p" console.ref "$@" || { no "$p: the run $tag on its own ended $?"; cat "$p/console.ref"; }
  mkdir -p "ref/$p/$tag"
  for f in $files; do [ -e "$p/$f" ] && mkdir -p "ref/$p/$tag/$(dirname "$f")" && cp "$p/$f" "ref/$p/$tag/$f"; done
}
reference p1 "$p1_files" X . design.INP x.out
reference p1 "$p1_files" Y . fatplot.INP x.out
reference p2 "$p2_files" X . design.INP
reference p2 "$p2_files" Y . design.inp
reference p3 "$p3_files" X A design.INP
reference p3 "$p3_files" Y B b.INP

# A listing whole and one run's: one head, one end line.
one_listing() {  # one_listing <file> <input it names>
  [ "$(grep -c '^ Input  file opened : ' "$1")" = 1 ] && grep -q "^ Input  file opened : $2\$" "$1" &&
    [ "$(grep -c '^ Kestrun execution finished' "$1")" = 1 ] && grep -q '^ Kestrun execution finished$' "$1"
}
# Every file there is the one a run that ended well made on its own.
files_of_runs() {  # files_of_runs <pair> <files> <what> <tags of the runs that ended well...>
  local p=$1 files=$2 what=$3
  shift 3
  local f t ok
  for f in $files; do
    [ -e "$p/$f" ] || continue
    ok=0
    for t in "$@"; do cmp -s "$p/$f" "ref/$p/$t/$f" && ok=1; done
    case $f in *.out) ok=1 ;; esac  # (listings: their date and times differ, checked by one_listing)
    [ $ok = 1 ] || no "$what: $f is no file of a run that ended well ($*)"
  done
}
# The stop of a run that would write a name another run holds: the name and the process.
names_holder() {  # names_holder <text file> <name> <pid>
  grep -q "^ \(error\|\*\*\*ERROR\) : $2 is being written by another run :" "$1" &&
    grep -q "^    process $3 (ktr, user " "$1"
}

together() {  # together <pair> <files> <shared name> <X: folder args> -- <Y: folder args>
  local p=$1 files=$2 shared=$3
  shift 3
  local x=() y=()
  while [ "$1" != -- ]; do x+=("$1"); shift; done
  shift
  y=("$@")
  local try named=0 after
  for try in 1 2 3 4 5 6 7 8 9 10; do
    after=
    clean "$p" "$files"
    start "$p" console.x "${x[@]}"; local a=$!
    start "$p" console.y "${y[@]}"; local b=$!
    wait $a; local sa=$?
    wait $b; local sb=$?
    local good=()
    [ $sa = 0 ] && good+=(X)
    [ $sb = 0 ] && good+=(Y)
    [ ${#good[@]} -gt 0 ] || no "$p try $try: neither run ended well ($sa, $sb)"
    local r
    for r in "X $sa $b ${x[0]} ${x[1]}" "Y $sb $a ${y[0]} ${y[1]}"; do
      set -- $r
      case $2 in
        0) ;;
        1) local tag=$1 listing=$p/$4/${5%.*}.out
           [ "$p" = p1 ] && listing=$p/x.out
           if names_holder "$p/console.$(echo "$tag" | tr XY xy)" "$shared" "$3" ||
              { [ "$p" = p3 ] && [ -e "$p/$4/${5%.*}.out" ] && names_holder "$p/$4/${5%.*}.out" "[.A/]*design.OLC" "$3"; }; then
             named=$((named + 1))
           elif [ "$p" != p1 ] && grep -q "the file .*design.OLC exists already" "$p/$4/${5%.*}.out" 2>/dev/null; then
             after=$5  # it came after the other had ended, as a run made again would
           else
             no "$p try $try: run $tag ended 1 without naming process $3"; tail -6 "$p/console.$(echo "$tag" | tr XY xy)"
           fi ;;
        *) no "$p try $try: run $1 ended with status $2" ;;
      esac
    done
    # The listings: whole and one run's, of a run that ended well.
    if [ "$p" = p3 ]; then
      [ $sa = 0 ] && { one_listing p3/A/design.out design.INP || no "$p try $try: A/design.out is not whole"; }
      [ $sb = 0 ] && { one_listing p3/B/b.out b.INP || no "$p try $try: B/b.out is not whole"; }
    else
      local l=$p/design.out
      [ "$p" = p1 ] && l=$p/x.out
      local by=
      grep -q "^ Input  file opened : ${x[1]}\$" "$l" && [ $sa = 0 ] && by=${x[1]}
      grep -q "^ Input  file opened : ${y[1]}\$" "$l" && [ $sb = 0 ] && by=${y[1]}
      # A run that came after the other had ended writes the listing anew, as any later run
      # does: its own listing, whole, which ends with the stop.
      if [ -z "$by" ] && [ -n "$after" ] && [ "$(grep -c '^ Input  file opened : ' "$l")" = 1 ] &&
         grep -q "^ Input  file opened : $after\$" "$l" && [ "$(grep -c '^ Kestrun execution finished' "$l")" = 1 ]; then
        by=$after
      elif [ -n "$by" ] && one_listing "$l" "$by"; then
        :
      else
        by=
      fi
      [ -n "$by" ] || { no "$p try $try: $l is not one whole listing of a run that ended well"; grep -n "Input  file opened\|execution finished" "$l"; }
    fi
    files_of_runs "$p" "$files" "$p try $try" "${good[@]}"
    [ -z "$(cd "$p" && ls ./*.new ./*/*.new 2>/dev/null)" ] || no "$p try $try: left: $(cd "$p" && ls ./*.new ./*/*.new 2>/dev/null)"
  done
  echo "$p: 10 tries together, $named stopped naming the other"
}
together p1 "$p1_files" x.out . design.INP x.out -- . fatplot.INP x.out
together p2 "$p2_files" design.out . design.INP -- . design.inp
together p3 "$p3_files" design.OLC A design.INP -- B b.INP

# The first run stopped while it holds the shared file: the second stops naming it and the
# first's process, and leaves its files as they are.
stopped() {  # stopped <pair> <files> <file the first holds> <name in the stop> <second's stop text file> <X> -- <Y>
  local p=$1 files=$2 held=$3 name=$4 text=$5 tx=$6 ty=$7
  shift 7
  local x=() y=()
  while [ "$1" != -- ]; do x+=("$1"); shift; done
  shift
  y=("$@")
  # (a run may put its file in place before it is stopped: tried again, 20 times at most)
  local try a caught=0
  for try in $(seq 20); do
    clean "$p" "$files"
    start "$p" console.x "${x[@]}"; a=$!
    until [ -s "$p/$held" ] || ! kill -0 $a 2>/dev/null; do :; done
    kill -STOP $a 2>/dev/null
    if [ -s "$p/$held" ] && [ "$(cut -d' ' -f3 /proc/$a/stat 2>/dev/null)" = T ]; then caught=1; break; fi
    kill -CONT $a 2>/dev/null; wait $a
  done
  [ $caught = 1 ] || { no "$p: the first run ended 20 times before it could be stopped with $held"; return; }
  local f
  mkdir -p "$p/before" && rm -rf "$p/before"/*
  for f in $files "$held"; do [ -e "$p/$f" ] && mkdir -p "$p/before/$(dirname "$f")" && cp "$p/$f" "$p/before/$f"; done
  timeout 60 bash -c "cd '$p/${y[0]}' && exec '$ktr' ${y[*]:1}" > "$p/console.y" 2>&1; local sb=$?
  [ $sb = 1 ] || no "$p stopped: the second run ended $sb while the first held $held"
  names_holder "$p/$text" "$name" $a || { no "$p stopped: the second run did not name $name and process $a"; tail -8 "$p/$text"; }
  for f in $files "$held"; do
    [ -e "$p/before/$f" ] || continue
    cmp -s "$p/$f" "$p/before/$f" || no "$p stopped: the second run changed $f"
  done
  kill -CONT $a
  wait $a || no "$p stopped: the first run, continued, ended $?"
  files_of_runs "$p" "$files" "$p stopped" "$tx"
  echo "$p: the second run stopped by the held $held, naming process $a"
}
stopped p1 "$p1_files" x.out x.out console.y X Y . design.INP x.out -- . fatplot.INP x.out
stopped p2 "$p2_files" design.out design.out console.y X Y . design.INP -- . design.inp
stopped p3 "$p3_files" A/design.OLC.new ../A/design.OLC B/b.out X Y A design.INP -- B b.INP
stopped p3 "$p3_files" A/design.OLC.new design.OLC A/design.out Y X B b.INP -- A design.INP

# The NFS roads: the lock call refused as NFS refuses it.
clean p2 "$p2_files"
if [ "$faults" != faults ]; then
  echo "skip: no fault points in this build: the NFS roads"; skipped=1
else
  # EBADF: held by fcntl's lock; a run of the other road meets it, both ways.
  for first in ebadf none; do
    clean p2 "$p2_files"
    fx=op=lock,at=1,mode=ebadf fy=
    [ $first = none ] && fx= fy=op=lock,at=1,mode=ebadf
    (cd p2 && KTR_FAULTS=$fx exec "$ktr" design.INP > console.x 2>&1) & a=$!
    until [ -s p2/design.out ] || ! kill -0 $a 2>/dev/null; do :; done
    kill -STOP $a
    (cd p2 && KTR_FAULTS=$fy timeout 60 "$ktr" design.inp > console.y 2>&1); sb=$?
    [ $sb = 1 ] && names_holder p2/console.y design.out $a ||
      { no "EBADF road (the first run's: $first): the second run ($sb) did not name process $a"; cat p2/console.y; }
    kill -CONT $a
    wait $a || no "EBADF road ($first): the first run ended $?"
    one_listing p2/design.out design.INP || no "EBADF road ($first): design.out is not the first run's"
  done
  # ENOLCK at the listing: nothing written, the file system named; at the OLC-file: the stop in
  # the listing, no OLC-file.
  clean p2 "$p2_files"
  (cd p2 && KTR_FAULTS="op=lock,at=1,mode=enolck" exec "$ktr" design.INP > console.x 2>&1); s=$?
  [ $s = 1 ] || no "ENOLCK at the listing: status $s"
  grep -q "^ error : design.out cannot be held for the run : its file system keeps no lock on it :" p2/console.x &&
    grep -q "^    [^ ]* .* mounted on .* : No locks available" p2/console.x ||
    { no "ENOLCK at the listing: the file system is not named"; cat p2/console.x; }
  [ ! -e p2/design.out ] || no "ENOLCK at the listing: a listing was written"
  (cd p2 && KTR_FAULTS="op=lock,at=1,mode=enolck,file=design.OLC" exec "$ktr" design.INP > console.x 2>&1); s=$?
  [ $s = 1 ] || no "ENOLCK at the OLC-file: status $s"
  grep -q "^ \*\*\*ERROR : design.OLC cannot be held for the run : its file system keeps no lock on it :" p2/design.out ||
    { no "ENOLCK at the OLC-file: the listing does not name it"; grep -A3 ERROR p2/design.out; }
  [ ! -e p2/design.OLC ] && [ ! -e p2/design.OLC.new ] || no "ENOLCK at the OLC-file: an OLC-file was written"
  echo "ok: the lock call refused with EBADF (held by fcntl's lock, both ways) and ENOLCK (stopped, the file system named)"
fi

# A file of the user's own that ends in .new is no leftover; a killed run's is.
clean p2 "$p2_files"
echo "the console of a session" > p2/con.new
(cd p2 && exec "$ktr" design.INP > console.x 2>&1) || no "con.new: the run ended $?"
! grep -q "files left under a temporary name" p2/design.out || { no "con.new was named as a stopped run's leftover"; grep -A3 "files left" p2/design.out; }
[ "$(cat p2/con.new)" = "the console of a session" ] || no "con.new was changed"
clean p2 "$p2_files"
(cd p2 && exec "$ktr" design.INP > console.x 2>&1) & a=$!
until [ -e p2/design.OLC.new ] || ! kill -0 $a 2>/dev/null; do :; done
kill -KILL $a; wait $a 2>/dev/null
if [ -e p2/design.OLC.new ]; then
  rm -f p2/design.out
  (cd p2 && exec "$ktr" design.INP > console.x 2>&1) || no "after a kill: the run ended $?"
  grep -A4 "files left under a temporary name" p2/design.out | grep -q "^ *design.OLC.new$" ||
    { no "a killed run's design.OLC.new was not named as a leftover"; grep -A4 "files left" p2/design.out; }
  grep -A4 "files left under a temporary name" p2/design.out | grep -q "con.new" && no "con.new named beside the killed run's leftover"
else
  no "the killed run left no design.OLC.new"
fi
rm -f p2/con.new

# The other user's locks.
if [ "$(id -u)" != 0 ] || ! command -v setpriv > /dev/null || ! id nobody > /dev/null 2>&1; then
  echo "skip: not root or no setpriv: the other user's locks"
  [ $fail = 0 ] && echo "run_holds: all passed"
  exit $(( fail ? 1 : 77 ))
fi
shared=$(mktemp -d /tmp/kestrun-run-holds.XXXXXX) || exit 1
trap 'end_holder; rm -rf "$shared"' EXIT
chmod 755 "$shared" && cp p2/design.KLN p2/design.INP "$shared/" && chmod 644 "$shared"/* || exit 1
# The holder of a lock, `flock ... sleep 600` of nobody's, started in the background: it and
# its sleep are ended by their process numbers.
holder=
hold_as_nobody() {  # hold_as_nobody <flock arguments...>
  (exec setpriv --reuid=nobody --regid=nogroup --clear-groups flock "$@" sleep 600 > /dev/null 2>&1) &
  holder=$!
  until grep -q " $holder " /proc/locks 2> /dev/null || ! kill -0 $holder 2> /dev/null; do sleep 0.01; done
  kill -0 $holder 2> /dev/null || no "nobody's flock $* did not start"
}
end_holder() {
  [ -n "$holder" ] || return 0
  local sleeper
  sleeper=$(cat /proc/$holder/task/$holder/children 2> /dev/null)
  kill $holder $sleeper 2> /dev/null
  wait $holder 2> /dev/null
  holder=
}
# A flock of nobody's on the input stops no run.
hold_as_nobody -s "$shared/design.INP"
(cd "$shared" && exec "$ktr" design.INP > console 2>&1); s=$?
[ $s = 0 ] || { no "nobody's flock -s design.INP: root's run ended $s"; tail -5 "$shared/console"; }
end_holder
# A flock of nobody's on the folder beside a killed run's leftover: the leftover is taken.
rm -f "$shared"/design.out "$shared"/design.OLC* "$shared"/design.DEC "$shared"/design.NOD
(cd "$shared" && exec "$ktr" design.INP > console 2>&1) & a=$!
until [ -e "$shared/design.OLC.new" ] || ! kill -0 $a 2>/dev/null; do :; done
kill -KILL $a; wait $a 2>/dev/null
[ -e "$shared/design.OLC.new" ] || no "the killed run left no design.OLC.new in $shared"
hold_as_nobody -s "$shared"
# (the hold file the killed run left of its OLC-file, for the next part)
hold=$(grep -l "^name $shared/design.OLC\$" "$shared"/.ktr_hold_* 2>/dev/null | head -1)
rm -f "$shared/design.out"
(cd "$shared" && exec "$ktr" design.INP > console 2>&1); s=$?
[ $s = 0 ] || { no "nobody's flock -s . beside a leftover: root's run ended $s"; tail -5 "$shared/design.out"; }
grep -q "files left under a temporary name by an earlier run that was stopped" "$shared/design.out" ||
  no "nobody's flock -s . beside a leftover: the leftover was not taken for one"
end_holder
# A lock of a program that is no run on a run's hold file: named as what it is.
if [ -z "$hold" ]; then
  no "the killed run left no hold file of its design.OLC"
else
  rm -f "$shared"/design.out "$shared"/design.OLC* "$shared"/design.DEC "$shared"/design.NOD
  : > "$hold" && chmod 666 "$hold"  # (the run that ended took its hold file with it: one made again)
  printf 'Kestrun hold\nname %s\npid 1\nhost %s\nuser root\nprogram ktr\nend\n' "$shared/design.OLC" "$(hostname)" > "$hold"
  hold_as_nobody -s "$hold"
  (cd "$shared" && exec "$ktr" design.INP > console 2>&1); s=$?
  [ $s = 1 ] || no "a flock of nobody's on the hold file: root's run ended $s"
  grep -q "^ \*\*\*ERROR : design.OLC cannot be held for the run : a process that is not a run holds its hold file :" "$shared/design.out" &&
    grep -q "^    process $holder (flock, user nobody) holds " "$shared/design.out" ||
    { no "a flock of nobody's on the hold file is not named as what it is"; grep -A3 ERROR "$shared/design.out"; }
  grep -q "is being written by another run" "$shared/design.out" && no "a flock of nobody's was taken for a run"
  end_holder
fi
echo "ok: nobody's flocks on the input and the folder stop no run; one on a hold file is named as what it is"
[ $fail = 0 ] && echo "run_holds: all passed"
exit $(( fail ? 1 : ${skipped:-0} ? 77 : 0 ))
