#!/bin/sh
# design_groups.sh : a design run in design-case groups, on one machine or on a Slurm cluster.
#
#     design_groups.sh [--local | --slurm] SECTIONS.INP MERGE.INP GROUP.INP...
#     design_groups.sh --status
#     design_groups.sh --rerun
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
#             failed is taken off the queue (--kill-on-invalid-dep=yes). The submission is
#             kept in the folder design_groups.slurm/ here (its jobs, and how each one ended);
#             a new submission from this folder is refused while a job of the last one is
#             still in the queue.
#   Without either, --slurm when sbatch is on the PATH, --local when it is not; where no
#   cluster answers sbatch and squeue, nothing is submitted and the script names --local. Run it in a
#   folder without the OLC- and DEC-files of an earlier run: the runs make them new.
#
#   --status  tells how each job of the last submission from this folder stands (pending,
#             running, ended well, failed with its status and its listing, stopped, never
#             run); it ends with status 0 when the merge has ended well, 1 when a job did not
#             end well, 2 while the run is under way.
#   --rerun   submits again, from the same inputs (mend them first), what did not end well in
#             the last submission from this folder: the groups that failed, were stopped or
#             never ran, and the merge after them (the whole run when the sections job did
#             not end well, the merge alone when only it did not). A group stopped in its run
#             may have left its DEC-file, which a new run does not overwrite: remove it first.
#
# KTR names the program (default: ktr on the PATH); the jobs of --slurm take it, and the rest
# of the environment, from the shell that submits them. Options of sbatch (partition, time
# limit, ...) go in its input environment variables (SBATCH_PARTITION, SBATCH_TIMELIMIT, ...)
# or in #SBATCH lines of a copy of this script; the cores of each job's task in
# SBATCH_CPUS_PER_TASK (which the script passes as --cpus-per-task) or such a line.
# A job's runs design on the CPUs that Slurm gives its task (SLURM_CPUS_PER_TASK, else
# SLURM_CPUS_ON_NODE), whatever CPU set the node leaves the task: KESTRUN_THREADS is set to
# that count, or kept where the submitting shell set a smaller one. The listing of an input
# X.INP is X.out in this folder.
#
# After the merge the script checks that its listing names one merged DEC-file per group: a
# group that wrote no DEC-file, or wrote another group's number, would otherwise be left out
# of the tables without a word. It also reports the design cases that two groups hold (the
# merge's warnings), which the merged tables hold twice.
set -eu

ktr=${KTR:-ktr}
me=design_groups.sh
# The record of a submission, in the folder it was made from: jobs (a line "step job-id
# input" for the sections, each group group_i and the merge) and one mark a step, written by
# its job ("job-id running", then "job-id ended status").
state=design_groups.slurm

die() {
  echo "$me: $*" >&2
  exit 1
}

say() {
  echo "$me: $*"
}

run() {
  say "$ktr $1"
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

# ---- the jobs that --slurm submits (this script, run by sbatch) ----

# The design threads of a job's runs: the CPUs that Slurm gave its task, or the smaller count
# that the submitting shell set in KESTRUN_THREADS (a value that is no count is left to ktr).
job_threads() {
  cpus=${SLURM_CPUS_PER_TASK:-${SLURM_CPUS_ON_NODE:-}}
  case $cpus in '' | *[!0-9]*) return 0 ;; esac
  case ${KESTRUN_THREADS:-} in
    '') KESTRUN_THREADS=$cpus ;;
    *[!0-9]*) ;;
    *) [ "$KESTRUN_THREADS" -le "$cpus" ] || KESTRUN_THREADS=$cpus ;;
  esac
  export KESTRUN_THREADS
  say "job $job: KESTRUN_THREADS=$KESTRUN_THREADS, the task has $cpus CPU(s)"
}

mark() {
  { printf '%s %s\n' "$job" "$1" > "$state/$step.new" && mv -f "$state/$step.new" "$state/$step"; } ||
    die "job $job cannot write its mark $state/$step"
}

# The start of job step $1 (sections, group_i, merge) as job $2: its threads, its mark, and
# the mark of its end with the script's status, whatever way it ends: a signal that stops the
# job (scancel's SIGTERM) ends it with 128 + the signal's number.
job_start() {
  step=$1
  job=$2
  case $job in '' | _* | *_) die "--job-* runs as a job that sbatch started (no SLURM_JOB_ID)" ;; esac
  job_threads
  mark running
  trap 'mark "ended $?"' EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# A job's run of $1: a run that fails ends the job with the run's own status (a signal's
# 128 + n, when one stopped ktr before the script), saying where ($2) and the listing.
job_run() {
  "$ktr" "$1" < /dev/null || {
    st=$?
    echo "$me: $2: the run ended with status $st; its listing is ${1%.*}.out" >&2
    exit "$st"
  }
}

