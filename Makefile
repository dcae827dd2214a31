# Top-level driver: installs what is missing, configures, builds, runs.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
# Release: no debug information; RelWithDebInfo for a build to debug (the same code with -g).
BUILD_TYPE ?= Release
# One sanitizer build (clang: ASan, UBSan and libFuzzer's coverage in every object) in a folder
# of its own serves both make sanitize and make fuzz.
SAN_BUILD  ?= build-sanitize
FUZZ_SECONDS ?= 60

# make install: the shipping build (no fault points, no tests) in a folder of its own.
INSTALL_BUILD ?= build-install
PREFIX ?= /usr/local

.PHONY: all deps configure build run install test bench sanitize-configure sanitize includes fuzz faults clean

all: build

deps:
	@bash tools/install-deps.sh

# The build tree is the test build: it carries the fault points of platform/faults.h
# (KESTRUN_FAULTS); a build for shipping is configured without them.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKESTRUN_FAULTS=ON -DKESTRUN_TESTS=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Builds only what it runs (ktr, its libraries and klf2kln) and runs ktr on the examples in a
# scratch work folder inside the build tree: first.INP, strip.INP on the KLN result file
# that klf2kln makes of strip.KLF, and design.INP, the design of the same strip (design.KLF).
# Only the packages that ktr needs to build; a build folder made here has no tests (until make
# test configures it with them).
run:
	@bash tools/install-deps.sh build
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKESTRUN_FAULTS=ON \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DKESTRUN_TESTS=OFF) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target deliverables
	@rm -rf $(BUILD)/run && mkdir -p $(BUILD)/run && cp examples/*.INP examples/*.KLF $(BUILD)/run/
	@cd $(BUILD)/run && ../klf2kln -q strip.KLF && ../klf2kln -q design.KLF && ../ktr first.INP && ../ktr strip.INP && ../ktr design.INP; status=$$?; \
	  for f in first.out strip.out design.out; do echo "---- $(BUILD)/run/$$f ----"; cat $$f 2>/dev/null; done; \
	  exit $$status

# ktr, its tools, libraries, headers, pkg-config files and CMake package into PREFIX, from a
# build without fault points and without tests.
install:
	@bash tools/install-deps.sh build
	@cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release -DKESTRUN_FAULTS=OFF -DKESTRUN_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(INSTALL_BUILD) -j $(JOBS)
	@cmake --install $(INSTALL_BUILD)

# ctest's output is also kept in $(BUILD)/ctest.log (tools/slowest-tests.sh reads the times).
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --output-log ctest.log

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.05; done

# The sanitizer build: clang with ASan and UBSan, every object also with libFuzzer's coverage
# (-fsanitize=fuzzer-no-link), in unity batches as the test build (make includes finds a
# source that misses an include). make sanitize and make fuzz build and run from the same folder.
sanitize-configure:
	@bash tools/install-deps.sh sanitize
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=Release -DKESTRUN_SANITIZE=ON -DKESTRUN_FUZZ=ON -DKESTRUN_UNITY=ON >/dev/null

# Every source (the tests' and the benchmarks' too) and every header compiled alone, syntax
# only, with the flags of the test build's compile commands (its configure is enough): the
# builds compile in unity batches, where a source may lean on an include of a neighbour.
includes: configure
	@python3 .ci/check_includes.py $(BUILD) $(JOBS)

# The unit suites and the fuzz replays under AddressSanitizer and UBSan.
sanitize: sanitize-configure
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target unit_suites fuzz_replays
	@cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -L '^(unit|fuzz)$$' --output-log ctest.log

# Every harness of tests/fuzz under libFuzzer (with ASan and UBSan) for FUZZ_SECONDS.
fuzz: sanitize-configure
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target fuzzers
	@bash tests/fuzz/run_fuzzers.sh $(SAN_BUILD)/fuzz $(FUZZ_SECONDS)

# The whole fault sweep of tests/faults: every fault point of every representative run in
# every mode, and a kill at every point (make test runs a sample of it).
faults: configure
	@cmake -S . -B $(BUILD) -DKESTRUN_FAULT_JOBS=$(JOBS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target ktr klf2kln
	@cmake --build $(BUILD) --target fault_sweep_full

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-fuzz $(INSTALL_BUILD)
