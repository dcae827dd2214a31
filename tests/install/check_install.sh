#!/usr/bin/env bash
# The installed tree as a programmer gets it (cmake/install.cmake):
#   check_install.sh BUILD SOURCE WORK
# installs the build tree BUILD (its own objects, no second build) into WORK/prefix, then
# - checks that a build with fault points (KESTRUN_FAULTS, as its cache holds it) refuses an
#   install that does not ask for it, and that one without them installs unasked;
# - checks that no installed program or library has a run path naming BUILD, and that ldd of
#   the installed ktr names no build folder;
# - compiles each public header alone, with only the pkg-config flags (C headers as C and C++),
#   and links and runs a C program with Drevel's flags alone (-ldrevel);
# - builds examples/c and examples/fortran with the pkg-config flags alone and the CMake example
#   with find_package(Kestrun), and runs each on the KLN file that the installed klf2kln makes of
#   examples/strip.KLF; the QLM files they write are checked with the installed qlmdump;
# - moves the installed tree and starts ktr from its new place.
# Prints one line per check and "N passed, N failed"; exit status 1 when a check failed.
set -uo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) work=$3
rm -rf "$work" && mkdir -p "$work" && work=$(cd "$work" && pwd)
# The prefix lies outside the build folder, so that a path into it is told from one into the
# build folder; it is removed at the end when every check passed.
prefix_dir=$(mktemp -d /tmp/kestrun_install_XXXXXX) || exit 1
prefix=$prefix_dir/prefix
passed=0 failed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
check() {  # check WHAT COMMAND...: the command's output is shown on failure
  local what=$1; shift
  if out=$("$@" 2>&1); then pass "$what"; else fail "$what"; echo "$out"; fi
}
finish() {
  echo "$passed passed, $failed failed"
  if [ "$failed" -eq 0 ]; then
    rm -rf "$prefix_dir"
    exit 0
  fi
  echo "(the installed tree is left in $prefix_dir)"
  exit 1
}

# The build's fault points (cmake/install.cmake refuses a build with them unless asked).
faults=$(sed -n 's/^KESTRUN_FAULTS:BOOL=//p' "$build/CMakeCache.txt" 2>/dev/null)
case "$faults" in
  ON|on|1|TRUE|true|YES|yes|Y|y) faults=ON ;;
  *) faults=OFF ;;
esac
if ! KESTRUN_INSTALL_TEST_BUILD=1 cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  fail "cmake --install"; cat "$work/install.log"; finish
fi
pass "cmake --install into $prefix"
if [ "$faults" = ON ]; then
  # The test build refuses an install that does not ask for it.
  if cmake --install "$build" --prefix "$work/refused" >"$work/refused.log" 2>&1; then
    fail "the test build installs without KESTRUN_INSTALL_TEST_BUILD"
  elif grep -q "is the test build, with fault points" "$work/refused.log" && [ ! -e "$work/refused/bin/ktr" ]; then
    pass "the test build is not installed unasked"
  else
    fail "refusal of the test build"; cat "$work/refused.log"
  fi
else
  # A build without fault points installs as make install's does, without being asked.
  if cmake --install "$build" --prefix "$work/plain" >"$work/plain.log" 2>&1 && [ -x "$work/plain/bin/ktr" ]; then
    pass "the build without fault points installs unasked"
  else
    fail "install of the build without fault points"; cat "$work/plain.log"
  fi
fi

libdir=$(cd "$prefix" && ls -d lib*/pkgconfig 2>/dev/null | head -1)
libdir=$prefix/${libdir%/pkgconfig}
for f in bin/ktr bin/klf2kln bin/qlmdump bin/DataBase.so; do
  [ -x "$prefix/$f" ] || [ -f "$prefix/$f" ] && pass "installed $f" || fail "installed $f"