case ${1-} in
  --job-run)
    job_start sections "${SLURM_JOB_ID:-}"
    say "$ktr $2"
    job_run "$2" "the sections ($2), job $job"
    exit 0
    ;;
  --job-group)
    shift
    i=${SLURM_ARRAY_TASK_ID:-}
    case $i in '' | *[!0-9]*) die "--job-group runs as a task of an array job" ;; esac
    [ "$i" -ge 1 ] && [ "$i" -le "$#" ] || die "array task $i has no group input"
    shift $((i - 1))
    job_start "group_$i" "${SLURM_ARRAY_JOB_ID:-}_$i"
    say "group $i: $ktr $1"
    job_run "$1" "group $i ($1), task $job"
    exit 0
    ;;
  --job-merge)
    job_start merge "${SLURM_JOB_ID:-}"
    say "$ktr $3"
    job_run "$3" "the merge ($3), job $job"
    check_merge "$2" "$3"
    exit 0
    ;;
esac

# ---- the submission's record: its jobs, and how each one stands ----

# Slurm's states of this user's jobs that the controller still knows, a line "job-id STATE
# reason" each (a task of an array as array-id_i): read once for the whole record.
slurm_states() {
  command -v squeue > /dev/null 2>&1 ||
    die "no squeue on the PATH: it tells how the jobs of the submission from this folder stand"
  states=$(squeue -h -r -t all -u "$(id -un)" -o '%i %T %r' 2>&1) ||
    die "squeue failed: $states"
}

# How step $1 (job $2) stands, from Slurm's state while the controller knows the job, else
# from the job's own mark: sets how (queued, ok, failed, stopped, never, or after: never ran for
# a job it waits for) and what (the words).
outcome() {
  line=$(printf '%s\n' "$states" | awk -v id="$2" '$1 == id { print $2, $3; exit }')
  sst=${line%% *}
  reason=${line#* }
  mjob=
  mwhat=
  mstatus=
  [ ! -f "$state/$1" ] || read -r mjob mwhat mstatus < "$state/$1" || :
  [ "$mjob" = "$2" ] || mwhat=
  case $sst in
    '' | COMPLETED | FAILED) stop= ;;
    CANCELLED) stop=cancelled ;;
    TIMEOUT) stop="out of time" ;;
    NODE_FAIL) stop="its node failed" ;;
    PREEMPTED | BOOT_FAIL | DEADLINE | OUT_OF_MEMORY) stop=$(echo "$sst" | tr 'A-Z_' 'a-z ') ;;
    *)
      how=queued
      what=$(echo "$sst" | tr 'A-Z_' 'a-z ')
      [ "$sst" != PENDING ] || [ "$reason" = None ] || what="$what ($reason)"
      return 0
      ;;
  esac
  case $mwhat:$mstatus in
    ended:0)
      how=ok
      what="ended well"
      ;;
    ended:[0-9] | ended:[0-9][0-9] | ended:[0-9][0-9][0-9])
      if [ -z "$stop" ] && [ "$mstatus" -le 128 ]; then
        how=failed
        what="FAILED, its run ended with status $mstatus"
      else
        # Stopped by Slurm, or by a signal (128 + n) that ended the run or the job.
        how=stopped
        what="STOPPED before its end: ${stop:-by signal $((mstatus - 128))}"
      fi
      ;;
    ended:* | running:*)
      how=stopped
      what="STOPPED before its end: ${stop:-cancelled, out of time or its node lost}"
      ;;
    *)
      how=never
      case $sst:$reason in
        CANCELLED:DependencyNeverSatisfied) what="NEVER RAN: a job it waits for did not end well" how=after ;;
        :) what="NEVER RAN: cancelled, or a job it waited for did not end well" how=after ;;
        CANCELLED:*) what="NEVER RAN: cancelled before it started" ;;
        *) what="NEVER RAN ($sst): see the job's output" ;;
      esac
      ;;
  esac
}

# Reads the record into the sections' job and input, the groups' jobs and inputs (group_1 ...
# in order: lines "group_i job input") and the merge's.
read_record() {
  [ -f "$state/jobs" ] || die "no submission from this folder (no $state/jobs)"
  sections_job=
  merge_job=
  group_lines=
  n=0
  while read -r step id input; do
    case $step in
      sections) sections_job=$id sections=$input ;;
      merge) merge_job=$id merge=$input ;;
      group_*)
        n=$((n + 1))
        group_lines="$group_lines$step $id $input
"
        ;;
    esac
  done < "$state/jobs"
}

