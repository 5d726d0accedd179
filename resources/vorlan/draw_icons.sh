#!/usr/bin/env bash
# Draws the icons of the mapping editor with ImageMagick: each 16x16 icon is
# drawn on a 64x64 canvas and scaled down, the window icon from one 256x256
# drawing into an icon file of seven sizes. Run it again after changing a
# drawing and commit the results.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/images"
mkdir -p "$out"

icon() {  # name, then ImageMagick drawing options for a 64x64 canvas
    local name="$1"; shift
    convert -size 64x64 xc:none -strokewidth 4 "$@" \
        -resize 16x16 -strip -define png:color-type=6 "$out/${name}_16x16.png"
}

page='fill #ffffff stroke #4a5a6a path "M 12,4 L 40,4 L 52,16 L 52,60 L 12,60 Z"'
fold='fill #d8dee6 stroke #4a5a6a path "M 40,4 L 40,16 L 52,16"'
disk='fill #3b6fb6 stroke #1f3f6f roundrectangle 6,6 58,58 6,6'
disk_label='fill #ffffff stroke none rectangle 16,8 48,26'
disk_shutter='fill #c9d3e0 stroke none rectangle 18,40 46,58'

icon new -draw "$page" -draw "$fold" \
    -draw 'fill #2f9e44 stroke none rectangle 26,30 38,54' -draw 'fill #2f9e44 stroke none rectangle 20,36 44,48'
icon open -draw 'fill #e0a93a stroke #8a6212 path "M 4,14 L 22,14 L 28,20 L 56,20 L 56,56 L 4,56 Z"' \
    -draw 'fill #f5cf6b stroke #8a6212 path "M 4,56 L 14,30 L 62,30 L 56,56 Z"'
icon save -draw "$disk" -draw "$disk_label" -draw "$disk_shutter"
icon saveAs -draw "$disk" -draw "$disk_label" -draw "$disk_shutter" \
    -draw 'fill #f08c00 stroke #7a4700 path "M 60,30 L 36,54 L 28,58 L 32,50 L 56,26 Z"'
icon ddl -draw 'fill #7fb2e5 stroke #2b5c8a ellipse 32,14 24,9 0,360' \
    -draw 'fill #7fb2e5 stroke #2b5c8a path "M 8,14 L 8,50 A 24,9 0 0,0 56,50 L 56,14"' \
    -draw 'fill none stroke #2b5c8a path "M 8,26 A 24,9 0 0,0 56,26"' \
    -draw 'fill none stroke #2b5c8a path "M 8,38 A 24,9 0 0,0 56,38"' \
    -draw 'fill #b7d5f2 stroke #2b5c8a ellipse 32,14 24,9 0,360'
icon help -draw 'fill #3b82c4 stroke #1d4d7a circle 32,32 32,4' \
    -draw 'fill #ffffff stroke none circle 32,18 32,13' \
    -draw 'fill #ffffff stroke none rectangle 27,26 37,50'
icon trigger -draw 'fill #ffd43b stroke #a07800 path "M 38,2 L 10,36 L 30,36 L 22,62 L 54,24 L 34,24 Z"'
icon transform -draw 'fill none stroke #4a5a6a line 8,56 58,56' -draw 'fill none stroke #4a5a6a line 8,56 8,6' \
    -draw 'fill none stroke #c2255c stroke-width 6 path "M 10,52 C 30,50 36,40 40,30 S 50,10 58,8"'
icon clean -draw 'fill #e03131 stroke #7a1010 path "M 6,44 L 30,20 L 50,40 L 34,56 L 18,56 Z"' \
    -draw 'fill #f8c4c4 stroke #7a1010 path "M 30,20 L 44,6 L 62,24 L 50,40 Z"' \
    -draw 'fill none stroke #7a1010 line 34,58 60,58'
icon exit -draw 'fill #ced4da stroke #495057 rectangle 6,4 34,60' \
    -draw 'fill #c92a2a stroke none path "M 26,26 L 44,26 L 44,16 L 62,32 L 44,48 L 44,38 L 26,38 Z"'
icon auto_connect -draw 'fill #2f9e44 stroke #1b5e20 circle 12,16 12,8' -draw 'fill #2f9e44 stroke #1b5e20 circle 12,48 12,40' \
    -draw 'fill #3b82c4 stroke #1d4d7a circle 52,16 52,8' -draw 'fill #3b82c4 stroke #1d4d7a circle 52,48 52,40' \
    -draw 'fill none stroke #343a40 stroke-width 5 line 20,16 44,16' -draw 'fill none stroke #343a40 stroke-width 5 line 20,48 44,48' \
    -draw 'fill #ffd43b stroke #a07800 stroke-width 2 path "M 34,22 L 24,34 L 32,34 L 28,44 L 40,30 L 32,30 Z"'
icon search -draw 'fill #e7f5ff stroke #343a40 stroke-width 7 circle 26,26 26,8' \
    -draw 'fill none stroke #343a40 stroke-width 10 line 39,39 58,58'
icon bind -draw 'fill none stroke #495057 stroke-width 7 roundrectangle 4,20 36,44 12,12' \
    -draw 'fill none stroke #868e96 stroke-width 7 roundrectangle 28,20 60,44 12,12'
icon add -draw 'fill #2f9e44 stroke none rectangle 26,6 38,58' -draw 'fill #2f9e44 stroke none rectangle 6,26 58,38'
icon remove -draw 'fill #e03131 stroke none rectangle 6,26 58,38'

# Window icon: two signal boxes joined by an arrow, in seven sizes.
convert -size 256x256 xc:none -strokewidth 10 \
    -draw 'fill #3b82c4 stroke #1d4d7a roundrectangle 12,40 100,216 18,18' \
    -draw 'fill #2f9e44 stroke #1b5e20 roundrectangle 156,40 244,216 18,18' \
    -draw 'fill #ffffff stroke none rectangle 30,70 82,86' -draw 'fill #ffffff stroke none rectangle 30,120 82,136' \
    -draw 'fill #ffffff stroke none rectangle 30,170 82,186' \
    -draw 'fill #ffffff stroke none rectangle 174,70 226,86' -draw 'fill #ffffff stroke none rectangle 174,120 226,136' \
    -draw 'fill #ffffff stroke none rectangle 174,170 226,186' \
    -draw 'fill #f08c00 stroke #7a4700 path "M 96,112 L 136,112 L 136,92 L 170,128 L 136,164 L 136,144 L 96,144 Z"' \
    -define icon:auto-resize=256,128,64,48,32,24,16 "$here/vorlan.ico"
