#!/usr/bin/env bash
# Runs failed-layers.js against the example map server once for each way a configuration fails,
# each time for the configurations of every data set of the harbour scene (an image, a vector, a
# KML, a volume, a model and an oblique-photography layer, and the terrain):
#   status      the server answers 404
#   transfer    the answer breaks off before its end (as a stalled one that runs out of time)
#   malformed   a document that does not read
#   reference   a document holding "&#65534;", which no document may hold
#   size        a document of 2 MiB, with a maximum cache size of 1 MB
# Each run must end (every layer ends its loading), write no configuration into the cache, and
# leave exactly one log record for each failure, naming the configuration's address: one for each
# data set the opening asks for, and one more for each "Add" and the themed copy.
#   run-failed-layers-page.sh BROWSER PLUGIN_DIR MAPSERVER PAGE.js
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/served-runner.sh"
datas="$work/root/rest/orvalon/datas"
base=${HARBOUR_SERVER_URL%/rest/orvalon}
control() { curl -fsS -d "$2" "$base/__control/$1" >/dev/null; }
sets=(quayimg roads buoys sonar sheds hull bathymetry)
# The failures each data set meets: the opening's, then one "Add" of the image, vector and
# model data and the themed copy of the roads.
declare -A expected=([quayimg]=2 [roads]=3 [buoys]=1 [sonar]=1 [sheds]=2 [hull]=1 [bathymetry]=1)
mkdir -p "$work/kept"
cp -R "$datas/." "$work/kept/"

failed=0
for failure in status transfer malformed reference size; do
    control clear-rules ""
    rm -rf "$datas" && mkdir -p "$datas" && cp -R "$work/kept/." "$datas/"
    run_home="$work/home-$failure"
    rm -rf "$run_home" && mkdir -p "$run_home"
    case $failure in
    status) control rule "path=/rest/orvalon/datas/&prefix=1&status=404" ;;
    transfer) control rule "path=/rest/orvalon/datas/&prefix=1&truncate=20" ;;
    malformed)
        for set in "${sets[@]}"; do printf '<GavronaCache><ovl:Version>5' >"$datas/$set/config"; done ;;
    reference)
        for set in "${sets[@]}"; do
            printf '<GavronaCache><ovl:Version>5</ovl:Version><ovl:Caption>&#65534;</ovl:Caption></GavronaCache>\n' \
                >"$datas/$set/config"
        done ;;
    size)
        for set in "${sets[@]}"; do
            { printf '<GavronaCache><ovl:Version>4</ovl:Version><!-- '
              head -c 2097152 /dev/zero | tr '\0' 'x'
              printf ' --></GavronaCache>\n'; } >"$datas/$set/config"
        done ;;
    esac
    # The page's world, as run-page.sh makes it; for the size a maximum cache size of 1 MB.
    if ! (
        home=$run_home
        source "$here/page-world.sh"
        if [ "$failure" = size ]; then
            sed -i 's|<ovl:MaxCacheSize>[^<]*</ovl:MaxCacheSize>|<ovl:MaxCacheSize>1</ovl:MaxCacheSize>|' \
                "$GAVRONA_CONFIG_DIR/user.config"
        fi
        "$browser" --plugins "$plugins" "$page" "$GAVRONA_CONFIG_DIR" \
            "$XDG_DATA_HOME/AppData/LocalLow/Gavrona/Cache" "$HARBOUR_SERVER_URL"
    ) >"$work/out" 2>&1; then
        echo "$failure: the page failed:" >&2
        cat "$work/out" >&2 "$run_home/gavrona.log" || true
        failed=1
        continue
    fi
    log="$run_home/gavrona.log"
    records=$(grep -sEc '^([^ ]+ )?\[[345][0-9]{2}\] ' "$log" || true)
    total=0
    for set in "${sets[@]}"; do
        count=$(grep -sc "/datas/$set/config" "$log" || true)
        total=$((total + count))
        if [ "$count" != "${expected[$set]}" ]; then
            echo "$failure: $count records name the configuration of $set, expected ${expected[$set]}" >&2
            failed=1
        fi
    done
    if [ "$records" != "$total" ]; then
        echo "$failure: $records records in all, $total of them naming a configuration" >&2
        failed=1
    fi
    kept=$(find "$run_home/.local/share/AppData/LocalLow/Gavrona/Cache" \
        \( -name '*.gci' -o -name '*.gci3d' -o -name '*.gcv' -o -name '*.gcm' -o -name '*.gcp' \
        -o -name '*.kml' -o -name '*.gcvo' -o -name '*.gct' \) | wc -l)
    if [ "$kept" != 0 ]; then
        echo "$failure: $kept configurations written into the cache" >&2
        failed=1
    fi
    if [ "$failed" != 0 ]; then
        cat "$log" >&2 || true
    else
        echo "$failure: every layer ended its loading with one record a failure"
    fi
done
exit "$failed"
