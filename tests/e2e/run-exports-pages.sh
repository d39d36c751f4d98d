#!/usr/bin/env bash
# Runs exports-bound.js in one home:
#   run-exports-pages.sh BROWSER PLUGIN_DIR PAGE.js
# A page of http://filler.test, whose folder already holds files of all but 1 MiB of the bound
# (allocated, not written, so that the test writes little), loops on new names: its writes are
# refused once the folder would hold more than 100 MiB on the disk, each refusal with one record
# naming the call, the file and the bound, and nothing of them is left. Files stand where the
# folders of http://victim.test and of local pages belong, as an earlier version let pages leave
# them: they are moved aside and both pages write their files. Then the exports folder holds all
# but 1 MiB of its 1 GiB, and pages of three ports of one host, each folder with room for
# 512 KiB, write route files of 132 KiB on the disk until refused: the first two (three files
# each) by their folders' bound, the third (one file) by the whole exports folder's, which none
# of them takes past its bound. A folder filled to its bound holds within 256 KiB of it: the
# pages wrote three quarters of the room at least.
source "$(dirname "$0")/one-home-runner.sh"
bound=$((100 * 1024 * 1024))
room=$((1024 * 1024))
full_within=$((256 * 1024))

folder_of() {
    printf '%s-%s' "$1" "$(printf '%s' "$2" | sha256sum | cut -d' ' -f1)"
}
filler=$(folder_of http_filler.test_80 http://filler.test:80)
victim=$(folder_of http_victim.test_80 http://victim.test:80)

complain() {
    echo "$1; the log:" >&2
    cat "$home/gavrona.log" >&2 || true
    exit 1
}

mkdir -p "$exports/$filler"
fallocate -l $((bound - room)) "$exports/$filler/earlier.bin"
run_page http://filler.test/ fill "$filler"
held=$(du -s -B1 "$exports/$filler" | cut -f1)
if [ "$held" -gt "$bound" ] || [ "$held" -lt $((bound - full_within)) ]; then
    complain "the filled folder holds $held bytes, not up to $bound"
fi
if [ "$(stat -c %s "$exports/$filler/earlier.bin")" -ne $((bound - room)) ]; then
    complain "the folder's earlier file changed"
fi
for call in 'ToFile\("fill-[0-9]+\.fpf"\)' 'OutputProfileToBitMap\("ridge-[0-9]+\.bmp"\)' \
    'OutputSceneToFile\("shot-0\.bmp"\)'; do
    records=$(grep -c -E "\[400\] $call: the page's folder exports/$filler/ holds at most $bound bytes \(100 MiB\) on the disk" \
        "$home/gavrona.log" || true)
    if [ "$records" -ne 1 ]; then
        complain "$records records of a refused $call, not 1"
    fi
done

printf 'left by a page of an earlier version' >"$exports/$victim"
printf 'left by a local page of an earlier version' >"$exports/local"
run_page http://victim.test/ write "$victim"
run_page "" write local
if [ "$(cat "$exports/$victim.set-aside-1")" != 'left by a page of an earlier version' ] ||
    [ "$(cat "$exports/local.set-aside-1")" != 'left by a local page of an earlier version' ]; then
    complain "the files where the pages' folders belong were not kept aside"
fi

names=$(cd "$exports" && ls -1A | sort)
expected=$(printf '%s\n' "$filler" "$victim" "$victim.set-aside-1" local local.set-aside-1 | sort)
if [ "$names" != "$expected" ]; then
    printf 'the exports folder holds:\n%s\n' "$names" >&2
    complain "the exports folder holds more than the pages' folders and the files set aside"
fi

# One site framing its pages as three origins (ports of one host) meets the bound of the whole
# exports folder: the local folder takes what leaves it 1 MiB, each port's folder 512 KiB.
whole=$((1024 * 1024 * 1024))
for port in 8001 8002 8003; do
    mkdir -p "$exports/$(folder_of http_filler.test_$port http://filler.test:$port)"
    fallocate -l $((bound - room / 2)) \
        "$exports/$(folder_of http_filler.test_$port http://filler.test:$port)/earlier.bin"
done
fallocate -l $((whole - room - $(du -s -B1 "$exports" | cut -f1))) "$exports/local/earlier.bin"
: >"$home/gavrona.log"
for port in 8001 8002 8003; do
    run_page "http://filler.test:$port/" routes "$(folder_of http_filler.test_$port http://filler.test:$port)"
done
held=$(du -s -B1 "$exports" | cut -f1)
if [ "$held" -gt "$whole" ] || [ "$held" -lt $((whole - full_within)) ]; then
    complain "the exports folder holds $held bytes, not up to $whole"
fi
page_refusals=$(grep -c -E "\[400\] ToFile\(\"fill-[0-9]+\.fpf\"\): the page's folder exports/http_filler\.test_[0-9]+-[0-9a-f]{64}/ holds at most $bound bytes \(100 MiB\) on the disk" \
    "$home/gavrona.log" || true)
whole_refusals=$(grep -c -E "\[400\] ToFile\(\"fill-[0-9]+\.fpf\"\): the exports folder holds at most $whole bytes \(1 GiB\) on the disk for the pages of every origin" \
    "$home/gavrona.log" || true)
if [ "$page_refusals" -ne 2 ] || [ "$whole_refusals" -ne 1 ]; then
    complain "$page_refusals refusals by a page's folder's bound and $whole_refusals by the exports folder's, not 2 and 1"
fi
if ls -1A "$exports" | grep -q '^\.writing-'; then
    complain "a temporary was left in the exports folder"
fi
echo "the page's folder kept its bound, the pages wrote past the files in their way, and three origins of one host kept the exports folder's bound"
