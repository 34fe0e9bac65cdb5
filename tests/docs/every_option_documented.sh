#!/bin/sh
# Every option the program's --help lists appears in the manual page and in each completion.
#   every_option_documented.sh BINARY MANPAGE COMPLETION...
set -u
binary=$1
shift
options=$("$binary" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "no options in --help" >&2; exit 1; }
status=0
for file in "$@"; do
  case $file in
    *.1) text=$(LC_ALL=C groff -man -Tascii -P-cbou "$file" 2>/dev/null) ;;
    # bash offers the options from one word list; the case patterns name only those with values.
    *.bash) text=$(tr '\n' ' ' <"$file" | grep -o "compgen -W '--[^']*'") ;;
    # fish spells a long option as "-l name".
    *.fish) text=$(sed -n 's/.* -l \([a-z-]*\).*/--\1/p' "$file") ;;
    *) text=$(cat "$file") ;;
  esac
  for option in $options; do
    printf '%s\n' "$text" | grep -q -- "$option\\b" || {
      echo "$file does not mention $option" >&2
      status=1
    }
  done
done
exit $status
