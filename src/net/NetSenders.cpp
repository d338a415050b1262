// The senders of the game's shared changes: province owners, towns, turn-start events, the
// market, the newspaper's events and the news of a tile or a province. Each builds its
// message field by field and hands it to the network manager.

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/TurnStartEvent.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Town.h"
#include "military/ArmyMgr.h"
#include "military/BattleReport.h"
#include "net/MultiplayerMgr.h"
#include "net/NetRecords.h"
#include "net/NetStreams.h"
#include "services/GameObjects.h"
#include "services/Services.h"

namespace {

constexpr bool kWithSelf = true;

// Null for an id without an object and also for an object of another type, since dynamic_cast
// passes null through, so callers have a single test to make.
TCountry* ExistingCountry(int16_t id) { return dynamic_cast<TCountry*>(CountryObject(id)); }

} // namespace

void TMultiplayerMgr::SendTradeManager() { SendStream(kMsgStreamTradeManager, -2, {}); }

void TMultiplayerMgr::SendChangeProvinceOwner(int16_t province, int16_t owner) {
    // The size comes from KindInfo, so the fields at 24 and 26 must lie within it; neither number
    // is checked here.
    NetMessage change = Make(kMsgChangeProvinceOwner, KindInfo(kMsgChangeProvinceOwner).size, kNetToEveryone);
    change.Put16(24, province);
    change.Put16(26, owner);
    Send(change, false);
}

void TMultiplayerMgr::SendTown(TTown& town) {
    NetStreamObject object;
    object.subKind = kStreamTown;
    // The object borrows the town: WriteStreamBody writes the record through this pointer, so the
    // town must live until that is done.
    object.town = &town;
    SendStream(kMsgStreamObject, -2, object);
}

void TMultiplayerMgr::SendTurnStartEvent(int16_t power, int32_t kind, int16_t tile, int16_t winner) {
    // WriteStreamBody finds the tile and winner through a dynamic_cast to this type. The event
    // lives on the stack and the object keeps only its address, so it has to be written out before
    // this method returns.
    TLandSaleEvent sale;
    sale.fKind = kind;
    sale.fTile = tile;
    sale.fWinner = winner;
    NetStreamObject object;
    object.subKind = kStreamStar;
    object.event = &sale;
    SendStream(kMsgStreamObject, power, object);
}

void TMultiplayerMgr::SendNewsTreatyEvent(int16_t kind, int16_t a, int16_t b) {
    NetMessage news = Make(kMsgNewsTreatyEvent, KindInfo(kMsgNewsTreatyEvent).size, kNetToEveryone);
    news.Put16(24, kind);
    // Both countries are cut to a byte, so a number outside 0..255 does not survive: -1 would
    // travel as 255.
    news.Put8(26, static_cast<uint8_t>(a));
    news.Put8(27, static_cast<uint8_t>(b));
    Send(news, kWithSelf);
}

void TMultiplayerMgr::SendNewsShortageEvent(int16_t power, int16_t country, int16_t commodity) {
    NetMessage news = Make(kMsgNewsShortageEvent, KindInfo(kMsgNewsShortageEvent).size, kNetToEveryone);
    news.Put8(24, static_cast<uint8_t>(power));
    news.Put8(25, static_cast<uint8_t>(country));
    news.Put8(26, static_cast<uint8_t>(commodity));
    Send(news, kWithSelf);
}

void TMultiplayerMgr::SendNewsMiscEvent(int16_t country, int32_t subKind) {
    NetMessage news = Make(kMsgNewsMiscEvent, KindInfo(kMsgNewsMiscEvent).size, kNetToEveryone);
    news.Put8(24, static_cast<uint8_t>(country));
    // Narrowed from 32 to 16 bits, so subKind has to fit an int16.
    news.Put16(26, static_cast<int16_t>(subKind));
    Send(news, kWithSelf);
}

void TMultiplayerMgr::SendNewsEvent(int16_t power, const TDiplomacyNewsEvent& event) {
    // Goes to one power, unlike the news above. When MakeToSlot gives no message, nothing is sent
    // and the caller is not told.
    if (std::optional<NetMessage> news = MakeToSlot(kMsgNewsEvent, power)) {
        news->Put16(24, power);
        news->Put32(28, event.code);
        news->Put32(32, event.countryMask);
        Send(*news, false);
    }
}

// Starts a tile or province news with the phase at 24 and the record's index at 28. The caller
// still has to fill in the record from byte 32 on and send the message.
NetMessage TMultiplayerMgr::MakeRecordNews(int32_t kind, int16_t index) const {
    NetMessage news = Make(kind, KindInfo(kind).size, kNetToEveryone);
    news.Put16(24, static_cast<int16_t>(fCurrentPhase));
    news.Put16(28, index);
    return news;
}

