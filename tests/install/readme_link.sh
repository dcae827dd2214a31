#!/usr/bin/env bash
# The README's lines for building a program of one's own against an installed Kestrun, run as
# the README writes them:
#   readme_link.sh BUILD SOURCE WORK
# installs the build tree BUILD into a prefix of its own, takes the block of commands that
# follows the line "<!-- tests/install/readme_link.sh runs this block -->" in SOURCE/README.md,
# puts the prefix in place of the README's /opt/kestrun and runs the block with bash in WORK,
# beside a prog.c that starts Drevel, without LD_LIBRARY_PATH: the program it builds must start
# and end with status 0 (a library the loader cannot find ends it with status 127).
set -uo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) work=$3
rm -rf "$work" && mkdir -p "$work" && work=$(cd "$work" && pwd)
prefix_dir=$(mktemp -d /tmp/kestrun_readme_XXXXXX) || exit 1
prefix=$prefix_dir/prefix
fail() { echo "FAILED: $*"; echo "(the installed tree is left in $prefix_dir)"; exit 1; }

KESTRUN_INSTALL_TEST_BUILD=1 cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }

# The block: the fenced lines after the marker.
block=$(awk '/^<!-- tests\/install\/readme_link.sh runs this block -->$/ { mark = 1; next }
             mark && /^```/ { if (inside) exit; inside = 1; next }
             inside { print }' "$source/README.md")
[ -n "$block" ] || fail "README.md has no block after the marker line of readme_link.sh"
grep -q /opt/kestrun <<<"$block" || fail "the README's block does not name the prefix /opt/kestrun"
block=${block//\/opt\/kestrun/$prefix}

cat >"$work/prog.c" <<'EOC'
#include <stdio.h>
#include <drevel.h>
int main(void) {
  int32_t ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
  KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
  printf("drevel started: %d\n", (int)ierr);
  return ierr != 0;
}
EOC
# As a user's shell has it: no loader path, pkg-config's own search path.
if ! out=$(cd "$work" && env -u LD_LIBRARY_PATH -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH bash -e -c "$block" 2>&1); then
  echo "$out"
  fail "the README's block, run as written:"$'\n'"$block"
fi
grep -q "drevel started: 0" <<<"$out" || { echo "$out"; fail "the program the README builds did not start Drevel"; }
echo "ok: the README's block builds a program that starts:"$'\n'"$block"
rm -rf "$prefix_dir"
