# The two everyday commands:
#   make run ARGS="--once AAPL"   build a Release binary and run it
#   make test                     build with ASan + UBSan and run every test
# Both install the Debian packages they need first (scripts/install-deps.sh).
# Also: make check (the unit tests only), make bench, make format, make format-check.
# CMAKE_FLAGS adds options to every configure step (CI: -DOSTREL_WERROR=ON).

ARGS ?=
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench

.PHONY: deps build run configure-test test check bench-build bench format format-check clean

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

test: configure-test
	cmake --build $(TEST_DIR) -j $(JOBS)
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

clean:
	rm -rf build
