// The navy manager's side of a tactical naval battle. Until the battle field is fought at
// sea, the battle is resolved at once and the phase never waits.

#include "military/NavyMgr.h"

int TNavyMgr::StartTacticalBattle(TTaskForce* first, TTaskForce* second) {
    AutoResolveBattle(first, second);
    return 0;
}
