#!/usr/bin/env bash
# BLAS (OpenBLAS) is loaded where it is used and nowhere else, one thread a call, and a work
# buffer it cannot map stops the run instead of spinning. Each run under `timeout`, its status:
# - klf2kln and a C program of Drevel's (they use no BLAS) as an ordinary user under a process
#   limit of 1 to 8 and under memory limits: they do their work, status 0 (a BLAS loaded with
#   them would start its pool as it loads and die with SIGINT, status 130, before main);
# - the stage run of stage_restart_design (a factorisation) under `ulimit -v` 80000 to 160000:
#   status 0, or status 1 with the solver's memory message in the listing; never a hang.
#   blas_limits.sh <ktr> <klf2kln> <C program> <examples folder> <case folder> <work folder>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
cprog=$(readlink -f "$3")
examples=$(readlink -f "$4")
case_dir=$(readlink -f "$5")
work=$6
fail=0
passed=0
no() { echo "FAIL: $*"; fail=1; }
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1
mkdir user stage && cp "$examples/design.KLF" user/ && cp "$case_dir"/{T1.FEM,cant.KLF,stage.INP} stage/ || exit 1

# As an ordinary user (a process limit counts the user's processes: root's are many).
# The work folder and the build tree may lie below a folder only root may enter (a clone made
# by mktemp -d): the user works in a folder of its own under /tmp, with copies of the two
# programs and of the build's libraries they load.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  reach=$(mktemp -d /tmp/kestrun-blas-limits.XXXXXX) || exit 1
  trap 'rm -rf "$reach"' EXIT
  mkdir "$reach/bin" "$reach/lib" "$reach/user" || exit 1
  for prog in "$klf2kln" "$cprog"; do
    cp "$prog" "$reach/bin/" || exit 1
    ldd "$prog" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' | while read -r soname path; do
      case $path in /lib/* | /usr/*) ;; *) cp -L "$path" "$reach/lib/$soname" ;; esac
    done
  done
  cp user/design.KLF "$reach/user/" && chmod -R a+rX "$reach" && chmod 777 "$reach/user" || exit 1
  as_nobody() {
    timeout 60 setpriv --reuid=nobody --regid=nogroup --clear-groups env LD_LIBRARY_PATH="$reach/lib" bash -c "$1"
  }
  for u in 1 2 4 8; do
    rm -f "$reach/user/x.KLN"
    as_nobody "cd '$reach/user' && ulimit -u $u && exec '$reach/bin/$(basename "$klf2kln")' -q design.KLF x.KLN" >user/console 2>&1
    st=$?
    if [ $st -ne 0 ] || [ ! -s "$reach/user/x.KLN" ]; then no "klf2kln as nobody, ulimit -u $u: status $st"; cat user/console; else passed=$((passed + 1)); fi
    as_nobody "cd '$reach/user' && ulimit -u $u && exec '$reach/bin/$(basename "$cprog")'" >user/console 2>&1
    st=$?
    if [ $st -ne 0 ]; then no "$(basename "$cprog") as nobody, ulimit -u $u: status $st"; tail -3 user/console; else passed=$((passed + 1)); fi
  done
else
  echo "note: not root (or no setpriv): the process limits as another user are not tried"
fi

# Memory limits: no pool, no buffer of 128 MB for a program that needs none.
for v in 40000 80000; do
  rm -f user/x.KLN
  (cd user && ulimit -v $v && exec timeout 60 "$klf2kln" -q design.KLF x.KLN) >user/console 2>&1
  st=$?
  if [ $st -ne 0 ] || [ ! -s user/x.KLN ]; then no "klf2kln under ulimit -v $v: status $st"; cat user/console; else passed=$((passed + 1)); fi
  (cd user && ulimit -v $v && exec timeout 60 "$cprog") >user/console 2>&1
  st=$?
  if [ $st -ne 0 ]; then no "$(basename "$cprog") under ulimit -v $v: status $st"; tail -3 user/console; else passed=$((passed + 1)); fi
done

# The factorisation under memory limits: its end, never a hang.
cd stage || exit 1
"$klf2kln" -q cant.KLF >/dev/null || { no "klf2kln cant.KLF"; exit 1; }
for v in 80000 120000 160000; do
  rm -f stage.out CANT_1.STEP
  (ulimit -v $v && KESTRUN_THREADS=1 exec timeout 60 "$ktr" stage.INP) >console 2>&1
  st=$?
  case $st in
    0) passed=$((passed + 1)) ;;
    1)
      if grep -q -e "^ *\*\*\*ERROR when solving the system : not enough memory" -e "^\*\*\*Error met during allocation of memory" stage.out 2>/dev/null; then
        [ -e CANT_1.STEP ] && no "ulimit -v $v: the STEP file of a failed run is left"
        passed=$((passed + 1))
      else
        no "the stage run under ulimit -v $v: status 1 without the memory message"; tail -12 stage.out 2>/dev/null
      fi
      ;;
    *) no "the stage run under ulimit -v $v: status $st (124: it did not end)"; tail -5 console ;;
  esac
done
[ $fail -eq 0 ] && echo "blas_limits: $passed passed, 0 failed"
exit $fail
