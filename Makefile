# The two everyday commands: `make run` and `make test`. Each installs what is
# missing (Debian 12), configures once and builds incrementally.
BUILD         ?= build
RELEASE_BUILD ?= build-release
CMAKE_FLAGS   ?=
GENERATOR     := -G Ninja

.PHONY: all deps build run test bench clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD)

run: build
	$(BUILD)/app/veltara

test: build
	@cd $(BUILD) && ctest --output-on-failure --timeout 300 -j 2

$(RELEASE_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVELTARA_BUILD_TESTS=OFF

bench: deps $(RELEASE_BUILD)/CMakeCache.txt
	@cmake --build $(RELEASE_BUILD)
	@scripts/run-benchmarks.sh $(RELEASE_BUILD)/bench

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD)
