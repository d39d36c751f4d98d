# Sourced by the runners of pages that serve fixtures of their own beside the example map data.
# Takes the runner's arguments BROWSER PLUGIN_DIR MAPSERVER PAGE.js, makes a work folder and a
# home, serves the example data from the work folder, and removes both when the runner exits.
# The runner sets `here` to its own folder first.
browser=$1
plugins=$2
mapserver=$3
page=$4

work=$(mktemp -d)
home=$(mktemp -d)
source "$here/../../examples/harbour-server.sh"
trap 'harbour_server_stop >/dev/null; rm -rf "$work" "$home"' EXIT
harbour_server_start "$mapserver" "$work" >/dev/null
