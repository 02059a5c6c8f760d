# make run   - set up, build, make the demo disc and play the game on it in a window;
#              without a display, the front end's demo road headless (scripts/run);
#              RUN_ARGS adds zyl options (RUN_ARGS="--aspect 16:9")
# make race  - set up, build, make the demo disc and run the demo race to its result, drawing nothing
# make demo  - set up, build, make the demo disc and play the whole game headless from
#              data/demo/input/career-demo.txt, twice on one fresh save folder (scripts/demo);
#              its frames, sound, logs and save are left in build/demo
# make test  - set up, build and run every test
# make bench - set up, build and run the benchmarks
# make fuzz  - build the fuzz targets (clang, libFuzzer) and run each for FUZZ_SECONDS
# make damage - set up, build and run the demo race on damaged copies of the demo disc
#               (DAMAGE_ARGS, for example --per-kind 2 --jobs 3)
# make golden - redraw the rasteriser's golden images in tests/host/golden, the demo movie's
#               draw log in tests/fyt/golden, and the demo race's pinned frames (their digests in
#               tests/race/DemoRacePicturesTest.cpp, the countdown's picture in tests/race/golden),
#               and the frame dump's pinned frames and car crop in tests/cars/golden, and its
#               HUD moments and race result in tests/race/golden, and the HUD's race-over picture
#               there too, the damaged save's dialog in tests/boot/golden, and the demo
#               circuit's HUD and results pictures in tests/race/golden, and make demo's
#               checkpoints and sound in tests/game/golden, and the split-screen races'
#               two-, three- and four-view frames in tests/play/golden (look at them before committing)
# make ci-time - measure what CI costs: a clean clone, compiler cache off, on
#                CORES cores (default all); prints the table (scripts/ci-time)
# make clean - remove the builds
# make check-sanitize - build in build-sanitize/ with the address and
#                       undefined-behaviour sanitizers and run every test

BUILD  ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS   ?= $(shell nproc)
RUN_ARGS ?=
FUZZ_SECONDS ?= 60
# Every fuzz_*.cpp in fuzz/ is a target.
FUZZ_TARGETS ?= $(basename $(notdir $(wildcard fuzz/fuzz_*.cpp)))

# ccache keys on paths relative to the source root, so a clone in another
# folder still hits the cache; pkg-config looks only at the i386 libraries.
export CCACHE_BASEDIR := $(CURDIR)
# Builds with debug information (the sanitizer and fuzz builds) would
# otherwise tie their cache entries to the folder: a clean clone missed them all.
export CCACHE_NOHASHDIR := 1
# Sources load precompiled headers (cmake/Precompiled.cmake); ccache caches
# them only when told that the header image may carry its own macros and times.
export CCACHE_SLOPPINESS := pch_defines,time_macros
export PKG_CONFIG_LIBDIR := /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig

.PHONY: all setup configure build run race demo test bench damage golden fuzz fuzz-build clean check-sanitize ci-time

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
	@bash scripts/run $(BUILD) $(RUN_ARGS)

race: build
	@$(BUILD)/run32 $(BUILD)/mkdisc data/demo $(BUILD)/disc
	$(BUILD)/run32 $(BUILD)/zyl --disc $(BUILD)/disc --skip-fe --virtual-clock --no-draw --input data/demo/input/demo-race.txt

demo: build
	@$(BUILD)/run32 $(BUILD)/mkdisc data/demo $(BUILD)/disc
	@bash scripts/demo $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && $(BUILD)/run32 "$$b"; done; true

DAMAGE_ARGS ?= --jobs 3
damage: build
	@$(BUILD)/run32 $(BUILD)/damage-disc $(DAMAGE_ARGS)

golden: configure
	@cmake --build $(BUILD) -j $(JOBS) --target test_host test_fyt test_race test_frontend test_boot test_game test_play
	ZYL_GOLDEN_UPDATE=1 $(BUILD)/run32 $(BUILD)/tests/test_host --gtest_filter='GXRasterGoldenTest.*'
	ZYL_GOLDEN_UPDATE=1 $(BUILD)/run32 $(BUILD)/tests/test_fyt --gtest_filter='DemoMovieTest.ThePointer*:UiDemoRun.*'
	ZYL_GOLDEN_UPDATE=1 $(BUILD)/run32 $(BUILD)/tests/test_frontend --gtest_filter='FrontEndRoadRun.*:LanguageRun.*'
	ZYL_GOLDEN_UPDATE=1 $(BUILD)/run32 $(BUILD)/tests/test_race --gtest_filter='CareerRoad.*:DemoRacePictures.*:DemoRaceDump.*:DemoRaceHud.*:DemoCircuitHud.*'
	ZYL_GOLDEN_UPDATE=1 $(BUILD)/run32 $(BUILD)/tests/test_boot --gtest_filter='SaveInPlay.ADamagedSave*'
	ZYL_GOLDEN_UPDATE=1 $(BUILD)/run32 $(BUILD)/tests/test_game --gtest_filter='DemoGame.*'
	ZYL_GOLDEN_UPDATE=1 $(BUILD)/run32 $(BUILD)/tests/test_play --gtest_filter='OptionsPlay.*:GaragePlay.*:QuickRaceTwoPlayers.*:QuickRaceThreePlayers.*:QuickRaceFourPlayers.*'

