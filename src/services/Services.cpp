/*
 * Holds the single registry of managers and answers power lookups and player questions through it,
 * turning a missing service into null or a refusal.
 */
#include "services/Services.h"

#include "services/TurnEngine.h"

GameServices& Services() {
    static GameServices services;
    return services;
}

IGreatPower* GreatPowerAt(int power) {
    ISimSteps* steps = Services().simSteps;
    // The range is tested on the int, before the cast: narrowed first, 65536 would become 0 and
    // pass as a real power.
    if (steps == nullptr || power < 0 || power >= kGreatPowerCount) {
        return nullptr;
    }
    return steps->GreatPower(static_cast<int16_t>(power));
}

bool AskWarQuestion(int16_t power, int16_t minor, int16_t aggressor, int16_t question) {
    if (ShouldAutoAdvance()) {
        return false;
    }
    IViewMgr* view = Services().viewMgr;
    return view != nullptr && view->AskProposal(power, minor, aggressor, question);
}

bool AskOfferAnswer(int16_t power, int16_t sender, int16_t code) {
    if (ShouldAutoAdvance()) {
        return false;
    }
    IViewMgr* view = Services().viewMgr;
    return view != nullptr && view->ShowNextProposal(power, sender, code);
}
