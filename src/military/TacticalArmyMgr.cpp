// The army manager's side of a tactical land battle: when the land phase fights one, how
// it starts (the sides, the battle, the screen when a side is played here) and how its
// result returns to the phase.

#include "economy/Country.h"
#include "services/Preferences.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "military/ArmyMgr.h"
#include "military/BattleReportWorld.h"
#include "military/TacticalPlayer.h"
#include "military/TacticalView.h"
#include "port/plat/DebugLog.h"

bool TArmyMgr::PlayedHere(int16_t country) {
    if (country < 0 || country >= kGreatPowerCount) return false; // a minor nation
    const IGreatPower* power = GreatPowerAt(country);
    return power != nullptr && power->IsHuman() && !power->IsRemote();
}

bool TArmyMgr::WantsTacticalBattle(int16_t attacker, int16_t defender) const {
    if (TurnEngine() == nullptr || TurnEngine()->IsNetworkGame()) return false;
    if (TurnEngine()->Preference(kPrefTacticalLandBattles) == 0) return false;
    return PlayedHere(attacker) || PlayedHere(defender);
}

void TArmyMgr::StartTacticalBattle(TArmyStack* attacker, TArmyStack* defender, int16_t province) {
    FreeTacticalBattle();
    bool humanAttacker = PlayedHere(attacker->Owner());
    bool humanDefender = PlayedHere(defender->Owner());
    // A person fights on the battle screen; without a battle view nobody can click, so the
    // computer fights for the person's side too rather than the game waiting for ever.
    ITacticalView* view = nullptr;
    if (humanAttacker || humanDefender) {
        if (IViewMgr* viewMgr = Services().viewMgr) view = viewMgr->ShowBattleScreen(kTacticalBattleScreen, fWorld.LocalPower());
        if (view == nullptr) {
            plat::DebugLog("Battle: screen %d has no battle view; the computer fights for both sides.\n",
                           kTacticalBattleScreen);
            humanAttacker = false;
            humanDefender = false;
        }
    }
    auto* side0 = new TArmyPlayer();
    side0->Init(attacker, true, humanAttacker, attacker->Owner());
    auto* side1 = new TArmyPlayer();
    side1->Init(defender, false, humanDefender, defender->Owner());
    fBattleAttacker = attacker;
    fBattleDefender = defender;
    fBattle = new TArmyBattle();
    // Every land battle is fought on map 0 without a wall.
    fBattle->Init(side0, side1, 0, 0, province, this);
    if (view != nullptr) {
        fBattle->SetView(view);
        view->BeginBattle(*fBattle, 0);
    }
    side1->StartTurn();
}

void TArmyMgr::EndTacticalBattle(TArmyStack* attacker, TArmyStack* defender, bool attackerWon, int16_t province) {
    if (attacker != nullptr && defender != nullptr) {
        ReportBattle(*attacker, *defender, attackerWon, province);
        if (attackerWon) {
            RetreatDefenders(*defender, province, *this);
            attacker->MoveAll();
            SetProvinceOwner(province, attacker->Owner());
        } else {
            ReturnAttackers(*attacker);
        }
        attacker->GainExperience(attackerWon);
        defender->GainExperience(!attackerWon);
    }
    ResolveStacks();
}

void TArmyMgr::FreeTacticalBattle() {
    // The battle (with its sides) goes first: its wrappers point at the stacks' units.
    FreeObject(fBattle);
    fBattle = nullptr;
    FreeObject(fBattleAttacker);
    fBattleAttacker = nullptr;
    FreeObject(fBattleDefender);
    fBattleDefender = nullptr;
}
