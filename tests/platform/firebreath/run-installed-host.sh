#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the C host against the plug-in folder of
# Linux browsers there, lib/mozilla/plugins.
# Usage: run-installed-host.sh BUILD_FOLDER HOST PICTURE
set -euo pipefail
build=$1
host=$2
picture=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
if [ ! -f "$prefix/lib/mozilla/plugins/npGavronaOrvalon.so" ]; then
    echo "npGavronaOrvalon.so is not in $prefix/lib/mozilla/plugins" >&2
    exit 1
fi
"$host" "$prefix/lib/mozilla/plugins" "$picture"
