// The dispatcher's handling of the messages that change the game itself: provinces, money,
// offers, deals, tiles and provinces' news, overlords and the control sub-commands. Every
// message here has passed the checks of TNetMgr and AdmitMessage.

#include <algorithm>
#include <array>
#include <vector>

#include "economy/City.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/TradeMgr.h"
#include "engine/SimMgr.h"
#include "map/MapMgr.h"
#include "military/ArmyMgr.h"
#include "military/BattleReport.h"
#include "military/BattleReportWorld.h"
#include "net/MultiplayerMgr.h"
#include "net/NetHunk.h"
#include "net/NetRecords.h"
#include "net/NetStreams.h"
#include "port/plat/DebugLog.h"
#include "port/plat/MessageBox.h"
#include "services/GameObjects.h"
#include "services/MapDrawing.h"
#include "services/Services.h"

namespace {

TGreatPower* PowerOf(int16_t slot) {
    return slot >= 0 && slot < kGreatPowerCount ? dynamic_cast<TGreatPower*>(GreatPowerObject(slot)) : nullptr;
}

TCountry* CountryOf(int32_t id) {
    return id >= 0 && id < kCountryCount ? dynamic_cast<TCountry*>(CountryObject(id)) : nullptr;
}

// Kind 35: the shared fields of a tile record (+32 in the message); the rest stays.
void ApplyTileNews(const NetMessage& message) {
    TileRec* tile = gMapMgr != nullptr ? gMapMgr->GetTile(message.I16(28)) : nullptr;
    if (tile == nullptr) {
        return;
    }
    constexpr std::size_t at = 32;
    tile->fOwner = message.U8(at + 4);
    tile->fServiceArea = message.U8(at + 5);
    tile->fRailLinks = message.U8(at + 6);
    tile->fDevelopment = message.U8(at + 12);
    tile->fProspectedBy = message.U8(at + 13);
    tile->fClaim = message.U8(at + 30);
    tile->fReserved32 = message.I16(at + 32);
    tile->fSite = message.I16(at + 34);
}

// Kind 36: the shared fields of a province record (+32 in the message); the name and the
// rest stay.
void ApplyProvinceNews(const NetMessage& message) {
    ProvinceRec* province = gMapMgr != nullptr ? gMapMgr->GetProvince(message.I16(28)) : nullptr;
    if (province == nullptr) {
        return;
    }
    constexpr std::size_t at = 32;
    province->fOwner = message.U8(at);
    province->fTownLevel = message.U8(at + 2);
    province->fForts = message.U8(at + 3);
    province->fTurnStamp = message.I16(at + 6);
    for (int i = 0; i < kProvinceDevelopCounters; ++i) {
        province->fDevelopCounters[i] = message.I16(at + 132 + 2 * static_cast<std::size_t>(i));
    }
    province->fMarks = message.U8(at + 164);
    province->fSpecialKinds = message.U8(at + 165);
}

// Kind 24: every power's diplomacy actions, grants and trade policies (rows +28, +350 and
// +672, one row of kCountryCount per slot). Rows of powers not in the game carry nothing.
// Every row is checked before any is taken: one value a power cannot hold refuses it all.
bool ApplyOvertures(const NetMessage& message) {
    struct Rows {
        TGreatPower* power;
        std::array<int16_t, kCountryCount> tables[3];
    };
    std::vector<Rows> rows;
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        TGreatPower* power = PowerOf(slot);
        if (power == nullptr) {
            continue;
        }
        Rows& row = rows.emplace_back(Rows{power, {}});
        for (std::size_t table = 0; table < 3; ++table) {
            for (std::size_t c = 0; c < kCountryCount; ++c) {
                row.tables[table][c] =
                    message.I16(28 + table * 322 + (static_cast<std::size_t>(slot) * kCountryCount + c) * 2);
            }
        }
        if (!SharedPoliciesGood(row.tables[0], row.tables[1], row.tables[2])) {
            return false;
        }
    }
    for (Rows& row : rows) {
        row.power->SetSharedPolicies(row.tables[0], row.tables[1], row.tables[2]);
    }
    return true;
}

