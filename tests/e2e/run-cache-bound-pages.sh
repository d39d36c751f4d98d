#!/usr/bin/env bash
# Runs cache-bound.js with a maximum cache size of 1 MB in "user.config", against the example map
# server serving pictures of 307,254 bytes (311,296 on the disk: three fit in 1 MB, four do not)
# and one of 1,228,854:
#   run-cache-bound-pages.sh BROWSER PLUGIN_DIR MAPSERVER PAGE.js
# One page fetches p1, p2 and p3; the next uses p1 again and fetches p4 (p2, the least recently
# used, goes) and the large picture (refused before it is written, its record naming its
# address); at once another fetches p5 and p6 (p3 and then p1 go: a picture used a moment ago is
# not protected once no reader holds it). The exports folder and "temp.xml" stay although the
# exports folder alone holds more than the bound. Then two pages share the cache at once, each
# fetching six pictures of its own, and stay within the bound. Last, a cache folder the user
# named, holding the user's own files, keeps them through downloads past the bound.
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

names = ["p%d" % i for i in range(1, 7)] + ["a%d" % i for i in range(1, 7)] + \
    ["b%d" % i for i in range(1, 7)] + ["c%d" % i for i in range(1, 7)]
for shade, name in enumerate(names):
    bmp("%s/%s.bmp" % (sys.argv[1], name), 320, 5 * shade)
bmp(sys.argv[1] + "/big.bmp", 640, 7)
PY

# The page's world, as run-page.sh makes it, with a maximum cache size of 1 MB; the pages below
# share it.
source "$here/page-world.sh"
settings() {
    cat >"$GAVRONA_CONFIG_DIR/user.config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<GavronaTessaro4TForOrvalon>
    <ovl:UserSettings>
        <ovl:CachePath>$1</ovl:CachePath>
        <ovl:MaxCacheSize>1</ovl:MaxCacheSize>
    </ovl:UserSettings>
</GavronaTessaro4TForOrvalon>
XML
}
settings default
cache="$XDG_DATA_HOME/AppData/LocalLow/Gavrona/Cache"
bound=1048576
picture=311296
# A page's written file of 2 MB: never counted, never removed.
mkdir -p "$cache/exports/local"
head -c 2097152 /dev/zero >"$cache/exports/local/written.bin"

out="$work/page.out"
run_page() {
    "$browser" --plugins "$plugins" "$page" "$GAVRONA_CONFIG_DIR" "$cache" \
        "$HARBOUR_SERVER_URL" "$@"
}
# What the cache's downloads take on the disk.
downloads_bytes() {
    du -s -B1 "$cache/resource/downloads" | cut -f1
}
cached_file() {
    printf '%s/resource/downloads/%s.bmp' "$cache" \
        "$(printf '%s' "$HARBOUR_SERVER_URL/bound/$1.bmp" | sha256sum | cut -d' ' -f1)"
}
check() {
    if ! eval "$1"; then
        echo "$2" >&2
        cat "$out" >&2 || true
        find "$cache" -printf '%s %b %p\n' >&2
        exit 1
    fi
    echo "ok: $2"
}

run_page p1.bmp,p2.bmp,p3.bmp >"$out"
check '[ "$(grep -c "^kept" "$out")" = 3 ]' "three pictures fit"
run_page p1.bmp,p4.bmp,big.bmp >"$out"
check 'grep -q "^kept p4.bmp" "$out" && grep -q "^refused big.bmp" "$out"' \
    "the fourth picture is kept and the large one refused"
check '[ -f "$(cached_file p1)" ] && [ -f "$(cached_file p3)" ] && [ -f "$(cached_file p4)" ]' \
    "the pictures used last stay"
check '[ ! -e "$(cached_file p2)" ]' "the least recently used picture went"
check '[ -z "$(find "$cache" -name "*.bmp" -size +1100k)" ]' "the large picture was not kept"
check 'grep -q "is larger than the maximum cache size of $bound bytes and is not kept: $HARBOUR_SERVER_URL/bound/big.bmp" "$GAVRONA_LOG_FILE"' \
    "the refused picture's record names its address"
run_page p5.bmp,p6.bmp >"$out"
check 'grep -q "^kept p5.bmp" "$out" && grep -q "^kept p6.bmp" "$out"' \
    "pictures used a moment ago make room for later ones once no reader holds them"
check '[ ! -e "$(cached_file p3)" ] && [ ! -e "$(cached_file p1)" ] && [ -f "$(cached_file p4)" ] && [ -f "$(cached_file p5)" ] && [ -f "$(cached_file p6)" ]' \
    "the least recently used pictures went, whatever their age"
check '[ "$(downloads_bytes)" -le "$bound" ]' "the downloads fit within the maximum cache size"
check '[ "$(stat -c %s "$cache/exports/local/written.bin")" = 2097152 ]' "the exports folder stays"
check '[ -f "$cache/Temp/temp.xml" ]' "temp.xml stays"

# Two pages at once on one cache.
run_page a1.bmp,a2.bmp,a3.bmp,a4.bmp,a5.bmp,a6.bmp >"$out.a" &
first=$!
run_page b1.bmp,b2.bmp,b3.bmp,b4.bmp,b5.bmp,b6.bmp >"$out.b" &
second=$!
wait "$first"
wait "$second"
check '[ "$(downloads_bytes)" -le "$bound" ]' \
    "the downloads of two pages sharing the cache fit within the maximum cache size"
check '[ "$(sqlite3 "$cache/Temp/cache-record.db" "SELECT sum(bytes) FROM downloads")" -le "$bound" ]' \
    "the record of two pages sharing the cache stays within the bound"

# A cache folder the user named, which holds the user's own files of 2020.
mine="$home/my-data"
mkdir -p "$mine/photos"
head -c 1048576 /dev/urandom >"$mine/thesis.odt"
head -c 1048576 /dev/urandom >"$mine/photos/holiday.jpg"
touch -d 2020-03-01 "$mine/thesis.odt" "$mine/photos/holiday.jpg"
sums=$(cd "$mine" && sha256sum thesis.odt photos/holiday.jpg)
settings "$mine/"
cache="$mine"
run_page c1.bmp,c2.bmp,c3.bmp,c4.bmp,c5.bmp >"$out"
run_page c6.bmp,c1.bmp >"$out"
check 'grep -q "^kept c6.bmp" "$out"' "a later picture makes room among the downloads"
check '[ "$(cd "$mine" && sha256sum thesis.odt photos/holiday.jpg)" = "$sums" ]' \
    "the user's files in the cache folder are untouched"
check '[ "$(stat -c %Y "$mine/thesis.odt")" = "$(date -d 2020-03-01 +%s)" ]' \
    "the user's files keep their dates"
user_bytes=$(du -s -B1 -c "$mine/thesis.odt" "$mine/photos" | tail -n 1 | cut -f1)
# Besides the downloads: "Temp/" with "temp.xml" and the record, and the cache's folders.
check '[ $(($(du -s -B1 "$mine" | cut -f1) - user_bytes)) -le $((bound + picture + 65536)) ]' \
    "the cache folder holds no more than the bound and one download besides the user's files"
