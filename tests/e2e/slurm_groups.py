#!/usr/bin/env python3
"""The design-case groups of the user's guide on a real one-node Slurm cluster.

    slurm_groups.py <build folder> <guide file> <examples folder> <work folder>

It starts munged with a key of its own, slurmctld and slurmd with a configuration of its own
(free ports on the loopback, the state, spool and log folders in a temporary folder, one node
with the cores the test may use, no accounting, no task binding), waits until sinfo shows the
node idle, and runs examples/design_groups.sh --slurm on the files of the guide's
design-case-groups example, each group with two cores (SBATCH_CPUS_PER_TASK=2):

- the run that ends well: the groups ran as the tasks of one array job, each on two design
  threads, the merge started after the last task had ended, and the merged tables are those of
  one run with every design case (one.INP, run here);
- a group whose run stops with an error: its task ends with status 1, the other tasks end
  well, the merge never runs, the task's output and --status name the group and its listing;
  --rerun then runs that group and the merge alone, and the tables are those of one run;
- a merge that fails (it merges two of the three sets): --status names it and its listing,
  --rerun runs the merge alone;
- a group cancelled with scancel while it runs, and a second submission from the same folder
  while the first is in the queue (refused, nothing submitted); the same checks, and --rerun;
- last, with slurmctld stopped, Slurm's commands without a cluster that answers: the script
  (without --slurm or --local, sbatch being on the PATH) submits nothing, makes no record and
  says that no cluster answered, naming --local.

The lines that the guide shows of the cluster use (its blocks after a line
`<!-- slurm: NAME -->`) must appear, job ids masked, in the outputs they stand for.

The daemons are stopped by the process ids the test started, also when it fails or is
stopped; the jobs still queued are cancelled first. ktr's runs go through a stand-in KTR (a
shell script that runs ktr with its own environment and CPU set) that notes each run's
KESTRUN_THREADS, CPU set and start, and that holds the job of an input that has a file
hold.<input> in the work folder, after ktr's run, until it is cancelled. ktr prints no thread
count: a group's design threads are those that ktr takes of KESTRUN_THREADS and its CPU set
(the smaller), checked against the CPUs that Slurm gave the task.

Exit status 77 (a skip, with a line why) where the daemons cannot start: not root, or no
Slurm and munge packages (tools/install-deps.sh installs them); never with CI=true, where that
is a failure.
"""
import ctypes
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import guide_example  # noqa: E402  (its reader of the guide's examples)

SKIP = 77
TOOLS = ["munged", "slurmctld", "slurmd", "sbatch", "squeue", "scontrol", "sinfo", "scancel"]
EXAMPLE = "design-case-groups"
GROUPS = ["group1.INP", "group2.INP", "group3.INP"]
CPUS_PER_TASK = 2
WAIT = 90  # seconds: the longest wait for the cluster or a run (a bound, not a measure)
PR_SET_CHILD_SUBREAPER = 36
PR_SET_PDEATHSIG = 1


class Failure(Exception):
    pass


def fail(text):
    raise Failure(text)


def log(text):
    print(text, flush=True)


# ---- the cluster ----

def free_ports(n):
    socks = [socket.socket() for _ in range(n)]
    try:
        for s in socks:
            s.bind(("127.0.0.1", 0))
        return [s.getsockname()[1] for s in socks]
    finally:
        for s in socks:
            s.close()


