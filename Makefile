# The two everyday commands: `make run` and `make test`. Each installs what is
# missing (Debian 12), configures once and builds incrementally.
BUILD         ?= build
RELEASE_BUILD ?= build-release
ASAN_BUILD    ?= build-asan
FUZZ_BUILD    ?= build-fuzz
FUZZ_SECONDS  ?= 60
FUZZERS       := fuzz_number_text fuzz_value_picture fuzz_parse_number fuzz_quantity
SANITIZE      := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
CMAKE_FLAGS   ?=
GENERATOR     := -G Ninja

.PHONY: all deps run-deps build asan-build run test package soak fuzz leak-check bench clean

all: build

# What building and running need (make run), and the test tools besides (everything else).
run-deps:
	@scripts/install-deps.sh run

deps:
	@scripts/install-deps.sh test

# Configured once; the tests and benchmarks join the build once their libraries are installed.
$(BUILD)/CMakeCache.txt: | run-deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DVELTARA_SANITIZED_BUILD=$(CURDIR)/$(ASAN_BUILD) $(CMAKE_FLAGS)

# Everything: the program, the tests and the benchmarks.
build: deps $(BUILD)/CMakeCache.txt
	@cmake -S . -B $(BUILD) -DVELTARA_REQUIRE_TEST_TOOLS=ON >/dev/null
	@cmake --build $(BUILD)

# The program alone; it needs a graphical session.
run: run-deps $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) --target veltara
	$(BUILD)/app/veltara

# The unit and ui suites again, built with AddressSanitizer and UBSan; the
# main suite runs them as one test.
$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DVELTARA_BUILD_BENCH=OFF -DVELTARA_REQUIRE_TEST_TOOLS=ON \
	    "-DCMAKE_CXX_FLAGS=-O1 -g $(SANITIZE)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE)"

asan-build: deps $(ASAN_BUILD)/CMakeCache.txt
	@cmake --build $(ASAN_BUILD)

test: build asan-build
	@cd $(BUILD) && ctest --output-on-failure --timeout 300 -j 2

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

# Each fuzz target for FUZZ_SECONDS, with clang's libFuzzer; corpora stay in $(FUZZ_BUILD).
fuzz:
	@scripts/install-deps.sh fuzz
	@[ -f $(FUZZ_BUILD)/CMakeCache.txt ] || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) \
	    -DCMAKE_BUILD_TYPE=Debug -DVELTARA_BUILD_TESTS=OFF -DVELTARA_BUILD_BENCH=OFF -DVELTARA_BUILD_FUZZERS=ON \
	    "-DCMAKE_CXX_FLAGS=-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
	    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
	@cmake --build $(FUZZ_BUILD) --target $(FUZZERS)
	@for f in $(FUZZERS); do \
	    mkdir -p $(FUZZ_BUILD)/corpus/$$f; \
	    echo "== $$f ($(FUZZ_SECONDS) s)"; \
	    QT_QPA_PLATFORM=offscreen $(FUZZ_BUILD)/tests/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ \
	        $(FUZZ_BUILD)/corpus/$$f 2>&1 | grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==|check failed|SUMMARY)' \
	        || true; \
	    [ -z "$$(ls $(FUZZ_BUILD)/crash-* 2>/dev/null)" ] || { echo "findings: $$(ls $(FUZZ_BUILD)/crash-*)"; exit 1; }; \
	done

$(RELEASE_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVELTARA_BUILD_TESTS=OFF \
	    -DVELTARA_REQUIRE_TEST_TOOLS=ON

bench: deps $(RELEASE_BUILD)/CMakeCache.txt
	@cmake --build $(RELEASE_BUILD)
	@scripts/run-benchmarks.sh $(RELEASE_BUILD)/bench

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
