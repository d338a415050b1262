/*
 * Runs the sides of a tactical battle and holds the land battle's AI. Init wraps the units of a
 * stack, StartTurn deploys them or asks the person how to, and PlayUnit plays the current unit of
 * an automatic side. The AI works in stages: side strengths give a posture, the posture gives each
 * unit a behaviour, and the behaviour selects a row of cell weights for moving and a row of target
 * masks for attacking. Moves, attacks and the passing of the turn all go through the battle, which
 * may end the turn or the fight during a call, so its state is checked again after such calls.
 */
#include "military/TacticalPlayer.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>

#include "economy/Tables.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Random.h"
#include "map/Unit.h"
#include "military/ArmyStack.h"
#include "military/BattleReportWorld.h"
#include "military/MilitaryTexts.h"
#include "military/TacticalBattle.h"
#include "military/TacticalView.h"
#include "port/plat/Platform.h"

KV_IMPLEMENT_CLASS(TTacticalPlayer, TObject)
KV_IMPLEMENT_CLASS(TArmyPlayer, TTacticalPlayer)

namespace {

// The developer's key that takes automatic play from a person's side.
constexpr plat::VirtualKey kRightWindowsKey = 0x5C;

constexpr int16_t kConfirmEntry = 0;
constexpr int16_t kAttackNoticeEntry = 12;
constexpr int16_t kDefenceNoticeEntry = 13;
constexpr int16_t kDeployNoticeTitleEntry = 14;
constexpr int16_t kDeployNoticeKind = 4;
// What the field waits for once the generals have deployed a side the person plays.
constexpr int16_t kPlayHintEntry = 15;

// The rows tried, in order, in each deployment column.
constexpr std::array<int, 14> kDeployRows = {7, 9, 5, 11, 3, 13, 1, 8, 6, 10, 4, 12, 2, 14};

// The cell whose wall makes engineers of an attacker in posture 3 dig.
constexpr int kSiegeCell = 174;

using Weights = std::array<int, kScorerCount>;
// The row is the behaviour and the column the scorer number in TArmyPlayer::Score; a negative
// weight turns a scorer into a cost. In row 12 a cell with a line of fire to an enemy and a
// doubled x below 7 scores 2 * 10 + 1 * 10 = 30.
constexpr std::array<Weights, kBehaviourCount> kWeights = {{
    {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // 0
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // 1
    {0, 0, 0, 0, 1, 2, -2, 2, -3, 0, 0, 0, 0}, // 2
    {0, 0, 0, 0, 0, 2, -2, 2, -5, 0, 0, 0, 0}, // 3
    {0, 0, 0, 1, 0, 2, -2, 0, -5, 0, 0, 0, 0}, // 4
    {0, 0, 0, 0, 1, 0, -2, 0, -1, 0, 0, 0, 0}, // 5
    {0, 0, 0, 0, 0, 0, -2, 0, -1, 0, 0, 0, 0}, // 6
    {0, 0, 0, 1, 0, 0, -2, 0, -1, 0, 0, 0, 0}, // 7
    {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // 8
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // 9
    {0, 0, 0, 1, 0, 0, -2, 0, -1, 2, 0, 0, 0}, // 10
    {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // 11
    {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},   // 12
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},   // 13
    {1, 0, 0, 0, 0, 0, 0, 0, -2, 0, 0, 3, 0},  // 14
    {0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 1},  // 15
    {0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 1},  // 16
    {0, 0, 0, 1, 0, 0, -2, 0, -1, 0, 0, 0, 0}, // 17
}};

// Target flags: the kind of the enemy, then where it stands.
constexpr int kFlagInfantry = 0x1;
constexpr int kFlagMounted = 0x2;
constexpr int kFlagGuns = 0x4;
constexpr int kFlagAdjacent = 0x10;
constexpr int kFlagDugIn = 0x20;
constexpr int kFlagInOpen = 0x40;
constexpr int kFlagDeep = 0x80;
constexpr int kFlagFarRows = 0x100;

using Masks = std::array<int, kTargetMasks>;
// Masks are tried from left to right, so here mounted units rank 0, guns 1 and infantry 2. A zero
// mask fits any flags, which makes the first zero in a row the catch-all and the zeros after it
// mere filling.
constexpr Masks kGunsFirst = {2, 4, 1, 0, 0, 0, 0, 0};
// Adjacent enemies come first, in the order guns, mounted, infantry in the open, infantry on
// works; the last four masks repeat that order without the adjacency bit.
constexpr Masks kCloseIn = {0x14, 0x12, 0x51, 0x31, 4, 2, 0x41, 0x21};
constexpr Masks kShoot = {4, 2, 0x41, 0x21, 0, 0, 0, 0};
constexpr Masks kBombard = {0x82, 0x81, 4, 2, 0x41, 0x21, 0, 0};
// Any enemy in the far rows comes first here, whatever its kind; the rest is the order of
// kBombard.
constexpr Masks kBombardFar = {0x100, 0x82, 0x81, 4, 2, 0x41, 0x21, 0};
constexpr Masks kAdvance = {4, 2, 1, 0, 0, 0, 0, 0};
constexpr Masks kAny = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<const Masks*, kBehaviourCount> kMaskRows = {
    &kGunsFirst, &kGunsFirst, &kCloseIn, &kAny,  &kShoot,     &kCloseIn, &kAny,    &kShoot, &kBombard,
    &kGunsFirst, &kShoot,     &kBombardFar, &kCloseIn, &kAny, &kAny,     &kAdvance, &kAny,  &kShoot,
};

// Keeps the table lookups within bounds: a behaviour of -1 reads row 0 and one of 20 reads row 17.
int ClampBehaviour(int behaviour) { return std::clamp(behaviour, 0, kBehaviourCount - 1); }

// The value of an enemy as a target: engineer or general, artillery, mounted, infantry in
// the open, infantry on works.
int TargetValue(const TTacticalBattle& battle, const TTacticalUnit& enemy, const std::array<int, 5>& values) {
    switch (TacticalAiClass(enemy.fKind)) {
    case kAiSupport: return values[0];
    case kAiArtillery: return values[1];
    case kAiCavalry:
    case kAiArmour: return values[2];
    default: return battle.Cell(enemy.fCell).works == 0 ? values[3] : values[4];
    }
}

// A zero strength on the other side makes any strength of ours overwhelming.
float Ratio(float ours, float theirs) {
    // When both are zero the result is 0, which reaches none of the thresholds in ChoosePosture.
    if (theirs == 0.0f) return ours > 0.0f ? FLT_MAX : 0.0f;
    return ours / theirs;
}

} // namespace

const std::array<int, kScorerCount>& BehaviourWeights(int behaviour) {
    return kWeights[static_cast<std::size_t>(ClampBehaviour(behaviour))];
}

const std::array<int, kTargetMasks>& TargetMasks(int behaviour) {
    return *kMaskRows[static_cast<std::size_t>(ClampBehaviour(behaviour))];
}

int TargetRank(int behaviour, int flags) {
    const Masks& masks = TargetMasks(behaviour);
    for (int i = 0; i < kTargetMasks; ++i) {
        const int mask = masks[static_cast<std::size_t>(i)];
        // Every bit of the mask must be present, not just one. For behaviour 2, adjacent infantry
        // in the open has flags 0x51: masks 0x14 and 0x12 share only the adjacency bit and fail,
        // 0x51 fits, and the rank is 2.
        if ((flags & mask) == mask) return i;
    }
    return kTargetMasks;
}

// ---- the common side ------------------------------------------------------------------------

TTacticalPlayer::~TTacticalPlayer() = default;

TacticalUnitPtr TTacticalPlayer::RemoveUnit(TTacticalUnit& unit) {
    const auto found = std::find_if(fUnits.begin(), fUnits.end(), [&](const TacticalUnitPtr& p) { return p.get() == &unit; });
    if (found == fUnits.end()) return nullptr;
    // Ownership moves out before the erase, which would otherwise destroy the wrapper the caller
    // is about to receive.
    TacticalUnitPtr owned = std::move(*found);
    fUnits.erase(found);
    return owned;
}

void TTacticalPlayer::TakeUnit(TacticalUnitPtr unit) {
    // The wrapper is used before it is stored, so `unit` must not be null.
    unit->SwitchSide();
    fUnits.insert(fUnits.begin(), std::move(unit));
}

TTacticalUnit* TTacticalPlayer::NextUnitToPlace() {
    // The index is one-based and advances before use. With three units, calls return units 0, 1
    // and 2; the fourth wraps to unit 0 and, before the battle has started, marks deployment
    // finished. A side without units wraps on its first call and gets null.
    ++fNextIndex;
    if (fNextIndex > UnitCount()) {
        fNextIndex = 1;
        if (fBattle == nullptr || !fBattle->Started()) fFinishedDeploying = 1;
    }
    return UnitCount() > 0 ? UnitAt(fNextIndex - 1) : nullptr;
}

void TTacticalPlayer::SetUpSide(bool attacker, bool human, int16_t owner) {
    fAttacker = attacker ? 1 : 0;
    fHuman = human ? 1 : 0;
    fAutomatic = human ? 0 : 1;
    fOwner = owner;
    // Zero lies before the first unit, because NextUnitToPlace advances the index before it reads
    // it.
    fNextIndex = 0;
}

void TTacticalPlayer::PlaceFirstUnplaced(int cell) {
    if (fBattle == nullptr || fBattle->Started()) return;
    for (int i = 0; i < UnitCount(); ++i) {
        if (UnitAt(i)->fCell == kCellOffField) {
            // One unit is offered per call, whatever the outcome; a unit still off the field is
            // found again by the next call.
            fBattle->PlaceUnit(*UnitAt(i), cell);
            return;
        }
    }
    if (fBattle->SideToMove() == SideIndex()) fBattle->HandOver();
}

// ---- the land side --------------------------------------------------------------------------

void TArmyPlayer::Init(TArmyStack* stack, bool attacker, bool human, int16_t owner) {
    fStack = stack;
    SetUpSide(attacker, human, owner);
    fPosture = 0;
    if (stack == nullptr) return;
    for (TMilitaryUnit* unit = stack->FirstUnit(); unit != nullptr; unit = stack->NextUnit()) {
        auto* wrapper = new TArmyTacUnit();
        wrapper->Init(*unit);
        if (!attacker) wrapper->fReady = 1;
        fUnits.emplace_back(wrapper);
    }
}

// The cast is unchecked: the opposing side must be an army side too, and fBattle must be set,
// which the callers test first.
TArmyPlayer& TArmyPlayer::Other() const { return static_cast<TArmyPlayer&>(*fBattle->Side(1 - SideIndex())); }

void TArmyPlayer::StartTurn() {
    if (fBattle == nullptr) return;
    if (fAutomatic != 0) {
        // The posture comes before the placing because Deploy may start the battle, and the units
        // need their behaviours by then. Only this call passes true, which opens posture 3 to an
        // attacker.
        ChoosePosture(true);
        Deploy();
        return;
    }
    if (ITacticalView* view = fBattle->View()) {
        view->ScrollToColumn(fAttacker != 0 ? 6 : fBattle->UsableColumns() - 6);
        view->Redraw();
    }
    const IBattleReportWorld& world = GameReportWorld();
    const std::string text =
        ExpandTextTemplate(GetGameString(kBattleTextList, fAttacker != 0 ? kAttackNoticeEntry : kDefenceNoticeEntry),
                           {world.ProvinceName(fBattle->Province()), world.CountryName(Other().Owner())});
    IViewMgr* viewMgr = Services().viewMgr;
    const int32_t answer =
        viewMgr != nullptr ? viewMgr->AskNotice(kDeployNoticeKind, GetGameString(kBattleTextList, kDeployNoticeTitleEntry), text) : 0;
    // Accepting has the units placed automatically but leaves fAutomatic at 0, so the person still
    // fights the battle. With no view manager the answer is 0 and the person deploys by hand.
    if (answer != 0) PlayAutomatically();
}

void TArmyPlayer::PlayUnit() {
    if (fAutomatic == 0) return;
    // The key works only for a person's side that was switched to automatic play. The current unit
    // is left unplayed, for the person to move.
    if (fHuman != 0 && plat::IsKeyDown(kRightWindowsKey)) {
        fAutomatic = 0;
        return;
    }
    UnitTurn();
}

void TArmyPlayer::PlayAutomatically() {
    if (fBattle == nullptr) return;
    // The same call means two things: before the battle starts it only places the units,
    // afterwards it hands the whole play to the AI.
    if (!fBattle->Started()) {
        // The generals place the units of a side the person then plays: the field will wait
        // for the person, and the info bar says so. (Said first: once the units are placed
        // the battle may run on to its end.)
        if (ITacticalView* view = fBattle->View(); view != nullptr && fHuman != 0 && fAutomatic == 0)
            view->ShowHint(GetGameString(kBattleTextList, kPlayHintEntry));
        Deploy();
        return;
    }
    // A side already on automatic keeps its posture and does not play the current unit a second
    // time.
    if (fAutomatic != 0) return;
    fAutomatic = 1;
    if (ITacticalView* view = fBattle->View(); view != nullptr && fHuman != 0) view->ShowHint("");
    ChoosePosture(false);
    const TTacticalUnit* current = fBattle->CurrentUnit();
    // If the turn belongs to this side, its unit is played at once, as the battle may already be
    // waiting for a click. Otherwise the AI starts with the next PlayUnit.
    if (current != nullptr && current->fSide == SideIndex() && fBattle->Moving()) UnitTurn();
}

void TArmyPlayer::ApplyResults(bool /*won*/) {
    for (const TacticalUnitPtr& wrapper : fUnits) {
        if (auto* army = dynamic_cast<TArmyTacUnit*>(wrapper.get()); army != nullptr && army->fUnit != nullptr) {
            army->fUnit->SetStrength(static_cast<int16_t>(army->fStrength));
        }
    }
}

TacticalUnitPtr TArmyPlayer::RemoveUnit(TTacticalUnit& unit) {
    TacticalUnitPtr owned = TTacticalPlayer::RemoveUnit(unit);
    // The base returns null for a unit that is not on this side; the cast then gives null as well
    // and the stack stays as it was.
    if (auto* army = dynamic_cast<TArmyTacUnit*>(owned.get()); army != nullptr && army->fUnit != nullptr && fStack != nullptr) {
        fStack->RemoveUnit(*army->fUnit);
    }
    return owned;
}

void TArmyPlayer::TakeUnit(TacticalUnitPtr unit) {
    TTacticalUnit* taken = unit.get();
    TTacticalPlayer::TakeUnit(std::move(unit));
    taken->fOwner = fOwner;
    auto* army = dynamic_cast<TArmyTacUnit*>(taken);
    if (army == nullptr) return;
    army->fMorale = army->fStrength;
    if (army->fUnit == nullptr) return;
    TMilitaryUnit& captured = *army->fUnit;
    // The guns join the captor's army list as well as its stack.
    captured.ChangeOwner(fOwner);
    // Without a battle the unit stays in the province where it already is.
    const int16_t province = fBattle != nullptr ? fBattle->Province() : captured.Location();
    captured.MoveTo(province);
    // The attackers move into the province when they win: the guns go with them.
    if (fAttacker != 0) {
        captured.SetOrder(kUnitMoving, province);
    } else {
        captured.SetOrder(kUnitAwaitingOrders, -1);
    }
    if (fStack != nullptr) fStack->AddUnit(captured);
}

// ---- deployment -----------------------------------------------------------------------------

void TArmyPlayer::Deploy() {
    if (fBattle == nullptr || fBattle->Started()) return;
    TTacticalBattle& battle = *fBattle;
    const int usable = battle.UsableColumns();
    const int width = battle.RowWidth();
    // Classes 4 to 7 of the attacker start in column 6 and its others in column 5. For the
    // defender, classes up to 3 start one column nearer the attacker than the rest: with 20 usable
    // columns, 14 against 15.
    auto startColumn = [&](int unitClass) {
        if (fAttacker != 0) return unitClass <= 3 || unitClass >= 8 ? 5 : 6;
        return unitClass <= 3 ? usable - 6 : usable - 5;
    };
    // The classes that start in the column nearest the enemy are placed first, before units of the
    // other classes can spill over into it.
    auto inFirstPass = [&](int unitClass) { return fAttacker != 0 ? unitClass >= 4 && unitClass <= 7 : unitClass <= 3; };
    for (int pass = 0; pass < 2; ++pass) {
        // A placement may end the deployment (and start the battle): the walk stops there.
        for (int i = 0; i < UnitCount() && !FinishedDeploying(); ++i) {
            TTacticalUnit& unit = *UnitAt(i);
            const int unitClass = unit.UnitClass();
            if (unit.fCell != kCellOffField || inFirstPass(unitClass) != (pass == 0)) continue;
            const int start = startColumn(unitClass);
            int column = start;
            bool placed = false;
            // Tries each row of a column before going on to the next column, and gives up when it
            // is back at the start, so a unit that fits nowhere cannot loop forever.
            do {
                for (const int row : kDeployRows) {
                    const int cell = row * width + column;
                    if (battle.IsCell(cell) && battle.UnitAt(cell) == nullptr && battle.PlaceUnit(unit, cell)) {
                        placed = true;
                        break;
                    }
                }
                // The attacker steps back to column 2 and wraps to 6: a start at 5 tries 5, 4, 3,
                // 2, 6. The defender steps the other way; with 20 usable columns it goes from 14
                // up to 18 and wraps to 14.
                if (fAttacker != 0) {
                    column = column - 1 < 2 ? 6 : column - 1;
                } else {
                    column = column + 1 >= usable - 1 ? usable - 6 : column + 1;
                }
            } while (!placed && column != start);
        }
        if (FinishedDeploying()) return;
    }
    // Whoever found no cell waits in reserve.
    if (!battle.Started() && battle.SideToMove() == SideIndex()) battle.HandOver();
}

void TArmyPlayer::PlaceNext(int cell) { PlaceFirstUnplaced(cell); }

bool TArmyPlayer::ConfirmAction() {
    if (fAutomatic != 0) return true;
    IViewMgr* viewMgr = Services().viewMgr;
    // Without a view manager nobody can be asked, and the action counts as declined.
    return viewMgr != nullptr && viewMgr->AskQuestion("", GetGameString(kBattleTextList, kConfirmEntry));
}

// ---- the battle AI --------------------------------------------------------------------------

void TArmyPlayer::ComputeSideStrength() {
    // The totals are rebuilt from nothing, because the opposing side's ChoosePosture calls this as
    // well as our own.
    fStrength.fill(0.0f);
    fBestRange = 0;
    for (const TacticalUnitPtr& wrapper : fUnits) {
        auto* army = dynamic_cast<TArmyTacUnit*>(wrapper.get());
        if (army == nullptr || army->fUnit == nullptr) continue;
        const TMilitaryUnit& unit = *army->fUnit;
        // Experience adds a tenth for each step of the quotient, so a quotient of 2 gives a factor
        // of 1.2.
        const float k = 1.0f + 0.1f * static_cast<float>(unit.Experience() / kVeteranExperience);
        const float e = static_cast<float>(army->fStrength) * k;
        // Evaluation 0 also scales with the unit's strength on the map: at 500 the extra factor is
        // 0.002 * 500 = 1, at 250 it is one half. The other evaluations use only the strength in
        // battle.
        army->fEvaluation[0] = 0.002f * static_cast<float>(UnitTypeStatPercent(army->fKind, 0)) *
                               static_cast<float>(unit.Strength()) * e;
        for (int stat = 1; stat < kEvaluationCount; ++stat) {
            army->fEvaluation[static_cast<std::size_t>(stat)] =
                static_cast<float>(UnitTypeStatPercent(army->fKind, stat)) * e;
        }
        for (int i = 0; i < kEvaluationCount; ++i) fStrength[static_cast<std::size_t>(i)] += army->fEvaluation[static_cast<std::size_t>(i)];
        // Units that are not in the normal state add to the strengths but not to the best range.
        if (army->IsNormal()) fBestRange = static_cast<int16_t>(std::max<int>(fBestRange, army->Range()));
    }
}

void TArmyPlayer::ChoosePosture(bool start) {
    if (fBattle == nullptr) return;
    TArmyPlayer& other = Other();
    // Both sides are measured anew, since the ratios below mix our totals with theirs and losses
    // may have changed either.
    ComputeSideStrength();
    other.ComputeSideStrength();
    const auto& s = fStrength;
    const auto& t = other.fStrength;
    if (fAttacker != 0) {
        if (start && Ratio(s[3], t[3]) >= 3.0f) {
            fPosture = 3;
        } else {
            // Our evaluation 1 is set against their evaluation 0: 50 against 40 gives 1.25 and
            // posture 5, 100 against 40 gives 2.5 and posture 4, and anything below 1 gives
            // posture 1.
            const float b = Ratio(s[1], t[0]);
            fPosture = b >= 2.5f ? 4 : (b >= 1.0f ? 5 : 1);
        }
    } else {
        // Both ratios of the defender are taken against the attacker's evaluation 1. With 30 and
        // 12 for our evaluations 1 and 0 against 40, the ratios are 0.75 and 0.3: the first fails,
        // the second passes, and the posture is 0, or 2 if the attacker has the longer best range.
        const float b = t[1];
        if (Ratio(s[1], b) > 1.5f) {
            fPosture = 2;
        } else if (Ratio(s[0], b) >= 0.25f) {
            fPosture = fBestRange < other.fBestRange ? 2 : 0;
        } else {
            fPosture = 1;
        }
    }
    AssignBehaviours();
}

void TArmyPlayer::AssignBehaviours() {
    int artillery = 0;
    int infantry = 0;
    for (const TacticalUnitPtr& unit : fUnits) {
        const int ai = TacticalAiClass(unit->fKind);
        if (ai == kAiArtillery) ++artillery;
        if (ai == kAiInfantry) ++infantry;
    }
    int escorts = 0;
    int line = 0;
    const bool siege = fBattle->IsCell(kSiegeCell) && fBattle->Cell(kSiegeCell).works >= 2;
    for (const TacticalUnitPtr& unit : fUnits) {
        // In postures 0 and 2 such a unit keeps the behaviour it had, and it is not counted in the
        // line or as an escort.
        if ((fPosture == 0 || fPosture == 2) && !unit->IsNormal()) continue;
        const int unitClass = unit->UnitClass();
        int behaviour = 15;
        switch (TacticalAiClass(unit->fKind)) {
        case kAiInfantry:
            switch (fPosture) {
            case 0:
                // The first infantry unit takes behaviour 0, the next ones take 1 until there is
                // one escort for each artillery unit, and the rest return to 0. Two artillery and
                // four infantry units give 0, 1, 1, 0.
                if (line == 0 || escorts >= artillery) {
                    behaviour = 0;
                    ++line;
                } else {
                    behaviour = 1;
                    ++escorts;
                }
                break;
            case 1: behaviour = unitClass == 0 ? 0 : 15; break;
            case 2: behaviour = 17; break;
            case 3: behaviour = 1; break;
            default: behaviour = unitClass == 1 ? 10 : 7; break;
            }
            break;
        case kAiCavalry:
        case kAiArmour: {
            static constexpr std::array<int, kPostureCount> kMounted = {12, 15, 15, 1, 5, 2};
            behaviour = kMounted[static_cast<std::size_t>(fPosture)];
            // Mounted units fill up the escorts only when there are fewer infantry than artillery
            // units. They share the count with the infantry, so the order of the list decides who
            // gets the places.
            if (fPosture == 0 && infantry < artillery && escorts < artillery) {
                behaviour = 1;
                ++escorts;
            }
            break;
        }
        case kAiArtillery: {
            static constexpr std::array<int, kPostureCount> kGuns = {9, 15, 9, 8, 8, 11};
            behaviour = kGuns[static_cast<std::size_t>(fPosture)];
            break;
        }
        default:
            if (unitClass == kClassEngineer) {
                // Behaviour 16 needs both the siege posture and works of at least 2 at the siege
                // cell; in all other cases engineers get 15.
                behaviour = fPosture == 3 && siege ? 16 : 15;
            } else {
                behaviour = fPosture == 1 ? 15 : 14;
            }
            break;
        }
        unit->fBehaviour = behaviour;
    }
}

int TArmyPlayer::TargetFlags(int from, const TTacticalUnit& enemy) const {
    const int ai = TacticalAiClass(enemy.fKind);
    // Whatever is neither infantry nor mounted carries the guns flag, engineers and generals
    // included.
    int flags = ai == kAiInfantry ? kFlagInfantry : (ai == kAiCavalry || ai == kAiArmour ? kFlagMounted : kFlagGuns);
    if (fBattle->IsNeighbour(from, enemy.fCell)) flags |= kFlagAdjacent;
    // Only infantry can count as dug in; guns or mounted units on works are still flagged as in
    // the open.
    flags |= ai == kAiInfantry && fBattle->Cell(enemy.fCell).works > 0 ? kFlagDugIn : kFlagInOpen;
    if (fBattle->Column(enemy.fCell) > 7) flags |= kFlagDeep;
    if (fBattle->Row(enemy.fCell) >= 13) flags |= kFlagFarRows;
    return flags;
}

int TArmyPlayer::Score(const TTacticalUnit& unit, int scorer, int cell) const {
    const TTacticalBattle& battle = *fBattle;
    const bool direct = FiresDirectly(unit.UnitClass());
    switch (scorer) {
    case 0: return cell == unit.fCell ? 10 : 0;
    case 1:
        for (const TTacticalUnit* enemy : battle.Units()) {
            if (enemy->fSide != unit.fSide && enemy->IsOnField() && battle.LineOfFire(cell, enemy->fCell, direct, unit.Range()))
                return 10;
        }
        return 0;
    case 2: {
        if (battle.Column(cell) != 7) return 0;
        // Works are worth 20 more than bare ground, and each friend in the two neighbouring cells
        // takes 20 off, which spreads the units along the column: works between two friends are
        // worth 60.
        int value = battle.Cell(cell).works > 0 ? 100 : 80;
        for (const int beside : {battle.Neighbour(cell, 4), battle.Neighbour(cell, 1)}) {
            const TTacticalUnit* there = battle.UnitAt(beside);
            if (there != nullptr && there->fSide == unit.fSide) value -= 20;
        }
        return value;
    }
    case 3: {
        // Only the most valuable target counts, so a cell facing one gun beats a cell facing
        // several infantry units.
        int best = 0;
        for (const TTacticalUnit* enemy : battle.Units()) {
            if (enemy->fSide != unit.fSide && enemy->IsOnField() && battle.LineOfFire(cell, enemy->fCell, direct, unit.Range()))
                best = std::max(best, TargetValue(battle, *enemy, {70, 60, 40, 20, 10}));
        }
        return best;
    }
    case 4: {
        int best = 0;
        for (int d = 0; d < 6; ++d) {
            const TTacticalUnit* enemy = battle.UnitAt(battle.Neighbour(cell, d));
            if (enemy != nullptr && enemy->fSide != unit.fSide) best = std::max(best, TargetValue(battle, *enemy, {60, 50, 40, 30, 20}));
        }
        return best;
    }
    // The last row is worth no more than the one before it, so nothing draws a unit from row 13 to
    // 14.
    case 5: return battle.Row(cell) == 14 ? 13 : battle.Row(cell);
    // Columns 0 to 7 all give 7. The weights on this scorer are negative, so it pulls units toward
    // column 7 and is indifferent beyond it.
    case 6: return std::max(battle.Column(cell), 7);
    case 7:
        for (const TTacticalUnit* friendUnit : battle.Units()) {
            if (friendUnit->fSide == unit.fSide && friendUnit->IsOnField() && friendUnit->fBehaviour == 4 &&
                battle.HexDistance(friendUnit->fCell, cell) <= 3)
                return 10;
        }
        return 0;
    case 8: {
        // Counts the enemies that could fire on the cell from where they stand now, each by its
        // own range and kind of fire. The weights make this a cost: under behaviour 4 two such
        // enemies take off 10.
        int count = 0;
        for (const TTacticalUnit* enemy : battle.Units()) {
            if (enemy->fSide != unit.fSide && enemy->IsOnField() &&
                battle.LineOfFire(enemy->fCell, cell, FiresDirectly(enemy->UnitClass()), enemy->Range()))
                ++count;
        }
        return count;
    }
    case 9: {
        const int terrain = battle.Cell(cell).terrain;
        return terrain == kFieldWoods || terrain == kFieldHills ? 10 : 0;
    }
    case 10: return battle.DoubledX(cell) < 7 ? 10 : 0;
    case 11:
        for (int d = 0; d < 6; ++d) {
            const TTacticalUnit* there = battle.UnitAt(battle.Neighbour(cell, d));
            if (there != nullptr && there->fSide == unit.fSide && there->Morale() < there->fStrength) return 10;
        }
        return 0;
    // The two sides value the field in opposite directions: with 20 usable columns, a doubled x of
    // 14 is worth 140 to side 0 and 60 to side 1.
    case 12: return unit.fSide == 0 ? 10 * battle.DoubledX(cell) : 10 * (battle.UsableColumns() - battle.DoubledX(cell));
    default: return 0;
    }
}

int TArmyPlayer::ChooseMove(TTacticalUnit& unit, int behaviour) {
    TTacticalBattle& battle = *fBattle;
    const Weights& weights = BehaviourWeights(behaviour);
    int bestCell = -1;
    int bestScore = 0;
    for (int cell = 0; cell < battle.CellCount(); ++cell) {
        int score = 0;
        if (battle.ReachAt(cell) >= 0) {
            for (int k = 0; k < kScorerCount; ++k) {
                // Scorers without weight are skipped, as several of them walk over every unit for
                // every cell.
                if (weights[static_cast<std::size_t>(k)] != 0) score += weights[static_cast<std::size_t>(k)] * Score(unit, k, cell);
            }
            // The first reachable cell is taken whatever its score, since negative weights can put
            // every score below the initial 0. Later cells must be strictly better, so a tie goes
            // to the lowest cell number.
            if (bestCell < 0 || score > bestScore) {
                bestCell = cell;
                bestScore = score;
            }
        }
        // Written for unreachable cells too, as 0, so that no score from an earlier unit remains
        // in the map.
        battle.ScoreAt(cell) = score;
    }
    return bestCell;
}

void TArmyPlayer::MoveToward(TTacticalUnit& unit, int behaviour) {
    TTacticalBattle& battle = *fBattle;
    // The goal is chosen once; a move that was interrupted resumes toward the same cell and is not
    // scored again.
    const int goal = ChooseMove(unit, behaviour);
    // Fire that stops the unit short may leave the goal out of reach: the move ends there.
    while (battle.Moving() && unit.IsNormal() && unit.IsOnField() && goal >= 0 && unit.fCell != goal &&
           battle.ReachAt(goal) > 0) {
        const int before = unit.fCell;
        battle.MoveUnitTo(unit, goal);
        // No progress means that another call would do the same, so the loop must end here.
        if (unit.fCell == before) break;
    }
}

TTacticalUnit* TArmyPlayer::ChooseTarget(const TTacticalUnit& unit) const {
    TTacticalUnit* best = nullptr;
    // Starts one above the worst rank, 8, so that an enemy no mask fits can still be chosen when
    // it is the only one.
    int bestRank = kTargetMasks + 1;
    for (TTacticalUnit* enemy : fBattle->Units()) {
        if (enemy->fSide == unit.fSide || !enemy->IsOnField() || !fBattle->CanAttack(unit, enemy->fCell)) continue;
        const int rank = TargetRank(unit.fBehaviour, TargetFlags(unit.fCell, *enemy));
        if (rank < bestRank) {
            best = enemy;
            bestRank = rank;
        } else if (rank == bestRank && (GameRandom() & 0x10) != 0) {
            // Equal ranks are settled by one random bit, drawn only on a tie, so the order of the
            // battle's unit list does not fix the choice.
            best = enemy;
        }
    }
    return best;
}

void TArmyPlayer::UnitTurn() {
    if (fBattle == nullptr || fBattle->CurrentUnit() == nullptr) return;
    TTacticalBattle& battle = *fBattle;
    TTacticalUnit& unit = *battle.CurrentUnit();
    MoveToward(unit, unit.fBehaviour);
    // The move may have drawn fire, so the unit must still be normal, on the field and in its turn
    // before it acts.
    if (battle.Moving() && unit.IsNormal() && unit.IsOnField()) {
        // A general never attacks here: it rallies the first neighbouring friend whose morale is
        // below its strength and does nothing more.
        if (IsGeneralUnitType(unit.fKind)) {
            for (int d = 0; d < 6; ++d) {
                TTacticalUnit* there = battle.UnitAt(battle.Neighbour(unit.fCell, d));
                if (there != nullptr && there->fSide == unit.fSide && there->Morale() < there->fStrength) {
                    battle.RallyUnit(unit, *there);
                    break;
                }
            }
        } else if (unit.fReady != 0) {
            if (TTacticalUnit* target = ChooseTarget(unit)) {
                battle.AttackCell(unit, target->fCell);
                if (TacticalAiClass(unit.fKind) == kAiCavalry && unit.fMovesLeft > 0 && battle.Moving()) {
                    // After its attack cavalry moves again by the next behaviour row. From 5 this
                    // leads to row 6, which drops the reward for standing beside an enemy; row 17
                    // has no successor and is used again.
                    MoveToward(unit, std::min(unit.fBehaviour + 1, kBehaviourCount - 1));
                }
            }
        }
    }
    // The turn is passed on only while the battle is still in its moving state, as the action
    // above may have ended it.
    if (battle.Moving()) battle.PostNextMove();
}