// Kind 11 on a client: every capital the host founded for a power played elsewhere (+28
// the tiles, +74 the capital provinces' names, +833 the countries' names; a tile of -1
// names no capital). This machine's own power is left alone.
void ApplyCapitalSites(const NetMessage& message, int16_t local) {
    if (gMapMgr == nullptr) {
        return;
    }
    for (int16_t id = 0; id < kCountryCount; ++id) {
        TCountry* country = CountryOf(id);
        const int16_t tile = message.I16(28 + 2 * static_cast<std::size_t>(id));
        if (id == local || country == nullptr || !country->IsRemote() || gMapMgr->GetTile(tile) == nullptr) {
            continue;
        }
        const auto at = static_cast<std::size_t>(id) * 33;
        country->SetCapitalSite(tile);
        // A minor's capital is set up here as the host set it up on the tile it chose (its
        // own draw when the world marks none). Founding a great power's city there would
        // give the minor a port, a depot and a service area the host's copy does not have.
        if (auto* minor = dynamic_cast<TMinor*>(country); minor != nullptr && id >= kGreatPowerCount) {
            minor->SetUpCapitalAt(tile);
        }
        const std::string name = message.String(833 + at, 33);
        country->SetName(name);
        country->SetProperName(name);
        if (const std::string province = message.String(74 + at, 33); !province.empty()) {
            gMapMgr->SetProvinceName(gMapMgr->GetTile(tile)->fProvince, province);
        }
        if (id < kGreatPowerCount) {
            gMapMgr->FoundCapitalCity(tile, id);
        }
    }
}

// While a peer's stream is read, a failure the bytes cause is logged instead of shown: the
// box would hold this machine up (on screen it waits for a click) for another machine's
// fault, and the read is dropped anyway. This machine's own faults keep their box.
class LoggedFailureBoxes : public plat::MessageBoxService {
public:
    LoggedFailureBoxes() : fKept(plat::SetMessageBoxService(this)) {}
    ~LoggedFailureBoxes() override { plat::SetMessageBoxService(fKept); }
    LoggedFailureBoxes(const LoggedFailureBoxes&) = delete;
    LoggedFailureBoxes& operator=(const LoggedFailureBoxes&) = delete;
    plat::MbAnswer show(const plat::MessageBoxRequest& request) override {
        plat::DebugLog("network: a peer's stream: %s\n", request.text.c_str());
        return plat::DefaultAnswer(request.buttons);
    }

private:
    plat::MessageBoxService* fKept;
};

} // namespace

