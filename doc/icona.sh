#!/usr/bin/env bash
# Make doc/contasegni.ico, the Windows program's icon, from the desktop
# entry's doc/contasegni.svg: each size a console, Explorer and the Start
# menu ask for, 16 to 256 pixels, the largest kept as PNG. Needs Debian's
# librsvg2-bin (rsvg-convert) and icoutils (icotool). Run it again after
# a change to the SVG, and commit both.
set -euo pipefail
cd "$(dirname "$0")"
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
immagini=()
for lato in 16 20 24 32 40 48 64 128; do
  rsvg-convert -w "$lato" -h "$lato" contasegni.svg -o "$lavoro/$lato.png"
  immagini+=("$lavoro/$lato.png")
done
rsvg-convert -w 256 -h 256 contasegni.svg -o "$lavoro/256.png"
icotool -c -o contasegni.ico "${immagini[@]}" -r "$lavoro/256.png"
icotool -l contasegni.ico
