#!/usr/bin/env bash
# The hold of a written name where the holder cannot be told, and the names every writer makes.
#   1. Two runs that write one listing (slab.INP x.out beside b.INP x.out, b.INP slab.INP with
#      other OLC- and DEC-names), the second started 50 ms after the first, both ways, 10 tries
#      each: with an empty tmpfs over /proc (unshare -m: no table of locks), and each run in a
#      PID namespace of its own (unshare -pf --mount-proc): one ends 0, the other stops naming
#      x.out, which is one whole listing. A holder that lets go just after the second run's
#      first look at the lock (the fault points' count= log tells the look) stops it all the
#      same. A hold record that another user's process wrote naming ktr and root is named as
#      that process and user.
#   2. ktr, klf2kln and qlmdump started from a removed working folder, in a chroot whose root is
#      a scratch folder of the test (in a mount namespace): each stops naming the cause, and
#      nothing is written anywhere in that root.
#   3. OLCFI NF=sub/../lex.OLC with sub a link to ../Z/deep: lex.OLC in Z, nothing in A; beside a
#      run that holds Z's lex.OLC, the run stops naming it and calls none of its files left.
#   4. An OLCFI PRE= copy onto an OLC-file that a held run is writing stops naming that run.
#   6. A run stopped by SIGTERM, SIGINT or SIGHUP leaves no hold file but that of a name whose
#      NAME.new it leaves; a hold refused with ENOLCK leaves none; in a folder with the sticky
#      bit another user's file at a hold name is named with who may remove it.
#   8. op=lock,mode=ebadf without at=: a whole run holds its names by fcntl's lock, a second
#      run meets it.
#   The start's notice of a stopped run's leftover names it once.
# Parts that cannot run here (not root, no namespaces, a build without fault points) are
# skipped saying so, and the test then ends 77 where it tested nothing else.
#   held_names.sh <ktr> <klf2kln> <qlmdump> <examples folder> <work folder> <faults | plain>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
qlmdump=$(readlink -f "$3")
examples=$(readlink -f "$4")
work=$5
faults=${6:?faults or plain}
fail=0
skipped=0
no() { echo "FAIL: $*"; fail=1; }
skip() { echo "skip: $*"; skipped=$((skipped + 1)); }
rm -rf "$work" && mkdir -p "$work" || exit 1
work=$(readlink -f "$work")
cd "$work" || exit 1
export KESTRUN_THREADS=1
[ "$(id -u)" = 0 ] || { echo "skip: (not root: namespaces, chroot and other users' files cannot be made)"; exit 77; }
unshare -m true 2>/dev/null || { echo "skip: (no mount namespace may be made here)"; exit 77; }
# Another user's parts run in a folder of their own under /tmp, which that user can reach
# whatever the modes of the folders above the build tree; a run as that user takes a copy of ktr
# and its libraries there.
other=$(mktemp -d /tmp/kestrun-held-names.XXXXXX) || exit 1
trap 'rm -rf "$other"' EXIT
chmod 755 "$other" && mkdir "$other/bin" && cp "$ktr" "$(dirname "$ktr")"/lib{drevel,quillmark,kplatform}.so.* "$other/bin/" &&
  chmod -R a+rX "$other/bin" || exit 1

# The hold file of a name: ".ktr_hold_" and the 64-bit FNV-1a hash of its last component.
hold_of() {  # hold_of <folder> <leaf>
  python3 -c 'import sys
h = 14695981039346656037
for c in sys.argv[2].encode():
    h = ((h ^ c) * 1099511628211) % (1 << 64)
print("%s/.ktr_hold_%016x" % (sys.argv[1], h))' "$1" "$2"
}
one_listing() {  # one_listing <file> <input>
  [ "$(grep -c '^ Input  file opened : ' "$1")" = 1 ] && grep -q "^ Input  file opened : $2\$" "$1" &&
    [ "$(grep -c '^ Kestrun execution finished' "$1")" = 1 ]
}

