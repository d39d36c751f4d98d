#!/usr/bin/env bash
# Runs kml-add.js twice against the example map server, which serves the buoys document at the
# address "Add" fetches it from, and here also a wrecks document that does not read as KML:
#   run-kml-add-page.sh BROWSER PLUGIN_DIR MAPSERVER PAGE.js
# First the buoys are added: the cache then holds their document as served. Then, with a folder
# where the wrecks' cache file goes, the wrecks are added: no layer, the folder still there, and
# the log holds the failed write and then the failed download, nothing of reading the document.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/served-runner.sh"
datas="$work/root/rest/orvalon/datas"
served="$datas/buoys/data/path/buoys.kml"
mkdir -p "$datas/wrecks/data/path"
printf '<kml><Document><Placemark><name>unfinished' >"$datas/wrecks/data/path/wrecks.kml"

GAVRONA_PAGE_HOME="$home" "$here/run-page.sh" "$browser" "$plugins" "$page" \
    "$HARBOUR_SERVER_URL" buoys
cache="$home/.local/share/AppData/LocalLow/Gavrona/Cache"
kept=$(find "$cache" -path "*/OGC/KML/buoys/buoys.kml")
if ! cmp -s "$served" "$kept"; then
    echo "the cache does not hold the buoys document as served: '$kept'" >&2
    exit 1
fi

in_the_way="$(dirname "$(dirname "$kept")")/wrecks/wrecks.kml"
mkdir -p "$in_the_way/kept"
: >"$home/gavrona.log"
GAVRONA_PAGE_HOME="$home" "$here/run-page.sh" "$browser" "$plugins" "$page" \
    "$HARBOUR_SERVER_URL" wrecks
# The records without their times and source lines; the path they show is written without the
# cache root's "./".
records=$(grep -E 'wrecks|QZMarkup|streaming ends' "$home/gavrona.log" |
    sed -E 's/^[^ ]+ //; s/:[0-9]+\)$/:)/')
expected="[400] QZFile::WriteCacheFile \"$in_the_way\": the path is a folder (QZFile.cpp:)
[400] EAg034 Download failed: ${HARBOUR_SERVER_URL}/datas/wrecks/data/path/wrecks.kml (FileFetch.cpp:)"
if [ "$records" != "$expected" ] ||
    [ ! -d "$in_the_way/kept" ]; then
    echo "the wrecks left other records or no folder; records:" >&2
    printf '%s\n' "$records" >&2
    exit 1
fi
echo "the buoys were kept as served; the wrecks, not kept, left only the records of the failure"
