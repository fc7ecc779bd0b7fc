# Quick start: `make run` builds and opens the window; `make test` builds
# and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
WIN_DIR ?= build-win
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = route waypoint track gpx convert

.PHONY: all deps build run test clean test-unit test-asan test-fuzz fuzz-build fuzz bench format-check \
	test-windows windows

all: build

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/vialtrex

test: format-check test-unit test-asan test-fuzz test-windows

# Every C++ source as clang-format writes it (dry run: fails on a difference).
format-check:
	@scripts/check-format.sh

test-unit: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
$(ASAN_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIALTREX_SANITIZE=ON $(CMAKE_FLAGS)

test-asan: deps $(ASAN_DIR)/CMakeCache.txt
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/hardening/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# The core, the command line and their tests cross-built for 64-bit
# Windows and run under wine, and the .exe checked against the Linux build.
test-windows: build
	JOBS=$(JOBS) scripts/test-windows.sh $(WIN_DIR) $(BUILD_DIR)/vialtrex-convert

# dist/vialtrex-convert-<version>-win64.zip
windows:
	JOBS=$(JOBS) scripts/package-windows.sh $(WIN_DIR)-release

# libFuzzer targets (clang): `make test` runs each briefly, `make fuzz`
# for FUZZ_SECONDS each.
$(FUZZ_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVIALTREX_BUILD_UI=OFF -DVIALTREX_SANITIZE=ON -DVIALTREX_FUZZ=ON

fuzz-build: deps $(FUZZ_DIR)/CMakeCache.txt
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

test-fuzz: fuzz-build
	cd $(FUZZ_DIR) && ctest -L fuzz --output-on-failure -j $(JOBS)

fuzz: fuzz-build
	for name in $(FUZZ_TARGETS); do \
	  fuzz/run.sh $(FUZZ_DIR)/fuzz/fuzz_$$name $$name $(FUZZ_SECONDS) || exit 1; \
	done

# Speed and memory against GPSBabel and cp on a generated corpus; not part
# of `make test`. Release build of its own; see docs/performance.md. GCC 12
# at -O3 takes some string concatenations for overlapping copies
# (-Wrestrict, a known false alarm), hence that one warning is no error here.
BENCH_DIR ?= build-bench

bench:
	@scripts/install-deps.sh gpsbabel hyperfine time libbenchmark-dev
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DVIALTREX_BUILD_BENCH=ON \
	  -DCMAKE_CXX_FLAGS=-Wno-error=restrict $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target vialtrex-bench-tools
	$(BENCH_DIR)/vialtrex-micro-bench
	bench/run_bench.sh $(BENCH_DIR)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(WIN_DIR) $(WIN_DIR)-release
