/*
 * Puts a history event into words, with singular or plural names looked up in the game's string
 * lists, and lets the screen's done button move the game on.
 */
#include "screens/HistoryView.h"

#include "economy/GreatPower.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Command.h"

KV_IMPLEMENT_CLASS(THistoryView, TPicture)

namespace {

constexpr std::int16_t kShipClassList = 10006;
constexpr std::int16_t kShipClassPluralList = 10010;
constexpr std::int16_t kCivilianList = 10008;
constexpr std::int16_t kCivilianPluralList = 10056;
constexpr std::int16_t kLandUnitList = 10007;
constexpr std::int16_t kLandUnitRaisedList = 10055;

std::string WhatHappened(const THistoryEvent& event) {
    // A count of 0 or 1 takes the singular. For warships with value1 5 and value2 3 in turn 12,
    // the line is "Turn 12: 3 " and entry 5 of list 10010.
    const bool many = event.value2 > 1;
    switch (event.kind) {
    case kHistoryWarships:
    case kHistoryMerchantShips: return GetGameString(many ? kShipClassPluralList : kShipClassList, event.value1);
    case kHistoryCivilians: return GetGameString(many ? kCivilianPluralList : kCivilianList, event.value1);
    case kHistoryLandUnits:
        return ExpandListTemplate(kLandUnitRaisedList, many ? 1 : 0, {StringRef{kLandUnitList, event.value1}});
    default: return {};
    }
}

} // namespace

std::string HistoryLine(const THistoryEvent& event) {
    return "Turn " + std::to_string(event.turn) + ": " + std::to_string(event.value2) + " " + WhatHappened(event);
}

void THistoryView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // The click ends here and does not reach TPicture, even without a gSimMgr; other events go on
    // to it.
    if (source && source->GetId() == kDoneButton && eventNumber == kEventTemplateButton) {
        if (gSimMgr) gSimMgr->PostNextPhase();
        return;
    }
    TPicture::DoEvent(eventNumber, source, data);
}
