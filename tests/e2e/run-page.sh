#!/usr/bin/env bash
# Runs one page script in the browser stand-in with a temporary home of its own:
#   run-page.sh BROWSER PLUGIN_DIR PAGE.js [ARG...]
# The page gets the plug-in's settings folder (a copy of the "config" folder beside the
# plug-in, named by $GAVRONA_CONFIG_DIR, so that nothing is written into the build) and the cache
# root the plug-in settles on for that home as its first two arguments, then ARG...
# With $GAVRONA_PAGE_HOME set, that folder is the home and is kept afterwards for the caller to
# look into; the cache root is then ".local/share/AppData/LocalLow/Gavrona/Cache" below it.
# With $GAVRONA_PAGE_URL set, the page runs as a page of that address (--url); else it is a local
# page.
set -euo pipefail
browser=$1
plugins=$2
page=$3
shift 3

if [ -n "${GAVRONA_PAGE_HOME:-}" ]; then
    home=$GAVRONA_PAGE_HOME
    mkdir -p "$home"
else
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
fi
source "$(cd "$(dirname "$0")" && pwd)/page-world.sh"

address=()
if [ -n "${GAVRONA_PAGE_URL:-}" ]; then
    address=(--url "$GAVRONA_PAGE_URL")
fi
"$browser" --plugins "$plugins" "${address[@]}" "$page" "$GAVRONA_CONFIG_DIR" \
    "$XDG_DATA_HOME/AppData/LocalLow/Gavrona/Cache" "$@"
