# The two set-up commands are `make run` and `make test`; both install what
# is missing first (scripts/install-deps), then configure and build.

BUILD   ?= build
JOBS    ?= $(shell nproc)
PREFIX  ?= /usr/local
CMAKE   := cmake
GEN     := -G Ninja

.PHONY: all deps build run test unit bench clean

all: build

deps:
	@./scripts/install-deps

$(BUILD)/build.ninja: | deps
	$(CMAKE) -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	$(CMAKE) --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/tochki

unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test: unit

bench: build
	./bench/run $(BUILD)

clean:
	rm -rf $(BUILD) build-*
