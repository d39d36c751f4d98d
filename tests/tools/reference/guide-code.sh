#!/usr/bin/env bash
# Prints the JavaScript code blocks of the page authors' guide in order, which make one page, or
# only the Nth of them (counted from 1):
#   guide-code.sh GUIDE.md [N]
set -euo pipefail
awk -v n="${2:-0}" '/^```js$/ {count++; inside = n == 0 || count == n; next}
    /^```$/ {inside = 0} inside' "$1"
