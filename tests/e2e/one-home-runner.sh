# Sourced by the runners that run one page several times in one home, given
#   BROWSER PLUGIN_DIR PAGE.js
# Sets browser, plugins and page, home (a fresh folder, removed at exit) and exports (the cache
# root's exports folder in that home), and the function
#   run_page ADDRESS [ARG...]
# which runs the page in that home as a page of the address (a local page for ""), giving it ARG
# after the settings folder and the cache root.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
browser=$1
plugins=$2
page=$3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
exports="$home/.local/share/AppData/LocalLow/Gavrona/Cache/exports"

run_page() {
    GAVRONA_PAGE_HOME="$home" GAVRONA_PAGE_URL="$1" "$here/run-page.sh" \
        "$browser" "$plugins" "$page" "${@:2}"
}