done
for lib in kplatform drevel quillmark quillmarkd; do
  real=$(ls "$libdir"/lib$lib.so.*.*.* 2>/dev/null | head -1)
  soname=$(readelf -d "$real" 2>/dev/null | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  version=${real##*.so.}
  if [ -n "$real" ] && [ "$soname" = "lib$lib.so.${version%%.*}" ] && [ -L "$libdir/lib$lib.so" ] &&
     [ -L "$libdir/$soname" ]; then
    pass "lib$lib: $(basename "$real"), SONAME $soname"
  else
    fail "lib$lib: versioned file and SONAME ($real, $soname)"
  fi
done
for f in "$prefix"/bin/* "$libdir"/lib*.so.*.*.*; do
  rpath=$(readelf -d "$f" 2>/dev/null | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  case "$rpath" in
    *"$build"*|*/work/*|/*) fail "run path of ${f#$prefix/}: $rpath" ;;
    '$ORIGIN'*) pass "run path of ${f#$prefix/}: $rpath" ;;
    *) fail "run path of ${f#$prefix/}: '$rpath'" ;;
  esac
done
ldd_out=$(env -u LD_LIBRARY_PATH ldd "$prefix/bin/ktr" 2>&1)
if echo "$ldd_out" | grep -q -e "$build" -e "not found"; then
  fail "ldd of the installed ktr"; echo "$ldd_out"
elif echo "$ldd_out" | grep -q "libdrevel.so.[0-9]* => $prefix/bin/\.\./"; then
  pass "ldd of the installed ktr names the installed libraries, no build folder"
else
  fail "ldd of the installed ktr does not find libdrevel.so in $prefix"; echo "$ldd_out"
fi

# pkg-config sees the installed tree only.
export PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR=$libdir/pkgconfig
check "pkg-config knows drevel, quillmark and quillmarkd" pkg-config --exists drevel quillmark quillmarkd
set -- $(pkg-config --libs drevel)
if [ $# -eq 2 ] && [ "${1#-L}" != "$1" ] && [ "$(cd "${1#-L}" && pwd -P)" = "$(cd "$libdir" && pwd -P)" ] &&
   [ "$2" = -ldrevel ]; then
  pass "Drevel links -ldrevel alone: $*"
else
  fail "pkg-config --libs drevel: $*"
fi
cflags=$(pkg-config --cflags drevel quillmark)
if grep -rqE '#include "(felib|writer|platform|program)/' "$prefix/include"; then
  fail "installed headers include the source tree's paths"; grep -rnE '#include "(felib|writer|platform|program)/' "$prefix/include"
else
  pass "no installed header includes the source tree's paths"
fi
cd "$work" || exit 1
for h in drevel.h qlma_c.h qlma_status.h qlmf.h; do
  printf '#include <%s>\nint main(void) { return 0; }\n' "$h" >"h_$h.c"
  check "$h alone in C" cc -std=c99 -Wall -Wextra -Werror $cflags -c "h_$h.c" -o "h_$h.o"
done
for h in drevel.h qlma_c.h qlma_status.h qlmf.h qlma.hpp; do
  printf '#include <%s>\nint main() { return 0; }\n' "$h" >"h_$h.cpp"
  check "$h alone in C++17" c++ -std=c++17 -Wall -Wextra -Werror $cflags -c "h_$h.cpp" -o "h_$h.o"
done

# A C program that uses Drevel alone, linked with Drevel's flags alone (no -lkplatform).
cat >drevel_only.c <<'EOC'
#include <stdio.h>
#include <drevel.h>
int main(void) {
  int32_t ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
  KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
  char text[60];
  RINF73(&ierr, text, sizeof text);
  printf("drevel started: %d\n", (int)ierr);
  return ierr != 0;
}
EOC
if check "C program with Drevel's flags alone" cc -std=c99 drevel_only.c $(pkg-config --cflags --libs drevel) -o drevel_only &&
   out=$(LD_LIBRARY_PATH=$libdir ./drevel_only 2>&1) && echo "$out" | grep -q "drevel started: 0"; then
  pass "it runs"
else
  fail "the Drevel-only program"; echo "${out:-}"
fi

# The model: examples/strip.KLF through the installed klf2kln.
cp "$source/examples/strip.KLF" .
check "installed klf2kln makes strip.KLN" env -u LD_LIBRARY_PATH "$prefix/bin/klf2kln" -q strip.KLF strip.KLN
nodes=$(grep -c '^GCOORD' strip.KLF)
run_example() {  # run_example NAME PROGRAM
  local name=$1 prog=$2
  if out=$(LD_LIBRARY_PATH=$libdir "$prog" strip.KLN "$name.qlm" 2>&1) &&
     echo "$out" | grep -q "kln2qlm: $nodes nodes of strip.KLN written to $name.qlm" &&
     [ "$(env -u LD_LIBRARY_PATH "$prefix/bin/qlmdump" --check "$name.qlm")" = "blocks: 2" ] &&
     env -u LD_LIBRARY_PATH "$prefix/bin/qlmdump" --read "$name.qlm" >/dev/null &&
     grep -q "^Num nodes: $nodes$" "$name.qlm.txt"; then
    pass "$name example reads the KLN file and writes a QLM file of $nodes nodes"
    # Every example writes the same file (but for the date of the export).
    grep -v -e '^File: ' -e 'EXPORT_DATE' "$name.qlm.txt" >"$name.dump"
    if [ "$name" != c ] && [ -f c.dump ]; then
      cmp -s c.dump "$name.dump" && pass "$name example's QLM file is the C example's" ||
        fail "$name example's QLM file differs from the C example's"
    fi
  else
    fail "$name example run"; echo "$out"
  fi
}
if check "C example built with pkg-config flags alone" \
     cc -std=c99 -Wall -Wextra -Werror "$source/examples/c/kln2qlm.c" $(pkg-config --cflags --libs drevel quillmark) \
     -o kln2qlm_c; then
  run_example c ./kln2qlm_c
fi
if command -v gfortran >/dev/null; then
  if check "Fortran example built with pkg-config flags alone" \
       gfortran -Wall "$source/examples/fortran/kln2qlm.f90" $(pkg-config --libs drevel quillmark) -o kln2qlm_f; then
    run_example fortran ./kln2qlm_f
  fi
else
  fail "no gfortran for the Fortran example (tools/install-deps.sh installs it)"
fi
if check "CMake example configured with find_package(Kestrun)" \
     env -u CMAKE_C_COMPILER_LAUNCHER cmake -S "$source/examples/cmake" -B cmake-example -DCMAKE_PREFIX_PATH="$prefix" &&
   check "CMake example built" cmake --build cmake-example; then
  run_example cmake cmake-example/kln2qlm
fi

# The tree moved elsewhere: the relative run paths still find the libraries.
mv "$prefix" "$prefix_dir/moved"
prefix=$prefix_dir/moved
if out=$(env -u LD_LIBRARY_PATH "$prefix/bin/ktr" -V 2>&1) && [ -n "$out" ]; then
  pass "the installed tree moved: ktr -V gives$out"
else
  fail "ktr of the moved tree"; echo "$out"
fi
finish
