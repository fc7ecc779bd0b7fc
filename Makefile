# Quick start: `make run` builds and opens the window; `make test` builds
# and runs every test; `make package` builds the Debian package;
# `make distclean` removes what the tests left on this machine.
BUILD_DIR ?= build
# `env -i make test` (as a minimal CI does) has no HOME; the caches and
# wine's prefix live under it.
HOME ?= $(shell getent passwd "$$(id -u)" | cut -d: -f6)
export HOME
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
WIN_DIR ?= build-win
RELEASE_DIR ?= build-release
CLANG_DIR ?= build-release-clang
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = route waypoint track gpx map convert
# Warnings are errors here and in CI, and the peer tests may not skip; a
# plain cmake build (a distribution's) has neither.
WERROR ?= ON
REQUIRE_PEERS ?= ON
CHECKED = -DVIALTREX_WERROR=$(WERROR) -DVIALTREX_REQUIRE_PEERS=$(REQUIRE_PEERS)

.PHONY: all deps test-deps build run test clean distclean test-unit test-release test-release-gcc \
	test-release-clang package test-package test-asan test-fuzz fuzz-build fuzz bench format-check \
	test-windows windows windows-window test-windows-window

all: build

# What the build needs; the tests' extra tools come with test-deps.
deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

# Configured every time (a second or two) so that a build folder made
# before a flag changed still gets it.
build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CHECKED) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The window alone: the display is checked before anything is built, and
# no test is built (`make test` builds them in the same folder).
run:
	@scripts/check-display.sh
	@scripts/install-deps.sh
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CHECKED) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target vialtrex
	./$(BUILD_DIR)/vialtrex

test: format-check test-unit test-release test-package test-asan test-fuzz test-windows

# Every C++ source as clang-format writes it (dry run: fails on a difference).
format-check:
	@scripts/check-format.sh

test-unit: test-deps build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Release builds as a distribution makes them, with each compiler, warnings
# as errors: build only, the suite runs above. The clang build leaves the
# tests out and refuses to look for GoogleTest, which shows that a build
# without tests needs none of their libraries.
test-release: test-release-gcc test-release-clang

test-release-gcc: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release $(CHECKED) $(CMAKE_FLAGS)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

test-release-clang: test-deps
	cmake -S . -B $(CLANG_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON $(CHECKED) $(CMAKE_FLAGS)
	cmake --build $(CLANG_DIR) -j $(JOBS)

# The Debian package, from the Release build.
package: test-release-gcc
	@scripts/install-deps.sh dpkg-dev file
	rm -f $(RELEASE_DIR)/vialtrex_*.deb
	cd $(RELEASE_DIR) && cpack -G DEB

# The package unpacked into a scratch root: its files, lintian,
# desktop-file-validate and appstreamcli.
test-package: test-deps package
	tests/package/check-package.sh $(RELEASE_DIR)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: test-deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIALTREX_SANITIZE=ON $(CHECKED) $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/hardening/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# The core, the command line and their tests cross-built for 64-bit
# Windows and run under wine, and the .exe checked against the Linux build.
test-windows: build
	JOBS=$(JOBS) WERROR=$(WERROR) scripts/test-windows.sh $(WIN_DIR) $(BUILD_DIR)/vialtrex-convert

# dist/vialtrex-convert-<version>-win64.zip
windows:
	JOBS=$(JOBS) scripts/package-windows.sh $(WIN_DIR)-release

# dist/vialtrex-<version>-win64.zip: the window with the Qt it needs. Not
# part of `make test`: Qt for Windows is built from Debian's sources first
# (hours the first time, then cached; see docs/windows.md).
windows-window:
	JOBS=$(JOBS) WERROR=$(WERROR) scripts/package-windows-window.sh $(WIN_DIR)-window

# That zip unpacked and tried under wine in Xvfb: the window appears, the
# zip's vialtrex-convert.exe writes what the Linux build writes, and a
# screenshot (docs/screenshot-windows.png shows one).
test-windows-window: build
	JOBS=$(JOBS) WERROR=$(WERROR) scripts/test-windows-window.sh $(WIN_DIR)-window $(BUILD_DIR)/vialtrex-convert

# libFuzzer targets (clang): `make test` runs each briefly, `make fuzz`
# for FUZZ_SECONDS each.
fuzz-build: test-deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVIALTREX_BUILD_UI=OFF -DVIALTREX_SANITIZE=ON -DVIALTREX_FUZZ=ON -DBUILD_TESTING=OFF $(CHECKED)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

test-fuzz: fuzz-build
	cd $(FUZZ_DIR) && ctest -L fuzz --output-on-failure -j $(JOBS)

fuzz: fuzz-build
	for name in $(FUZZ_TARGETS); do \
	  fuzz/run.sh $(FUZZ_DIR)/fuzz/fuzz_$$name $$name $(FUZZ_SECONDS) || exit 1; \
	done

# Speed and memory against GPSBabel and cp on a generated corpus; not part
# of `make test`. Release build of its own; see docs/performance.md.
BENCH_DIR ?= build-bench

bench:
	@scripts/install-deps.sh gpsbabel hyperfine time libbenchmark-dev
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DVIALTREX_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target vialtrex-bench-tools
	$(BENCH_DIR)/vialtrex-micro-bench
	bench/run_bench.sh $(BENCH_DIR)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(RELEASE_DIR) $(CLANG_DIR) $(WIN_DIR) $(WIN_DIR)-release \
	  $(WIN_DIR)-window $(BENCH_DIR) dist

# Also what the Windows stage keeps outside the tree: its wine prefix, the
# Windows libraries and their Debian sources, and the deb-src entry it gave
# apt. Packages installed stay (apt-get remove them by name if unwanted).
VIALTREX_CACHE ?= $(HOME)/.cache/vialtrex
DEB_SRC_ENTRY = /etc/apt/sources.list.d/vialtrex-deb-src.sources

distclean: clean
	-@scripts/wine-env.sh --stop
	rm -rf $(VIALTREX_CACHE)
	@if [ -f $(DEB_SRC_ENTRY) ]; then \
	  if [ -w $(DEB_SRC_ENTRY) ]; then rm -f $(DEB_SRC_ENTRY); \
	  else echo "Quite como root / remove as root: $(DEB_SRC_ENTRY)"; fi; \
	fi
