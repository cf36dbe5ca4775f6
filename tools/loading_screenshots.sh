#!/bin/sh
# Pictures of the first scene for docs/screens/: the loading bar, the consent dialog (preinstalled settings)
# and the debug overlay, each at a 540x960 window and a 1080x1920 phone screen.
#   tools/loading_screenshots.sh build-dev/app/penroad
set -eu
app=${1:-build-dev/app/penroad}
repo=$(cd "$(dirname "$0")/.." && pwd)
out="$repo/docs/screens"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# Preinstalled settings: the shipped assets with one switch turned on.
mkdir "$work/assets"
for f in "$repo"/assets/*; do ln -s "$f" "$work/assets/"; done
rm "$work/assets/AdsSetting.json"
sed 's/"preinstalled": false/"preinstalled": true/' "$repo/assets/AdsSetting.json" > "$work/assets/AdsSetting.json"
for size in 540x960 1080x1920; do
    w=${size%x*}
    # The debug button sits 20 units in from the top-right corner, 200x90 on the 1080-unit canvas.
    x=$(( w - w * 120 / 1080 )); y=$(( w * 65 / 1080 ))
    printf '{"t": 1.0, "type": "down", "x": %s, "y": %s}\n{"t": 1.05, "type": "up", "x": %s, "y": %s}\n' \
        "$x" "$y" "$x" "$y" > "$work/tap.jsonl"
    "$app" --headless --seconds 3 --screen "$size" --data-dir "$work/bar-$size" \
        --screenshot "$out/loading-bar-$size.png" 2>/dev/null
    "$app" --headless --seconds 3 --screen "$size" --assets "$work/assets" --data-dir "$work/consent-$size" \
        --screenshot "$out/consent-dialog-$size.png" 2>/dev/null
    "$app" --headless --development --seconds 3 --screen "$size" --data-dir "$work/debug-$size" \
        --input "$work/tap.jsonl" --screenshot "$out/debug-overlay-$size.png" 2>/dev/null
done
echo "written to $out"
