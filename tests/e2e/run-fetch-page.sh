#!/usr/bin/env bash
# Runs the object factory's fetch page against the example map server with a few files and
# rules of its own, in a home of its own (run-page.sh), then checks what the server was asked and
# what the cache kept:
#   run-fetch-page.sh BROWSER PLUGIN_DIR MAPSERVER PAGE.js
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/served-runner.sh"
root="$work/root/rest/orvalon"
mkdir -p "$root/fetch"
cp "$here/data/sphere_sample.jpg" "$root/fetch/sphere.jpg"
cp "$here/data/sphere_sample.jpg" "$root/fetch/again.jpg"
cp "$here/data/sphere_sample.jpg" "$root/fetch/cut.jpg"
cp "$here/data/sphere_sample.jpg" "$root/fetch/slow.jpg"
printf 'no picture at all' > "$root/fetch/junk.jpg"
# A layer configuration that arrives whole and does not parse.
mkdir -p "$root/datas/unparsable"
printf '<GavronaCache><ovl:Version>4' > "$root/datas/unparsable/config"
# The example model under a name in capitals, and an archive whose entry would leave its folder.
cp "$work/root/models/rotating-cube.zip" "$root/fetch/CUBE.ZIP"
python3 - "$root/fetch/hostile.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    archive.writestr("../../escaped.3ds", "not a model")
PY
base=${HARBOUR_SERVER_URL%/rest/orvalon}
control() { curl -fsS -d "$2" "$base/__control/$1" >/dev/null; }
control rule "path=/rest/orvalon/fetch/cut.jpg&truncate=100"
control rule "path=/rest/orvalon/fetch/slow.jpg&delay=1500"

GAVRONA_PAGE_HOME="$home" "$here/run-page.sh" "$browser" "$plugins" "$page" "$HARBOUR_SERVER_URL"
cache="$home/.local/share/AppData/LocalLow/Gavrona/Cache"

# Failed and abandoned transfers left nothing in the download folder: only the whole pictures
# are there (sphere, again and the junk one, each under the SHA-256 of its address), beside the
# folders of the models; the hostile archive was deleted and nothing escaped from it.
kept=$(find "$cache/resource/downloads" -maxdepth 1 -type f | wc -l)
if [ "$kept" != "3" ]; then
    echo "the download folder holds $kept files:" >&2
    find "$cache/resource/downloads" -type f >&2
    exit 1
fi
echo "the download folder holds the three whole pictures"
if [ -n "$(find "$home" -name 'escaped*')" ] || [ -n "$(find "$cache" -name '*.zip' -size -200c)" ]; then
    echo "the hostile archive left something behind" >&2
    exit 1
fi

# A model fetch that failed (a missing archive, read at once or fetched, and the hostile one)
# left no folder: only the folders of the three models that arrived are there.
folders=$(find "$cache/resource/downloads" -mindepth 1 -maxdepth 1 -type d | wc -l)
if [ "$folders" != "3" ]; then
    echo "the download folder holds $folders folders:" >&2
    find "$cache/resource/downloads" -mindepth 1 -type d >&2
    exit 1
fi
echo "the download folder holds the folders of the three models that arrived"

# The picture fetched twice was asked for once; the second fetch came from the cache.
count=$(curl -fsS "$base/__control/count?path=/rest/orvalon/fetch/again.jpg")
if [ "$count" != "1" ]; then
    echo "the cached picture was requested $count times" >&2
    exit 1
fi
echo "the cached picture was requested once"
