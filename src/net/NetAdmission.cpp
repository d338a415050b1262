#include "net/NetAdmission.h"

#include <algorithm>
#include <charconv>

#include "economy/GreatPower.h"
#include "engine/SavedGame.h"
#include "map/MapMgr.h"
#include "net/NetRecords.h"
#include "port/plat/File.h"
#include "services/GameObjects.h"
#include "services/TurnEngine.h"

namespace {

bool ValidSlot(int16_t slot) { return slot >= 0 && slot < kGreatPowerCount; }

const TGreatPower* PowerOf(int16_t slot) {
    return ValidSlot(slot) ? dynamic_cast<const TGreatPower*>(GreatPowerObject(slot)) : nullptr;
}

// The slot a report or statement speaks for, by kind; -1 for kinds that speak for nobody.
bool SpeaksForSlot(const NetMessage& message, int16_t& slot) {
    switch (message.kind()) {
    case kNetMsgSingleCitySite: slot = message.I8(28); return true;
    case kMsgLetsPretendWereMarried:
    case kMsgStateOfTheNation: slot = message.I16(28); return true;
    case kMsgBankStatement:
    case kMsgDiplomacyResponse: slot = message.I16(24); return true;
    default: return false;
    }
}

// A client's answer to a deal: only the deal the host offered its power, for no more units.
bool DealAnswerFits(const NetMessage& message, const NetAdmitContext& context) {
    if (!context.hereIsHost || context.offered == nullptr || !ValidSlot(context.senderSlot)) {
        return false;
    }
    const NetDeal deal = ReadDealResults(message);
    const NetOfferedDeal& offered = context.offered[context.senderSlot];
    return offered.open && deal.buyer == context.senderSlot && deal.seller == offered.seller &&
           deal.commodity == offered.commodity && deal.units >= 0 && deal.units <= offered.units;
}

// A client's news of a tile or province: only its own land, and the owner stays.
bool LandNewsFits(const NetMessage& message, const NetAdmitContext& context, const INetRules& rules) {
    if (!ValidSlot(context.senderSlot)) {
        return false;
    }
    const auto own = static_cast<uint8_t>(context.senderSlot);
    if (message.kind() == kMsgTileNews) {
        return rules.TileOwner(message.I16(28)) == own && message.U8(32 + 4) == own;
    }
    return rules.ProvinceOwner(message.I16(28)) == own && message.U8(32) == own;
}

NetRefusal AdmitControl(const NetMessage& message, const NetAdmitContext& context, const INetRules& rules) {
    const int32_t code = message.I32(24);
    const auto slot = static_cast<int16_t>(message.I32(28));
    if (HostOnlyControl(code)) {
        return NetRefusal::kWrongSender;
    }
    if (code == kCtlLose) {
        // A power may give itself up; another power is lost only when the host finds it so.
        if (slot == context.senderSlot && ValidSlot(slot)) {
            return NetRefusal::kNone;
        }
        return context.hereIsHost && rules.PowerBeaten(slot) ? NetRefusal::kNone : NetRefusal::kWrongSender;
    }
    if (code == kCtlReport) {
        // After a load: a player who holds nothing yet takes back the slot it held in the
        // saved game, once.
        return context.hereIsHost && context.senderSlot == -1 && ValidSlot(slot) &&
                       (context.rejoinable & (1 << slot)) != 0
                   ? NetRefusal::kNone
                   : NetRefusal::kWrongSender;
    }
    return NetRefusal::kNone;
}

// A report comes in the synchronisation it ends: the capital site in the kick-off's, the
// state of the nation in the turn's, the diplomacy answers' end in diplomacy and the end
// of the military work in its own; the accounts while the turn's report is still to come.
bool InItsPhase(const NetMessage& message, const NetAdmitContext& context) {
    switch (message.kind()) {
    case kNetMsgSingleCitySite: return context.currentPhase == kPhKickOff;
    case kMsgLetsPretendWereMarried:
        return context.currentPhase == kPhEverybodyDoDiplomacy || context.currentPhase == kPhAfterMilitary;
    case kMsgStateOfTheNation:
    case kMsgNavyRoster:
    case kMsgArmyRoster:
    case kMsgCivyRoster: return context.currentPhase == kPhWaitingToEndTurn;
    case kMsgBankStatement: return context.statementOpen;
    default: return true;
    }
}

// News speaks for the power whose paper it fills: the slot it names (a treaty's either
// party) must be the sender's own.
bool NewsOfItsOwn(const NetMessage& message, int16_t own) {
    if (!ValidSlot(own)) {
        return false;
    }
    switch (message.kind()) {
    case kMsgNewsEvent: return message.I16(24) == own;
    case kMsgNewsTreatyEvent: return message.I8(26) == own || message.I8(27) == own;
    case kMsgNewsShortageEvent:
    case kMsgNewsMiscEvent: return message.I8(24) == own;
    default: return false;
    }
}

} // namespace

// --- the running game's answers ------------------------------------------------------------

bool INetRules::PowerBeaten(int16_t slot) const {
    const TGreatPower* power = PowerOf(slot);
    return power != nullptr && power->OwnedProvinceCount() == 0;
}

