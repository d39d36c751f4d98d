#!/usr/bin/env bash
# Runs origin-files.js in one home as pages of two origins and a local page:
#   run-origin-pages.sh BROWSER PLUGIN_DIR PAGE.js
# A page of https://harbour.example writes "my-tour.fpf"; the example effect file is put beside
# it. A page of http://other.example:8080 then names both in vain (each refusal logged by the
# check of page-named files, naming the call and the file) and writes its own "my-tour.fpf", which leaves the first one's as it
# was. A page of the first origin, its address spelled otherwise, reads its file back, and a local
# page (no --url) keeps its file in exports/local. Each origin's files lie in a folder of its own.
source "$(dirname "$0")/one-home-runner.sh"

run() {
    run_page "$1" "$2" "$1"
}

run "https://harbour.example/tours/index.html?day=1" write
first=$(dirname "$(find "$exports" -name my-tour.fpf)")
cp "$here/../../examples/harbour-server/effects/harbour-smoke.pef" "$first/"
written=$(cat "$first/my-tour.fpf")

: >"$home/gavrona.log"
run "http://other.example:8080/" foreign
refusals=$(grep -c -E '^[^ ]+ \[400\] (FromFile\("my-tour\.fpf"\)|ParticleFilePath\("harbour-smoke\.pef"\)): no file of that name in the page.s folder of the exports folder \(CachePaths\.cpp:[0-9]+\)$' \
    "$home/gavrona.log" || true)
if [ "$refusals" -ne 2 ]; then
    echo "the other origin's page left $refusals refusals, not 2; the log:" >&2
    cat "$home/gavrona.log" >&2
    exit 1
fi
second=$(dirname "$(find "$exports" -name my-tour.fpf ! -path "$first/*")")
if [ "$written" != "$(cat "$first/my-tour.fpf")" ] || ! grep -q Bay "$second/my-tour.fpf"; then
    echo "the other origin's route file is not its own, beside the first one's" >&2
    exit 1
fi

run "HTTPS://Harbour.Example:443/again.html" read-back
run_page "" local ""

folders=$(cd "$exports" && ls -1 | sort)
expected=$(printf '%s\n' "$(basename "$second")" "$(basename "$first")" local | sort)
if [ "$folders" != "$expected" ] ||
    [[ "$(basename "$first")" != https_harbour.example_443-* ]] ||
    [[ "$(basename "$second")" != http_other.example_8080-* ]]; then
    echo "the exports folder holds other folders than one per origin:" >&2
    printf '%s\n' "$folders" >&2
    exit 1
fi
echo "each origin read and wrote its own files only"