void TMultiplayerMgr::SendTileNews(int16_t tile) {
    const TileRec* record = gMapMgr != nullptr ? gMapMgr->GetTile(tile) : nullptr;
    if (record == nullptr) {
        return;
    }
    NetMessage news = MakeRecordNews(kMsgTileNews, tile);
    constexpr std::size_t at = 32; // the tile's record, at its saved offsets
    // Fields are put one at a time, so the offsets do not depend on how TileRec lies in memory.
    // fProvince, for example, lands at 32 + 26 = byte 58; gaps such as offsets 1 and 2 are not
    // written here.
    news.Put8(at + 0, record->fTerrain);
    news.Put8(at + 3, record->fOriginalOwner);
    news.Put8(at + 4, record->fOwner);
    news.Put8(at + 5, record->fServiceArea);
    news.Put8(at + 6, record->fRailLinks);
    news.Put8(at + 12, record->fDevelopment);
    news.Put8(at + 13, record->fProspectedBy);
    news.Put16(at + 26, record->fProvince);
    news.Put8(at + 30, record->fClaim);
    news.Put16(at + 32, record->fReserved32);
    news.Put16(at + 34, record->fSite);
    Send(news, false);
}

void TMultiplayerMgr::SendProvinceNews(int16_t province) {
    const ProvinceRec* record = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
    if (record == nullptr) {
        return;
    }
    NetMessage news = MakeRecordNews(kMsgProvinceNews, province);
    constexpr std::size_t at = 32; // the province's record, at its saved offsets
    news.Put8(at + 0, record->fOwner);
    news.Put8(at + 1, record->fOriginalOwner);
    news.Put8(at + 2, record->fTownLevel);
    news.Put8(at + 3, record->fForts);
    news.Put16(at + 4, record->fCapitalTile);
    news.Put16(at + 6, record->fTurnStamp);
    for (int i = 0; i < kProvinceDevelopCounters; ++i) {
        // Counter 0 lands at byte 32 + 132 = 164 and counter 1 at 166. fMarks follows at offset
        // 164 of the record, so the room between is 32 bytes, 16 counters at most.
        news.Put16(at + 132 + 2 * static_cast<std::size_t>(i), record->fDevelopCounters[i]);
    }
    news.Put8(at + 164, record->fMarks);
    news.Put8(at + 165, record->fSpecialKinds);
    Send(news, false);
}

void TMultiplayerMgr::SendBankStatement(bool toHost, int16_t slot) {
    const auto* power = ValidSlot(slot) ? dynamic_cast<const TGreatPower*>(GreatPowerObject(slot)) : nullptr;
    // A holder of 0 means nobody plays the slot, so a statement for it is dropped, just as for a
    // power that is missing.
    const int32_t destination = toHost ? kNetToHost : SlotHolder(slot);
    if (power == nullptr || destination == 0) {
        return;
    }
    NetBankStatement statement;
    // Assigning through the base copies the accounts alone; the slot is not part of them and is
    // set next.
    static_cast<TGreatPowerAccounts&>(statement) = power->Accounts();
    statement.slot = slot;
    NetMessage message = MakeBankStatement(statement);
    message.setDestination(destination);
    // The sender's own slot, which can differ from statement.slot when the statement goes to
    // another player.
    message.setSlot(static_cast<uint8_t>(Game().LocalSlot()));
    Send(message, false);
}

void TMultiplayerMgr::SendStateOfTheNation(int16_t slot) {
    auto* power = ValidSlot(slot) ? dynamic_cast<TGreatPower*>(GreatPowerObject(slot)) : nullptr;
    // Starts from the defaults; without a power these are sent as they stand, so the host still
    // gets a message for this phase and slot.
    NetStateOfTheNation state;
    state.phase = static_cast<int16_t>(fCurrentPhase);
    state.slot = slot;
    if (power != nullptr) {
        // This turn's orders: the minors' offers and the power's orders made ready first.
        for (int id = kFirstMinorId; id < kCountryCount; ++id) {
            if (auto* minor = dynamic_cast<TMinor*>(MinorObject(id))) {
                minor->PrepareTradeOffers();
            }
        }
        power->PrepareTradeOrders();
        if (const TCity* city = power->City()) {
            state.merchantShips = city->fShipCounts;
        }
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            state.stock[static_cast<std::size_t>(c)] = power->GetStock(c);
        }
        for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
            state.tradeOrder[static_cast<std::size_t>(c)] = power->GetTradeOrder(c);
        }
        for (int16_t c = 0; c < kCountryCount; ++c) {
            const auto at = static_cast<std::size_t>(c);
            state.policy[at] = power->DiplomacyPolicy(c);
            state.grants[at] = power->GrantTo(c);
            state.tradePolicy[at] = power->TradePolicyTo(c);
        }
    }
    NetMessage message = MakeStateOfTheNation(state);
    message.setDestination(kNetToHost);
    message.setSlot(static_cast<uint8_t>(Game().LocalSlot()));
    Send(message, false);
}

