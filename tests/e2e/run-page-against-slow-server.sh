#!/usr/bin/env bash
# Runs one page script RUNS times (1 unless given) in the browser stand-in against the example map
# server, each run in a home of its own (run-page.sh), with the server slowed down for the
# background transfers: the layer configurations and the object factory's fetches answer only
# after DELAY ms, or, without DELAY, after a delay of 0 to 115 ms that changes from run to run, so
# that a page ending at once meets them at every stage; cache access keys always take 200 ms, so
# that the scene's completion, which looks them up, is caught under way. Four runs go at once. A
# run fails on any exit status other than 0 and on any sanitizer report.
#   run-page-against-slow-server.sh BROWSER PLUGIN_DIR MAPSERVER PAGE.js [RUNS [DELAY]]
# The page gets the settings folder, the cache root, the server's service address and the run's
# number (from 0).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/served-runner.sh"
runs=${5:-1}
fixed_delay=${6:-}
root="$work/root/rest/orvalon"
mkdir -p "$root/fetch"
cp "$here/data/sphere_sample.jpg" "$root/fetch/sphere.jpg"
cp "$here/data/sphere_sample.jpg" "$root/fetch/second.jpg"
cp "$work/root/models/rotating-cube.zip" "$root/fetch/cube.zip"
base=${HARBOUR_SERVER_URL%/rest/orvalon}
control() { curl -fsS -d "$2" "$base/__control/$1" >/dev/null; }

# Four runs at a time, sharing the server's delay of their batch.
failed=0
for ((first = 0; first < runs; first += 4)); do
    delay=${fixed_delay:-$(((first * 23) % 120))}
    control clear-rules ""
    control rule "path=/rest/orvalon/datas/&prefix=1&delay=$delay"
    control rule "path=/rest/orvalon/fetch/&prefix=1&delay=$delay"
    control rule "path=/models/&prefix=1&delay=$delay"
    # Key look-ups run inside the scene's completion: it is under way for a while.
    control rule "path=/rest/orvalon/cacheaccesskey.xml&delay=200"
    pids=()
    for ((run = first; run < runs && run < first + 4; ++run)); do
        "$here/run-page.sh" "$browser" "$plugins" "$page" "$HARBOUR_SERVER_URL" "$run" \
            >"$work/out.$run" 2>"$work/err.$run" &
        pids+=($!)
    done
    for ((i = 0; i < ${#pids[@]}; ++i)); do
        run=$((first + i))
        if ! wait "${pids[$i]}" || grep -qE 'Sanitizer|runtime error' "$work/err.$run"; then
            echo "run $run (delay $delay ms) failed:" >&2
            cat "$work/out.$run" "$work/err.$run" >&2
            failed=1
        fi
    done
done
if [ "$failed" != 0 ]; then
    exit 1
fi
echo "$runs runs ended clean"
