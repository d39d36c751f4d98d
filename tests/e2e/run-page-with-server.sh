#!/usr/bin/env bash
# Runs one page script in the browser stand-in against the example map server
# (examples/harbour-server.sh) on 127.0.0.1, with a temporary home of its own:
#   run-page-with-server.sh BROWSER PLUGIN_DIR MAPSERVER PAGE.js [ARG...]
# The page gets the plug-in's settings folder, the cache root and the server's service address,
# then ARG...; the server is stopped and its folder removed at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/served-runner.sh"
shift 4
"$here/run-page.sh" "$browser" "$plugins" "$page" "$HARBOUR_SERVER_URL" "$@"
