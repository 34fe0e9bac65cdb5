#!/bin/bash
# The bash completion offers the program's values for each option, through the real
# bash-completion framework (skipped where that is not installed).
set -u
framework=/usr/share/bash-completion/bash_completion
[[ -r $framework ]] || { echo "bash-completion is not installed" >&2; exit 77; }
# shellcheck disable=SC1090
source "$framework"
source "$1"

status=0
# complete WORD... : the completions offered for the last word, as bash would split the line
# (an '=' is a word of its own).
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  # The line as typed: no blanks around an '='.
  COMP_LINE=$1
  local i
  for ((i = 1; i < $#; i++)); do
    [[ ${COMP_WORDS[i]} == "=" || ${COMP_WORDS[i - 1]} == "=" ]] || COMP_LINE+=" "
    COMP_LINE+=${COMP_WORDS[i]}
  done
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _ostrel_tui ostrel-tui "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

expect() {
  local want=$1
  shift
  local got
  got=$(complete_words "$@")
  if [[ $got != "$want" ]]; then
    echo "completing '$*': got '$got', want '$want'" >&2
    status=1
  fi
}

expect "1d 1mo 1y 2y 3mo 5d 6mo " ostrel-tui --range ""
expect "15m 1d 1m 2m 30m 5m 60m " ostrel-tui AAPL -i ""
expect "fh finnhub " ostrel-tui -s f
expect "alpaca alpc " ostrel-tui --source al
expect "catppuccin-macchiato catppuccin-mocha " ostrel-tui --theme catppuccin-m
expect "csv json text " ostrel-tui --once --format ""
expect "json " ostrel-tui --once --format = j
expect "--format " ostrel-tui --once --for
expect "" ostrel-tui --every ""
expect "" ostrel-tui AA
exit $status
