#!/usr/bin/env bash
# Runs a build command and fails when the compiler or linker printed a warning. CI treats warnings
# as errors this way instead of with -Werror: the flags, and so the compiler cache's entries, stay
# those of everyday builds (a cached compile replays its warnings, so none slips through).
#   scripts/without-warnings.sh make test
set -euo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
if grep -E -e '(^|[^A-Za-z])warning:' "$log" | grep -v -e '^CMake Warning' >/dev/null; then
  echo "error: the build printed warnings (see above); warnings count as errors here" >&2
  grep -E -e '(^|[^A-Za-z])warning:' "$log" >&2
  exit 1
fi
