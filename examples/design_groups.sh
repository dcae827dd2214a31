#!/bin/sh
# design_groups.sh : a design run in design-case groups, on one machine or on a Slurm cluster.
#
#     design_groups.sh [--local | --slurm] SECTIONS.INP MERGE.INP GROUP.INP...
#
# SECTIONS.INP cuts the shell sections onto the OLC-file (OLCFI NF=), once, before anything
# else. Each GROUP.INP attaches that OLC-file (OLCFI OF=), holds its own design cases and
# writes its own numbered DEC-file (DECFI NF=name_1, name_2, ... in the order of the
# arguments); MERGE.INP merges them (DECFI MF=name ID=1-n, n the number of groups) and prints
# the tables and plot files. The groups serve the modes whose result for a design case
# depends on that case alone (EXECD DM=V, the checks, the UR tables); the area design
# (EXECD DM=A) takes every design case in one run.
#
#   --local   runs the steps one after another here: the sections, group 1, group 2, ...,
#             the merge; it stops at the first run that fails.
#   --slurm   submits them with sbatch from this folder: the sections as one job, the groups
#             as one array job (--array=1-n, task i runs group i) that starts when the
#             sections job has ended well, the merge as a job that starts when every task of
#             the array has ended well (--dependency=afterok:); a job whose dependency
#             failed is taken off the queue (--kill-on-invalid-dep=yes).
#   Without either, --slurm when sbatch is on the PATH, --local when it is not. Run it in a
#   folder without the OLC- and DEC-files of an earlier run: the runs make them new.
#
# KTR names the program (default: ktr on the PATH); the jobs of --slurm take it, and the rest
# of the environment, from the shell that submits them. Options of sbatch (partition, time
# limit, cores per task, ...) go in its input environment variables (SBATCH_PARTITION,
# SBATCH_TIMELIMIT, ...) or in #SBATCH lines of a copy of this script. The listing of an
# input X.INP is X.out in this folder.
#
# After the merge the script checks that its listing names one merged DEC-file per group: a
# group that wrote no DEC-file, or wrote another group's number, would otherwise be left out
# of the tables without a word. It also reports the design cases that two groups hold (the
# merge's warnings), which the merged tables hold twice.
set -eu

ktr=${KTR:-ktr}
me=design_groups.sh

die() {
  echo "$me: $*" >&2
  exit 1
}

run() {
  echo "$me: $ktr $1"
  "$ktr" "$1" < /dev/null || die "the run of $1 ended with status $?; see its listing"
}

# The listing of MERGE.INP must name $1 DEC-files to be merged.
check_merge() {
  out=${2%.*}.out
  [ -f "$out" ] || die "no listing $out of the merge"
  found=$(grep -c '^ \.DEC-file to be merged: ' "$out") || found=0
  [ "$found" -eq "$1" ] ||
    die "$2 merged $found DEC-file(s) for $1 group(s): its tables lack design cases; see $out" \
      "(group i writes DECFI NF=name_i, i = 1 to $1, the merge reads DECFI MF=name ID=1-$1)"
  echo "$me: $found DEC-files merged by $2"
  # A design case that two groups hold is in the merged tables twice: the merge names each.
  twice=$(grep -c '^ \*\*\*WARNING : design case .* is in two merged sets' "$out") || twice=0
  [ "$twice" -eq 0 ] ||
    echo "$me: $2 merged $twice design case(s) a second time (held by two groups); see the warnings in $out" >&2
}

# The steps of the jobs that --slurm submits (this script, run by sbatch).
case ${1-} in
  --job-run)
    run "$2"
    exit 0
    ;;
  --job-group)
    shift
    i=${SLURM_ARRAY_TASK_ID:-}
    case $i in '' | *[!0-9]*) die "--job-group runs as a task of an array job" ;; esac
    [ "$i" -ge 1 ] && [ "$i" -le "$#" ] || die "array task $i has no group input"
    shift $((i - 1))
    run "$1"
    exit 0
    ;;
  --job-merge)
    run "$3"
    check_merge "$2" "$3"
    exit 0
    ;;
esac

mode=
case ${1-} in
  --local | --slurm)
    mode=${1#--}
    shift
    ;;
  -*) die "unknown option $1" ;;
esac
[ "$#" -ge 3 ] || die "usage: $me [--local | --slurm] SECTIONS.INP MERGE.INP GROUP.INP..."
for f in "$@"; do
  case $f in -*) die "an input name may not start with -: $f" ;; esac
  [ -f "$f" ] || die "no input file $f"
done
if [ -z "$mode" ]; then
  if command -v sbatch > /dev/null 2>&1; then mode=slurm; else mode=local; fi
fi

sections=$1
merge=$2
shift 2
n=$#

if [ "$mode" = local ]; then
  run "$sections"
  for g in "$@"; do run "$g"; done
  run "$merge"
  check_merge "$n" "$merge"
  exit 0
fi

command -v sbatch > /dev/null 2>&1 || die "--slurm needs sbatch on the PATH"
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
# sbatch --parsable prints the job id, followed by ;cluster on a federation.
submit() {
  id=$(sbatch --parsable "$@") || die "sbatch failed"
  echo "${id%%;*}"
}
cut=$(submit --job-name=sections "$script" --job-run "$sections")
echo "$me: sections job $cut ($sections)"
groups=$(submit --job-name=groups --array="1-$n" --dependency="afterok:$cut" --kill-on-invalid-dep=yes \
  "$script" --job-group "$@")
echo "$me: group array job $groups ($n tasks)"
merged=$(submit --job-name=merge --dependency="afterok:$groups" --kill-on-invalid-dep=yes \
  "$script" --job-merge "$n" "$merge")
echo "$me: merge job $merged ($merge)"
