#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, the OSTREL_FUZZ build) and runs each in turn.
#   scripts/fuzz.sh run SECONDS      every target for SECONDS; the inputs it finds are kept in
#                                    build/fuzz/corpus/<target>, so each run starts where the
#                                    last one stopped
#   scripts/fuzz.sh smoke [SECONDS]  every target for SECONDS (default 5) from its seeds in
#                                    fuzz/corpus alone: the CI check
# A crash, a broken promise, a leak or a slow input fails the script; the input that did it is
# saved in build/fuzz/findings/ and the end of the target's log is printed. A finding kept as a
# regression belongs in the target's seeds (fuzz/corpus/<target>/) and in a unit test.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
case $mode in
  run) seconds=${2:?usage: scripts/fuzz.sh run SECONDS} ;;
  smoke) seconds=${2:-5} ;;
  *) echo "usage: scripts/fuzz.sh run SECONDS | smoke [SECONDS]" >&2; exit 2 ;;
esac
build=${FUZZ_BUILD_DIR:-build/fuzz}

./scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DOSTREL_FUZZ=ON -DOSTREL_TESTS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target fuzzers

findings=$build/findings
logs=$build/fuzz-logs
mkdir -p "$findings" "$logs"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=()
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  if [[ $mode == run ]]; then
    corpus=$build/corpus/$name
  else
    corpus=$scratch/$name
  fi
  mkdir -p "$corpus"
  log=$logs/$name.log
  target=$build/fuzz/fuzz_$name
  [[ -x $target ]] || { echo "$name: no target $target (fuzz/CMakeLists.txt)" >&2; exit 1; }
  # New inputs go to the first folder; the seeds are only read.
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/$name-" "$corpus" "$seeds" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    printf '%-12s %9s runs %7s/s  %s  corpus %s\n' "$name" "$runs" "$rate" "$cov" \
      "$(find "$corpus" "$seeds" -type f | wc -l)"
  else
    echo "$name: FINDING (log: $log)"
    tail -n 40 "$log"
    failed+=("$name")
  fi
done

if ((${#failed[@]})); then
  echo "findings in: ${failed[*]} (inputs in $findings)" >&2
  exit 1
fi
