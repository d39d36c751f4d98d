#!/usr/bin/env bash
# Runs unreadable-layers.js against the example map server with data that cannot be read as the
# configurations of the KML layer "buoys" (an entity that expands beyond the limit) and of the
# vector layer "roads" (elements nested too deep); the page must end (every layer finishes
# streaming) and the log must hold one record of each of the two, the parser's, naming its address.
#   run-unreadable-layers-page.sh BROWSER PLUGIN_DIR MAPSERVER PAGE.js
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/served-runner.sh"
datas="$work/root/rest/orvalon/datas"

# Seven levels of ten references each: far more replacement text than a document may expand.
{
    printf '<?xml version="1.0"?>\n<!DOCTYPE kml [<!ENTITY l0 "laughs....">'
    for level in 1 2 3 4 5 6 7; do
        printf '<!ENTITY l%d "' "$level"
        for _ in 1 2 3 4 5 6 7 8 9 10; do printf '&l%d;' $((level - 1)); done
        printf '">'
    done
    printf ']>\n<kml>&l7;</kml>\n'
} >"$datas/buoys/config"
# Three hundred nested elements.
{
    printf '<GavronaCache>'
    for _ in $(seq 300); do printf '<a>'; done
    for _ in $(seq 300); do printf '</a>'; done
    printf '</GavronaCache>\n'
} >"$datas/roads/config"

GAVRONA_PAGE_HOME="$home" "$here/run-page.sh" "$browser" "$plugins" "$page" "$HARBOUR_SERVER_URL"
ended=$(grep -cE "QZMarkup: cannot load http://[^ ]+/datas/(buoys|roads)/config: " \
    "$home/gavrona.log" || true)
records=$(grep -scE '^([^ ]+ )?\[[345][0-9]{2}\] ' "$home/gavrona.log" || true)
if [ "$ended" != 2 ] || [ "$records" != 2 ]; then
    echo "$ended records of a configuration that does not read, $records in all, expected 2:" >&2
    cat "$home/gavrona.log" >&2
    exit 1
fi
echo "both layers logged the end of their streaming"
