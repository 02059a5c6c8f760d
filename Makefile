# make run   - set up, build, make the demo disc and run the game on it
# make test  - set up, build and run every test
# make bench - set up, build and run the benchmarks
# make clean - remove the builds
# make check-sanitize - build in build-sanitize/ with the address and
#                       undefined-behaviour sanitizers and run every test

BUILD  ?= build
SANITIZE_BUILD ?= build-sanitize
FRAMES ?= 300
JOBS   ?= $(shell nproc)

# ccache keys on paths relative to the source root, so a clone in another
# folder still hits the cache; pkg-config looks only at the i386 libraries.
export CCACHE_BASEDIR := $(CURDIR)
export PKG_CONFIG_LIBDIR := /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig

.PHONY: all setup configure build run test bench clean check-sanitize

all: build

setup:
	@bash scripts/setup

configure: setup
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release; \
	fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/run32 $(BUILD)/mkdisc data/demo $(BUILD)/disc
	$(BUILD)/run32 $(BUILD)/zyl --disc $(BUILD)/disc --frames $(FRAMES)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && $(BUILD)/run32 "$$b"; done; true

# Any sanitizer report stops the program, so its test fails. Leak detection
# is off: under qemu-i386 it hangs at exit.
check-sanitize: setup
	@if [ ! -f $(SANITIZE_BUILD)/build.ninja ]; then \
	  cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYL_SANITIZE=address,undefined; \
	fi
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
