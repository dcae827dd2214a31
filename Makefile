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

.PHONY: all deps configure build run install statements test bench sanitize-configure sanitize includes fuzz faults clean

all: build

deps:
	@bash tools/install-deps.sh

# The build tree is the test build: it carries the fault points of platform/faults.h
# (KESTRUN_FAULTS); a build for shipping is configured without them.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKESTRUN_FAULTS=ON -DKESTRUN_TESTS=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Builds only what it runs and shows (ktr, its libraries, klf2kln and qlmdump) and runs ktr on
# the examples in a scratch work folder inside the build tree: first.INP, strip.INP on the KLN
# result file that klf2kln makes of strip.KLF, and design.INP, the design of the same strip
# (design.KLF). Only the packages that ktr needs to build; a build folder made here has no tests
# (until make test configures it with them). The build's and the runs' console output go to
# logs beside them (shown when a step fails); the end is a summary of the listings written.
RUN_LISTINGS = first strip design
run:
	@bash tools/install-deps.sh build
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKESTRUN_FAULTS=ON \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DKESTRUN_TESTS=OFF) >/dev/null
	@echo "make run: building ktr, klf2kln, qlmdump and their libraries in $(BUILD)/ (log: $(BUILD)/run-build.log)"
	@cmake --build $(BUILD) -j $(JOBS) --target deliverables qlmdump -- --no-print-directory \
	  >$(BUILD)/run-build.log 2>&1 || { tail -n 30 $(BUILD)/run-build.log; \
	  echo "make run: the build failed; see $(BUILD)/run-build.log"; exit 1; }
	@rm -rf $(BUILD)/run && mkdir -p $(BUILD)/run && cp examples/*.INP examples/*.KLF $(BUILD)/run/
	@cd $(BUILD)/run && status=0; \
	  { ../klf2kln -q strip.KLF && ../klf2kln -q design.KLF; } >console.log 2>&1 || status=$$?; \
	  for n in $(RUN_LISTINGS); do [ $$status -ne 0 ] && break; \
	    echo "== ktr $$n.INP" >>console.log; ../ktr $$n.INP >>console.log 2>&1 || status=$$?; done; \
	  echo "make run: listings in $(BUILD)/run/ (console output: $(BUILD)/run/console.log)"; \
	  for n in $(RUN_LISTINGS); do \
	    if [ -f $$n.out ]; then \
	      warn=$$(sed -n 's/^ Number of Warnings met during run: *//p' $$n.out | tail -n 1); \
	      last=$$(grep -v '^ *$$' $$n.out | tail -n 1 | sed 's/^ *//'); \
	      printf '  %-12s %5s lines, %s warning(s), last line: %s\n' $$n.out $$(wc -l <$$n.out) "$${warn:-no count of}" "$$last"; \
	    else echo "  $$n.out: not written"; fi; done; \
	  if [ $$status -ne 0 ]; then tail -n 15 console.log; echo "make run: a run failed (status $$status)"; fi; \
	  exit $$status

# ktr, its tools, libraries, headers, pkg-config files and CMake package into PREFIX, from a
# build without fault points and without tests. The configure, build and install output goes
# to a log in the build folder (its tail shown when a step fails); the end is a summary of what
# was installed where.
INSTALL_LOG = $(INSTALL_BUILD)/install.log
install:
	@bash tools/install-deps.sh build
	@mkdir -p $(INSTALL_BUILD)
	@echo "make install: building the shipping build in $(INSTALL_BUILD)/ (log: $(INSTALL_LOG))"
	@{ cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release -DKESTRUN_FAULTS=OFF -DKESTRUN_TESTS=OFF \
	    -DCMAKE_INSTALL_PREFIX=$(PREFIX) && \
	  cmake --build $(INSTALL_BUILD) -j $(JOBS) -- --no-print-directory; } >$(INSTALL_LOG) 2>&1 || \
	  { tail -n 30 $(INSTALL_LOG); echo "make install: the build failed; see $(INSTALL_LOG)"; exit 1; }
	@cmake --install $(INSTALL_BUILD) >>$(INSTALL_LOG) 2>&1 || \
	  { tail -n 30 $(INSTALL_LOG); echo "make install: installing into $(PREFIX) failed; see $(INSTALL_LOG)"; exit 1; }
	@new=$$(grep -c '^-- Installing:' $(INSTALL_LOG)); same=$$(grep -c '^-- Up-to-date:' $(INSTALL_LOG)); \
	  echo "make install: $$((new + same)) files in $(PREFIX) ($$new written, $$same up to date):"; \
	  for d in bin include lib lib64 share; do \
	    n=$$(grep -E "^-- (Installing|Up-to-date): $(PREFIX)/$$d/" $(INSTALL_LOG) | wc -l); \
	    [ $$n -gt 0 ] && printf '  %-40s %4d files\n' "$(PREFIX)/$$d/" $$n; done; \
	  echo "  programs: $$(ls $(PREFIX)/bin | tr '\n' ' ')"; \
	  lib=$$(sed -n 's/^CHOLMOD_LIBRARY:FILEPATH=//p' $(INSTALL_BUILD)/CMakeCache.txt); real=$$(readlink -f "$$lib"); \
	  soname=$$(objdump -p "$$real" 2>/dev/null | awk '$$1 == "SONAME" { print $$2 }'); \
	  pkgs=$$(for f in "$$real" $$(ldd "$$real" 2>/dev/null | awk '$$1 ~ /^lib(blas|lapack)\.so/ && $$3 ~ /^\// { print $$3 }'); do \
	    dpkg -S "$$(readlink -f "$$f")" 2>/dev/null | sed 's/:.*//'; done | sort -u | tr '\n' ' '); \
	  echo "  loaded by ktr at its first solve, not linked (ldd does not show them): $${soname:-libcholmod.so.3}"; \
	  echo "    and the BLAS and LAPACK it names; their run-time packages here: $${pkgs:-libcholmod3 libopenblas0-pthread}"; \
	  echo "  the list of every file: $(INSTALL_BUILD)/install_manifest.txt"