class Cluster:
    """munged, slurmctld and slurmd of the test's own, in folder `top`."""

    def __init__(self, top, cores, cpus):
        self.top = top
        self.cores = cores  # the CPU set of slurmd and so of the node's jobs
        self.cpus = cpus  # the node's CPUs in the configuration
        self.procs = []  # (name, Popen), in the order started
        self.conf = os.path.join(top, "slurm.conf")
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("SLURM_", "SBATCH_", "SALLOC_", "SRUN_"))}
        self.env["SLURM_CONF"] = self.conf
        self.env.pop("KESTRUN_THREADS", None)
        self.env["PATH"] = os.environ.get("PATH", "/usr/bin:/bin") + ":/usr/sbin:/sbin"

    def path(self, *parts):
        return os.path.join(self.top, *parts)

    def start(self, name, argv, affinity=None):
        def child():
            # The daemon ends with the test, even when the test is killed.
            ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
            if affinity:
                os.sched_setaffinity(0, affinity)
        out = open(self.path("log", name + ".console"), "w")
        p = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                             env=self.env, preexec_fn=child)
        out.close()
        self.procs.append((name, p))
        log(f"started {name}, pid {p.pid}")
        return p

    def up(self):
        os.chmod(self.top, 0o755)  # munged wants its socket's folders open to every user
        for d in ("munge", "state", "spool", "log"):
            os.makedirs(self.path(d))
        os.chmod(self.path("munge"), 0o755)
        key = self.path("munge", "munge.key")
        with open(key, "wb") as f:
            f.write(os.urandom(1024))
        os.chmod(key, 0o400)
        sock = self.path("munge", "munge.socket")
        self.start("munged", ["munged", "--foreground", f"--socket={sock}", f"--key-file={key}",
                              "--pid-file=" + self.path("munge", "munged.pid"),
                              "--log-file=" + self.path("log", "munged.log"),
                              "--seed-file=" + self.path("munge", "munged.seed")])
        self.wait_for(lambda: os.path.exists(sock), "munged's socket")
        host = socket.gethostname().split(".")[0]
        ctld_port, node_port = free_ports(2)
        n = self.cpus
        with open(self.path("plugstack.conf"), "w"):
            pass
        with open(self.conf, "w") as f:
            f.write(f"""ClusterName=kestrun-test
SlurmctldHost={host}(127.0.0.1)
SlurmctldPort={ctld_port}
SlurmdPort={node_port}
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket={sock}
StateSaveLocation={self.path("state")}
SlurmdSpoolDir={self.path("spool")}
SlurmctldPidFile={self.path("slurmctld.pid")}
SlurmdPidFile={self.path("slurmd.pid")}
SlurmctldLogFile={self.path("log", "slurmctld.log")}
SlurmdLogFile={self.path("log", "slurmd.log")}
PlugStackConfig={self.path("plugstack.conf")}
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
SlurmdParameters=config_overrides
SchedulerParameters=batch_sched_delay=0,sched_min_interval=0
KillWait=2
NodeName=knode NodeHostname={host} NodeAddr=127.0.0.1 CPUs={n} Sockets=1 CoresPerSocket={n} ThreadsPerCore=1 RealMemory=1000 State=UNKNOWN
PartitionName=test Nodes=knode Default=YES MaxTime=INFINITE State=UP
""")
        self.start("slurmctld", ["slurmctld", "-D", "-f", self.conf])
        # The node's jobs run on its cores only: without task binding they keep slurmd's CPU set.
        self.start("slurmd", ["slurmd", "-D", "-N", "knode", "-f", self.conf], affinity=self.cores)
        self.wait_for(lambda: self.run(["sinfo", "-h", "-n", "knode", "-o", "%T"],
                                       check=False).strip() == "idle", "the node idle in sinfo")
        log(f"cluster up: node knode with {n} CPUs on the cores {','.join(map(str, self.cores))}, "
            f"ports {ctld_port} and {node_port}")

    def wait_for(self, test, what):
        end = time.monotonic() + WAIT
        while not test():
            for name, p in self.procs:
                if p.poll() is not None:
                    fail(f"{name} ended with status {p.returncode} while waiting for {what}; see "
                         f"{self.path('log')}:\n{self.tail(name)}")
            if time.monotonic() > end:
                fail(f"no {what} after {WAIT} s")
            time.sleep(0.1)

    def tail(self, name):
        text = ""
        for f in (name + ".console", name + ".log"):
            try:
                with open(self.path("log", f), errors="replace") as h:
                    text += "".join(h.readlines()[-15:])
            except OSError:
                pass
        return text

    def run(self, argv, check=True, cwd=None, env=None):
        r = subprocess.run(argv, cwd=cwd, env=env or self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if check and r.returncode != 0:
            fail(f"{' '.join(argv)} ended with status {r.returncode}:\n{r.stdout}")
        return r.stdout

    def active(self, ids):
        """The jobs (and tasks) of `ids` still in the queue."""
        out = self.run(["squeue", "-h", "-r", "-o", "%i %A"])
        return [l for l in out.splitlines() if l.split()[1] in ids or l.split()[0].split("_")[0] in ids]

    def wait_ended(self, ids):
        self.wait_for(lambda: not self.active(ids), f"end of jobs {' '.join(ids)}")

    def jobs(self, job_id):
        """scontrol's records of job `job_id` (every task of an array job): a dict each."""
        out = self.run(["scontrol", "-o", "show", "job", job_id])
        recs = []
        for line in out.splitlines():
            rec = {}
            for m in re.finditer(r"(\w+)=(\S*)", line):
                rec.setdefault(m.group(1), m.group(2))
            recs.append(rec)
        return recs

    def stop(self):
        """Cancels the jobs left, then stops the daemons by the pids it started, last first."""
        if any(n == "slurmctld" and p.poll() is None for n, p in self.procs):
            try:
                left = self.run(["squeue", "-h", "-o", "%A"], check=False).split()
                if left:
                    self.run(["scancel"] + sorted(set(left)), check=False)
                    end = time.monotonic() + 20
                    while self.run(["squeue", "-h"], check=False).strip() and time.monotonic() < end:
                        time.sleep(0.2)
            except OSError:
                pass
        for name, p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(15)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
            log(f"stopped {name}, pid {p.pid}")
        # The processes of the node's jobs (slurmstepd and theirs) came to this process when
        # their parents ended (it is their subreaper): any still there are stopped by pid, and
        # every ended one is reaped.
        me = os.getpid()
        for pid in [int(d) for d in os.listdir("/proc") if d.isdigit()]:
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == me and fields[0] != "Z":
                log(f"stopping process {pid} of the node's jobs")
                os.kill(pid, signal.SIGKILL)
        while True:
            try:
                if os.waitpid(-1, os.WNOHANG)[0] == 0:
                    break
            except ChildProcessError:
                break


# ---- the runs ----

KTR_STANDIN = r"""#!/bin/sh
# ktr for the test: notes the run's KESTRUN_THREADS and CPU set (ktr gets this process's
# environment and CPU set) and the time it starts, runs ktr; when a file hold.<input> is
# here, holds the job after ktr's run until it is cancelled (at most a minute).
input=$1
printf '%s %s %s\n' "$input" "${KESTRUN_THREADS-unset}" \
  "$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)" >> ktr.threads
date +%s.%N > "start.$input"
[ -e "hold.$input" ] || exec "$REAL_KTR" "$@"
"$REAL_KTR" "$@"
: > "held.$input"
i=0
while [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
exit 3
"""


def cpu_count(text):
    n = 0
    for part in text.split(","):
        a, _, b = part.partition("-")
        n += int(b or a) - int(a) + 1
    return n


# The merged tables of a listing, as the guide's example takes them: the titles, headers and
# rows of the UR tables and of TAB=DF, and the rows of the design-case key.
TABLE_LINE = re.compile(r"^(maxUR|PART|strip |  *[0-9]+ BAS)")


def tables(path):
    with open(path, errors="replace") as f:
        return [l.rstrip() for l in f if TABLE_LINE.match(l)]


def mask(line):
    line = re.sub(r"\b\d+_(\d+)\b", r"<ID>_\1", line)
    line = re.sub(r"(?<=job )\d+|(?<=slurm-)\d+", "<ID>", line)
    line = re.sub(r"\(job\(s\)( \d+)+\)", "(job(s) <IDS>)", line)
    return line.rstrip()


class Runs:
    def __init__(self, cluster, build, guide, examples, work):
        self.c = cluster
        self.build = os.path.abspath(build)
        self.examples = os.path.abspath(examples)
        self.script = os.path.join(self.examples, "design_groups.sh")
        self.work = work
        with open(guide, encoding="utf-8") as f:
            lines = f.read().splitlines()
        found = [b for n, b in guide_example.examples(lines) if n == EXAMPLE]
        if len(found) != 1:
            fail(f"{len(found)} examples {EXAMPLE} in {guide}")
        self.files = {p[len("work/"):]: body for k, p, body in found[0] if k == "file"}
        self.expect_merge = [body for k, p, body in found[0] if k == "expect" and p == "work/merge.out"]
        if sorted(g for g in self.files if g.startswith("group")) != GROUPS:
            fail(f"the guide's example has the groups {sorted(self.files)}, not {GROUPS}")
        self.shown = {}  # the guide's lines of the cluster use, by name
        for i, l in enumerate(lines):
            m = re.match(r"^<!-- slurm: ([a-z-]+) -->$", l)
            if m:
                j = i + 2
                body = []
                while not lines[j].startswith("```"):
                    body.append(lines[j])
                    j += 1
                self.shown[m.group(1)] = body
        self.env = dict(cluster.env, REAL_KTR=os.path.join(self.build, "ktr"),
                        SBATCH_CPUS_PER_TASK=str(CPUS_PER_TASK))
        self.times = []

    def folder(self, name):
        d = os.path.join(self.work, name)
        os.makedirs(d)
        for path, body in self.files.items():
            with open(os.path.join(d, path), "w") as f:
                f.write("\n".join(body) + "\n")
        shutil.copy(os.path.join(self.examples, "design.KLF"), d)
        self.c.run([os.path.join(self.build, "klf2kln"), "-q", "design.KLF"], cwd=d)
        standin = os.path.join(d, "ktr-standin")
        with open(standin, "w") as f:
            f.write(KTR_STANDIN)
        os.chmod(standin, 0o755)
        self.env["KTR"] = standin
        return d

    def script_run(self, d, *args, status=0):
        r = subprocess.run(["sh", self.script, *args], cwd=d, env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        # Kept for a look: every call and what it printed.
        with open(os.path.join(d, "design_groups.console"), "a") as f:
            f.write(f"$ design_groups.sh {' '.join(args)}   (status {r.returncode})\n{r.stdout}")
        if status is not None and r.returncode != status:
            fail(f"design_groups.sh {' '.join(args)} in {d} ended with status {r.returncode}, not {status}:\n{r.stdout}")
        return r.stdout

    def submit(self, d):
        out = self.script_run(d, "--slurm", "sections.INP", "merge.INP", *GROUPS)
        ids = {}
        for key, pat in (("sections", r"sections job (\d+) "), ("groups", r"group array job (\d+) "),
                         ("merge", r"merge job (\d+) ")):
            m = re.search(pat, out)
            if not m:
                fail(f"no {key} job in the submission's output:\n{out}")
            ids[key] = m.group(1)
        return out, ids

    def shows(self, name, text):
        """The guide's block `name` appears, in order, in `text` (job ids masked)."""
        if name not in self.shown:
            fail(f"the guide shows no block <!-- slurm: {name} -->")
        have = [mask(l) for l in text.splitlines()]
        pos = 0
        for want in self.shown[name]:
            want = mask(want)
            if not want.strip():
                continue
            while pos < len(have) and have[pos] != want:
                pos += 1
            if pos == len(have):
                fail(f"the guide's block {name} shows a line that the run did not print:\n{want}\n"
                     f"the run printed:\n{text}")
            pos += 1

    def states(self, job_id):
        return {r.get("ArrayTaskId") or r["JobId"]: r for r in self.c.jobs(job_id)}

    def note_times(self, label, ids):
        for key in ("sections", "groups", "merge"):
            for k, r in sorted(self.states(ids[key]).items()):
                name = key if key != "groups" else f"task {ids[key]}_{k}"
                self.times.append(f"{label}: {name} (job {r['JobId']}): {r['JobState']} "
                                  f"{r.get('StartTime')} .. {r.get('EndTime')}, NumCPUs={r.get('NumCPUs')}")

    def same_tables_as_one_run(self, d):
        """merge.out against one.INP, run here with every design case."""
        self.c.run([os.path.join(self.build, "ktr"), "one.INP"], cwd=d,
                   env=dict(self.c.env, KESTRUN_THREADS="1"))
        merged, one = tables(os.path.join(d, "merge.out")), tables(os.path.join(d, "one.out"))
        if not merged or merged != one:
            fail(f"the merged tables in {d}/merge.out differ from those of one.out")
        for body in self.expect_merge:
            guide_example.expect(EXAMPLE, d, "merge.out", body)
        return len(merged)

    def task_checks(self, d, ids, states, ended_well):
        """The groups ran as the tasks of one array job; `ended_well` lists those that did."""
        tasks = self.states(ids["groups"])
        if sorted(tasks) != [str(i) for i in range(1, len(GROUPS) + 1)]:
            fail(f"the array job {ids['groups']} has the tasks {sorted(tasks)}")
        for k, r in tasks.items():
            if r["ArrayJobId"] != ids["groups"]:
                fail(f"task {k} is not of array job {ids['groups']}: {r}")
            want = states.get(k, "COMPLETED")
            if r["JobState"] != want:
                fail(f"task {ids['groups']}_{k} is {r['JobState']}, not {want}")
            if r["NumCPUs"] != str(CPUS_PER_TASK):
                fail(f"task {ids['groups']}_{k} had {r['NumCPUs']} CPUs, not {CPUS_PER_TASK}")
            if want == "COMPLETED" and r["ExitCode"] != "0:0":
                fail(f"task {ids['groups']}_{k} ended with {r['ExitCode']}")
        # Each group that ran designed on two threads: ktr takes KESTRUN_THREADS, never more
        # than the cores of its CPU set (the node's, as no task binding narrows it).
        seen = {}
        with open(os.path.join(d, "ktr.threads")) as f:
            for line in f:
                inp, threads, cpuset = line.split()
                seen[inp] = (threads, cpuset)
        for i in ended_well:
            threads, cpuset = seen.get(GROUPS[i - 1], ("none", "0"))
            design = min(int(threads), cpu_count(cpuset)) if threads.isdigit() else cpu_count(cpuset)
            if design != CPUS_PER_TASK or cpu_count(cpuset) < CPUS_PER_TASK:
                fail(f"group {i} ran with KESTRUN_THREADS={threads} on CPU set {cpuset}: "
                     f"{design} design threads, not {CPUS_PER_TASK}")
        return tasks, seen

    def merge_never_ran(self, d, ids):
        m = self.c.jobs(ids["merge"])[0]
        if m["JobState"] != "CANCELLED" or m["Reason"] != "DependencyNeverSatisfied":
            fail(f"the merge job {ids['merge']} is {m['JobState']} ({m['Reason']}), not cancelled "
                 "for its failed dependency")
        for f in ("merge.out", f"slurm-{ids['merge']}.out", "start.merge.INP"):
            if os.path.exists(os.path.join(d, f)):
                fail(f"the merge ran: {f} is there")

    # The run that ends well.
    def good(self):
        d = self.folder("good")
        out, ids = self.submit(d)
        self.shows("submit", out)
        self.c.wait_ended(list(ids.values()))
        sections = self.c.jobs(ids["sections"])[0]
        if sections["JobState"] != "COMPLETED":
            fail(f"the sections job {ids['sections']} is {sections['JobState']}")
        tasks, seen = self.task_checks(d, ids, {}, [1, 2, 3])
        merge = self.c.jobs(ids["merge"])[0]
        if merge["JobState"] != "COMPLETED" or merge["ExitCode"] != "0:0":
            fail(f"the merge job {ids['merge']} is {merge['JobState']} {merge['ExitCode']}")
        # The merge started after the last task had ended: in Slurm's times (whole seconds)
        # and in the files (the merge's run began after every group's listing was last written).
        last_end = max(r["EndTime"] for r in tasks.values())
        if merge["StartTime"] < last_end:
            fail(f"the merge started at {merge['StartTime']}, before the last task ended ({last_end})")
        with open(os.path.join(d, "start.merge.INP")) as f:
            merge_start = float(f.read())
        for g in GROUPS:
            if os.stat(os.path.join(d, g[:-4] + ".out")).st_mtime > merge_start:
                fail(f"{g[:-4]}.out was written after the merge's run began")
        with open(os.path.join(d, f"slurm-{ids['merge']}.out")) as f:
            merge_out = f.read()
        if f"{len(GROUPS)} DEC-files merged by merge.INP" not in merge_out:
            fail(f"the merge job's output does not count {len(GROUPS)} DEC-files:\n{merge_out}")
        with open(os.path.join(d, f"slurm-{ids['groups']}_1.out")) as f:
            self.shows("threads", f.read())
        n = self.same_tables_as_one_run(d)
        status = self.script_run(d, "--status")
        self.shows("status-good", status)
        self.note_times("good", ids)
        log(f"good run: sections {ids['sections']}, array {ids['groups']} "
            f"(tasks {', '.join(k + ' ' + seen[GROUPS[int(k) - 1]][0] + ' threads on CPUs ' + seen[GROUPS[int(k) - 1]][1] for k in sorted(tasks))}), "
            f"merge {ids['merge']}; {n} table lines as one run's")

    # A group whose run stops with an error, then --rerun of it and the merge.
    def failed(self):
        d = self.folder("failed")
        good2 = os.path.join(d, "group2.good")
        shutil.move(os.path.join(d, "group2.INP"), good2)
        with open(good2) as f, open(os.path.join(d, "group2.INP"), "w") as g:
            # A design case of a combination that the model lacks: ktr stops with status 1.
            g.write(f.read().replace("BAS=2", "BAS=9"))
        out, ids = self.submit(d)
        self.c.wait_ended(list(ids.values()))
        tasks = self.states(ids["groups"])
        if tasks["2"]["ExitCode"] != "1:0":
            fail(f"the failed group's task ended with {tasks['2']['ExitCode']}, not status 1")
        self.task_checks(d, ids, {"2": "FAILED"}, [1, 3])
        self.merge_never_ran(d, ids)
        with open(os.path.join(d, f"slurm-{ids['groups']}_2.out")) as f:
            self.shows("failed-task", f.read())
        status = self.script_run(d, "--status", status=1)
        self.shows("status-failed", status)
        self.note_times("failed", ids)
        # Mended, group 2 and the merge run again, alone.
        shutil.move(good2, os.path.join(d, "group2.INP"))
        rerun = self.script_run(d, "--rerun")
        self.shows("rerun", rerun)
        m = re.search(r"group array job (\d+) \(tasks 2\)", rerun)
        mm = re.search(r"merge job (\d+) ", rerun)
        if not m or not mm or "sections job" in rerun:
            fail(f"--rerun did not submit group 2 and the merge alone:\n{rerun}")
        self.c.wait_ended([m.group(1), mm.group(1)])
        again = self.states(m.group(1))
        if list(again) != ["2"] or again["2"]["JobState"] != "COMPLETED":
            fail(f"the rerun's array job {m.group(1)} is {again}")
        if self.c.jobs(mm.group(1))[0]["JobState"] != "COMPLETED":
            fail(f"the rerun's merge job {mm.group(1)} did not end well")
        self.same_tables_as_one_run(d)
        self.script_run(d, "--status")
        log(f"failed group: array {ids['groups']} (task 2 FAILED, 1:0), merge {ids['merge']} never ran; "
            f"rerun: array {m.group(1)} (task 2), merge {mm.group(1)}: the tables of one run")

    # A merge that fails (it reads two of the three sets): --rerun submits the merge alone.
    def failed_merge(self):
        d = self.folder("failed_merge")
        merge = os.path.join(d, "merge.INP")
        with open(merge) as f:
            good = f.read()
        with open(merge, "w") as f:
            f.write(good.replace("ID=1-3", "ID=1-2"))
        out, ids = self.submit(d)
        self.c.wait_ended(list(ids.values()))
        self.task_checks(d, ids, {}, [1, 2, 3])
        m = self.c.jobs(ids["merge"])[0]
        if m["JobState"] != "FAILED" or m["ExitCode"] != "1:0":
            fail(f"the merge job {ids['merge']} that lost a group is {m['JobState']} {m['ExitCode']}")
        status = self.script_run(d, "--status", status=1)
        want = f"design_groups.sh: merge, job {ids['merge']} (merge.INP): FAILED, its run ended with status 1; its listing: merge.out"
        if want not in status.splitlines():
            fail(f"--status does not say that the merge failed:\n{status}")
        with open(merge, "w") as f:
            f.write(good)
        rerun = self.script_run(d, "--rerun")
        mm = re.fullmatch(r"design_groups.sh: merge job (\d+) \(merge.INP\)\n", rerun)
        if not mm:
            fail(f"--rerun did not submit the merge alone:\n{rerun}")
        self.c.wait_ended([mm.group(1)])
        self.same_tables_as_one_run(d)
        self.script_run(d, "--status")
        log(f"failed merge: merge {ids['merge']} FAILED (1:0); rerun: merge {mm.group(1)} alone: the tables of one run")

    # A group cancelled while it runs; a second submission meanwhile.
    def cancelled(self):
        d = self.folder("cancelled")
        open(os.path.join(d, "hold.group2.INP"), "w").close()
        out, ids = self.submit(d)
        self.c.wait_for(lambda: os.path.exists(os.path.join(d, "held.group2.INP")),
                        "group 2's run to start")
        with open(os.path.join(d, "design_groups.slurm", "jobs")) as f:
            record = f.read()
        before = set(self.c.run(["squeue", "-h", "-o", "%A"]).split())
        second = self.script_run(d, "--slurm", "sections.INP", "merge.INP", *GROUPS, status=1)
        self.shows("second", second)
        with open(os.path.join(d, "design_groups.slurm", "jobs")) as f:
            if f.read() != record:
                fail("the refused submission changed the record of the first")
        after = set(self.c.run(["squeue", "-h", "-o", "%A"]).split())
        if not after <= before:
            fail(f"the refused submission queued the jobs {sorted(after - before)}")
        self.c.run(["scancel", f"{ids['groups']}_2"])
        self.c.wait_ended(list(ids.values()))
        self.task_checks(d, ids, {"2": "CANCELLED"}, [1, 3])
        self.merge_never_ran(d, ids)
        status = self.script_run(d, "--status", status=1)
        self.shows("status-cancelled", status)
        self.note_times("cancelled", ids)
        # What the stopped run left: its DEC- and NOD-file, which a new run makes anew.
        os.remove(os.path.join(d, "hold.group2.INP"))
        for f in ("strip_2.DEC", "strip_2.NOD"):
            os.remove(os.path.join(d, f))
        rerun = self.script_run(d, "--rerun")
        m = re.search(r"group array job (\d+) \(tasks 2\)", rerun)
        mm = re.search(r"merge job (\d+) ", rerun)
        if not m or not mm:
            fail(f"--rerun did not submit group 2 and the merge:\n{rerun}")
        self.c.wait_ended([m.group(1), mm.group(1)])
        self.same_tables_as_one_run(d)
        self.script_run(d, "--status")
        log(f"cancelled group: array {ids['groups']} (task 2 CANCELLED), merge {ids['merge']} never ran, "
            f"second submission refused; rerun: array {m.group(1)}, merge {mm.group(1)}")

    def no_cluster(self):
        """Slurm's own commands with no controller that answers them (slurmctld stopped, last):
        nothing is submitted, no record is made, and the script names --local."""
        for name, p in self.c.procs:
            if name == "slurmctld" and p.poll() is None:
                p.terminate()
                p.wait(15)
        d = self.folder("no-cluster")
        t = time.monotonic()
        out = self.script_run(d, "sections.INP", "merge.INP", *GROUPS, status=1)
        for want in (r"^design_groups\.sh: no Slurm cluster answered: sbatch failed \(.+\), squeue too \(.+\); "
                     r"nothing was submitted$",
                     r"^design_groups\.sh: run the steps on this machine, one after another, with: design_groups\.sh "
                     r"--local sections\.INP merge\.INP " + re.escape(" ".join(GROUPS)) + "$"):
            if not re.search(want, out, re.M):
                fail(f"with no controller the script did not say /{want}/:\n{out}")
        if os.path.exists(os.path.join(d, "design_groups.slurm", "jobs")):
            fail("with no controller the script made a record of jobs")
        if os.path.exists(os.path.join(d, "sections.out")):
            fail("with no controller a run of ktr started")
        log(f"no controller: nothing submitted, --local named ({time.monotonic() - t:.1f} s)")


def why_not():
    """Why the daemons cannot start here, or None."""
    if os.geteuid() != 0:
        return "not root: slurmd and munged of the test's own need root here"
    path = os.environ.get("PATH", "") + ":/usr/sbin:/sbin"
    missing = [t for t in TOOLS if shutil.which(t, path=path) is None]
    if missing:
        return f"no {', '.join(missing)} (Debian's slurmctld, slurmd, slurm-client and munge; tools/install-deps.sh)"
    return None


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    build, guide, examples, work = sys.argv[1:]
    reason = why_not()
    if reason:
        if os.environ.get("CI") == "true":
            print(f"FAIL: the Slurm cluster cannot start on CI: {reason}")
            return 1
        print(f"skip: {reason}")
        return SKIP
    if os.path.isdir(work):
        shutil.rmtree(work)
    os.makedirs(work)
    work = os.path.realpath(work)
    # The cores the test may use: four at most (two groups at once), two at least (a one-core
    # set still gives a node of two CPUs, on that core).
    cores = sorted(os.sched_getaffinity(0))[:4]
    if len(cores) == 3:
        cores = cores[:2]
    # Orphans of the node's jobs come here, to be reaped and, if left, stopped by pid.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1)
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, lambda n, f: sys.exit(f"stopped by signal {n}"))
    top = tempfile.mkdtemp(prefix="kestrun-slurm.")
    cluster = Cluster(top, cores, max(len(cores), CPUS_PER_TASK))
    t0 = time.monotonic()
    status = 1
    try:
        cluster.up()
        runs = Runs(cluster, build, guide, examples, work)
        runs.good()
        runs.failed()
        runs.failed_merge()
        runs.cancelled()
        runs.no_cluster()
        for line in runs.times:
            log(line)
        log(f"passed in {time.monotonic() - t0:.1f} s")
        status = 0
    except Failure as e:
        print(f"FAIL: {e}")
    finally:
        cluster.stop()
        logs = os.path.join(work, "cluster-logs")
        if os.path.isdir(cluster.path("log")):
            shutil.copytree(cluster.path("log"), logs, dirs_exist_ok=True)
        if os.path.exists(cluster.conf):
            shutil.copy(cluster.conf, logs)
        shutil.rmtree(top, ignore_errors=True)
        if status:
            print(f"the cluster's logs: {logs}")
    return status


if __name__ == "__main__":
    sys.exit(main())