# ---- 1. The pair where the holder cannot be told.
mkdir pair && cd pair || exit 1
python3 "$examples/slab.py" . --nx 40 --ny 40 --cases 10 > /dev/null && "$klf2kln" -q slab.KLF > /dev/null || { no "slab"; exit 1; }
sed -e 's/^OLCFI NF=slab.OLC /OLCFI NF=b.OLC /' -e 's/^DECFI NF=slab /DECFI NF=b /' slab.INP > b.INP
[ "$(grep -c '^OLCFI NF=b.OLC\|^DECFI NF=b ' b.INP)" = 2 ] || { no "b.INP"; exit 1; }
cd "$work" || exit 1
cat > pair/tries.sh <<'EOF'
# tries.sh <ktr> <wrap: none | pidns> : the pair both ways, 10 tries each
ktr=$1 wrap=$2
go() { if [ "$wrap" = pidns ]; then exec unshare -pf --mount-proc "$ktr" "$@"; else exec "$ktr" "$@"; fi; }
for way in "slab.INP b.INP" "b.INP slab.INP"; do
  set -- $way
  for try in 1 2 3 4 5 6 7 8 9 10; do
    rm -f x.out slab.OLC* b.OLC* slab.DEC slab.NOD b.DEC b.NOD .ktr_hold_* console.*
    (go "$1" x.out > console.1 2>&1) & a=$!
    sleep 0.05
    (go "$2" x.out > console.2 2>&1) & b=$!
    wait $a; sa=$?
    wait $b; sb=$?
    if [ $sa = 0 ] && [ $sb = 1 ]; then first=$1 stopped=console.2
    elif [ $sa = 1 ] && [ $sb = 0 ]; then first=$2 stopped=console.1
    else echo "FAIL: $wrap $1 then $2, try $try: statuses $sa $sb"; continue; fi
    grep -q "^ error : x.out is being written by another run :" $stopped ||
      { echo "FAIL: $wrap $1 then $2, try $try: the stopped run did not name x.out"; tail -4 $stopped; }
    grep -q "remove" $stopped && echo "FAIL: $wrap $1 then $2, try $try: the stop invites removing a held hold"
    [ "$(grep -c '^ Input  file opened : ' x.out)" = 1 ] && grep -q "^ Input  file opened : $first\$" x.out &&
      [ "$(grep -c '^ Kestrun execution finished' x.out)" = 1 ] ||
      echo "FAIL: $wrap $1 then $2, try $try: x.out is not $first's whole listing"
  done
done
EOF
unshare -m bash -c "mount -t tmpfs -o size=64k tmpfs /proc && cd pair && bash tries.sh '$ktr' none" > pair/out.noproc 2>&1
if grep -q "^FAIL" pair/out.noproc || ! [ -s pair/x.out ]; then no "the pair without /proc:"; head -20 pair/out.noproc; fi
if unshare -pf --mount-proc true 2>/dev/null; then
  (cd pair && bash tries.sh "$ktr" pidns) > pair/out.pidns 2>&1
  grep -q "^FAIL" pair/out.pidns && { no "the pair in PID namespaces of their own:"; head -20 pair/out.pidns; }
  grep -q "x.out is being written by another run" pair/console.* &&
    grep -q "it cannot be confirmed here" pair/console.* || no "the unconfirmed holder is not said to be one"
else
  skip "(no PID namespace may be made: the pair in PID namespaces left out)"
fi
echo "ok: the pair both ways without /proc and in PID namespaces"

# A holder that lets go just after the second run's first look, which has no /proc to tell it.
if [ "$faults" = faults ]; then
  cd pair || exit 1
  rm -f x.out slab.OLC* b.OLC* .ktr_hold_* look
  ("$ktr" slab.INP x.out > console.1 2>&1) & a=$!
  until [ -s x.out ] || ! kill -0 $a 2>/dev/null; do :; done
  kill -STOP $a
  unshare -m bash -c "mount -t tmpfs -o size=64k tmpfs /proc && KTR_FAULTS='op=lock,count=$work/pair/look' exec '$ktr' b.INP x.out" > console.2 2>&1 & b=$!
  until grep -q " lock .*/x.out$" look 2>/dev/null || ! kill -0 $b 2>/dev/null; do :; done
  sleep 0.02
  kill -KILL $a
  wait $b; sb=$?
  wait $a 2>/dev/null
  [ $sb = 1 ] && grep -q "^ error : x.out is being written by another run :" console.2 ||
    { no "a holder that let go after the second run's first look: the second ended $sb"; tail -4 console.2; }
  cd "$work" || exit 1
else
  skip "(no fault points: the holder that lets go after the first look left out)"
fi