int32_t TMultiplayerMgr::HandleGameMessage(const NetMessage& message) {
    switch (message.kind()) {
    case kMsgChangeProvinceOwner:
        if (gMapMgr != nullptr) {
            gMapMgr->TransferProvince(message.I16(24), message.I16(26));
        }
        return 1;
    case kMsgMoneyGram:
        if (TCountry* country = CountryOf(message.I16(24))) {
            country->AddCash(message.I32(28));
        }
        return 1;
    case kMsgDiplomacyOffer:
        if (TGreatPower* power = PowerOf(message.I16(24))) {
            power->ReceiveOffer(message.I16(28), message.I16(26));
        }
        return 1;
    case kMsgDiplomacyResponse:
        if (TGreatPower* power = PowerOf(message.I16(24))) {
            if (message.I32(28) == 1) {
                // As the host's own player's yes: a perilous invite taken is the inviter's
                // wars taken over.
                power->AgreeToOffer(message.I16(32));
            } else {
                power->RejectOffer(message.I16(32));
            }
        }
        return 1;
    case kMsgDealResults: HandleDealResults(message); return 1;
    case kMsgBankStatement: HandleBankStatement(message); return 1;
    case kMsgTileNews: ApplyTileNews(message); return 1;
    case kMsgGubernatorialCouncil: HandleCouncil(message); return 1;
    case kMsgProvinceNews: ApplyProvinceNews(message); return 1;
    case kMsgChangeMaster:
        if (TCountry* country = CountryOf(message.I32(24))) {
            country->ChangeOverlord(static_cast<int16_t>(message.I32(28)), static_cast<int16_t>(message.I32(32)));
        }
        return 1;
    case kMsgGameControl: HandleGameControl(message); return 1;
    case kNetMsgAllCitySites: ApplyCapitalSites(message, Game().LocalSlot()); return 1;
    case kMsgTradeOffer: HandleTradeOffer(message); return 1;
    case kMsgAllOverturesUpdate:
        if (!ApplyOvertures(message)) {
            MessageRefused(message.sender(), NetRefusal::kBadIndex);
        }
        return 1;
    case kMsgBattleReport: {
        // Read and checked into a record of its own before it is stored.
        BattleReportRec report;
        const auto body = std::span<const uint8_t>(message.bytes()).subspan(24).first<kBattleReportSize>();
        auto* army = dynamic_cast<TArmyMgr*>(Services().armyMgr);
        if (army == nullptr) {
            return 1;
        }
        if (!ReadFixedLayout(body, report, GameReportWorld())) {
            MessageRefused(message.sender(), NetRefusal::kBadIndex);
            return 1;
        }
        army->StoreBattleReport(report);
        return 1;
    }
    case kMsgNewsEvent:
        if (INewsMgr* news = Services().newsMgr) {
            news->RecordNewsEvent(message.I16(24), {message.I32(28), message.I32(32)}, true);
        }
        return 1;
    case kMsgNewsTreatyEvent:
        if (INewsMgr* news = Services().newsMgr) {
            news->RecordTreatyEvent(message.I16(24), message.I8(26), message.I8(27), true);
        }
        return 1;
    case kMsgNewsShortageEvent:
        if (INewsMgr* news = Services().newsMgr) {
            news->RecordShortageEvent(message.I8(24), message.I8(25), message.I8(26), true);
        }
        return 1;
    case kMsgNewsMiscEvent:
        if (INewsMgr* news = Services().newsMgr) {
            news->RecordMiscEvent(message.I8(24), message.I16(26), true);
        }
        return 1;
    case kMsgVerbose: HandleTypedMessage(message); return 1;
    case kMsgRequestGameOptions: HandleOptionsRequest(message); return 1;
    case kMsgInitGameOptions: HandleGameOptions(message); return 1;
    case kMsgGameDataHunk: {
        // Applied to a copy first: a hunk that does not fit changes nothing.
        TDiplomacyMgr* diplomacy = DiplomacyMgr();
        if (diplomacy == nullptr) {
            return 1;
        }
        std::array<int16_t, TDiplomacyMgr::kMatrixValues> values{};
        diplomacy->CopyMatrices(values);
        if (const NetRefusal why = ApplyHunk(message, std::span<int16_t>(values)); why != NetRefusal::kNone) {
            MessageRefused(message.sender(), why);
            return 1;
        }
        diplomacy->SetMatrices(values);
        return 1;
    }
    case kMsgNavyRoster:
    case kMsgArmyRoster:
    case kMsgCivyRoster:
    case kMsgStreamObject:
    case kMsgStreamTradeManager: HandleStream(message); return 1;
    default: return 0;
    }
}

void TMultiplayerMgr::HandleBankStatement(const NetMessage& message) {
    const NetBankStatement statement = ReadBankStatement(message);
    TGreatPower* power = PowerOf(statement.slot);
    if (power != nullptr && !power->SetAccounts(statement)) {
        MessageRefused(message.sender(), NetRefusal::kBadIndex);
        return;
    }
    // A turn's accounts come once.
    if (IsHost()) {
        fStatementsOpen &= ~(1 << statement.slot);
    }
}

void TMultiplayerMgr::HandleStateOfTheNation(const NetMessage& message) {
    const NetStateOfTheNation state = ReadStateOfTheNation(message);
    if (!SpeaksFor(message, state.slot) || !StateOfTheNationGood(state)) {
        MessageRefused(message.sender(), NetRefusal::kWrongSender);
        return;
    }
    if (TGreatPower* power = PowerOf(state.slot); power != nullptr && IsHost()) {
        if (TCity* city = power->City()) {
            city->fShipCounts = state.merchantShips;
        }
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            power->SetStock(c, state.stock[static_cast<std::size_t>(c)]);
        }
        // This turn's orders from last turn's, then the player's (offers capped by cargo).
        power->PrepareTradeOrders();
        for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
            power->SetBuyBid(c, state.tradeOrder[static_cast<std::size_t>(c)]);
        }
        power->SaveTradeOrders();
        power->SetSharedPolicies(state.policy, state.grants, state.tradePolicy);
        fStatementsOpen &= ~(1 << state.slot);
    }
    PlayerReported(state.slot);
}

