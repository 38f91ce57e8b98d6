# The two set-up commands are `make run` and `make test`; both install what
# is missing first (scripts/install-deps), then configure and build.
#
#   make run        build and start tochki
#   make test       every test: the suite on the normal build and on an
#                   AddressSanitizer+UBSan build, clang-tidy over src/, each
#                   fuzz target for a short bounded time over its corpus
#   make bench      the performance suite (bench/run)
#   make fuzz       the fuzz targets for FUZZ_SECONDS each (default 3600)
#   make install    PREFIX=/usr/local (default) binary and manual page
#   make package    a Debian package in build/

BUILD        ?= build
ASAN_BUILD   ?= build-asan
FUZZ_BUILD   ?= build-fuzz
JOBS         ?= $(shell nproc)
PREFIX       ?= /usr/local
FUZZ_SECONDS ?= 3600
FUZZ_SMOKE   ?= 15
CMAKE        := cmake -G Ninja

# Sanitizer settings for `make asan`; the e2e harness hands them on to the
# program it starts. A report exits with 86, a code no test expects, and
# AddressSanitizer's reports (leaks included) are also kept in SAN_LOGS, so a
# report from a program whose exit code a test does not look at still fails
# the run. Stack use after return and the order of static initialisation are
# checked too. verify_asan_link_order=0: the frozen-clock tests preload
# libfaketime ahead of the sanitizer's run-time.
SAN_LOGS     := $(abspath $(ASAN_BUILD))/sanitizer-logs
ASAN_OPTS    := detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
ASAN_OPTS    := $(ASAN_OPTS):strict_init_order=1:exitcode=86:verify_asan_link_order=0
ASAN_OPTS    := $(ASAN_OPTS):log_path=$(SAN_LOGS)/asan
UBSAN_OPTS   := print_stacktrace=1:halt_on_error=1:exitcode=86

.PHONY: all deps build run test unit asan tidy fuzz-smoke fuzz bench install package clean

all: build

deps:
	@./scripts/install-deps

build: deps
	@test -f $(BUILD)/build.ninja || $(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/tochki

unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan: deps
	@test -f $(ASAN_BUILD)/build.ninja || $(CMAKE) -S . -B $(ASAN_BUILD) \
	  -DCMAKE_BUILD_TYPE=Debug -DTOCHKI_SANITIZE=ON -DTOCHKI_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@rm -rf $(SAN_LOGS) && mkdir -p $(SAN_LOGS)
	@rc=0; cd $(ASAN_BUILD) && ASAN_OPTIONS=$(ASAN_OPTS) UBSAN_OPTIONS=$(UBSAN_OPTS) \
	  ctest --output-on-failure -j $(JOBS) || rc=$$?; \
	if [ -n "$$(ls -A $(SAN_LOGS))" ]; then cat $(SAN_LOGS)/*; \
	  echo "asan: sanitizer reports above (also in $(SAN_LOGS))" >&2; exit 1; fi; \
	exit $$rc

tidy: build
	./scripts/run-clang-tidy $(BUILD) $(JOBS)

$(FUZZ_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ $(CMAKE) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTOCHKI_FUZZ=ON -DTOCHKI_TESTS=OFF -DTOCHKI_BENCH=OFF

fuzz-smoke: $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./fuzz/run $(FUZZ_BUILD) $(FUZZ_SMOKE)

fuzz: $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

test: unit asan tidy fuzz-smoke

bench: build
	./bench/run $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
