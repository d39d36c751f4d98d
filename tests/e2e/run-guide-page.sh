#!/usr/bin/env bash
# Runs the code blocks of the page authors' guide, in order, as one page beside a copy of the
# example helpers (examples/lib/page.js), against the example map server and as a clean page
# (run-clean-page.sh): the guide's steps work on the example data and meet no failure.
#   run-guide-page.sh BROWSER PLUGIN_DIR MAPSERVER GUIDE.md
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/lib"
cp "$root/examples/lib/page.js" "$folder/lib/page.js"
"$root/tests/tools/reference/guide-code.sh" "$4" >"$folder/guide.js"
"$here/run-clean-page.sh" "$1" "$2" "$3" "$folder/guide.js"