void TMultiplayerMgr::HandleTradeOffer(const NetMessage& message) {
    if (!IsHost()) {
        // Every power's cargo space left, as the host has it.
        for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
            if (TGreatPower* power = PowerOf(slot)) {
                const int16_t left = message.I16(38 + 2 * static_cast<std::size_t>(slot));
                power->UseCargoCapacity(static_cast<int16_t>(power->GetCargoCapacityLeft() - left));
            }
        }
    }
    const int16_t buyer = message.I16(28);
    IViewMgr* views = Services().viewMgr;
    if (buyer != Game().LocalSlot()) {
        // Another power's purchase: the trade screen shows who buys what, without terms.
        if (views != nullptr) {
            views->AskTradeDeal(buyer, message.I16(30), 0, 0, message.I16(36));
        }
    } else if (IsClient()) {
        // This machine's player answers the offer on the trade screen. With nobody to ask
        // (no screen that shows offers, as in automated turns) the offer is refused at
        // once, as the host's own power refuses it: the host's trade waits for an answer.
        const int16_t seller = message.I16(30);
        const int16_t price = message.I16(34);
        const int16_t commodity = message.I16(36);
        if (views == nullptr || !views->AskTradeDeal(buyer, seller, message.I16(32), price, commodity)) {
            if (TTradeMgr* trade = TradeMgr()) {
                trade->ExecuteDeal(buyer, seller, 0, price, commodity, false, false);
            }
        }
    }
}

void TMultiplayerMgr::HandleDealResults(const NetMessage& message) {
    TTradeMgr* trade = TradeMgr();
    NetDeal deal = ReadDealResults(message);
    const bool fromSelf = message.sender() != 0 && message.sender() == LocalPlayerId();
    if (IsHost() && !fromSelf && ValidSlot(deal.buyer) && fOffered[deal.buyer].open) {
        // The buyer's answer: the host books it at its own price, for no more units than
        // it offered (AdmitMessage has held the answer to the offer).
        NetOfferedDeal& offered = fOffered[deal.buyer];
        deal.price = offered.price;
        deal.units = std::min(deal.units, offered.units);
        offered.open = false;
    }
    if (trade != nullptr) {
        trade->ExecuteDeal(deal.buyer, deal.seller, deal.units, deal.price, deal.commodity, deal.clearOrder != 0, true);
    }
    if (IsHost() && !fromSelf) {
        TNextTradeCommand::Post();
    }
}

void TMultiplayerMgr::HandleGameControl(const NetMessage& message) {
    const int32_t code = message.I32(24);
    const auto slot = static_cast<int16_t>(message.I32(28));
    if (code == kCtlLose) {
        if (TGreatPower* power = PowerOf(slot)) {
            power->GameOver();
        }
    } else if (code == kCtlNewGame && !IsHost()) {
        // The host drives this machine's game no more (it is refused from anyone else). When
        // the host's game reached its last turn (the argument is the turn it ended in), a
        // player whose own game has not got so far is told now that the game is over.
        const ITurnEngine* engine = TurnEngine();
        if (message.I32(28) >= kLastTurn && engine != nullptr && engine->TurnNumber() < kLastTurn) {
            ShowTurnLimitNotice();
        }
        LeaveForGameOfOwn();
    } else if (code == kCtlQuit && !IsHost()) {
        Game().QuitProgram();
    } else if (code == kCtlReport && IsHost()) {
        // A loaded game's player takes back its slot, once; the slot is claimed for the
        // session.
        fClaimedSlots |= 1 << slot;
        fRejoinSlots &= ~(1 << slot);
        NetMessage inform = MakeInformNationality(static_cast<uint8_t>(slot), message.sender(), fPlayerNames[slot],
                                                  fSecondNames[slot]);
        inform.setSlot(static_cast<uint8_t>(Game().LocalSlot()));
        Send(inform, true);
    } else if (code == kCtlDehumanize && !IsHost()) {
        // The host has handed the slot to the computer (it is refused from anyone else).
        Dehumanize(slot);
    } else if (code == kCtlRegions && !IsHost()) {
        if (IMapDrawing* drawing = Services().mapDrawing) {
            drawing->RebuildCountryRegions();
        }
    } else if (code == kCtlRailTowns) {
        if (TGreatPower* power = PowerOf(Game().LocalSlot())) {
            power->MarkConnectedTowns();
        }
    } else if (code == kCtlSave) {
        if (const std::string name = ClientSaveName(fGameId); name.empty() || !Game().SaveClientCopy(name)) {
            plat::DebugLog("network: this machine's copy of game %d was not saved\n", fGameId);
        }
    } else if (plat::DebugLogOn()) {
        plat::DebugLog("network: control sub-command %08x left to its own handler\n", static_cast<unsigned>(code));
    }
}