# Prints how each job stands; sets bad (the steps that did not end well, but for those that
# never ran since one before them did not), failed and stopped (yes when a step failed, was
# stopped), busy (the jobs still in the queue) and merged (yes when the merge ended well).
report() {
  bad=
  failed=
  stopped=
  busy=
  merged=
  if [ -n "$sections_job" ]; then
    outcome sections "$sections_job"
    where=
    [ "$how" != failed ] || where="; its listing: ${sections%.*}.out"
    say "sections, job $sections_job ($sections): $what$where"
    tally sections "$sections_job"
  fi
  while read -r step id input; do
    [ -n "$step" ] || continue
    outcome "$step" "$id"
    where=
    if [ "$how" = failed ] || [ "$how" = stopped ]; then
      where="; its listing: ${input%.*}.out"
      [ -f "${input%.*}.out" ] || where="; no listing ${input%.*}.out"
      [ ! -f "slurm-$id.out" ] || where="$where, the job's output: slurm-$id.out"
    fi
    say "group ${step#group_}, task $id ($input): $what$where"
    tally "group ${step#group_}" "$id"
  done << EOF
$group_lines
EOF
  if [ -n "$merge_job" ]; then
    outcome merge "$merge_job"
    where=
    [ "$how" != failed ] || where="; its listing: ${merge%.*}.out"
    say "merge, job $merge_job ($merge): $what$where"
    tally merge "$merge_job"
    [ "$how" != ok ] || merged=yes
  fi
}

tally() {
  case $how in
    queued)
      case "$busy " in *" ${2%%_*} "*) ;; *) busy="$busy ${2%%_*}" ;; esac
      ;;
    ok) ;;
    after) [ -n "$bad" ] || bad="$bad${bad:+, }$1" ;;
    *) bad="$bad${bad:+, }$1" ;;
  esac
  case $how in failed) failed=yes ;; stopped) stopped=yes ;; esac
}

# Stops when a job of the last submission from this folder is still in the queue.
refuse_if_queued() {
  [ -f "$state/jobs" ] || return 0
  read_record
  slurm_states
  report > /dev/null
  [ -z "$busy" ] ||
    die "a run submitted from this folder is still in the queue (job(s)$busy):" \
      "a second one would run on the same files; wait for its end (design_groups.sh --status)" \
      "or cancel it with scancel"
}

# ---- the command line ----

mode=
case ${1-} in
  --local | --slurm | --status | --rerun)
    mode=${1#--}
    shift
    ;;
  -*) die "unknown option $1" ;;
esac

if [ "$mode" = status ]; then
  [ "$#" -eq 0 ] || die "--status takes no arguments: it reads $state/ in this folder"
  read_record
  slurm_states
  report
  if [ -n "$bad" ]; then
    todo=
    [ -z "$failed" ] || todo="mend what the listings name"
    [ -z "$stopped" ] || todo="$todo${todo:+ and }remove the DEC-file that a stopped group's run may have left"
    when=
    [ -z "$busy" ] || when=", once the jobs in the queue have ended,"
    say "did not end well: $bad; ${todo:+$todo, then }design_groups.sh --rerun$when submits again" \
      "what did not end well and the merge"
    exit 1
  fi
  [ -z "$busy" ] || { say "the run is under way"; exit 2; }
  [ -n "$merged" ] || { say "the record names no merge job"; exit 1; }
  say "the run ended well: ${merge%.*}.out holds the merged tables"
  exit 0
fi

if [ "$mode" = rerun ]; then
  [ "$#" -eq 0 ] || die "--rerun takes no arguments: it reads $state/ in this folder"
else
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
  local_args=$*
  shift 2
  n=$#
fi

if [ "$mode" = local ]; then
  run "$sections"
  for g in "$@"; do run "$g"; done
  run "$merge"
  check_merge "$n" "$merge"
  exit 0
fi

# ---- --slurm and --rerun: the submission ----

command -v sbatch > /dev/null 2>&1 || die "--$mode needs sbatch on the PATH"
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
mkdir -p "$state" || die "cannot make $state/ in this folder"
mkdir "$state/lock" 2> /dev/null ||
  die "another submission from this folder is under way ($state/lock; remove it if none is)"
trap 'rmdir "$state/lock"' EXIT
trap 'exit 1' HUP INT TERM

# The cores of each job's task: SBATCH_CPUS_PER_TASK, which sbatch itself does not read,
# becomes --cpus-per-task of every submission (over an #SBATCH line of a copy of the script, as
# sbatch's own input variables are).
per_task=
case ${SBATCH_CPUS_PER_TASK:-} in
  '') ;;
  *[!0-9]* | 0*) die "SBATCH_CPUS_PER_TASK=$SBATCH_CPUS_PER_TASK is not a count of CPUs" ;;
  *) per_task=--cpus-per-task=$SBATCH_CPUS_PER_TASK ;;
