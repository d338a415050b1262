#!/usr/bin/env bash
# The picture packs built twice from the same sources, in fresh folders, are the same bytes.
#   ReproduciblePacksTest.sh <kvgen> <kvpack> <assets folder>
set -euo pipefail
kvgen=$1 kvpack=$2 assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in a b; do
  "$kvgen" pictures "$assets/palette.tsv" "$assets/pictures.tsv" "$assets/pictures" "$work/$run/pictures"
  "$kvpack" "$work/$run/pictures.kpk" "$work/$run/pictures/pack.txt"
  "$kvgen" pictures "$assets/palette.tsv" "$assets/program-pictures.tsv" "$assets/pictures" "$work/$run/program"
  "$kvgen" cursors "$assets/palette.tsv" "$assets/cursors.tsv" "$work/$run/cursors"
  "$kvpack" "$work/$run/kalvenor.kpk" "$work/$run/program/pack.txt" "$work/$run/cursors/pack.txt" "$assets/program.txt"
done
cmp "$work/a/pictures.kpk" "$work/b/pictures.kpk"
cmp "$work/a/kalvenor.kpk" "$work/b/kalvenor.kpk"
