#!/usr/bin/env bash
# No program or library of the build tree loads code from the folder it is started in:
#   build_run_paths.sh BUILD CC WORK
# - every ELF program and shared library under BUILD (the build's own internals, CMakeFiles/,
#   and the tests' work folders, where installed copies lie, left out) has a run path
#   (RUNPATH or RPATH) of absolute elements or elements relative to the file itself ($ORIGIN):
#   an empty element, or one relative to the current folder, makes the loader look there;
# - libraries planted in a working folder (a libbz2.so.1.0 and a libcholmod.so.3 whose
#   constructor leaves a mark in the folder) are not loaded by `ktr -v`, `qlmdump --check` on
#   a QLM file, nor by a run that solves (the stage run of tests/e2e/cases/stage_restart_design,
#   whose solver loads CHOLMOD at its first factorisation); that run ends 0.
# Prints one line per finding and "N passed, N failed"; exit status 1 when a check failed.
set -uo pipefail
build=$(cd "$1" && pwd) cc=$2 work=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
passed=0 failed=0
pass() { passed=$((passed + 1)); }
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
rm -rf "$work" && mkdir -p "$work" && work=$(cd "$work" && pwd) || exit 1

# 1. The run paths.
checked=0
while IFS= read -r -d '' f; do
  [ "$(head -c 4 "$f" 2>/dev/null | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  dyn=$(readelf -d "$f" 2>/dev/null) || continue
  case "$dyn" in *"(NEEDED)"*|*"(SONAME)"*) ;; *) continue ;; esac
  checked=$((checked + 1))
  rp=$(printf '%s\n' "$dyn" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
  [ -n "$rp" ] || { pass; continue; }
  bad=
  # Every element, the empty ones at either end or between two colons too.
  IFS=: read -r -a parts <<<"$rp:"
  if [ "${rp: -1}" = : ] || [ "${rp:0:1}" = : ] || [[ $rp == *::* ]]; then bad="an empty element"; fi
  for p in "${parts[@]}"; do
    case "$p" in
      /*|'$ORIGIN'|'$ORIGIN/'*|'${ORIGIN}'|'${ORIGIN}/'*) ;;
      '') ;;
      *) bad="the relative element '$p'" ;;
    esac
  done
  if [ -n "$bad" ]; then fail "run path of ${f#$build/}: [$rp] has $bad"; else pass; fi
done < <(find "$build" \( -name CMakeFiles -o -path "$build/tests" \) -prune -o -type f \( -perm -u+x -o -name '*.so*' \) -print0)
for must in ktr klf2kln qlmdump libkplatform.so libdrevel.so libquillmark.so libquillmarkd.so DataBase.so; do
  [ -e "$build/$must" ] || fail "$must is not in $build"
done
echo "run paths: $checked programs and libraries read"

# 2. Planted libraries: a constructor that leaves its name in the folder it is loaded in.
mkdir -p "$work/plant" "$work/run" || exit 1
cat >"$work/plant/plant.c" <<'EOF'
#include <fcntl.h>
#include <unistd.h>
__attribute__((constructor)) static void planted(void) {
  int fd = open("PLANTED_LIBRARY_LOADED", O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd >= 0) { (void)write(fd, PLANT "\n", sizeof PLANT); close(fd); }
}
/* What the programs take of the real ones, so that a loaded plant never stops a program
   before its constructor has run. */
int BZ2_bzBuffToBuffCompress(void) { return -1; }
int BZ2_bzBuffToBuffDecompress(void) { return -1; }
int BZ2_bzDecompress(void) { return -1; }
int BZ2_bzDecompressEnd(void) { return -1; }
int BZ2_bzDecompressInit(void) { return -1; }
EOF
for lib in libbz2.so.1.0 libcholmod.so.3; do
  "$cc" -shared -fPIC -DPLANT="\"$lib\"" -Wl,-soname,"$lib" -o "$work/run/$lib" "$work/plant/plant.c" ||
    { fail "cannot build the planted $lib"; echo "$passed passed, $failed failed"; exit 1; }
done
chmod 777 "$work/run"
cp "$source_dir/tests/e2e/cases/stage_restart_design"/{T1.FEM,cant.KLF,stage.INP} "$work/run/" || exit 1
planted() {  # planted WHAT: the mark must not be there
  if [ -e "$work/run/PLANTED_LIBRARY_LOADED" ]; then
    fail "$1 loaded a library of the working folder: $(tr '\n' ' ' <"$work/run/PLANTED_LIBRARY_LOADED")"
    rm -f "$work/run/PLANTED_LIBRARY_LOADED"
  else
    pass
  fi
}
(cd "$work/run" && env -u LD_LIBRARY_PATH "$build/ktr" -v) >"$work/ktr_v.console" 2>&1
planted "ktr -v"
(cd "$work/run" && env -u LD_LIBRARY_PATH "$build/klf2kln" -q cant.KLF cant.KLN) >"$work/klf2kln.console" 2>&1 ||
  fail "klf2kln cant.KLF: status $? ($(tail -n 2 "$work/klf2kln.console"))"
planted "klf2kln"
(cd "$work/run" && env -u LD_LIBRARY_PATH KESTRUN_THREADS=1 "$build/ktr" stage.INP) >"$work/stage.console" 2>&1
st=$?
planted "the stage run's solve"
if [ $st -ne 0 ]; then fail "the stage run with the planted libraries beside it: status $st"; tail -n 15 "$work/run/stage.out"; else pass; fi
if [ -e "$build/qlmdump" ]; then
  qlm=$(ls "$work/run"/*.qlm "$work/run"/*.QLM 2>/dev/null | head -1)
  if [ -n "$qlm" ]; then
    (cd "$work/run" && env -u LD_LIBRARY_PATH "$build/qlmdump" --check "$(basename "$qlm")") >"$work/qlmdump.console" 2>&1
    planted "qlmdump --check"
  else
    (cd "$work/run" && env -u LD_LIBRARY_PATH "$build/qlmdump" --check none.qlm) >"$work/qlmdump.console" 2>&1
    planted "qlmdump"
  fi
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
