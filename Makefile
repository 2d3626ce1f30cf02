# The two commands of the README: `make run` and `make test`.
SHELL := /bin/bash
JOBS  ?= $(shell nproc)
# A device for `make run`; choose another with DEVICE=/path or PALVERO_DEVICE.
DEVICE  ?= $(or $(PALVERO_DEVICE),$(or $(XDG_DATA_HOME),$(HOME)/.local/share)/palvero/device)
PROFILE ?= pocketpc
export CCACHE_BASEDIR := $(CURDIR)
# Debug builds hash the working folder too unless told not to; worktrees of
# one checkout then share their cache.
export CCACHE_NOHASHDIR := 1

.PHONY: run test deps build build-asan build-tsan bench fuzz screens clean format format-check
.PHONY: soak

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

build-tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)

run: build
	@scripts/run-demo "$(DEVICE)" "$(PROFILE)"

# A picture of every screen built so far on each device profile, with an
# index, in build/screens/ (scripts/screens); not part of `make test`.
screens: build
	@scripts/screens

# Builds and runs each configuration in turn; ends with one line each and the
# whole run's wall time (scripts/run-tests).
test: format-check
	@scripts/run-tests $(JOBS)

bench: build
	@for b in build/default/bench/*; do [ -x "$$b" ] && "$$b"; done; true

# Palvero beside calcurse and khal on the demo's appointments: their list of
# seven days, its start to the Agenda, and whether the three agree
# (scripts/bench-peers); not part of `make test`.
.PHONY: bench-peers
bench-peers: build
	@scripts/bench-peers

# Every fuzz target (clang and libFuzzer, in build/fuzz; scripts/run-fuzz),
# JOBS at a time, each for FUZZ_SECONDS or FUZZ_RUNS inputs; the totals of
# all long runs so far end it. `make test` runs them briefly on their corpus.
FUZZ_SECONDS ?= 60
fuzz: deps
	@scripts/run-fuzz $(FUZZ_SECONDS) $(JOBS)

# SOAK_KILLS kills -9 at random moments of the program's saves (options,
# colours, categories, an import, the editor's Done), each followed by checks
# of every file and store they touch; SOAK_SEED plays a run again.
SOAK_KILLS ?= 1000
soak: build
	@set -o pipefail; cd build/default && PALVERO_SOAK_KILLS=$(SOAK_KILLS) PALVERO_SOAK_SEED=$(SOAK_SEED) \
	  tests/app_program_tests --gtest_filter='CrashSoakTest.*' 2>&1 | grep -v '^palvero-device: no program is running'

# The C++ sources keep the style of .clang-format; `make test` refuses a file
# that does not, `make format` mends every file.
SOURCES = find platform src tests \( -name '*.cpp' -o -name '*.h' \) -print0
format: deps
	@$(SOURCES) | xargs -0 clang-format -i

format-check: deps
	@$(SOURCES) | xargs -0 clang-format --dry-run -Werror \
	  || { echo "Unformatted sources: run 'make format'." >&2; exit 1; }

clean:
	rm -rf build
