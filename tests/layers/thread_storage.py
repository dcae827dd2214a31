#!/usr/bin/env python3
"""The thread-local storage of the program's binaries stays small.

The thread library clears a binary's whole static thread-local block for every thread the process
starts, on the starting thread: with a large block every pool the run starts costs the run's own
thread that much memory cleared (and its pages faulted) per thread. A large object a thread keeps
for itself goes on the heap at the thread's first use (plat::ThreadOwn, platform/threads.h).
Reads the PT_TLS header of each ELF file given; exits 1 naming each one whose block is above the
limit (its largest thread-local symbols: nm -S --size-sort FILE | grep -i ' [bd] ').

  thread_storage.py --limit BYTES FILE...
"""
import argparse
import struct
import sys

PT_TLS = 7


def tls_size(path):
    """The memory size of the file's thread-local segment, 0 when it has none."""
    with open(path, "rb") as f:
        head = f.read(64)
        if head[:4] != b"\x7fELF" or head[4] != 2 or head[5] != 1:
            raise ValueError(path + ": not a little-endian 64-bit ELF file")
        phoff, = struct.unpack_from("<Q", head, 0x20)
        phentsize, phnum = struct.unpack_from("<HH", head, 0x36)
        f.seek(phoff)
        table = f.read(phentsize * phnum)
    for i in range(phnum):
        p_type, = struct.unpack_from("<I", table, i * phentsize)
        if p_type == PT_TLS:
            memsz, = struct.unpack_from("<Q", table, i * phentsize + 0x28)
            return memsz
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--limit", type=int, required=True)
    ap.add_argument("files", nargs="+")
    a = ap.parse_args()
    bad = 0
    for path in a.files:
        size = tls_size(path)
        if size > a.limit:
            print(f"{path}: thread-local storage of {size} bytes, above {a.limit}: keep a large "
                  f"thread's own object on the heap (plat::ThreadOwn)")
            bad += 1
        else:
            print(f"{path}: thread-local storage of {size} bytes")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