# The statement reference docs/statements.md, written anew from the statement table, the readers'
# templates and help texts, the item declarations of docs/statement-items.txt (checked against the
# readers first: a declaration the readers contradict writes nothing) and the notes of
# docs/statement-notes.md (ctest docs_statement_reference fails while the checked-in file differs).
statements: configure
	@cmake --build $(BUILD) -j $(JOBS) --target statement_reference
	@$(BUILD)/statement_reference --source program --items docs/statement-items.txt \
	  --notes docs/statement-notes.md --work $(BUILD)/statement-probe --out docs/statements.md
	@echo "make statements: docs/statements.md written"

# ctest's output is also kept in $(BUILD)/ctest.log (tools/slowest-tests.sh reads the times).
# One test more than JOBS side by side: the Slurm case, started first, waits on its daemons for
# most of its 25 s, and a core would stand idle beside it.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) + 1 )))
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS) --output-log ctest.log

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.05; done

# The sanitizer build: clang with ASan and UBSan, every object also with libFuzzer's coverage
# (-fsanitize=fuzzer-no-link), in unity batches twice the test build's (make includes, on the
# test build, finds a source that misses an include). make sanitize and make fuzz build and run
# from the same folder.
sanitize-configure:
	@bash tools/install-deps.sh sanitize
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=Release -DKESTRUN_SANITIZE=ON -DKESTRUN_FUZZ=ON -DKESTRUN_UNITY=ON >/dev/null

# Every source (the tests' and the benchmarks' too) and every header compiled alone, syntax
# only, with the flags of the test build's compile commands (its configure is enough): the
# builds compile in unity batches, where a source may lean on an include of a neighbour.
# INCLUDES_AFTER= (empty) checks a build folder configured already, without configuring it again
# (.ci/run: beside the stages that build in it).
INCLUDES_AFTER ?= configure
includes: $(INCLUDES_AFTER)
	@python3 .ci/check_includes.py $(BUILD) $(JOBS)

# The unit suites and the fuzz replays under AddressSanitizer and UBSan.
sanitize: sanitize-configure
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target unit_suites fuzz_replays
	@cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -L '^(unit|fuzz)$$' --output-log ctest.log

# Every harness of tests/fuzz under libFuzzer (with ASan and UBSan) for FUZZ_SECONDS, each after
# a replay of its seeds; FUZZ_SEEDS_REPLAYED=1 after a make sanitize that replayed them in the
# same build folder (.ci/run) leaves that out.
fuzz: sanitize-configure
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target fuzzers
	@FUZZ_SEEDS_REPLAYED=$(FUZZ_SEEDS_REPLAYED) bash tests/fuzz/run_fuzzers.sh $(SAN_BUILD)/fuzz $(FUZZ_SECONDS)

# The whole fault sweep of tests/faults: every fault point of every representative run in
# every mode, and a kill at every point (make test runs a sample of it).
faults: configure
	@cmake -S . -B $(BUILD) -DKESTRUN_FAULT_JOBS=$(JOBS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target ktr klf2kln
	@cmake --build $(BUILD) --target fault_sweep_full

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-fuzz $(INSTALL_BUILD)
