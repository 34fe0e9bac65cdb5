#!/usr/bin/env bash
# Runs every benchmark program built into the given build directory.
set -euo pipefail
dir=${1:?build directory}
export no_proxy=127.0.0.1,localhost NO_PROXY=127.0.0.1,localhost
for program in "$dir"/bench/*; do
  [[ -x "$program" && -f "$program" ]] || continue
  name=$(basename "$program")
  echo "== $name"
  case "$name" in
    tui-frame-bench)
      "$program" --size 200x50 --frames 300 --runs 5
      "$program" --size 120x40 --frames 300 --runs 5 ;;
    *) "$program" ;;
  esac
done
