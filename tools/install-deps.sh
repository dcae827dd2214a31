#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
#   install-deps.sh        what make, make run and make test need
#   install-deps.sh sanitize   that and clang with its sanitizer and libFuzzer run-times, for
#                              make sanitize and make fuzz (which share one clang build)
set -euo pipefail
pkgs=(cmake make g++ gcc libgtest-dev libgmock-dev libbenchmark-dev liblapack-dev libblas-dev
      libbz2-dev bzip2 libsuitesparse-dev libopenblas-dev libsqlite3-dev sqlite3 gfortran python3 lld)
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
