#!/usr/bin/env bash
# The picture packs built again from the same sources, in a fresh folder, are the same
# bytes as the packs the build made in its own folder.
#   ReproduciblePacksTest.sh <kvgen> <kvpack> <assets folder> <built pictures.kpk> <built kalvenor.kpk>
set -euo pipefail
kvgen=$1 kvpack=$2 assets=$3 built_pictures=$4 built_program=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$kvgen" pictures "$assets/palette.tsv" "$assets/pictures.tsv" "$assets/pictures" "$work/pictures"
"$kvpack" "$work/pictures.kpk" "$work/pictures/pack.txt"
"$kvgen" pictures "$assets/palette.tsv" "$assets/program-pictures.tsv" "$assets/pictures" "$work/program"
"$kvgen" cursors "$assets/palette.tsv" "$assets/cursors.tsv" "$work/cursors"
"$kvpack" "$work/kalvenor.kpk" "$work/program/pack.txt" "$work/cursors/pack.txt" "$assets/program.txt"
cmp "$work/pictures.kpk" "$built_pictures"
cmp "$work/kalvenor.kpk" "$built_program"