void TMultiplayerMgr::SendRosters(int16_t to, int16_t slot) {
    NetStreamObject object;
    // The navy and civilian kinds take their powers in one message, filtered by slot, while an
    // army message holds one country. So slot -1 gives one navy message, an army message per
    // country that exists and one civilian message.
    object.slot = slot;
    SendStream(kMsgNavyRoster, to, object);
    for (int16_t id = 0; id < kCountryCount; ++id) {
        if ((slot == -1 || id == slot) && CountryObject(id) != nullptr) {
            object.slot = id;
            SendStream(kMsgArmyRoster, to, object);
        }
    }
    // The loop has overwritten the slot with the last country sent. Left so, the civilian roster
    // would list that country at most and give a count of 0 for the other powers.
    object.slot = slot;
    SendStream(kMsgCivyRoster, to, object);
}

void TMultiplayerMgr::SendCapitalSites() {
    NetMessage sites = Make(kNetMsgAllCitySites, KindInfo(kNetMsgAllCitySites).size, kNetToEveryone);
    sites.Put16(24, static_cast<int16_t>(fCurrentPhase));
    for (int16_t id = 0; id < kCountryCount; ++id) {
        const auto at = static_cast<std::size_t>(id);
        const TCountry* country = ExistingCountry(id);
        const TileRec* capital = country != nullptr && gMapMgr != nullptr ? gMapMgr->GetTile(country->CapitalTile()) : nullptr;
        // A country without a capital on the map (or none at all) is sent as -1: every
        // receiver skips it.
        sites.Put16(28 + 2 * at, capital != nullptr ? static_cast<int16_t>(country->CapitalTile()) : int16_t{-1});
        if (capital == nullptr) {
            continue;
        }
        std::string province;
        if (capital->fProvince >= 0) {
            gMapMgr->GetProvinceName(capital->fProvince, province);
        }
        // The three tables lie back to back: tiles from 28 at 2 bytes, province names from 74 and
        // country names from 833 at 33 bytes. As 28 + 2 * 23 = 74 and 74 + 33 * 23 = 833, there is
        // room for 23 countries. Country 2 has its names at 140 and 899.
        sites.PutString(74 + 33 * at, 33, province);
        sites.PutString(833 + 33 * at, 33, country->GetName());
    }
    Send(sites, false);
}

void TMultiplayerMgr::SendCapitalNews() {
    if (gMapMgr == nullptr) {
        return;
    }
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        const TCountry* power = ExistingCountry(slot);
        const TileRec* capital = power != nullptr ? gMapMgr->GetTile(power->CapitalTile()) : nullptr;
        if (capital == nullptr) {
            continue;
        }
        const auto tile = static_cast<int16_t>(power->CapitalTile());
        for (const int16_t next : HexNeighbours(tile)) {
            if (gMapMgr->GetTile(next) != nullptr) {
                SendTileNews(next);
            }
        }
        SendTileNews(tile);
        // A capital tile without a province needs no test here, as SendProvinceNews sends nothing
        // when GetProvince finds no record.
        SendProvinceNews(capital->fProvince);
    }
}

void TMultiplayerMgr::SendBattleReports() {
    const auto* army = dynamic_cast<const TArmyMgr*>(Services().armyMgr);
    if (army == nullptr) {
        return;
    }
    // Oldest first: each receiver appends, so every machine holds the list in one order.
    const TBattleReportStore& reports = army->Reports();
    // Positions in the store count from 1, so the last one is Count() itself.
    for (int32_t position = 1; position <= reports.Count(); ++position) {
        NetMessage message = Make(kMsgBattleReport, KindInfo(kMsgBattleReport).size, kNetToEveryone);
        // A view into the message's own bytes, so WriteFixedLayout fills the message directly. The
        // kind's size must be at least 24 + kBattleReportSize for this span to be valid.
        auto body = std::span<uint8_t>(message.bytes()).subspan(24).first<kBattleReportSize>();
        WriteFixedLayout(*reports.At(position), body);
        Send(message, false);
    }
}
