#!/usr/bin/env bash
# Runs a test program from a folder of its own, with the decoder library beside it, so that no
# settings file beside the build's programs (the demo's, say) is read as the program's own.
# Usage: tests/ui/run_in_own_folder.sh PROGRAM LIBRARY [ARGUMENT]...
set -euo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$1" "$2" "$folder/"
program="$folder/$(basename "$1")"
shift 2
"$program" "$@"
