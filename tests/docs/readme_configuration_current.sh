#!/bin/sh
# README.md's configuration keys are what the program's tables give: a key added, renamed or
# described anew without `make docs` fails here, with the difference.
#   readme_configuration_current.sh OSTREL_DOCS README
set -u
tool=$1
readme=$2
if ! "$tool" --readme "$readme" - | diff -u "$readme" - >&2; then
  echo "README.md's configuration keys differ from the program's tables: run make docs" >&2
  exit 1
fi
