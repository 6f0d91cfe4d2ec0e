#!/usr/bin/env bash
# Makes the Windows programs' icon, app/win/raruduz.ico, from our drawing packaging/raruduz.svg:
#
#   scripts/make-icon.sh
#
# The sizes Explorer, the task bar and the Start menu ask for (16 to 48 pixels, and 256 for large
# icons), each drawn from the drawing by rsvg-convert (librsvg2-bin), packed by ImageMagick (bitmaps,
# the 256 one as PNG). The icon is committed, so that the build needs neither tool; run this after a
# change of the drawing and commit both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
drawing="$root/packaging/raruduz.svg"
icon="$root/app/win/raruduz.ico"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
images=()
for size in 16 20 24 32 40 48 64 256; do
  rsvg-convert --width "$size" --height "$size" "$drawing" --output "$stage/$size.png"
  images+=("$stage/$size.png")
done
# convert-im6.q16 is ImageMagick's own program (a "convert" earlier on the PATH may stand in for it).
magick=$(command -v convert-im6.q16 || command -v convert)
"$magick" "${images[@]}" "$stage/raruduz.ico"
mv "$stage/raruduz.ico" "$icon"
echo "$icon"
