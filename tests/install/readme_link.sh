#!/usr/bin/env bash
# The README's lines for building a program of one's own against an installed Kestrun, run as
# the README writes them:
#   readme_link.sh BUILD SOURCE WORK
# installs the build tree BUILD into a prefix of its own, writes into WORK the prog.c of the
# block after the line "<!-- tests/install/readme_link.sh builds this prog.c -->" in
# SOURCE/README.md, takes every block of commands after a line
# "<!-- tests/install/readme_link.sh runs this block -->", puts the prefix in place of the
# README's /opt/kestrun and runs the blocks one after another with bash in WORK (as at the top
# of a clone: WORK/examples is the clone's), without LD_LIBRARY_PATH: the programs they build
# must start and end with status 0 (a library the loader cannot find ends one with status 127),
# prog.c printing "drevel started: 0" and kln2qlm the nodes it wrote. The build lines in the
# comments of examples/c/kln2qlm.c and examples/fortran/kln2qlm.f90 (the comment lines after
# "Build against an installed Kestrun", from the one that sets PKG_CONFIG_PATH on) run so too,
# in a folder that holds the example's source: the programs they build must start as well.
set -uo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) work=$3
rm -rf "$work" && mkdir -p "$work" && work=$(cd "$work" && pwd)
prefix_dir=$(mktemp -d /tmp/kestrun_readme_XXXXXX) || exit 1
prefix=$prefix_dir/prefix
fail() { echo "FAILED: $*"; echo "(the installed tree is left in $prefix_dir)"; exit 1; }

KESTRUN_INSTALL_TEST_BUILD=1 cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }

# The fenced lines of every block after a marker line MARK, one block after another.
blocks() {
  awk -v mark="$1" '$0 == mark { want = 1; next }
                    want && /^```/ { if (inside) { inside = 0; want = 0 } else inside = 1; next }
                    inside { print }' "$source/README.md"
}
block=$(blocks "<!-- tests/install/readme_link.sh runs this block -->")
[ -n "$block" ] || fail "README.md has no block after the marker line of readme_link.sh"
grep -q /opt/kestrun <<<"$block" || fail "the README's block does not name the prefix /opt/kestrun"
block=${block//\/opt\/kestrun/$prefix}

# The prog.c the README shows, the program its first block builds.
blocks "<!-- tests/install/readme_link.sh builds this prog.c -->" >"$work/prog.c"
[ -s "$work/prog.c" ] || fail "README.md shows no prog.c after the marker line of readme_link.sh"
ln -s "$source/examples" "$work/examples"
# As a user's shell has it: no loader path, pkg-config's own search path.
if ! out=$(cd "$work" && env -u LD_LIBRARY_PATH -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH bash -e -c "$block" 2>&1); then
  echo "$out"
  fail "the README's block, run as written:"$'\n'"$block"
fi
grep -q "drevel started: 0" <<<"$out" || { echo "$out"; fail "the program the README builds did not start Drevel"; }
grep -q "kln2qlm: [1-9][0-9]* nodes of strip.KLN written to strip_nodes.qlm" <<<"$out" &&
  [ -s "$work/strip_nodes.qlm" ] || { echo "$out"; fail "the README's kln2qlm did not write the nodes of strip.KLN"; }
echo "ok: the README's blocks build programs that start:"$'\n'"$block"

# The build lines of an example's comments (comment marker MARK): the lines after the one that
# begins "Build against an installed Kestrun", from "export PKG_CONFIG_PATH" up to the first
# one that is not a command.
comment_lines() {  # comment_lines FILE MARK
  awk -v mark="$2" 'index($0, "Build against an installed Kestrun") { want = 1; next }
                    !want { next }
                    { line = $0; sub("^[ ]*" mark "[ ]*", "", line) }
                    line ~ /^export PKG_CONFIG_PATH=/ { cmd = 1 }
                    cmd && (line ~ /^(export|cc|gfortran) /) { print line; next }
                    cmd { exit }' "$1"
}
kln=$(cd "$work" && ls strip.KLN)
for example in c/kln2qlm.c:'[*]' fortran/kln2qlm.f90:'!'; do
  file=${example%%:*} mark=${example#*:}
  [ "${file#fortran/}" != "$file" ] && ! command -v gfortran >/dev/null && fail "no gfortran for the Fortran example"
  lines=$(comment_lines "$source/examples/$file" "$mark")
  [ -n "$lines" ] || fail "examples/$file has no build lines after \"Build against an installed Kestrun\""
  grep -q /opt/kestrun <<<"$lines" || fail "the build lines of examples/$file do not name the prefix /opt/kestrun"
  lines=${lines//\/opt\/kestrun/$prefix}
  dir="$work/comment_${file%%/*}"
  mkdir -p "$dir" && cp "$source/examples/$file" "$dir/" && cp "$work/$kln" "$dir/"
  if ! out=$(cd "$dir" && env -u LD_LIBRARY_PATH -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH bash -e -c "$lines
./kln2qlm strip.KLN strip_nodes.qlm" 2>&1); then
    echo "$out"
    fail "the build lines in the comments of examples/$file, run as written:"$'\n'"$lines"
  fi
  grep -q "kln2qlm: [1-9][0-9]* nodes of strip.KLN written to strip_nodes.qlm" <<<"$out" ||
    { echo "$out"; fail "the program the comments of examples/$file build did not write the nodes"; }
  echo "ok: the build lines of examples/$file build a program that starts:"$'\n'"$lines"
done
rm -rf "$prefix_dir"
