#!/usr/bin/env bash
# Runs cache-bound.js with a maximum cache size of 1 MB in "user.config", against the example map
# server serving pictures of 307,254 bytes (three fit in 1 MB, four do not) and one of 1,228,854:
#   run-cache-bound-pages.sh BROWSER PLUGIN_DIR MAPSERVER PAGE.js
# First one page fetches p1, p2 and p3, uses p1 again and fetches p4: p2, the least recently
# used, goes; the large picture is refused with a log record; the exports folder and "temp.xml"
# stay although the exports folder alone holds more than the bound. Then two pages share the
# cache at once, each fetching six pictures of its own: afterwards the downloads still fit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/served-runner.sh"
served="$work/root/rest/orvalon/bound"
mkdir -p "$served"
python3 - "$served" <<'PY'
import struct, sys

def bmp(path, side, shade):
    row = bytes([shade, 0, 255 - shade]) * side + b"\0" * ((4 - side * 3 % 4) % 4)
    pixels = row * side
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)

for shade, name in enumerate(["p1", "p2", "p3", "p4"] + ["a%d" % i for i in range(1, 7)] +
                             ["b%d" % i for i in range(1, 7)]):
    bmp("%s/%s.bmp" % (sys.argv[1], name), 320, 10 * shade)
bmp(sys.argv[1] + "/big.bmp", 640, 7)
PY

# The page's world, as run-page.sh makes it, with a maximum cache size of 1 MB; the pages below
# share it.
source "$here/page-world.sh"
cat >"$GAVRONA_CONFIG_DIR/user.config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<GavronaTessaro4TForOrvalon>
    <ovl:UserSettings>
        <ovl:CachePath>default</ovl:CachePath>
        <ovl:MaxCacheSize>1</ovl:MaxCacheSize>
    </ovl:UserSettings>
</GavronaTessaro4TForOrvalon>
XML
cache="$XDG_DATA_HOME/AppData/LocalLow/Gavrona/Cache"
bound=1048576
# A page's written file of 2 MB: never counted, never removed.
mkdir -p "$cache/exports/local"
head -c 2097152 /dev/zero >"$cache/exports/local/written.bin"

run_page() {
    "$browser" --plugins "$plugins" "$page" "$GAVRONA_CONFIG_DIR" "$cache" \
        "$HARBOUR_SERVER_URL" "$@"
}
downloads_bytes() {
    find "$cache" -type f -not -path "$cache/exports/*" -not -path "$cache/Temp/*" \
        -printf '%s\n' | awk '{ total += $1 } END { print total + 0 }'
}
cached_file() {
    printf '%s/resource/downloads/%s.bmp' "$cache" \
        "$(printf '%s' "$HARBOUR_SERVER_URL/bound/$1.bmp" | sha256sum | cut -d' ' -f1)"
}
check() {
    if ! eval "$1"; then
        echo "$2" >&2
        find "$cache" -type f -printf '%s %p\n' >&2
        exit 1
    fi
    echo "ok: $2"
}

run_page p1.bmp,p2.bmp,p3.bmp,p1.bmp,p4.bmp big
check '[ "$(downloads_bytes)" -le "$bound" ]' "the downloads fit within the maximum cache size"
check '[ -f "$(cached_file p1)" ] && [ -f "$(cached_file p3)" ] && [ -f "$(cached_file p4)" ]' \
    "the pictures used last stay"
check '[ ! -e "$(cached_file p2)" ]' "the least recently used picture went"
check '[ -z "$(find "$cache" -name "*.bmp" -size +1100k)" ]' "the large picture was not kept"
check 'grep -q "is larger than the maximum cache size of $bound bytes and is not kept" "$GAVRONA_LOG_FILE"' \
    "the refused picture has its log record"
check '[ "$(stat -c %s "$cache/exports/local/written.bin")" = 2097152 ]' "the exports folder stays"
check '[ -f "$cache/Temp/temp.xml" ]' "temp.xml stays"

# Two pages at once on one cache.
run_page a1.bmp,a2.bmp,a3.bmp,a4.bmp,a5.bmp,a6.bmp &
first=$!
run_page b1.bmp,b2.bmp,b3.bmp,b4.bmp,b5.bmp,b6.bmp &
second=$!
wait "$first"
wait "$second"
check '[ "$(downloads_bytes)" -le "$bound" ]' \
    "the downloads of two pages sharing the cache fit within the maximum cache size"
