#!/usr/bin/env bash
# The include check (scripts/check-includes) on two small trees in includes/: "clean"
# keeps the layer order, the game's own among it (services < map, economy, military, which
# include each other < ai < engine, net < screens, templates), and resolves an include
# beside its file before src/, where the same name would be an upward include; "faults"
# has a fault of each kind planted at a known line (the model including the turn engine or
# a view, the model including the computer players, the services including the model...),
# and each must be named by file and line, with nothing else reported.
#
# Usage: CheckIncludesTest.sh CHECKER clean|faults
set -uo pipefail

checker=$1
tree=$(dirname "$0")/includes/$2
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

output=$("$checker" "$tree" 2>&1)
status=$?
echo "$output"

case $2 in
clean)
  [ "$status" -eq 0 ] || fail "the clean tree was refused (exit $status)"
  [ -z "$output" ] || fail "the clean tree drew a report"
  ;;
faults)
  expected=(
    "src/gfx/Port.h:4: gfx includes the higher layer framework"
    "src/port/plat/Platform.h:3: the platform's core includes a backend"
    "src/port/plat/sdl/Sdl.h:3: one backend includes the other"
    "src/map/World.cpp:2: map includes the higher layer screens"
    "src/economy/Trade.cpp:2: economy includes the higher layer engine"
    "src/military/Army.cpp:2: military includes the higher layer screens"
    "src/military/Navy.cpp:2: military includes the higher layer ai"
    "src/services/Names.cpp:2: services includes the higher layer map"
    "src/engine/Turn.cpp:2: src includes tools"
    "src/gfx/Lost.cpp:2: \"gfx/Gone.h\" names no file"
    "src/Loose.h:2: the file is in no layer"
  )
  [ "$status" -eq 1 ] || fail "the planted faults were let through (exit $status)"
  for line in "${expected[@]}"; do
    grep -qF -- "$line" <<<"$output" || fail "not reported: $line"
  done
  reported=$(grep -cE '^(src|tools)/[^:]+:[0-9]+: ' <<<"$output")
  [ "$reported" -eq ${#expected[@]} ] || fail "$reported faults reported, ${#expected[@]} planted"
  ;;
*)
  fail "no tree called $2"
  ;;
esac
exit $failed
