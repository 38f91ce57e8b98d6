# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
# The two set-up commands are `make run` and `make test`; both install what
# is missing first, then configure and build, so either can come first on a
# fresh machine. So does every other target that runs a tool
# (scripts/install-deps, only what the target needs: the build tools for
# run and install, the package tools too for package with nocheck and for
# dist outside a checkout, the test tool chain too for everything else).
#
#   make run        build and start tochki
#   make test       every test: the layout of every C++ file (clang-format),
#                   the suite on the normal build and on an
#                   AddressSanitizer+UBSan build, clang-tidy over src/ (its
#                   naming check over tests/, bench/ and fuzz/ too), each
#                   fuzz target for a short bounded time over its corpus,
#                   the suite on Release builds with GCC and with clang
#   make bench      the performance suite (bench/run), the web page's too
#                   where make web built it
#   make fuzz       the fuzz targets for FUZZ_SECONDS each (default 3600)
#   make install    PREFIX=/usr/local (default) binary and manual page
#   make package    the Debian source and binary packages, as a distribution
#                   builds them (dpkg-buildpackage), in build-package/
#                   (DEB_BUILD_OPTIONS=nocheck: without running the suite)
#   make dist       the release tarball tochki-VERSION.tar.gz
#   make web        the program in a web page, in build-web/ (static files;
#                   compiled for WebAssembly in build-wasm/)
#   make web-serve  that page on http://127.0.0.1:8000/

BUILD        ?= build
ASAN_BUILD   ?= build-asan
FUZZ_BUILD   ?= build-fuzz
RELEASE_GCC  ?= build-release-gcc
RELEASE_CLANG ?= build-release-clang
PACKAGE_BUILD ?= build-package
WASM_BUILD   ?= build-wasm
WEB_BUILD    ?= build-web
WEB_PORT     ?= 8000
JOBS         ?= $(shell nproc)
PREFIX       ?= /usr/local
FUZZ_SECONDS ?= 3600
FUZZ_SMOKE   ?= 15
# The version being built: the newest entry of the release history.
VERSION      := $(shell sed -n '1s/^[^ ]* .\([0-9A-Za-z.+~:-]*\).*/\1/p' debian/changelog)
# DEB_BUILD_OPTIONS=nocheck: the package is built without its test suite.
NOCHECK      := $(filter nocheck,$(DEB_BUILD_OPTIONS))
CMAKE        := cmake -G Ninja
# Every build `make test` makes is a developer's build: warnings are errors
# there (and only there: a plain cmake configure keeps them warnings).
DEVELOPER    := -DCMAKE_COMPILE_WARNING_AS_ERROR=ON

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

.PHONY: all deps deps-build deps-package build program run test format unit asan tidy fuzz-build fuzz-smoke fuzz release release-gcc release-clang licence-check package-check newcomer-check bench web-node web-test install package dist web web-serve deps-web clean

all: build

deps:
	@./scripts/install-deps test

deps-build:
	@./scripts/install-deps build

deps-package:
	@./scripts/install-deps package

deps-web:
	@./scripts/install-deps web

# Every target that configures a build says each setting it relies on, so
# whichever target configured a tree before (make run, make install, an
# earlier make test) leaves nothing behind in CMake's cache that changes
# what this one builds. NOTHING_ELSE: the switches no target here wants on
# unless it names them again after it.
NOTHING_ELSE := -DTOCHKI_SANITIZE=OFF -DTOCHKI_FUZZ=OFF

# The developer's build in $(BUILD): the program, the tests and the
# benchmarks, warnings as errors. (Configuring an up-to-date tree again
# takes a moment and changes nothing.)
build: deps
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(NOTHING_ELSE) \
	  -DBUILD_TESTING=ON -DTOCHKI_BENCH=ON $(DEVELOPER) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, in the same $(BUILD): no tests and no benchmarks, so
# the build tools are all it needs. A tree that `make build` configured
# keeps its objects (the compile flags stay the same), so going back and
# forth rebuilds nothing.
program: deps-build
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(NOTHING_ELSE) \
	  -DBUILD_TESTING=OFF -DTOCHKI_BENCH=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: program
	@$(BUILD)/tochki

unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE web

