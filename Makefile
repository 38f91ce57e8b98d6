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
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

tidy: build
	./scripts/run-clang-tidy $(BUILD)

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
