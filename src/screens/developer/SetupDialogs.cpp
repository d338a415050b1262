/*
 * Moves the developer's game set-up between the simulation manager and a dialog's fields, and
 * starts automated play from a second dialog. Fill and ReadSetup walk the same rows and field tags
 * and share FieldOf, so the offset added for display is the one subtracted on reading. Both
 * dialogs do their work in Close, before the base class closes, and leave the game alone when it
 * is a network game.
 */
#include "screens/developer/SetupDialogs.h"

#include "framework/Control.h"
#include "framework/NumberText.h"
#include "port/plat/Failure.h"
#include "screens/developer/DiplomacyTables.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TGameSetupDialog, TDialogView)
KV_IMPLEMENT_CLASS(TAutomatedPlayDialog, TDialogView)

namespace {

// The simulation manager's set-up: its own fields.
GameSetup CurrentSetup() { return gSimMgr ? static_cast<const GameSetup&>(*gSimMgr) : kDefaultSetup; }

// A row's field: the player type as it is, a personality as a menu item counted from 1.
std::int16_t* FieldOf(GameSetup& setup, std::int32_t tag, std::int16_t power, std::int16_t& base) {
    // The returned pointer leads into the caller's record and `base` is set along with it. A
    // stored personality of 2 is shown as 3 and read back as 3 - 1 = 2. An unknown tag gives null
    // and leaves `base` untouched.
    switch (tag) {
    case MakeId("play"): base = 0; return &setup.fPlayerType[power];
    case MakeId("inte"): base = 1; return &setup.fInteriorPersonality[power];
    case MakeId("fore"): base = 1; return &setup.fForeignPersonality[power];
    case MakeId("defe"): base = 1; return &setup.fDefensePersonality[power];
    default: return nullptr;
    }
}

constexpr std::int32_t kRowFields[] = {MakeId("play"), MakeId("inte"), MakeId("fore"), MakeId("defe")};

bool NetworkGame() { return gSimMgr && gSimMgr->IsNetworkGame(); }

} // namespace

GameSetup TGameSetupDialog::ReadSetup() {
    // Starts from the present set-up and overwrites only what the dialog supplies, so a missing
    // box, row or field is reported and its old value survives.
    GameSetup setup = CurrentSetup();
    if (auto* box = dynamic_cast<TControl*>(FindSubView(MakeId("mult")))) {
        setup.fNetGame = box->GetValue() != 0 ? 1 : 0;
    } else {
        KV_NIL_POINTER();
    }
    if (auto* box = dynamic_cast<TControl*>(FindSubView(MakeId("edit")))) {
        setup.fUseFixedMap = box->GetValue() != 0 ? 1 : 0;
    } else {
        KV_NIL_POINTER();
    }
    for (std::int16_t power = 0; power < kGreatPowerCount; ++power) {
        TView* row = FindSubView(GreatPowerRowTag(power));
        if (!row) {
            KV_NIL_POINTER();
            continue;
        }
        for (const std::int32_t tag : kRowFields) {
            auto* field = dynamic_cast<TNumberText*>(row->FindSubView(tag));
            if (!field) {
                KV_NIL_POINTER();
                continue;
            }
            std::int16_t base = 0;
            if (std::int16_t* value = FieldOf(setup, tag, power, base))
                *value = static_cast<std::int16_t>(field->GetValue() - base);
        }
    }
    return setup;
}

void TGameSetupDialog::Fill() {
    if (!gSimMgr) return;
    GameSetup setup = CurrentSetup();
    if (auto* box = dynamic_cast<TControl*>(FindSubView(MakeId("mult")))) box->SetValue(setup.fNetGame != 0, false);
    if (auto* box = dynamic_cast<TControl*>(FindSubView(MakeId("edit")))) box->SetValue(setup.fUseFixedMap != 0, false);
    for (std::int16_t power = 0; power < kGreatPowerCount; ++power) {
        TView* row = FindSubView(GreatPowerRowTag(power));
        // A missing row or field is passed over without a report here; ReadSetup reports it on
        // closing.
        for (const std::int32_t tag : kRowFields) {
            auto* field = row ? dynamic_cast<TNumberText*>(row->FindSubView(tag)) : nullptr;
            std::int16_t base = 0;
            const std::int16_t* value = FieldOf(setup, tag, power, base);
            if (field && value) field->SetValue(*value + base, 0);
        }
    }
}

void TGameSetupDialog::Close() {
    // The test looks at the game as it runs now, not at the "mult" box, which only takes effect
    // through SetSetup.
    if (gSimMgr && !NetworkGame()) gSimMgr->SetSetup(ReadSetup());
    TDialogView::Close();
}

void TAutomatedPlayDialog::Close() {
    if (!NetworkGame()) {
        if (auto* count = dynamic_cast<TNumberText*>(FindSubView(MakeId("num ")))) {
            const std::int32_t n = count->GetValue();
            // The count is stored before the phase is posted, so it is in place when play moves
            // on. A count of 0 is stored too and replaces an earlier one, but posts nothing.
            gAutoTurnCount = static_cast<std::int16_t>(n);
            if (n > 0) {
                if (ITurnEngine* engine = TurnEngine()) engine->PostNextPhase();
            }
        } else {
            KV_NIL_POINTER();
        }
    }
    TDialogView::Close();
}