void TMultiplayerMgr::SendTradeOffer(int16_t buyer, int16_t seller, int16_t units, int16_t price, int16_t commodity) {
    NetMessage offer = Make(kMsgTradeOffer, KindInfo(kMsgTradeOffer).size, kNetToEveryone);
    offer.Put16(24, static_cast<int16_t>(fCurrentPhase));
    offer.Put16(28, buyer);
    offer.Put16(30, seller);
    offer.Put16(32, units);
    offer.Put16(34, price);
    offer.Put16(36, commodity);
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        TGreatPower* power = PowerOf(slot);
        offer.Put16(38 + 2 * static_cast<std::size_t>(slot), power != nullptr ? power->GetCargoCapacityLeft() : int16_t{0});
    }
    if (IsHost() && ValidSlot(buyer)) {
        fOffered[buyer] = {true, seller, units, price, commodity};
    }
    Send(offer, true);
}

void TMultiplayerMgr::HandleStream(const NetMessage& message) {
    const int32_t sender = message.sender();
    const bool trusted = AdmitContext(message).fromHost;
    // A client's stream speaks only for its own power.
    const int16_t accepted = trusted ? int16_t{-1} : SlotOfPlayer(sender);
    if (!trusted && !ValidSlot(accepted)) {
        MessageRefused(sender, NetRefusal::kWrongSender);
        return;
    }
    NetStreamRead read = NetStreamRead::kBroken;
    if (sender != 0 && sender == LocalPlayerId()) {
        read = ReadStreamMessage(message, accepted, Game().LocalSlot());
    } else {
        const LoggedFailureBoxes logged;
        read = ReadStreamMessage(message, accepted, Game().LocalSlot());
    }
    switch (read) {
    case NetStreamRead::kApplied: return;
    case NetStreamRead::kRefused: MessageRefused(sender, NetRefusal::kWrongSender); return;
    case NetStreamRead::kBroken:
        MessageRefused(sender, NetRefusal::kShort);
        if (++fBrokenStreams[sender] >= kNetMostBrokenStreams && !trusted && IsHost()) {
            plat::DebugLog("network: player %d keeps sending broken streams\n", sender);
            fNetMgr->DropPlayer(sender);
            PlayerLeft(sender);
        }
        return;
    }
}

int32_t TMultiplayerMgr::BrokenStreams(int32_t id) const {
    const auto found = fBrokenStreams.find(id);
    return found != fBrokenStreams.end() ? found->second : 0;
}

void TMultiplayerMgr::SendStream(int32_t kind, int16_t slot, const NetStreamObject& object) {
    int32_t destination = kNetToEveryone;
    if (slot == -1) {
        destination = kNetToHost;
    } else if (slot != -2) {
        destination = SlotHolder(slot);
        if (destination == 0) {
            return;
        }
    }
    NetMessage message = MakeStreamMessage(kind, destination, static_cast<uint8_t>(Game().LocalSlot()),
                                           static_cast<int16_t>(fCurrentPhase), object);
    Send(message, false);
}

