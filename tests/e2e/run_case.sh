#!/usr/bin/env bash
# Runs one end-to-end case of ktr and compares what it produced with what the case expects.
#   run_case.sh <ktr> <case folder> <work folder> [threads]
# The case folder is copied into a fresh work folder (with the files of examples/ that its
# "examples" file names), every *.KLF card file there is converted into its KLN result file
# with klf2kln (built beside ktr), ktr runs there with the arguments of the case's "args" file
# (one per line) and its "stdin" file as standard input, and every expect.<file> /
# exact.<file> of the case is compared with <file> of the work folder after masking (see
# tests/e2e/README.md). The console is the file "console". Every run of ktr gets the setting
# KESTRUN_THREADS=threads (1 when not given: ctest runs the cases side by side).
set -u

ktr=$1
case_dir=$2
work=$3
export KESTRUN_THREADS=${4:-1}
name=$(basename "$case_dir")

fail() {
  echo "FAIL [$name]: $*"
  exit 1
}

[ -x "$ktr" ] || fail "no program at $ktr"
ktr=$(cd "$(dirname "$ktr")" && pwd)/$(basename "$ktr")
[ -d "$work" ] && chmod -R u+w "$work"
rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
# Case files other than the expectations are the run's fixtures.
for f in "$case_dir"/* "$case_dir"/.[!.]*; do
  [ -e "$f" ] || continue
  base=$(basename "$f")
  case "$base" in
    expect.*|exact.*|args|before|command|stdin|status|absent|present|examples|readonly|solver|fifo|filesize|README*) ;;
    *) cp -R "$f" "$work/" || fail "cannot copy $base" ;;
  esac
done
# Files of examples/: one per line, "name" or "name target" (a path inside the work folder).
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
if [ -f "$case_dir/examples" ]; then
  while read -r src dst || [ -n "$src" ]; do
    [ -n "$src" ] || continue
    dst=${dst:-$src}
    case "$dst" in /*|*..*) fail "examples: target $dst is not inside the work folder" ;; esac
    mkdir -p "$work/$(dirname "$dst")" && cp "$examples/$src" "$work/$dst" || fail "cannot copy examples/$src"
  done < "$case_dir/examples"
fi
work=$(cd "$work" && pwd -P)
# Fixtures the case wants write-protected (git keeps no such mode).
if [ -f "$case_dir/readonly" ]; then
  while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] && chmod a-w "$work/$file"
  done < "$case_dir/readonly"
fi

# Named pipes the case wants (git keeps none), with no writer.
if [ -f "$case_dir/fifo" ]; then
  while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] && { mkfifo "$work/$file" || fail "cannot make the pipe $file"; }
  done < "$case_dir/fifo"
fi

# The external solver's stand-in (tools/quonda_standin.md), built beside ktr: a copy in the
# work folder under each name of the case's "solver" file.
if [ -f "$case_dir/solver" ]; then
  standin=$(dirname "$ktr")/quonda_standin
  [ -x "$standin" ] || fail "no quonda_standin beside $ktr"
  while read -r s || [ -n "$s" ]; do
    [ -n "$s" ] || continue
    case "$s" in /*|*..*) fail "solver: $s is not inside the work folder" ;; esac
    mkdir -p "$work/$(dirname "$s")" && cp "$standin" "$work/$s" || fail "cannot copy the solver stand-in to $s"
  done < "$case_dir/solver"
fi

# FE models are kept as card text: each becomes its KLN result file before ktr runs.
klf2kln=$(dirname "$ktr")/klf2kln
while IFS= read -r -d '' klf; do
  [ -x "$klf2kln" ] || fail "no klf2kln beside $ktr"
  # In the file's own folder: the file library joins its names without blanks.
  (cd "$(dirname "$klf")" && "$klf2kln" -q "$(basename "$klf")") > "$work/.klf2kln.log" 2>&1 ||
    { cat "$work/.klf2kln.log"; fail "cannot convert ${klf#$work/}"; }
done < <(find "$work" -name '*.KLF' -print0)
rm -f "$work/.klf2kln.log"

args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r a || [ -n "$a" ]; do
    [ -n "$a" ] && args+=("$a")
  done < "$case_dir/args"
fi
stdin=/dev/null
[ -f "$case_dir/stdin" ] && stdin="$case_dir/stdin"

# A case's bin/ folder holds stand-ins of outside commands (the ABAQUS command): found first.
path=$PATH
[ -d "$work/bin" ] && path="$work/bin:$PATH"
# Earlier runs in the same work folder (files that the case's own run reads, such as an old
# design-case set): one run per line, its arguments separated by blanks; each must end with
# status 0, and its console goes to console.<n> (n = 1, 2, ...). They find the case's bin/
# first in PATH, as the case's own run does.
if [ -f "$case_dir/before" ]; then
  n=0
  while IFS= read -r line || [ -n "$line" ]; do
    [ -n "$line" ] || continue
    n=$((n + 1))
    read -r -a pre <<< "$line"
    (cd "$work" && PATH="$path" "$ktr" "${pre[@]}" < /dev/null > "$work/console.$n" 2>&1)
    pre_status=$?
    [ "$pre_status" = 0 ] || {
      echo "---- console.$n ----"; cat "$work/console.$n"
      fail "earlier run $n ($line) ended with status $pre_status"
    }
  done < "$case_dir/before"
fi

# A case's "command" names a script in the work folder (a fixture or a file of examples/)
# that runs in ktr's place, with the same arguments, input and checks; KTR names ktr for it.
main=$ktr
if [ -f "$case_dir/command" ]; then
  cmd=$(head -n 1 "$case_dir/command")
  [ -n "$cmd" ] || fail "command: no script named"
  case "$cmd" in /*|*..*) fail "command: $cmd is not inside the work folder" ;; esac
  [ -f "$work/$cmd" ] && [ -x "$work/$cmd" ] || fail "command: $cmd is not an executable file of the work folder"
  main=$work/$cmd
fi

# A file-size limit for ktr's run (ulimit -f, in blocks of 1024 bytes): the console is
# set with the limit too, and stays small: the files ktr writes are the ones that meet it.
limit=unlimited
[ -f "$case_dir/filesize" ] && limit=$(tr -d '[:space:]' < "$case_dir/filesize")
(cd "$work" && ulimit -f "$limit" && PATH="$path" KTR="$ktr" exec "$main" "${args[@]+"${args[@]}"}" < "$stdin" > "$work/console" 2>&1)
status=$?

want_status=0
[ -f "$case_dir/status" ] && want_status=$(tr -d '[:space:]' < "$case_dir/status")
[ "$status" = "$want_status" ] || {
  echo "---- console ----"; cat "$work/console"
  fail "exit status $status, expected $want_status"
}

# Masks for what changes from run to run: the work folder, the time a file was last saved
# (29-Dec-2026-20:38 or  1-Jan-2027-00:03, as the file status blocks print it), dates, times, CPU and clock
# figures, the user, the sign of a printed zero (a value that rounds to zero keeps the sign of
# its rounding noise, which follows the summation order of the machine's BLAS). Trailing
# blanks go too.
work_re=$(printf '%s' "$work" | sed 's/[][\.*^$/#]/\\&/g')
# A message line longer than the listing's 164 columns goes on in the next line: the pieces
# are joined first (join_lines.awk), so that the work folder is masked wherever it was split.
joiner=$(cd "$(dirname "$0")" && pwd)/join_lines.awk
mask() {
  LC_ALL=C awk -f "$joiner" "$1" |
  sed -E \
    -e "s#${work_re}#<WORK>#g" \
    -e 's/[ 0-9][0-9]-[A-Z][a-z]{2}-[0-9]{4}-[0-9]{2}:[0-9]{2}/<SAVED>/g' \
    -e 's/[0-9]{2}-[A-Z][a-z]{2}-[0-9]{2}/<DATE>/g' \
    -e 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/<TIME>/g' \
    -e 's/^(TOTAL CPU-TIME    : ).*/\1<CPU>/' \
    -e 's/^(TOTAL CLOCK-TIME  : ).*/\1<CLOCK>/' \
    -e 's/^(User Id      : ).*/\1<USER>/' \
    -e 's/^(USER:   ).*/\1<USER>/' \
    -e 's/^(FILST NAME=.* DATE=)[0-9]{8}(   RESP=).*/\1<DATE>\2<USER>/' \
    -e ':zero' -e 's/(^|[[:space:]])-(0\.0*)([[:space:]]|$)/\1 \2\3/' -e 't zero' \
    -e 's/[[:space:]]+$//' | awk 1
}