# The seeds come from the project's writers and from the demo disc.
fuzz-build: build
	@bash scripts/setup --fuzz
	@if [ ! -f $(BUILD)/fuzz/build.ninja ]; then \
	  cmake -S fuzz -B $(BUILD)/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache; \
	fi
	@cmake --build $(BUILD)/fuzz -j $(JOBS)
	@$(BUILD)/run32 $(BUILD)/mkdisc data/demo $(BUILD)/disc > /dev/null
	@rm -rf $(BUILD)/fuzz/seeds && $(BUILD)/run32 $(BUILD)/fuzz/fuzzseeds $(BUILD)/fuzz/seeds > /dev/null
	@cp $(BUILD)/disc/GLOBAL/ATTRIBUTES.BIN $(BUILD)/fuzz/seeds/fuzz_vault/disc
	@for f in $(BUILD)/disc/*/*.BUN; do cp $$f $(BUILD)/fuzz/seeds/fuzz_bundle/disc-$$(basename $$f); done

fuzz: fuzz-build
	@bash fuzz/run $(BUILD)/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Any sanitizer report stops the program, so its test fails. The address
# sanitizer's reports go to files, and any file fails the check: one in a
# child that a death test expected to die would otherwise pass unseen (the
# undefined-behaviour sanitizer of GCC writes to standard error only, where
# the death tests' expected messages do not match it). Leak detection is off:
# under qemu-i386 it hangs at exit. Each test suite runs in one process, and
# the address sanitizer's default quarantine of freed memory fills the 32-bit
# address space in the longest suites, so it keeps 32 MB.
SANITIZE_REPORTS = $(abspath $(SANITIZE_BUILD))/sanitizer-reports
# SANITIZE_SHARE=I/N builds and runs only the tests of share I of N
# (scripts/sanitize-share); unset, every one. SANITIZE_EXCLUDE, a CTest
# expression, leaves tests out.
SANITIZE_SHARE ?=
check-sanitize: setup
	@if [ ! -f $(SANITIZE_BUILD)/build.ninja ]; then \
	  cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYL_SANITIZE=address,undefined -DZYL_BENCH=OFF; \
	fi
	@rm -rf $(SANITIZE_REPORTS) && mkdir -p $(SANITIZE_REPORTS)
	@set -e; run=""; skip="$${SANITIZE_EXCLUDE:-}"; \
	  if [ -n "$(SANITIZE_SHARE)" ]; then \
	    share=$$(bash scripts/sanitize-share $(subst /, ,$(SANITIZE_SHARE))); \
	    programs=$$(echo "$$share" | sed -n 's/^build //p'); \
	    run=$$(echo "$$share" | sed -n 's/^run //p'); \
	    mine=$$(echo "$$share" | sed -n 's/^skip //p'); \
	    skip=$$(echo "$$skip $$mine" | awk '{ $$1 = $$1; gsub(/ /, "|"); print }'); \
	    echo "check-sanitize: share $(SANITIZE_SHARE):" $$programs; \
	    cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target zyl mkdisc soundcheck $$programs; \
	  else \
	    cmake --build $(SANITIZE_BUILD) -j $(JOBS); \
	  fi; \
	  cd $(SANITIZE_BUILD) && status=0; \
	  ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=32:log_path=$(SANITIZE_REPORTS)/asan \
	  UBSAN_OPTIONS=print_stacktrace=1:log_path=$(SANITIZE_REPORTS)/ubsan \
	  ctest --output-on-failure -j $(JOBS) $${run:+-R "$$run"} $${skip:+-E "$$skip"} || status=$$?; \
	  for f in $(SANITIZE_REPORTS)/*; do [ -e "$$f" ] || continue; echo "== $$f"; cat "$$f"; status=1; done; \
	  exit $$status

CORES ?= $(shell nproc)
ci-time:
	@bash scripts/ci-time --cores $(CORES)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