# A record another user's process wrote, naming ktr and root: named as that process and user.
forged=$other/forged
mkdir "$forged" && cp pair/slab.KLN pair/slab.INP "$forged/" && chmod 777 "$forged" || exit 1
hold=$(hold_of "$forged" x.out)
: > "$hold" && chmod 666 "$hold"
setpriv --reuid=nobody --regid=nogroup --clear-groups /usr/bin/python3 -c '
import fcntl, os, socket, sys, time
f = os.open(sys.argv[1], os.O_RDWR)
os.write(f, ("Kestrun hold\nname %s\npid %d\nhost %s\nuser root\nprogram ktr\nend\n"
             % (sys.argv[2], os.getpid(), socket.gethostname())).encode())
fcntl.flock(f, fcntl.LOCK_EX)
open(sys.argv[1] + ".ready", "w").close()
time.sleep(120)' "$hold" "$forged/x.out" & forger=$!
until [ -e "$hold.ready" ] || ! kill -0 $forger 2>/dev/null; do sleep 0.01; done
(cd "$forged" && exec "$ktr" slab.INP x.out > console 2>&1); s=$?
kill $forger; wait $forger 2>/dev/null
[ $s = 1 ] && grep -q "^    process $forger (python3, user nobody) holds " "$forged/console" &&
  ! grep -q "is being written by another run" "$forged/console" ||
  { no "a forged record naming ktr and root: not named as the process it is ($s)"; cat "$forged/console"; }
echo "ok: a holder that lets go after the first look, and a forged record"

# ---- 2. From a removed working folder, in a chroot whose root is the test's own.
root=$work/root
mkdir -p "$root/in" "$root/tmp" "$root/proc" "$root/dev" || exit 1
cp "$examples/design.INP" "$examples/design.KLF" "$root/in/" || exit 1
cat > gone.sh <<EOF
set -e
mount --make-rprivate /
for d in usr etc; do mkdir -p "$root/\$d"; mount --bind /\$d "$root/\$d"; mount -o remount,bind,ro "$root/\$d"; done
for l in bin lib lib64 sbin; do [ -L /\$l ] && ln -sfn "\$(readlink /\$l)" "$root/\$l"; done
for t in "$ktr" "$klf2kln" "$qlmdump"; do
  d=\$(dirname "\$t"); mkdir -p "$root\$d"; mount --bind "\$d" "$root\$d"; mount -o remount,bind,ro "$root\$d"
done
mount -t proc proc "$root/proc"
mount --bind /dev/null "$root/dev/null" 2>/dev/null || { touch "$root/dev/null"; mount --bind /dev/null "$root/dev/null"; }
touch "$root/in/before"
set +e
chroot "$root" /bin/bash -c '
  mkdir /tmp/gone && cd /tmp/gone && rmdir /tmp/gone || exit 9
  "$ktr" /in/design.INP x.out > /in/console.ktr 2>&1; echo \$? > /in/status.ktr
  "$klf2kln" -q /in/design.KLF out.KLN > /in/console.klf2kln 2>&1; echo \$? > /in/status.klf2kln
  "$klf2kln" -q /in/design.KLF /in/abs.KLN > /in/console.abs 2>&1; echo \$? > /in/status.abs
  "$qlmdump" /in/design.INP > /in/console.qlmdump 2>&1; echo \$? > /in/status.qlmdump
'
EOF
unshare -m bash gone.sh > gone.console 2>&1; s=$?
if [ $s != 0 ]; then
  no "the chroot could not be made ($s)"; cat gone.console
else
  for p in ktr klf2kln abs qlmdump; do
    [ "$(cat "$root/in/status.$p")" = 1 ] || no "$p from a removed folder: status $(cat "$root/in/status.$p")"
    grep -q "the working folder cannot be named: it was removed" "$root/in/console.$p" ||
      { no "$p from a removed folder: the cause is not named"; cat "$root/in/console.$p"; }
  done
  written=$(cd "$root" && find . -xdev -newer in/before ! -path './in/console.*' ! -path './in/status.*' ! -path ./in ! -path ./tmp ! -path . | head)
  [ -z "$written" ] || no "from a removed folder, written: $written"
fi
echo "ok: ktr, klf2kln and qlmdump from a removed working folder"