for f in absent present; do
  [ -f "$case_dir/$f" ] || continue
  while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    if [ "$f" = absent ] && [ -e "$work/$file" ]; then fail "$file should not exist"; fi
    if [ "$f" = present ] && [ ! -e "$work/$file" ]; then fail "$file is missing"; fi
  done < "$case_dir/$f"
done

checked=0
for e in "$case_dir"/expect.* "$case_dir"/exact.*; do
  [ -f "$e" ] || continue
  base=$(basename "$e")
  kind=${base%%.*}
  target=${base#*.}
  [ -f "$work/$target" ] || fail "$target was not written"
  mask "$work/$target" > "$work/.actual.$target"
  mask "$e" > "$work/.want.$target"
  if [ "$kind" = exact ]; then
    diff -u "$work/.want.$target" "$work/.actual.$target" > "$work/.diff.$target" || {
      cat "$work/.diff.$target"
      fail "$target differs"
    }
  elif [ -s "$work/.want.$target" ]; then
    missing=$(awk 'BEGIN { n = 0; k = 0 } NR == FNR { want[n++] = $0; next }
                   k < n && $0 == want[k] { k++ }
                   END { if (k < n) print "MISSING:" want[k] }' "$work/.want.$target" "$work/.actual.$target")
    if [ -n "$missing" ]; then
      echo "---- $target (masked) ----"; cat "$work/.actual.$target"
      fail "$target lacks, in order, the line: [${missing#MISSING:}]"
    fi
  fi
  checked=$((checked + 1))
done
[ "$checked" -gt 0 ] || [ -f "$case_dir/status" ] || [ -f "$case_dir/absent" ] ||
  [ -f "$case_dir/present" ] ||
  fail "the case checks nothing (no expect.*, exact.*, status, absent or present file)"
echo "ok [$name]: status $status, $checked file(s) compared"
