# Sourced by the shell e2e tests that run ktr on a disk of their own, in a mount namespace of
# their own (unshare -m), and by those that want only its set-up:
#   . own_disk.sh <ktr> <klf2kln> <examples folder> <work folder>
# sets ktr, klf2kln and examples (absolute), makes the work folder anew with model/ and disk/
# in it (work: its absolute path), defines fail, joined and on_own_tmpfs, and goes to work/model.
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
examples=$(readlink -f "$3")
fail() { echo "FAIL: $*"; exit 1; }
# joined <file>: the file with ktr's continued lines joined (join_lines.awk): a line that names
# a file in a long work folder goes on past column 164.
export JOIN_LINES
JOIN_LINES=$(readlink -f "$(dirname "${BASH_SOURCE[0]}")")/join_lines.awk
joined() { LC_ALL=C awk -f "$JOIN_LINES" "$1"; }
rm -rf "$4" && mkdir -p "$4/model" "$4/disk" || exit 1
work=$(readlink -f "$4")
cd "$work/model" || exit 1
# on_own_tmpfs <size> <script>: runs the script (bash text) in a mount namespace of its own with
# a tmpfs of that size on work/disk, KTR, MODEL (work/model), DISK (work/disk), fail, joined
# and KESTRUN_THREADS=1 set for it; its status is the test's. Where no namespace may be made or
# the tmpfs cannot be mounted, the test is skipped (status 77) with a line that says so.
on_own_tmpfs() {
  if ! unshare -m true 2> unshare.log; then
    echo "skip: no mount namespace may be made here"
    exit 77
  fi
  export KTR=$ktr MODEL=$work/model DISK=$work/disk KESTRUN_THREADS=1 TMPFS_SIZE=$1
  unshare -m bash -c 'set -u
fail() { echo "FAIL: $*"; exit 1; }
joined() { LC_ALL=C awk -f "$JOIN_LINES" "$1"; }
mount -t tmpfs -o size="$TMPFS_SIZE" tmpfs "$DISK" || { echo "skip: no tmpfs may be mounted here"; exit 77; }
'"$2"
}