std::optional<NetMessage> TMultiplayerMgr::MakeToSlot(int32_t kind, int16_t slot) const {
    const int32_t player = SlotHolder(slot);
    if (player == 0) {
        return std::nullopt;
    }
    return Make(kind, KindInfo(kind).size, player);
}

void TMultiplayerMgr::SendMoneyGram(int16_t country, int32_t amount) {
    if (std::optional<NetMessage> gram = MakeToSlot(kMsgMoneyGram, country)) {
        gram->Put16(24, country);
        gram->Put32(28, amount);
        Send(*gram, false);
    }
}

void TMultiplayerMgr::SendDiplomacyOffer(int16_t power, int16_t code, int16_t from) {
    if (std::optional<NetMessage> offer = MakeToSlot(kMsgDiplomacyOffer, power)) {
        offer->Put16(24, power);
        offer->Put16(26, code);
        offer->Put16(28, from);
        Send(*offer, false);
    }
}

void TMultiplayerMgr::SendDiplomacyResponse(int16_t power, bool accepted, int16_t offer) {
    NetMessage response = Make(kMsgDiplomacyResponse, KindInfo(kMsgDiplomacyResponse).size, kNetToHost);
    response.Put16(24, power);
    response.Put32(28, accepted ? 1 : 0);
    response.Put16(32, offer);
    Send(response, false);
}

void TMultiplayerMgr::SendReport(int16_t slot) {
    NetMessage report = Make(kMsgLetsPretendWereMarried, KindInfo(kMsgLetsPretendWereMarried).size, kNetToHost);
    report.Put16(24, static_cast<int16_t>(fCurrentPhase));
    report.Put16(28, slot);
    Send(report, false);
}

void TMultiplayerMgr::SendDiplomacyMatrices() {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (diplomacy == nullptr) {
        return;
    }
    std::vector<int16_t> current(TDiplomacyMgr::kMatrixValues);
    diplomacy->CopyMatrices(std::span<int16_t, TDiplomacyMgr::kMatrixValues>(current));
    // Whole every time, never as the changes since the last matrices sent: a client changes
    // its own copy as the host's news reaches it (a minor that joins an empire takes its
    // master's relations and contacts there), and an element the host has since set back to
    // the value it last sent would be missing from a list of changes and stay wrong there.
    NetMessage hunk = MakeShortHunk(current, {}, static_cast<int16_t>(fCurrentPhase));
    hunk.Put8(32, 0); // the diplomacy matrices
    hunk.Put32(16, kNetTimeTag);
    hunk.setSlot(static_cast<uint8_t>(Game().LocalSlot()));
    Send(hunk, false);
}

void TMultiplayerMgr::SendAllOvertures() {
    NetMessage overtures = Make(kMsgAllOverturesUpdate, KindInfo(kMsgAllOverturesUpdate).size, kNetToEveryone);
    overtures.Put16(24, static_cast<int16_t>(fCurrentPhase));
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        const TGreatPower* power = PowerOf(slot);
        for (int16_t c = 0; power != nullptr && c < kCountryCount; ++c) {
            const std::size_t at = (static_cast<std::size_t>(slot) * kCountryCount + static_cast<std::size_t>(c)) * 2;
            overtures.Put16(28 + at, power->DiplomacyPolicy(c));
            overtures.Put16(28 + 322 + at, power->GrantTo(c));
            overtures.Put16(28 + 644 + at, power->TradePolicyTo(c));
        }
    }
    Send(overtures, false);
}

bool TMultiplayerMgr::FoundReportedCapital(const NetMessage& message) {
    const auto slot = static_cast<int16_t>(message.I8(28));
    const int16_t tile = message.I16(30);
    TGreatPower* power = PowerOf(slot);
    const TileRec* site = gMapMgr != nullptr ? gMapMgr->GetTile(tile) : nullptr;
    if (power == nullptr || site == nullptr) {
        return power == nullptr; // nothing to found: the report still counts
    }
    if (site->fOwner != slot) {
        return false;
    }
    gMapMgr->FoundCapitalCity(tile, slot);
    power->EstablishCapital(tile, message.String(32, 33));
    return true;
}
