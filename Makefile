# The two everyday commands: `make run` and `make test`. Each installs what is
# missing (Debian 12), configures once and builds incrementally. Every build is
# a preset of CMakePresets.json (`cmake --list-presets`), so an IDE or
# `cmake --preset <name>` makes the same build in the same folder:
#   default  build/          the program, the tests and the benchmarks
#   asan     build-asan/     the unit and ui suites with AddressSanitizer and UBSan
#   release  build-release/  Release, for make bench
#   fuzz     build-fuzz/     the libFuzzer targets, with clang
BUILD         := build
RELEASE_BUILD := build-release
ASAN_BUILD    := build-asan
FUZZ_BUILD    := build-fuzz
FUZZ_SECONDS  ?= 60
# Further -D options for the first configuration of build/.
CMAKE_FLAGS   ?=

.PHONY: all deps run-deps configure build asan-build run test format lint package soak fuzz leak-check bench clean

all: build

# What building and running need (make run), and the test tools besides (everything else).
run-deps:
	@scripts/install-deps.sh run

deps:
	@scripts/install-deps.sh test

# Configured once; the tests and benchmarks join the build once their libraries are installed.
$(BUILD)/CMakeCache.txt: | run-deps
	cmake --preset default $(CMAKE_FLAGS)

# build/ with its tests and benchmarks required (make run leaves them out while
# their libraries are missing).
configure: deps $(BUILD)/CMakeCache.txt
	@cmake --preset default -DVELTARA_REQUIRE_TEST_TOOLS=ON >/dev/null

# Everything: the program, the tests and the benchmarks. With the test tools
# build/ runs clang-tidy (.clang-tidy) on each source it compiles, a finding
# failing the build: a second build lints only what changed.
build: configure
	@cmake --build --preset default

# The program alone; it needs a graphical session.
run: run-deps $(BUILD)/CMakeCache.txt
	@cmake --build --preset default --target veltara
	$(BUILD)/app/veltara

# The unit and ui suites again, built with AddressSanitizer and UBSan; the
# main suite runs them as one test.
$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake --preset asan

asan-build: deps $(ASAN_BUILD)/CMakeCache.txt
	@cmake --build --preset asan

# The whole suite, the format check and shellcheck included (ctest -L format,
# ctest -L lint); clang-tidy has run in the build.
test: build asan-build
	@ctest --preset default

# Rewrites the tracked C++ files in the style of .clang-format.
format:
	@scripts/install-deps.sh test
	@scripts/format.sh fix

# clang-tidy over all the project's sources with build/'s compile database, and
# shellcheck over the scripts: the whole tree at once, whatever the build has
# linted already.
lint: build
	@scripts/lint.sh $(BUILD)

# A Debian package of the build, in $(BUILD).
package: build
	@cd $(BUILD) && cpack -G DEB

# A million random user events over the window, with a fresh seed.
soak: build
	QT_QPA_PLATFORM=offscreen VELTARA_RANDOM_EVENTS=1000000 VELTARA_RANDOM_SEED=$$(date +%s) \
	    $(BUILD)/tests/window_tests --gtest_filter='RandomUser.*'

# Start and close the sanitizer build's program on a private X server; LeakSanitizer reports at exit.
leak-check: asan-build
	@scripts/leak-check.sh $(ASAN_BUILD)/app/veltara

# Each fuzz target for FUZZ_SECONDS, with clang's libFuzzer and its dictionary
# tests/fuzz/<target>.dict where there is one; corpora stay in $(FUZZ_BUILD).
fuzz:
	@scripts/install-deps.sh fuzz
	@[ -f $(FUZZ_BUILD)/CMakeCache.txt ] || cmake --preset fuzz
	@cmake --build --preset fuzz --target fuzzers
	@for path in $(FUZZ_BUILD)/tests/fuzz/fuzz_*; do \
	    [ -f "$$path" ] && [ -x "$$path" ] || continue; \
	    f=$$(basename "$$path"); \
	    dict=; [ -f tests/fuzz/$$f.dict ] && dict=-dict=tests/fuzz/$$f.dict; \
	    mkdir -p $(FUZZ_BUILD)/corpus/$$f; \
	    echo "== $$f ($(FUZZ_SECONDS) s)"; \
	    QT_QPA_PLATFORM=offscreen "$$path" $$dict -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ \
	        $(FUZZ_BUILD)/corpus/$$f 2>&1 | grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==|check failed|SUMMARY)' \
	        || true; \
	    [ -z "$$(ls $(FUZZ_BUILD)/crash-* 2>/dev/null)" ] || { echo "findings: $$(ls $(FUZZ_BUILD)/crash-*)"; exit 1; }; \
	done

$(RELEASE_BUILD)/CMakeCache.txt: | deps
	cmake --preset release

bench: deps $(RELEASE_BUILD)/CMakeCache.txt
	@scripts/install-deps.sh bench
	@cmake --build --preset release
	@scripts/run-benchmarks.sh $(RELEASE_BUILD)/bench

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
