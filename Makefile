# Top-level driver: installs what is missing, configures, builds, runs.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Runs ktr on the first example in a scratch work folder inside the build tree.
run: build
	@rm -rf $(BUILD)/run && mkdir -p $(BUILD)/run && cp examples/*.INP $(BUILD)/run/
	@cd $(BUILD)/run && ../ktr first.INP; status=$$?; \
	  echo "---- $(BUILD)/run/first.out ----"; cat first.out 2>/dev/null; exit $$status

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.05; done

clean:
	rm -rf $(BUILD)
