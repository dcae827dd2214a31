#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
#   install-deps.sh build      what ktr, its tools and its libraries need to build (make run,
#                              make install)
#   install-deps.sh            that and what the tests need (make test, make bench; Slurm's
#                              controller, node daemon, commands and munge for the test of the
#                              design-case groups on a cluster of its own)
#   install-deps.sh sanitize   all that and clang with its sanitizer and libFuzzer run-times, for
#                              make sanitize and make fuzz (which share one clang build)
set -euo pipefail
pkgs=(cmake make g++ gcc liblapack-dev libblas-dev libbz2-dev libsuitesparse-dev libopenblas-dev libsqlite3-dev)
if [ "${1:-}" != build ]; then
  pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev bzip2 sqlite3 gfortran python3 lld pkg-config
    slurmctld slurmd slurm-client munge)
fi
if [ "${1:-}" = sanitize ] || [ "${1:-}" = fuzz ]; then
  pkgs+=(clang libclang-rt-dev)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
