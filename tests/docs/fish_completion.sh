#!/bin/sh
# The fish completion offers the program's values for the options that take one (skipped where
# fish is not installed).
set -u
command -v fish >/dev/null 2>&1 || { echo "fish is not installed" >&2; exit 77; }
script=$(cat <<'FISH'
source $argv[1]
set -g failed 0
function expect -a want line
  set -l got (complete -C"$line" | string replace -r '\t.*' '' | sort | string join ' ')
  if test "$got" != "$want"
    echo "completing '$line': got '$got', want '$want'" >&2
    set -g failed 1
  end
end
expect '1d 1mo 1y 2y 3mo 5d 6mo' 'ostrel-tui --range '
expect 'fh finnhub' 'ostrel-tui -s f'
expect 'csv json text' 'ostrel-tui --once --format '
expect '--theme=gruvbox-dark --theme=gruvbox-light' 'ostrel-tui --theme=gr'
expect '--format' 'ostrel-tui --for'
exit $failed
FISH
)
exec fish --no-config -c "$script" "$1"
