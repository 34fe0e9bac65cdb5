# The two everyday commands:
#   make run ARGS="--once AAPL"   build a Release binary and run it
#   make test                     build with ASan + UBSan and run every test
# Each installs the Debian packages it needs first (scripts/install-deps.sh).
# Also: make check (the unit tests only), make bench, make format, make format-check, make docs
# (README.md's configuration keys from the program's tables), and the fuzz targets of every
# parser of outside input (fuzz/):
#   make fuzz FUZZ_SECONDS=60     each target that long, keeping what it finds in build/fuzz
#   make fuzz-smoke               each target a few seconds from its seeds (CI)
# CMAKE_FLAGS adds options to every configure step (e.g. -DOSTREL_WERROR=ON: warnings fail).

ARGS ?=
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
FUZZ_SECONDS ?= 60

.PHONY: deps build run configure-test test-build test check bench-build bench format format-check fuzz \
  fuzz-smoke docs clean

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	./$(RELEASE_DIR)/ostrel-tui $(ARGS)

configure-test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_SANITIZE=ON \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" $(CMAKE_FLAGS)

test-build: configure-test
	cmake --build $(TEST_DIR) -j $(JOBS)

test: test-build
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)

# The unit tests only: no test that starts the program, so the program is not linked for them.
check: configure-test
	cmake --build $(TEST_DIR) -j $(JOBS) --target unit_tests
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS) -L unit

bench-build: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=OFF -DOSTREL_BENCH=ON \
	  $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target benchmarks

bench: bench-build
	./scripts/run-benchmarks.sh $(BENCH_DIR)

# Every C++ file of the project, formatted in place / checked without changing anything.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.hpp')
format:
	clang-format -i $(FORMAT_FILES)

format-check:
	clang-format --dry-run -Werror $(FORMAT_FILES)

# README.md is committed, not built: its configuration keys are rewritten here, and the test
# docs.readme_configuration_current fails while they differ from the program's tables.
docs: configure-test
	cmake --build $(TEST_DIR) -j $(JOBS) --target ostrel-docs
	./$(TEST_DIR)/ostrel-docs --readme README.md README.md

fuzz:
	JOBS=$(JOBS) ./scripts/fuzz.sh run $(FUZZ_SECONDS)

fuzz-smoke:
	JOBS=$(JOBS) ./scripts/fuzz.sh smoke

clean:
	rm -rf build
