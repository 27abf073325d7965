# The two everyday commands: `make run` and `make test`. Each installs what is
# missing (Debian 12), configures once and builds incrementally.
BUILD         ?= build
RELEASE_BUILD ?= build-release
ASAN_BUILD    ?= build-asan
SANITIZE      := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
CMAKE_FLAGS   ?=
GENERATOR     := -G Ninja

.PHONY: all deps build asan-build run test soak bench clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DVELTARA_SANITIZED_BUILD=$(CURDIR)/$(ASAN_BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD)

run: build
	$(BUILD)/app/veltara

# The unit and ui suites again, built with AddressSanitizer and UBSan; the
# main suite runs them as one test.
$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DVELTARA_BUILD_BENCH=OFF \
	    "-DCMAKE_CXX_FLAGS=-O1 -g $(SANITIZE)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE)"

asan-build: deps $(ASAN_BUILD)/CMakeCache.txt
	@cmake --build $(ASAN_BUILD)

test: build asan-build
	@cd $(BUILD) && ctest --output-on-failure --timeout 300 -j 2

# A million random user events over the window, with a fresh seed.
soak: build
	QT_QPA_PLATFORM=offscreen VELTARA_RANDOM_EVENTS=1000000 VELTARA_RANDOM_SEED=$$(date +%s) \
	    $(BUILD)/tests/window_tests --gtest_filter='RandomUser.*'

$(RELEASE_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVELTARA_BUILD_TESTS=OFF

bench: deps $(RELEASE_BUILD)/CMakeCache.txt
	@cmake --build $(RELEASE_BUILD)
	@scripts/run-benchmarks.sh $(RELEASE_BUILD)/bench

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) $(ASAN_BUILD)
