#!/usr/bin/env bash
# Runs a page that meets no failure against the example map server, in a home of its own
# (run-page.sh), and then checks that the log holds no record, a warning (level 300) included: a
# clean run must not report failures that did not happen.
#   run-clean-page.sh BROWSER PLUGIN_DIR MAPSERVER PAGE.js
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/served-runner.sh"

GAVRONA_PAGE_HOME="$home" "$here/run-page.sh" "$browser" "$plugins" "$page" "$HARBOUR_SERVER_URL"
if grep -E '^([^ ]+ )?\[[345][0-9][0-9]\]' "$home/gavrona.log" 2>/dev/null; then
    echo "the clean page logged the records above" >&2
    exit 1
fi
echo "the log holds no record"
