#!/bin/sh
# The manual page renders without a single warning, in a UTF-8 and in a plain ASCII locale, and
# every field of its template was filled in.
set -u
page=$1
status=0

fail() {
  echo "$1" >&2
  status=1
}

for setting in "C.UTF-8 utf8" "C ascii"; do
  set -- $setting
  warnings=$(LC_ALL=$1 groff -ww -man -T"$2" -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff -T$2 warns: $warnings"
  if command -v man >/dev/null 2>&1; then
    warnings=$(LC_ALL=$1 MANWIDTH=80 man -l --warnings "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l ($1) warns: $warnings"
  fi
done

text=$(LC_ALL=C groff -man -Tascii -P-cbou "$page" 2>/dev/null)
case $text in
  *@*) fail "a field was left unfilled: $(printf '%s\n' "$text" | grep @)" ;;
esac
for heading in NAME SYNOPSIS OPTIONS SOURCES KEYS CONFIGURATION FILES ENVIRONMENT "EXIT STATUS"; do
  printf '%s\n' "$text" | grep -q "^$heading" || fail "no section $heading"
done
exit $status
