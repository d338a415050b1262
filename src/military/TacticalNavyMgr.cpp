// The navy manager's side of a tactical naval battle: when the naval phase fights one on
// the tactical field, how it starts (the sides, the battle, the screen when a side is
// played here) and how its end resumes the phase.

#include "services/Services.h"
#include "services/TurnEngine.h"
#include "military/BattleReportWorld.h"
#include "military/NavyMgr.h"
#include "military/TacticalNavyBattle.h"
#include "military/TacticalNavyPlayer.h"
#include "military/TacticalView.h"
#include "military/TaskForce.h"
#include "port/plat/DebugLog.h"

namespace {

// The great power is played by a person at this machine.
bool PlayedAtThisMachine(int16_t country) {
    if (country < 0 || country >= kGreatPowerCount) return false;
    const IGreatPower* power = GreatPowerAt(country);
    return power != nullptr && power->IsHuman() && !power->IsRemote();
}

TNavyPlayer* NewNavalSide(TTaskForce* force, bool attacker, bool human) {
    TNavyPlayer* side = human ? static_cast<TNavyPlayer*>(new TNavyHumanPlayer()) : new TNavyAutoPlayer();
    side->Init(force, attacker, human, force->fOwner);
    return side;
}

} // namespace

int TNavyMgr::StartTacticalBattle(TTaskForce* first, TTaskForce* second) {
    FreeTacticalBattle();
    if (first == nullptr || second == nullptr) return 0;
    bool humanFirst = PlayedAtThisMachine(first->fOwner);
    bool humanSecond = PlayedAtThisMachine(second->fOwner);
    // A person fights on the battle screen; without a battle view nobody can click, so the
    // computer fights for the person's side too rather than the game waiting for ever.
    ITacticalView* view = nullptr;
    if (humanFirst || humanSecond) {
        if (IViewMgr* viewMgr = Services().viewMgr) {
            view = viewMgr->ShowBattleScreen(kNavalTacticalScreen, GameReportWorld().LocalPower());
        }
        if (view == nullptr) {
            plat::DebugLog("Battle: screen %d has no battle view; the computer fights for both sides.\n",
                           kNavalTacticalScreen);
            humanFirst = false;
            humanSecond = false;
        }
    }
    TNavyPlayer* side0 = NewNavalSide(first, true, humanFirst);
    TNavyPlayer* side1 = NewNavalSide(second, false, humanSecond);
    fBattle = new TNavyBattle();
    fBattle->Init(side0, side1, [this](bool /*side0Won*/) { EndTacticalBattle(); });
    if (view != nullptr) {
        fBattle->SetView(view);
        view->BeginBattle(*fBattle, kSeaTerrainKind);
    }
    // The second side deploys first; the computer's at once, a person's by clicks. The
    // battle then goes on through the command queue, and the phase waits for its end.
    fStartingBattle = true;
    fBattleEndedAtStart = false;
    if (!humanSecond) side1->StartTurn();
    fStartingBattle = false;
    if (fBattleEndedAtStart) {
        FreeTacticalBattle();
        return 0;
    }
    return 1;
}

void TNavyMgr::EndTacticalBattle() {
    if (fStartingBattle) {
        fBattleEndedAtStart = true;
        return;
    }
    ResolveEncounters();
}

void TNavyMgr::FreeTacticalBattle() {
    FreeObject(fBattle);
    fBattle = nullptr;
}
