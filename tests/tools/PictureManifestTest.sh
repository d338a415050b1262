#!/usr/bin/env bash
# A re-run of the manifest script from the two picture inventories gives the checked-in lists
# byte for byte (every decision taken on a picture lives in the script, not in a hand edit).
#   PictureManifestTest.sh <manifest script> <inventory folder> <assets folder>
set -euo pipefail
script=$1 inventories=$2 assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$script" "$inventories/template-pictures.tsv" "$inventories/code-pictures.tsv" "$work"
status=0
for f in pictures.tsv program-pictures.tsv cursors.tsv; do
  if ! cmp "$assets/$f" "$work/$f"; then
    diff "$assets/$f" "$work/$f" | head -20 || true
    status=1
  fi
done
exit $status