esac

# sbatch --parsable prints the job id, followed by ;cluster on a federation. Its messages are
# passed on; when it fails before any job of the record was submitted, squeue tells whether a
# cluster answers at all (Slurm's commands without a controller they reach, or without a
# configuration) or whether sbatch refused the job.
submit() {
  # shellcheck disable=SC2086
  if id=$(sbatch --parsable $per_task "$@" 2> "$state/sbatch.err"); then
    cat "$state/sbatch.err" >&2
    rm -f "$state/sbatch.err"
    echo "${id%%;*}"
    return 0
  fi
  err=$(tail -n 1 "$state/sbatch.err")
  rm -f "$state/sbatch.err"
  [ ! -f "$state/jobs" ] || die "sbatch failed ($err); the jobs submitted so far are in $state/jobs"
  command -v squeue > /dev/null 2>&1 || die "sbatch failed ($err); nothing was submitted"
  if ! queue=$(squeue -h -u "$(id -un)" -o %i 2>&1 < /dev/null); then
    queue=$(printf '%s\n' "$queue" | tail -n 1)
    say "no Slurm cluster answered: sbatch failed ($err), squeue too ($queue); nothing was submitted" >&2
    die "run the steps on this machine, one after another, with: $me --local $local_args"
  fi
  die "sbatch refused the job ($err); nothing was submitted"
}

# Step $1 is job $2 now in the record (a new line when the record has no such step).
record_job() {
  if grep -q "^$1 " "$state/jobs" 2> /dev/null; then
    awk -v s="$1" -v id="$2" '$1 == s { sub(/^[^ ]+ [^ ]+/, s " " id) } { print }' \
      "$state/jobs" > "$state/jobs.new"
  else
    { cat "$state/jobs" 2> /dev/null || :; echo "$1 $2 $3"; } > "$state/jobs.new"
  fi
  mv -f "$state/jobs.new" "$state/jobs"
}

refuse_if_queued

if [ "$mode" = rerun ]; then
  # refuse_if_queued has read the record and Slurm's states. The group inputs, in order:
  read_record
  set --
  while read -r step id input; do
    [ -z "$step" ] || set -- "$@" "$input"
  done << EOF
$group_lines
EOF
  for f in "$sections" "$merge" "$@"; do [ -f "$f" ] || die "no input file $f"; done
  local_args="$sections $merge $*"
  outcome sections "$sections_job"
  if [ "$how" = ok ]; then
    # The groups that did not end well, as a list of task numbers, then the merge after them.
    redo=
    while read -r step id input; do
      [ -n "$step" ] || continue
      outcome "$step" "$id"
      [ "$how" = ok ] || redo="$redo${redo:+,}${step#group_}"
    done << EOF
$group_lines
EOF
    if [ -n "$redo" ]; then
      groups=$(submit --job-name=groups --array="$redo" "$script" --job-group "$@")
      for i in $(echo "$redo" | tr ',' ' '); do
        g=$(printf '%s' "$group_lines" | awk -v s="group_$i" '$1 == s { sub(/^[^ ]+ [^ ]+ /, ""); print; exit }')
        record_job "group_$i" "${groups}_$i" "$g"
      done
      echo "$me: group array job $groups (tasks $redo)"
      merged=$(submit --job-name=merge --dependency="afterok:$groups" --kill-on-invalid-dep=yes \
        "$script" --job-merge "$n" "$merge")
    else
      outcome merge "$merge_job"
      [ "$how" != ok ] || { say "nothing to rerun: the run ended well"; exit 0; }
      merged=$(submit --job-name=merge "$script" --job-merge "$n" "$merge")
    fi
    record_job merge "$merged" "$merge"
    echo "$me: merge job $merged ($merge)"
    exit 0
  fi
  # The sections did not end well: the whole run again.
fi

rm -f "$state/jobs" "$state/sections" "$state/merge" "$state"/group_*
cut=$(submit --job-name=sections "$script" --job-run "$sections")
record_job sections "$cut" "$sections"
echo "$me: sections job $cut ($sections)"
groups=$(submit --job-name=groups --array="1-$n" --dependency="afterok:$cut" --kill-on-invalid-dep=yes \
  "$script" --job-group "$@")
i=0
for g in "$@"; do
  i=$((i + 1))
  record_job "group_$i" "${groups}_$i" "$g"
done
echo "$me: group array job $groups ($n tasks)"
merged=$(submit --job-name=merge --dependency="afterok:$groups" --kill-on-invalid-dep=yes \
  "$script" --job-merge "$n" "$merge")
record_job merge "$merged" "$merge"
echo "$me: merge job $merged ($merge)"
