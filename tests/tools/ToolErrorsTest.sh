#!/usr/bin/env bash
# The asset tools on the smallest inputs that once made them abort, pass a fault in silence
# or report it without its place: each must fail with a status of 1 (not a crash) and a
# message that names the file, and the line where the file has lines.
#
# Usage: ToolErrorsTest.sh KVPACK KVGEN KVDUMP PALETTE PNG MAP
# (PNG: a small picture whose colours are not the game palette's; MAP: a good political
# map source)
set -uo pipefail

kvpack=$1
kvgen=$2
kvdump=$3
palette=$4
png=$5
map=$6
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

mkdir folder hand hand/7.bmp hand2 data data/political.map news news2 good templates
cp "$map" news/political.map
cp "$map" news2/political.map
cp "$map" good/political.map
printf -- '-100\tWAR\tWar!\n' >good/news.txt
printf 'template 5 BuildTemplatesGeneral\n0 TStaticText "base" 0 0 1 1 1 1 0 picture 3\n' >templates/5.txt
printf -- '-100\tWAR\tWar!\n-1\tBAD [5]\tbody\n' >news/news.txt
cp "$png" hand2/7.png
printf 'table news.tab news.tab\n' >news.tab
printf 'number\tname\tms\tpitch\n1\tclick\t30\t800\n5\tkazoo\t30\t800\n' >sounds.tsv
printf 'number\twidth\theight\tkind\tlabel\n7\t8\t8\topaque\tA\n' >pictures.tsv
printf 'number\twidth\theight\tkind\tlabel\n7\t8\t8\topaque\tA\n8\t8\t8\twobbly\tB\n' >kinds.tsv
printf 'number\thot x\thot y\tshape\n3\t40\t0\tarrow\n' >cursors.tsv
printf 'KVPK' >short.kpk
printf 'table a folder\n' >folder.txt
printf '# strings\nstrings folder\n' >strings.txt
printf 'table a folder\0x\n' >nul.txt

# expect <message> <command...>: the command fails with status 1 and prints the message.
expect() {
  local message=$1
  shift
  local output status
  output=$("$@" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 1 ]; then
    echo "FAIL: $* ended with status $status (1 expected): $output"
    failed=1
  elif ! grep -qF -- "$message" <<<"$output"; then
    echo "FAIL: $*: expected \"$message\" in: $output"
    failed=1
  fi
}

expect "folder.txt:1: folder: is a folder, not a file" "$kvpack" out.kpk folder.txt
expect "strings.txt:2: folder: is a folder, not a file" "$kvpack" out.kpk strings.txt
expect "nul.txt:1: the line holds a NUL byte" "$kvpack" out.kpk nul.txt
expect "folder: is a folder, not a file" "$kvpack" out.kpk folder

expect "sounds.tsv:3: sound 5: unknown effect 'kazoo'" "$kvgen" sounds sounds.tsv out
expect "folder: is a folder, not a file" "$kvgen" sounds folder out
expect "pictures.tsv:2: picture 7: hand/7.bmp: is a folder, not a file" \
  "$kvgen" pictures "$palette" pictures.tsv hand out
expect "pictures.tsv:2: picture 7: hand2/7.png: pixel (0, 0) has colour" \
  "$kvgen" pictures "$palette" pictures.tsv hand2 out
expect "kinds.tsv:3: picture 8: unknown kind 'wobbly'" "$kvgen" pictures "$palette" kinds.tsv "" out
expect "cursors.tsv:2: cursor 3: hot spot outside the cursor" "$kvgen" cursors "$palette" cursors.tsv out
expect "data/political.map: is a folder, not a file" "$kvgen" tables data out
expect "news/news.txt: line 2: headline: a marker other than [1] to [4]" "$kvgen" tables news out
expect "news2/news.txt: " "$kvgen" tables news2 out
expect "templates/5.txt: line 1: template 5: view 1: the setting picture does not fit the class TStaticText" \
  "$kvgen" tables good out templates

expect "folder: is a folder, not a pack" "$kvdump" folder
expect "short.kpk: " "$kvdump" short.kpk

exit $failed