# ---- 3. A name through a linked folder and "..".
mkdir -p links/A links/Z/deep && cd links || exit 1
"$klf2kln" -q "$examples/design.KLF" A/design.KLN > /dev/null && cp A/design.KLN Z/ || { no klf2kln; exit 1; }
ln -s ../Z/deep A/sub
sed 's#^OLCFI NF=design.OLC #OLCFI NF=sub/../lex.OLC #' "$examples/design.INP" > A/a.INP
sed -e 's#^OLCFI NF=design.OLC #OLCFI NF=lex.OLC #' -e 's#^DECFI NF=design #DECFI NF=zset #' "$examples/design.INP" > Z/z.INP
grep -q '^OLCFI NF=sub/../lex.OLC' A/a.INP && grep -q '^DECFI NF=zset ' Z/z.INP || { no "the link inputs"; exit 1; }
(cd A && exec "$ktr" a.INP > console 2>&1); s=$?
[ $s = 0 ] && [ -s Z/lex.OLC ] && [ -z "$(ls A/lex.OLC* 2>/dev/null)$(ls -A Z/deep)" ] ||
  { no "OLCFI NF=sub/../lex.OLC: status $s, Z: $(ls Z | tr '\n' ' '), A: $(ls A | tr '\n' ' ')"; grep -A2 ERROR A/a.out; }
if [ "$faults" = faults ]; then
  rm -f Z/lex.OLC* A/a.out A/design.DEC A/design.NOD
  (cd Z && KTR_FAULTS="op=write,at=2,file=lex.OLC.new,mode=hold:$work/links/go" exec "$ktr" z.INP > console 2>&1) & a=$!
  until [ -e go.held ] || ! kill -0 $a 2>/dev/null; do sleep 0.01; done
  (cd A && exec "$ktr" a.INP > console 2>&1); s=$?
  touch go; wait $a; sa=$?
  [ $s = 1 ] && grep -q "^ \*\*\*ERROR : sub/../lex.OLC is being written by another run :" A/a.out &&
    grep -q "^    process $a (ktr, user " A/a.out ||
    { no "beside the run that holds Z/lex.OLC: status $s, not named"; grep -A3 ERROR A/a.out; }
  grep -q "left unfinished\|left under a temporary name" A/a.out && no "a live file of the run in Z called a leftover"
  [ $sa = 0 ] && [ -s Z/lex.OLC ] || no "the run in Z ended $sa"
else
  skip "(no fault points: the run beside the holder of Z/lex.OLC left out)"
fi
cd "$work" || exit 1
echo "ok: a name through a linked folder and .."

# ---- 4. A copy onto a held OLC-file; 8. a whole run on fcntl's locks; 6. signals.
mkdir -p copy/src copy/F && cd copy || exit 1
"$klf2kln" -q "$examples/design.KLF" src/design.KLN > /dev/null && cp src/design.KLN F/ || { no klf2kln; exit 1; }
cp "$examples/design.INP" src/ && (cd src && exec "$ktr" design.INP > /dev/null 2>&1) || no "the source OLC-file"
cp "$examples/design.INP" F/
sed -e 's#^OLCFI NF=design.OLC .*#OLCFI PRE=../src OF=design.OLC#' -e '/^SHSEC /d' -e 's#^DECFI NF=design #DECFI NF=other #' \
  "$examples/design.INP" > F/copy.INP
