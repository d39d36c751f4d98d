#!/usr/bin/env bash
# Runs a test program as a plain `ctest` does, without the environment tools/test gives it (no
# $GAVRONA_LOG_FILE, no $XDG_STATE_HOME) and with a home of its own: listing its tests, then
# tests that log and whose children die by signals. Nothing may come into the home; the records
# go to the program's own log below the build tree.
#   test-logs-stay-in-the-build.sh PROGRAM LOG_FOLDER
set -euo pipefail
program=$1
logs=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
plain() {
    env -u GAVRONA_LOG_FILE -u XDG_STATE_HOME -u GAVRONA_TEST_OWN_LOG HOME="$home" "$program" "$@"
}
plain --gtest_list_tests >/dev/null
plain --gtest_filter='LogSignalHook.Child*:LogSignalHook.InstalledAtLoad' >/dev/null

left=$(find "$home" -mindepth 1)
if [ -n "$left" ]; then
    echo "the test program wrote into the home:" >&2
    echo "$left" >&2
    exit 1
fi
log="$logs/$(basename "$program")/LogSignalHook.Child__LogSignalHook.InstalledAtLoad.log"
if ! grep -q '\[500\] fatal signal' "$log"; then
    echo "no record of a fatal signal in $log" >&2
    exit 1
fi
