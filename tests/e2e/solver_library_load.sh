#!/usr/bin/env bash
# The solver libraries (CHOLMOD, and through it BLAS and LAPACK) loaded at their first use:
# - a broken libcholmod.so.3 first in LD_LIBRARY_PATH (an empty file, a library with an
#   undefined symbol, a library without the routines) stops a run that solves (the stage run
#   of stage_restart_design: a factorisation) and a General-Method design on 4 design threads
#   (gm_sections: the eigenvalue routine), the latter with the libraries loaded ahead on the
#   run's thread and with their load left to the first call on a design thread (the fault
#   setting lapack=late): status 1, the listing names the library and the loader's reason;
# - with the system's library, the General-Method design on 4 threads loads them on the run's
#   own thread, before the design threads start ("lapack-load-main" in the threads= record of
#   the fault points), and with lapack=late on a design thread; both end 0 with one listing.
# The parts that need the fault points are skipped, saying so, in a build without them: the
# test is then a skipped one (status 77) once the others have passed.
#   solver_library_load.sh <ktr> <klf2kln> <cc> <stage case folder> <GM case folder> <work folder> <faults | plain>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
cc=$3
stage_case=$(readlink -f "$4")
gm_case=$(readlink -f "$5")
work=$6
faults=${7:?faults or plain}
joiner=$(readlink -f "$(dirname "$0")")/join_lines.awk
rm -rf "$work" && mkdir -p "$work" || exit 1
work=$(readlink -f "$work")
fail=0 passed=0
no() { echo "FAIL: $*"; fail=1; }
ok() { passed=$((passed + 1)); }

# The broken libraries, one folder each: name|how it is made|the reason the listing gives.
mkdir -p "$work/libs" && cd "$work/libs" || exit 1
printf 'extern void kestrun_missing_routine(void);\nvoid f(void) { kestrun_missing_routine(); }\n' >undefined.c
printf 'int f(void) { return 0; }\n' >bare.c
mkdir empty undefined bare
: >empty/libcholmod.so.3
"$cc" -shared -fPIC -o undefined/libcholmod.so.3 undefined.c || exit 1
"$cc" -shared -fPIC -o bare/libcholmod.so.3 bare.c || exit 1
cases=(
  "empty|$work/libs/empty/libcholmod.so.3: file too short"
  "undefined|$work/libs/undefined/libcholmod.so.3: undefined symbol: kestrun_missing_routine"
  "bare|$work/libs/bare/libcholmod.so.3 is loaded, but neither it nor the libraries it loads has dgemm_, dsyrk_, dtrsm_, dpotrf_, dsyev_"
)

# run FOLDER INPUT LIBFOLDER THREADS FAULTS: ktr in FOLDER (a fresh copy of the case), its status.
fresh() {  # fresh NAME CASE: a copy of the case's fixtures, its card files converted
  rm -rf "$work/$1" && mkdir -p "$work/$1" && cp -r "$2"/. "$work/$1/" || exit 1
  (cd "$work/$1" && for k in *.KLF; do [ -f "$k" ] && "$klf2kln" -q "$k"; done) >/dev/null 2>&1
}
listing_has() {  # listing_has FILE TEXT
  LC_ALL=C awk -f "$joiner" "$1" | grep -qF -- "$2"
}

for c in "${cases[@]}"; do
  lib=${c%%|*} reason=${c#*|}
  runs=("stage|stage.INP|1|" "gm|gm_sections.INP|4|")
  [ "$faults" = faults ] && runs+=("gm_late|gm_sections.INP|4|lapack=late")
  for run in "${runs[@]}"; do
    IFS='|' read -r what input threads hook <<<"$run"
    case $what in stage) from=$stage_case ;; *) from=$gm_case ;; esac
    name=${what}_$lib
    fresh "$name" "$from"
    (cd "$work/$name" && KESTRUN_THREADS=$threads KTR_FAULTS=$hook LD_LIBRARY_PATH="$work/libs/$lib" \
      timeout 120 "$ktr" "$input") >"$work/$name/console" 2>&1
    st=$?
    out=$work/$name/${input%.INP}.out
    if [ $st -ne 1 ]; then
      no "$name: status $st, expected 1"
    elif ! listing_has "$out" " ***ERROR : the solver library libcholmod.so.3 cannot be loaded" ||
         ! listing_has "$out" "    reason : $reason"; then
      no "$name: the listing does not name the library and the reason ($reason)"
      grep -A4 -i "error" "$out" | head -12
    else
      ok
    fi
  done
done

# With the system's libraries: where the load is made.
if [ "$faults" = plain ]; then
  echo "skip: a build without fault points: the late load and where the load is made"
else
  for late in "" lapack=late; do
    name=gm_system${late:+_late}
    fresh "$name" "$gm_case"
    (cd "$work/$name" && KESTRUN_THREADS=4 KTR_FAULTS="threads=$work/$name/record $late" \
      timeout 120 "$ktr" gm_sections.INP) >"$work/$name/console" 2>&1
    st=$?
    want=lapack-load-main
    [ -n "$late" ] && want=lapack-load-helper
    loads=$(awk '$3 ~ /^lapack-load/ { print $3 }' "$work/$name/record" | tr '\n' ' ')
    if [ $st -ne 0 ]; then
      no "$name: status $st"; tail -n 12 "$work/$name/gm_sections.out"
    elif [ "$loads" != "$want " ]; then
      no "$name: the libraries loaded by '${loads% }', expected one load by $want (4 design threads${late:+, $late})"
    else
      ok
    fi
  done
fi
echo "$passed passed"
[ $fail = 0 ] && [ "$faults" = plain ] && exit 77
exit $fail
