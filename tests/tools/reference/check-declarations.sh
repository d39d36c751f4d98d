#!/usr/bin/env bash
# Checks the page declarations (docs/gavrona.d.ts, docs/browser.d.ts) with TypeScript as the page
# authors' guide says: alone and with the helpers of examples/lib/page.js with --strict, then
# every example page and the guide's own code blocks against them, each page in a program of its
# own with the helpers; and the check bites: the guide's code with one member misspelt fails it.
#   check-declarations.sh ROOT
# tsc comes from Debian's node-typescript (tools/packages.sh installs it).
set -euo pipefail
root=$1
if ! command -v tsc >/dev/null; then
    echo "tsc is missing: install node-typescript (tools/packages.sh lists it)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
declarations=("$root/docs/gavrona.d.ts" "$root/docs/browser.d.ts")
options=(--noEmit --target es5 --lib es5)
status=0
tsc "${options[@]}" --strict "${declarations[@]}" || status=1
tsc "${options[@]}" --allowJs --checkJs --strict "${declarations[@]}" "$root/examples/lib/page.js" ||
    status=1

# The guide's code blocks, in order, as one page.
"$root/tests/tools/reference/guide-code.sh" "$root/docs/page-authors.md" >guide.js
pages=(guide.js "$root"/examples/*.js)
# The pages check side by side; each writes its errors to a file of its own.
for page in "${pages[@]}"; do
    (tsc "${options[@]}" --allowJs --checkJs "${declarations[@]}" "$root/examples/lib/page.js" \
        "$page" >"$(basename "$page").out" 2>&1 ||
        echo "== $(basename "$page") does not check against the declarations" \
            >>"$(basename "$page").out") &
done
wait
for page in "${pages[@]}"; do
    if grep -q . "$(basename "$page").out"; then
        cat "$(basename "$page").out" >&2
        status=1
    fi
done

# The check bites: the guide's code with one member misspelt fails it. Each case: a text of the
# guide's code (its first place is misspelt), the same text misspelt, and the error it must give:
# the class named is the one the helpers and the codes lead to.
misspellings=(
    "control.Scene;|control.Scen;|Property 'Scen' does not exist on type 'VXSceneControl'"
    "scene.Open(|scene.Opne(|Property 'Opne' does not exist on type 'VXScene'"
    "sign.FromImageFile(|sign.FromImageFil(|Property 'FromImageFil' does not exist on type 'VXGeoPicture3D'"
)
code=$(<guide.js)
for misspelling in "${misspellings[@]}"; do
    IFS='|' read -r right wrong error <<<"$misspelling"
    if [[ "$code" != *"$right"* ]]; then
        echo "== the guide's code no longer holds \"$right\"" >&2
        status=1
        continue
    fi
    printf '%s\n' "${code/"$right"/"$wrong"}" >misspelt.js
    if tsc "${options[@]}" --allowJs --checkJs "${declarations[@]}" "$root/examples/lib/page.js" \
        misspelt.js >misspelt.out 2>&1 || ! grep -qF "$error" misspelt.out
    then
        echo "== the guide's code with \"$wrong\" passes the check:" >&2
        cat misspelt.out >&2
        status=1
    fi
done
exit $status