asan: deps
	$(CMAKE) -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTOCHKI_SANITIZE=ON \
	  -DTOCHKI_FUZZ=OFF -DBUILD_TESTING=ON -DTOCHKI_BENCH=OFF $(DEVELOPER) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@rm -rf $(SAN_LOGS) && mkdir -p $(SAN_LOGS)
	@rc=0; cd $(ASAN_BUILD) && ASAN_OPTIONS=$(ASAN_OPTS) UBSAN_OPTIONS=$(UBSAN_OPTS) \
	  ctest --output-on-failure -j $(JOBS) -LE web || rc=$$?; \
	if [ -n "$$(ls -A $(SAN_LOGS))" ]; then cat $(SAN_LOGS)/*; \
	  echo "asan: sanitizer reports above (also in $(SAN_LOGS))" >&2; exit 1; fi; \
	exit $$rc

# clang-tidy over the files each build compiles: the developer's build's,
# and the fuzz targets from the fuzz build.
tidy: build fuzz-build
	./scripts/run-clang-tidy $(BUILD) $(JOBS)
	./scripts/run-clang-tidy $(FUZZ_BUILD) $(JOBS) fuzz

# Every C++ file laid out as .clang-format says (`clang-format -i FILE`
# mends one).
format: deps
	@find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | LC_ALL=C sort | \
	  xargs clang-format --dry-run -Werror
	@echo "clang-format: clean"

fuzz-build: deps
	CC=clang CXX=clang++ $(CMAKE) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTOCHKI_FUZZ=ON -DTOCHKI_SANITIZE=OFF -DBUILD_TESTING=OFF -DTOCHKI_BENCH=OFF \
	  $(DEVELOPER) >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz-smoke: fuzz-build
	./fuzz/run $(FUZZ_BUILD) $(FUZZ_SMOKE)

fuzz: fuzz-build
	./fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The program, the test suite and the benchmarks built in Release (-O3) with
# GCC and with clang, warnings as errors, so that neither compiler's
# optimised build can break unseen; the suite then runs on each.
# $(call release,DIR,CC,CXX)
define release
	CC=$(2) CXX=$(3) $(CMAKE) -S . -B $(1) -DCMAKE_BUILD_TYPE=Release $(NOTHING_ELSE) \
	  -DBUILD_TESTING=ON -DTOCHKI_BENCH=ON $(DEVELOPER) >/dev/null
	cmake --build $(1) -j $(JOBS)
	cd $(1) && ctest --output-on-failure -j $(JOBS) -LE web
endef

release: release-gcc release-clang

release-gcc: deps
	$(call release,$(RELEASE_GCC),gcc,g++)

release-clang: deps
	$(call release,$(RELEASE_CLANG),clang,clang++)

# Every file says its copyright and licence, as reuse lint reads them
# (scripts/check-spdx --add puts the lines in a source or script file).
# reuse comes with the test tools, so this, the first step of `make test`,
# installs them first like every other step.
licence-check: deps
	./scripts/check-spdx

# The packages built from this tree, from its tarball and from the tarball
# inside another repository must come out the same, and lintian must pass
# them.
package-check: deps
	JOBS=$(JOBS) ./tests/package/distribution_test.sh

# The README's set-up commands as a newcomer runs them, in a scratch copy of
# the tree: make run answered on a pseudo-terminal, then make build (it
# must compile what this tree's fresh $(BUILD) compiles), make bench after
# make run.
newcomer-check: build
	JOBS=$(JOBS) ./tests/newcomer/newcomer_test.sh $(BUILD)

test: licence-check format unit web-test asan tidy fuzz-smoke release package-check newcomer-check

bench: build web web-node
	./bench/run $(BUILD)

# The browser tests' driver, playwright-core, as package-lock.json pins it,
# in $(BUILD)/web-node/ (npm ci: exactly the locked version, from the
# registry's tarball kept in tests/web/npm/, so no network and no browser
# download; the tests drive Debian's chromium).
WEB_NODE := $(BUILD)/web-node
web-node: deps
	@mkdir -p $(WEB_NODE)
	@cp -r tests/web/package.json tests/web/package-lock.json tests/web/npm $(WEB_NODE)/
	cd $(WEB_NODE) && npm ci --offline --no-audit --no-fund --loglevel=error

# The web page in headless chromium against the terminal build
# (tests/web/, CTest's label web, which the other steps leave out): the
# page make web built, the program and native_screens of $(BUILD), the
# driver make web-node installed; TOCHKI_WEB_REQUIRED: a part missing fails
# the step rather than skipping it, and so does a build with no such test
# (no node found when it was configured).
web-test: web build web-node
	cd $(BUILD) && TOCHKI_WEB_REQUIRED=1 ctest --output-on-failure --no-tests=error -L web

install: program
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian source package and the binary packages built from it, as a
# distribution builds them: the tree is copied out whole into
# $(PACKAGE_BUILD)/tochki-$(VERSION)/ (scripts/source-tar, so neither git
# nor the build folders play a part), and dpkg-buildpackage builds there,
# writing the .dsc, the source tarball, tochki_*.deb, its -dbgsym package,
# the .buildinfo and the .changes into $(PACKAGE_BUILD)/. Its date is the
# newest changelog entry's. The suite runs during the build unless
# DEB_BUILD_OPTIONS has nocheck.
package: $(if $(NOCHECK),deps-package,deps)
	rm -rf $(PACKAGE_BUILD) && mkdir -p $(PACKAGE_BUILD)
	./scripts/source-tar tochki-$(VERSION) | tar -C $(PACKAGE_BUILD) -xpf -
	cd $(PACKAGE_BUILD)/tochki-$(VERSION) && \
	  dpkg-buildpackage -us -uc -j$(JOBS) $(if $(NOCHECK),-Pnocheck) >../build.log 2>&1 || \
	  { cat ../build.log; echo "make package: dpkg-buildpackage failed (log above)" >&2; exit 1; }
	@tail -n 4 $(PACKAGE_BUILD)/build.log
	@ls $(PACKAGE_BUILD)/*.deb $(PACKAGE_BUILD)/*.dsc $(PACKAGE_BUILD)/*.changes

# The release tarball tochki-$(VERSION).tar.gz: `git archive` of HEAD in a
# checkout of this tree, the tree as scripts/source-tar writes it elsewhere.
# Either way the same commit gives the same bytes (gzip -n: no name, no
# time in it). scripts/source-tar dates the files by the changelog
# (dpkg-parsechangelog), so outside a checkout the package tools come first.
IN_CHECKOUT := $(if $(filter $(CURDIR),$(shell git rev-parse --show-toplevel 2>/dev/null)),yes)
dist: $(if $(IN_CHECKOUT),,deps-package)
	@if command -v git >/dev/null && [ "$$(git rev-parse --show-toplevel 2>/dev/null)" = "$(CURDIR)" ]; then \
	  git archive --format=tar --prefix=tochki-$(VERSION)/ HEAD; \
	else \
	  ./scripts/source-tar tochki-$(VERSION); \
	fi | gzip -n -9 >tochki-$(VERSION).tar.gz
	@echo "tochki-$(VERSION).tar.gz"

# The web page in $(WEB_BUILD): the layers under the platforms and the
# browser's platform (src/web/) compiled for wasm32-wasi with Debian's clang
# 19 (cmake/wasm32-wasi.cmake) in $(WASM_BUILD), warnings as errors, and the
# page around the program (web/CMakeLists.txt: Asyncify, npm ci, the font).
web: deps-web
	$(CMAKE) -S . -B $(WASM_BUILD) --toolchain cmake/wasm32-wasi.cmake -DCMAKE_BUILD_TYPE=Release \
	  $(NOTHING_ELSE) -DBUILD_TESTING=OFF -DTOCHKI_BENCH=OFF -DTOCHKI_NLS=OFF $(DEVELOPER) \
	  -DTOCHKI_WEB_DIR=$(abspath $(WEB_BUILD)) >/dev/null
	cmake --build $(WASM_BUILD) -j $(JOBS)
	@echo "make web: the page is in $(WEB_BUILD)/ (make web-serve serves it)"

# The page as plain files from a server on the loopback address alone.
web-serve: web
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_GCC) $(RELEASE_CLANG) $(PACKAGE_BUILD) \
	  $(WASM_BUILD) $(WEB_BUILD) \
	  tochki-$(VERSION).tar.gz
