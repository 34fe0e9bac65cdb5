# The two everyday commands:
#   make run ARGS="--once AAPL"   build a Release binary and run it
#   make test                     build with ASan + UBSan and run every test
# and the fuzz targets of every parser of outside input (fuzz/):
#   make fuzz FUZZ_SECONDS=60     each target that long, keeping what it finds in build/fuzz
#   make fuzz-smoke               each target a few seconds from its seeds (CI)
# Each installs the Debian packages it needs first (scripts/install-deps.sh).

ARGS ?=
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
FUZZ_SECONDS ?= 60

.PHONY: deps build run test bench fuzz fuzz-smoke clean

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	./$(RELEASE_DIR)/ostrel-tui $(ARGS)

test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_SANITIZE=ON \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g"
	cmake --build $(TEST_DIR) -j $(JOBS)
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=OFF -DOSTREL_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target benchmarks
	./scripts/run-benchmarks.sh $(BENCH_DIR)

fuzz:
	JOBS=$(JOBS) ./scripts/fuzz.sh run $(FUZZ_SECONDS)

fuzz-smoke:
	JOBS=$(JOBS) ./scripts/fuzz.sh smoke

clean:
	rm -rf build