grep -q '^OLCFI PRE=../src OF=design.OLC$' F/copy.INP || { no "copy.INP"; exit 1; }
if [ "$faults" = faults ]; then
  (cd F && KTR_FAULTS="op=write,at=2,file=design.OLC.new,mode=hold:$work/copy/go" exec "$ktr" design.INP > console 2>&1) & a=$!
  until [ -e go.held ] || ! kill -0 $a 2>/dev/null; do sleep 0.01; done
  (cd F && exec "$ktr" copy.INP > console.copy 2>&1); s=$?
  [ $s = 1 ] && grep -q "^ \*\*\*ERROR : .*design.OLC is being written by another run :" F/copy.out &&
    grep -q "^    process $a (ktr, user " F/copy.out ||
    { no "OLCFI PRE= onto a held OLC-file: status $s, the holder not named"; grep -A3 "ERROR\|copied" F/copy.out; }
  touch go; wait $a || no "the run held at its write ended $?"
  [ -s F/design.OLC ] || no "the held run left no design.OLC"
  # A whole run on fcntl's locks: every lock call refused with EBADF.
  rm -f F/design.out F/design.OLC F/design.DEC F/design.NOD go go.held
  (cd F && KTR_FAULTS="op=lock,mode=ebadf" exec "$ktr" design.INP > console 2>&1) & a=$!
  until [ -e F/design.OLC.new ] || ! kill -0 $a 2>/dev/null; do :; done
  kill -STOP $a
  kinds=$(awk -v p=$a '$5 == p || $4 == p { print $2 }' /proc/locks | sort | uniq -c | tr -s ' ')
  (cd F && exec "$ktr" copy.INP > console.copy 2>&1); s=$?
  kill -CONT $a; wait $a; sa=$?
  case $kinds in " "[2-9]" POSIX") ;; *) no "op=lock,mode=ebadf: the run's locks are not fcntl's alone: $kinds" ;; esac
  [ $s = 1 ] && grep -q "^    process $a (ktr, user " F/copy.out || { no "a run beside one on fcntl's locks: $s"; grep -A3 ERROR F/copy.out; }
  [ $sa = 0 ] && [ -z "$(ls -A F | grep ktr_hold)" ] || no "the run on fcntl's locks ended $sa, left $(ls -A F | grep ktr_hold)"
  # A hold refused with ENOLCK leaves no hold file.
  rm -f F/design.out F/design.OLC F/design.DEC F/design.NOD
  (cd F && KTR_FAULTS="op=lock,at=1,mode=enolck" exec "$ktr" design.INP > console 2>&1); s=$?
  [ $s = 1 ] && [ -z "$(ls -A F | grep ktr_hold)" ] || no "ENOLCK: status $s, left $(ls -A F | grep ktr_hold)"
else
  skip "(no fault points: the copy onto a held file, the run on fcntl's locks and ENOLCK left out)"
fi
# A run stopped by a signal: no hold file left but that of a name whose NAME.new is left. (A
# job in the background of a shell starts with SIGINT ignored: the run is started with it at
# its default, as from a terminal.)
for sig in TERM INT HUP; do
  rm -f F/design.out F/design.OLC* F/design.DEC* F/design.NOD* F/.ktr_hold_*
  (cd F && exec python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.execv(sys.argv[1], sys.argv[1:])' "$ktr" design.INP > console 2>&1) & a=$!
  until [ -e F/design.OLC.new ] || ! kill -0 $a 2>/dev/null; do :; done
  kill -$sig $a; wait $a 2>/dev/null; s=$?
  [ $s = $((128 + $(kill -l $sig))) ] || no "SIG$sig: status $s"
  for h in F/.ktr_hold_*; do
    [ -e "$h" ] || continue
    name=$(sed -n 's/^name //p' "$h")
    [ -e "$name.new" ] || no "SIG$sig: the hold file of $name is left ($h) with no $name.new"
  done
done
cd "$work" || exit 1
# In a folder with the sticky bit: another user's file at a hold name.
sticky=$other/sticky
mkdir "$sticky" && cp pair/slab.KLN pair/slab.INP "$sticky/" && chmod 1777 "$sticky" && chmod 644 "$sticky"/* || exit 1
hold=$(hold_of "$sticky" slab.out)
echo "not a hold" > "$hold" && chown daemon "$hold" && chmod 600 "$hold"
(cd "$sticky" && LD_LIBRARY_PATH=$other/bin exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
  "$other/bin/ktr" slab.INP > console 2>&1); s=$?
[ $s = 1 ] && grep -q "^    it is daemon's, in a folder with the sticky bit: only daemon or the folder's owner (root) can remove it$" "$sticky/console" ||
  { no "another user's file at a hold name in a sticky folder: $s"; cat "$sticky/console"; }
echo "ok: a copy onto a held file, a run on fcntl's locks, ENOLCK, signals, a sticky folder"

# ---- The start's notice of a killed run's leftover names it once.
cd copy/F || exit 1
rm -f design.out design.OLC* design.DEC* design.NOD* .ktr_hold_*
("$ktr" design.INP > console 2>&1) & a=$!
until [ -e design.OLC.new ] || ! kill -0 $a 2>/dev/null; do :; done
kill -KILL $a; wait $a 2>/dev/null
rm -f design.out
"$ktr" design.INP > console 2>&1 || no "after a kill: status $?"
[ "$(grep -c "design.OLC.new" design.out)" = 1 ] && grep -q "files left under a temporary name by an earlier run" design.out ||
  { no "the killed run's design.OLC.new is not named once"; grep -B2 -A3 "design.OLC.new" design.out; }
cd "$work" || exit 1

if [ $fail = 0 ]; then
  echo "held_names: all passed ($skipped parts skipped)"
fi
exit $fail