bool INetRules::OfferPending(int16_t slot, int16_t offer) const {
    const TGreatPower* power = PowerOf(slot);
    return power != nullptr && offer >= 1 && offer <= power->ReceivedOffers().GetCount();
}

uint8_t INetRules::TileOwner(int16_t tile) const {
    const TileRec* record = gMapMgr != nullptr ? gMapMgr->GetTile(tile) : nullptr;
    return record != nullptr ? record->fOwner : kOwnerNone;
}

uint8_t INetRules::ProvinceOwner(int16_t province) const {
    const ProvinceRec* record = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
    return record != nullptr ? record->fOwner : kOwnerNone;
}

// --- the judgement -------------------------------------------------------------------------

bool HostOnlyKind(int32_t kind) {
    switch (kind) {
    case kMsgSlowpokes:
    case kMsgGameDataHunk:
    case kMsgGoAhead:
    case kNetMsgInformNationality:
    case kNetMsgAllCitySites:
    case kMsgInitGameOptions:
    case kMsgJediMindTrick:
    case kMsgChangeProvinceOwner:
    case kMsgMoneyGram:
    case kMsgDiplomacyOffer:
    case kMsgAllOverturesUpdate:
    case kMsgTradeOffer:
    case kMsgBattleReport:
    case kMsgGubernatorialCouncil:
    case kMsgChangeMaster:
    case kMsgStreamTradeManager: return true;
    default: return false;
    }
}

bool PassedOnKind(int32_t kind) {
    switch (kind) {
    case kMsgVerbose:
    case kMsgNewsEvent:
    case kMsgNewsTreatyEvent:
    case kMsgNewsShortageEvent:
    case kMsgNewsMiscEvent:
    case kMsgTileNews:
    case kMsgProvinceNews:
    case kMsgPlayerStatus:
    case kMsgStreamObject: return true;
    default: return false;
    }
}

bool NewsKind(int32_t kind) {
    return kind == kMsgNewsEvent || kind == kMsgNewsTreatyEvent || kind == kMsgNewsShortageEvent ||
           kind == kMsgNewsMiscEvent;
}

bool HostOnlyControl(int32_t code) {
    return code == kCtlDehumanize || code == kCtlNewGame || code == kCtlQuit || code == kCtlSave ||
           code == kCtlRegions || code == kCtlRailTowns;
}

std::string ClientSaveName(int32_t gameId) { return gameId > 0 ? "cli_" + std::to_string(gameId) : std::string(); }

std::string ClientCopyPath(const std::string& copyName) {
    // Only the very name ClientSaveName gives for some game id: no sign, no leading zero,
    // no other character.
    const std::string_view digits = std::string_view(copyName).substr(std::min<std::size_t>(copyName.size(), 4));
    int32_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc() || end != digits.data() + digits.size() || ClientSaveName(id) != copyName) {
        return {};
    }
    return plat::PathInFolder(plat::UserDataFolder(), copyName + std::string(kSavedGameExtension));
}

NetRefusal AdmitMessage(const NetMessage& message, const NetAdmitContext& context, const INetRules& rules) {
    if (context.fromHost) {
        return NetRefusal::kNone; // the host owns the game
    }
    const int32_t kind = message.kind();
    if (HostOnlyKind(kind)) {
        return NetRefusal::kWrongSender;
    }
    if (int16_t slot = -1; SpeaksForSlot(message, slot)) {
        // Reports, accounts and answers are the host's to take.
        if (!context.hereIsHost || !ValidSlot(slot) || slot != context.senderSlot) {
            return NetRefusal::kWrongSender;
        }
        if (kind == kMsgDiplomacyResponse && !rules.OfferPending(slot, message.I16(32))) {
            return NetRefusal::kBadIndex;
        }
        return InItsPhase(message, context) ? NetRefusal::kNone : NetRefusal::kWrongPhase;
    }
    if (NewsKind(kind)) {
        return NewsOfItsOwn(message, context.senderSlot) ? NetRefusal::kNone : NetRefusal::kWrongSender;
    }
    switch (kind) {
    case kMsgGameControl: return AdmitControl(message, context, rules);
    case kMsgDealResults: return DealAnswerFits(message, context) ? NetRefusal::kNone : NetRefusal::kWrongSender;
    case kMsgTileNews:
    case kMsgProvinceNews:
        return LandNewsFits(message, context, rules) ? NetRefusal::kNone : NetRefusal::kWrongSender;
    case kMsgPlayerStatus:
    case kMsgStreamObject:
        // Each speaks only for the sender's own power (the readers take nothing else).
        return ValidSlot(context.senderSlot) ? NetRefusal::kNone : NetRefusal::kWrongSender;
    case kMsgNavyRoster:
    case kMsgArmyRoster:
    case kMsgCivyRoster:
        // A client's own units, to the host with its turn's report.
        if (!context.hereIsHost || !ValidSlot(context.senderSlot) ||
            (kind == kMsgArmyRoster && message.U8(kNetStreamHeadSize) != 'a' + context.senderSlot)) {
            return NetRefusal::kWrongSender;
        }
        return InItsPhase(message, context) ? NetRefusal::kNone : NetRefusal::kWrongPhase;
    default: return NetRefusal::kNone;
    }
}
