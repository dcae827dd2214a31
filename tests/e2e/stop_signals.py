#!/usr/bin/env python3
"""A run stopped by SIGINT, SIGTERM, SIGHUP or SIGQUIT keeps its listing.

    stop_signals.py <ktr> <klf2kln> <examples folder> <work folder>

A slab long enough to be stopped in the middle is designed; while it runs its listing must
already hold the lines printed so far (it can be followed). Once the new project files are being
made, the run is held (SIGSTOP) while the folder is looked at, and the signal is sent. Then: the process ended by the signal (status 128 + signal), the
listing keeps the lines printed before it and ends with the line naming the signal, and the
files being made are left under their temporary names only, as after a kill. A second run in
the folder names them.

The signal is set back to its default in the child before the exec: a background job of a
script starts with SIGINT ignored, and an ignored signal stays ignored.
"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import time

ktr, klf2kln, examples, work = sys.argv[1:5]
ktr = os.path.abspath(ktr)
klf2kln = os.path.abspath(klf2kln)

SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
KEPT = " Number of nodes            :"       # printed when the design-case files are made
LAST = " Kestrun execution stopped by signal "


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def lines_of(path):
    try:
        with open(path, encoding="latin-1") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def child_setup(sig):
    def setup():
        signal.signal(sig, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))   # SIGQUIT's default dumps core
    return setup


shutil.rmtree(work, ignore_errors=True)
base = os.path.join(work, "slab")
os.makedirs(base)
subprocess.run([sys.executable, os.path.join(examples, "slab.py"), "--nx", "40", "--ny", "40",
                "--cases", "30", "--dm", "V", base], check=True, stdout=subprocess.DEVNULL)
subprocess.run([klf2kln, "-q", "slab.KLF"], cwd=base, check=True, stdout=subprocess.DEVNULL)
os.remove(os.path.join(base, "slab.KLF"))

env = dict(os.environ, KESTRUN_THREADS="1")
for sig in SIGNALS:
    name = signal.Signals(sig).name
    folder = os.path.join(work, name)
    shutil.copytree(base, folder)
    listing = os.path.join(folder, "slab.out")
    with open(os.path.join(folder, "console"), "wb") as console:
        p = subprocess.Popen([ktr, "slab.INP"], cwd=folder, env=env, stdout=console,
                             stderr=subprocess.STDOUT, preexec_fn=child_setup(sig))
        # Wait (no time limit of our own: ctest's timeout holds) until the run makes its files.
        while p.poll() is None:
            making = any(n.endswith(".new") for n in os.listdir(folder))
            if making and any(l.startswith(KEPT) for l in lines_of(listing)):
                break
            time.sleep(0.005)
        if p.poll() is not None:
            fail(f"{name}: the run ended (status {p.returncode}) before the listing showed "
                 f"'{KEPT.strip()}' while its files were being made")
        # Held still while the folder is looked at, so that the signal finds the run where the
        # look found it: its files being made.
        p.send_signal(signal.SIGSTOP)
        names = set(os.listdir(folder))
        if {"slab.DEC", "slab.NOD"} & names or not any(n.endswith(".new") for n in names):
            p.send_signal(signal.SIGKILL)
            p.wait()
            fail(f"{name}: the run had put its files in place before it could be stopped")
        p.send_signal(sig)
        p.send_signal(signal.SIGCONT)
        p.wait()
    if p.returncode != -sig:
        fail(f"{name}: ended with {p.returncode}, not by the signal (-{int(sig)})")
    lines = lines_of(listing)
    if not any(l.startswith(KEPT) for l in lines):
        fail(f"{name}: the listing lost the lines printed before the signal ({len(lines)} lines)")
    if not lines or lines[-1] != LAST + name:
        fail(f"{name}: the listing's last line is {lines[-1:]!r}, not {LAST + name!r}")
    console = lines_of(os.path.join(folder, "console"))
    if LAST + name not in console:
        fail(f"{name}: the console does not name the signal")
    names = set(os.listdir(folder))
    # The design-case files take their names at the run's end (the OLC-file, complete, may
    # have taken its own).
    made = {"slab.DEC", "slab.NOD", "slab.FAT"} & names
    if made:
        fail(f"{name}: files of the stopped run under their own names: {sorted(made)}")
    if not any(n.endswith(".new") for n in names):
        fail(f"{name}: the files being made are gone; a stop leaves them as a kill does")
    print(f"ok: {name}: status 128+{int(sig)}, {len(lines)} lines kept, files under temporary names")

# The next run names what the stopped one left.
folder = os.path.join(work, "SIGTERM")
os.remove(os.path.join(folder, "slab.out"))
r = subprocess.run([ktr, "slab.INP"], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.STDOUT)
lines = lines_of(os.path.join(folder, "slab.out"))
if not any("files left under a temporary name by an earlier run" in l for l in lines):
    fail("the run after the stop does not name the files the stopped run left")
print("ok: the next run names the files left under a temporary name")
