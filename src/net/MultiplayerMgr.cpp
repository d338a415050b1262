#include "net/MultiplayerMgr.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "economy/GreatPower.h"
#include "framework/Application.h"
#include "map/MapMgr.h"
#include "services/GameObjects.h"
#include "framework/Stream.h"
#include "port/plat/DebugLog.h"
#include "net/NetPowers.h"
#include "net/NetRecords.h"
#include "services/Names.h"

KV_IMPLEMENT_CLASS(TMultiplayerMgr, TEventHandler)

namespace {

constexpr int32_t kPhKickOffSync = 2;
constexpr int32_t kPhTurnSync = 5;
constexpr int32_t kPhEndMilitarySync = 21;

INetGame& DefaultGame() {
    static INetGame game;
    return game;
}

int32_t AllSlotsMask() { return (1 << kGreatPowerCount) - 1; }

// Names are saved within the limit they are read with.
std::string_view Limited(const std::string& name) {
    return std::string_view(name).substr(0, static_cast<std::size_t>(kNetNameLimit));
}

} // namespace

// --- the running game -------------------------------------------------------------------

bool INetGame::HasCountry(int16_t slot) const { return GreatPowerAt(slot) != nullptr; }

bool INetGame::IsPlayedRemotely(int16_t slot) const {
    const IGreatPower* power = GreatPowerAt(slot);
    return power != nullptr && power->IsRemote();
}

int16_t INetGame::LocalSlot() const {
    const ITurnEngine* engine = TurnEngine();
    return engine != nullptr ? engine->LocalPlayerPower() : int16_t{-1};
}

void INetGame::PostNextPhase() {
    if (ITurnEngine* engine = TurnEngine()) {
        engine->PostNextPhase();
    }
}

void INetGame::CapitalSite(int16_t slot, int16_t& tile, std::string& provinceName) const {
    tile = 0;
    provinceName.clear();
    const auto* power = dynamic_cast<const TGreatPower*>(GreatPowerObject(slot));
    const int16_t site = power != nullptr ? power->NationalCapitalSite() : int16_t{-1};
    if (site < 0 || gMapMgr == nullptr) {
        return;
    }
    tile = site;
    if (const TileRec* record = gMapMgr->GetTile(site); record != nullptr && record->fProvince >= 0) {
        gMapMgr->GetProvinceName(record->fProvince, provinceName);
    }
}

void INetGame::ReturnToTitle() {
    if (ISimSteps* steps = Services().simSteps) {
        steps->StartNewGame();
    }
}

void INetGame::TellPowerLost() {
    if (IGreatPower* own = GreatPowerAt(LocalSlot()); own != nullptr && own->IsOusted()) {
        own->CheckStillInPower();
    }
}

void INetGame::GenerateWorld(const std::string& worldName) {
    if (ISimSteps* steps = Services().simSteps) {
        steps->CreateManagers(true);
        steps->CreateWorld(true, worldName);
    }
}

void INetGame::QuitProgram() {
    if (gApplication != nullptr) {
        gApplication->DoMenuCommand(kCmdQuit);
    }
}

void INetGame::StartWarDeclarations() {
    if (IDiplomacyMgr* diplomacy = Services().diplomacyMgr) {
        diplomacy->PostNextDiplomation();
    }
}

void INetGame::ResolveDiplomacy() {
    if (IDiplomacyMgr* diplomacy = Services().diplomacyMgr) {
        diplomacy->ResolveTurn();
    }
}

// --- life -------------------------------------------------------------------------------

TMultiplayerMgr::TMultiplayerMgr() {
    for (int32_t& status : fStatus) {
        status = kSlotUnassigned;
    }
}

TMultiplayerMgr::~TMultiplayerMgr() {
    if (fNetMgr != nullptr) {
        fNetMgr->SetListener(nullptr);
    }
}

void TMultiplayerMgr::Initialize(int32_t idleFrequency) {
    // The network game's countries are made by name.
    RegisterNetworkCountryClasses();
    IEventHandler(nullptr);
    SetIdleFrequency(idleFrequency);
    fIdleView = nullptr;
    fReserved = 0;
    fPumpEnabled = true;
    fNetMgr = std::make_unique<TNetMgr>();
    fNetMgr->SetListener(this);
    fNetMgr->SetArrivalCheck([this](int32_t from, const NetMessage& message) { return Judge(from, message); });
    fNetMgr->SetJoinCheck([this](const plat::NetPlayerProof& proof) { return MayJoin(proof); });
    fNetMgr->SetRoomCheck([this] { return RoomForNewcomer(); });
    // The player's own key, or one of this manager's own when the settings give none.
    fCredentials = NetSettings().credentials;
    if (std::ranges::all_of(fCredentials.secret, [](uint8_t b) { return b == 0; })) {
        fCredentials.secret = plat::RandomArray<sizeof(plat::NetPlayerSecret)>();
    }
    for (int i = 0; i < kGreatPowerCount; ++i) {
        fPlayerIds[i] = 0;
        fStatus[i] = kSlotUnassigned;
    }
    fGameId = 0;
    fResumePhase = -1;
    fCurrentPhase = -1;
}

void TMultiplayerMgr::Free() {
    if (gApplication != nullptr) {
        gApplication->InstallCohandler(this, 0);
    }
    if (fNetMgr != nullptr) {
        fNetMgr->SetListener(nullptr);
        fNetMgr->Close();
    }
    fNetMgr.reset();
    fDeferred.clear();
    TEventHandler::Free();
}

INetGame& TMultiplayerMgr::Game() const { return fGame != nullptr ? *fGame : DefaultGame(); }

// --- sessions ---------------------------------------------------------------------------

bool TMultiplayerMgr::HostGame(const std::string& gameName, uint32_t clockSeconds) {
    if (fNetMgr == nullptr) {
        return false;
    }
    if (fLocalName.empty()) {
        fLocalName = RandomName(static_cast<int16_t>(NameRandom() % 7));
        fConfirmedName = fLocalName;
    }
    fGameId = static_cast<int32_t>(clockSeconds);
    while (fGameId == 0) {
        fGameId = NameRandom() + 1;
    }
    fGameName = gameName;
    ForgetSessionState();
    const NetworkSettings& settings = NetSettings();
    if (!fNetMgr->ConnectProvider(0, gameName) ||
        !fNetMgr->HostGame(fLocalName, settings.password, settings.port, fCredentials)) {
        return false;
    }
    fState = kNetStateSetup;
    // The application's idle passes reach the manager while the network game lasts.
    IdleWithApplication(true);
    return true;
}

bool TMultiplayerMgr::JoinGame(const std::string& address) {
    if (fNetMgr == nullptr) {
        return false;
    }
    if (fLocalName.empty()) {
        fLocalName = RandomName(static_cast<int16_t>(NameRandom() % 7));
        fConfirmedName = fLocalName;
    }
    ForgetSessionState();
    const NetworkSettings& settings = NetSettings();
    if (!fNetMgr->ConnectProvider(0, "") ||
        !fNetMgr->JoinGame(address, settings.port, fLocalName, settings.password, fCredentials)) {
        fLocalName = fConfirmedName;
        return false;
    }
    fState = kNetStateSetup;
    // The application's idle passes reach the manager while the network game lasts.
    IdleWithApplication(true);
    return true;
}

void TMultiplayerMgr::IdleWithApplication(bool on) {
    if (gApplication != nullptr) {
        gApplication->InstallCohandler(this, 0);
        if (on) {
            gApplication->InstallCohandler(this, 1);
        }
    }
}

void TMultiplayerMgr::SetSlotHolder(int16_t slot, int32_t id) {
    if (ValidSlot(slot)) {
        fPlayerIds[slot] = id;
        fStatus[slot] = id != 0 ? kSlotReady : kSlotUnassigned;
        if (id != 0) {
            fClaimedSlots |= 1 << slot;
        }
        // The host knows every player's public key: the slot's saved identity.
        if (IsHost()) {
            const std::optional<plat::NetPlayerProof> proof = id != 0 ? fNetMgr->PlayerProof(id) : std::nullopt;
            // A slot waiting for its player to come back keeps the key that player shows.
            if (id != 0 || (fRejoinSlots & (1 << slot)) == 0) {
                fSlotKeys[slot] = proof ? SlotKey{kPublicKey, proof->key} : SlotKey{};
            }
        }
    }
}

int16_t TMultiplayerMgr::SlotOfPlayer(int32_t id) const {
    if (id == 0) {
        return -1;
    }
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        if (fPlayerIds[slot] == id) {
            return slot;
        }
    }
    return -1;
}

// --- idle and the pump ----------------------------------------------------------------------

int32_t TMultiplayerMgr::DoIdle(int32_t phase) {
    if (fNetMgr != nullptr) {
        fNetMgr->Service();
    }
    PumpMessages();
    WatchTheWait();
    ShowTypedMessages();
    if (fIdleView != nullptr) {
        fIdleView->DoIdle(phase);
    }
    return 0;
}

void TMultiplayerMgr::SetIdleView(TEventHandler* view, bool set) {
    fPumpEnabled = true;
    fIdleView = set ? view : nullptr;
}

bool TMultiplayerMgr::IsDeferrable(const NetMessage& message) { return KindInfo(message.kind()).deferrable; }

void TMultiplayerMgr::DeferMessage(NetMessage message) {
    const int32_t sender = message.sender();
    const bool playersAtHost = IsHost() && sender != LocalPlayerId();
    if (playersAtHost && (!fNetMgr->IsPlayer(sender) || fReleased.contains(sender))) {
        return; // a player let go, or sent to a game of its own: its report comes to nothing
    }
    const auto waiting = static_cast<std::size_t>(
        std::ranges::count_if(fDeferred, [sender](const NetMessage& m) { return m.sender() == sender; }));
    if (fDeferred.size() >= kNetMaxDeferred || (playersAtHost && waiting >= kNetMostDeferredPerPlayer)) {
        plat::DebugLog("network: player %d sent more than the deferred queue holds\n", sender);
        LetGo(sender);
        return;
    }
    fDeferred.push_back(std::move(message));
}

void TMultiplayerMgr::LetGo(int32_t id) {
    if (fNetMgr == nullptr) {
        return;
    }
    if (fNetMgr->IsHost()) {
        if (id == LocalPlayerId()) {
            return; // the host's own messages are not a flood it can end
        }
        // What it has waiting for a synchronisation goes with it; leaving, it is reported
        // gone.
        fNetMgr->DropPlayer(id);
        std::erase_if(fDeferred, [id](const NetMessage& waiting) { return waiting.sender() == id; });
        fTallies.erase(id);
    } else {
        fNetMgr->Close();
        SessionEnded(false);
    }
}

void TMultiplayerMgr::PumpMessages() {
    if (!fPumpEnabled || fNetMgr == nullptr) {
        return;
    }
    // Players found flooding while the network was serviced go; what they sent within
    // their limits (and so passed on) is still taken.
    for (const int32_t flooder : std::exchange(fFlooders, {})) {
        LetGo(flooder);
    }
    if (fCurrentPhase != -1) {
        while (!fDeferred.empty() && fPumpEnabled && fCurrentPhase != -1) {
            NetMessage message = std::move(fDeferred.front());
            fDeferred.pop_front();
            Dispatch(message);
        }
    }
    while (fPumpEnabled) {
        // A player found flooding meanwhile goes at once.
        for (const int32_t flooder : std::exchange(fFlooders, {})) {
            LetGo(flooder);
        }
        std::optional<NetMessage> message = fNetMgr->Receive();
        if (!message) {
            break;
        }
        const int32_t sender = message->sender();
        if (fCurrentPhase == -1 && IsDeferrable(*message)) {
            // A client holds back only the host's results: no other player sends it any.
            if (IsClient() && sender != fNetMgr->HostId()) {
                MessageRefused(sender, NetRefusal::kWrongSender);
                continue;
            }
            DeferMessage(std::move(*message));
        } else {
            Dispatch(*message);
        }
    }
}

// --- what each player sends ----------------------------------------------------------------

bool TMultiplayerMgr::Tally(int32_t id, const NetMessage& message, bool passedOn) {
    const int32_t kind = message.kind();
    const auto size = static_cast<int64_t>(message.size());
    Tallies& tally = fTallies[id];
    tally.bytes += size;
    bool within = ++tally.taken <= kNetMostPerTurn && tally.bytes <= kNetMostBytesPerTurn;
    if (passedOn) {
        tally.passedOnBytes += size;
        within = within && ++tally.passedOn <= kNetMostPassedOnPerTurn && tally.passedOnBytes <= kNetMostPassedOnBytesPerTurn;
    }
    if (NewsKind(kind)) {
        within = within && ++tally.news <= kNetMostNewsPerTurn;
    } else if (kind == kNetMsgRequestNationality || kind == kMsgRequestGameOptions) {
        within = within && ++tally.requests <= kNetMostRequestsPerTurn;
    }
    if (!within) {
        plat::DebugLog("network: player %d floods the game\n", id);
        MessageRefused(id, NetRefusal::kFlood);
        fFlooders.insert(id);
    }
    return within;
}

void TMultiplayerMgr::ClearTallies() { fTallies.clear(); }

TNetMgr::Verdict TMultiplayerMgr::Judge(int32_t from, const NetMessage& message) {
    using Verdict = TNetMgr::Verdict;
    if (fFlooders.contains(from)) {
        return Verdict::kDrop; // it goes at the next pump
    }
    if (fReleased.contains(from)) {
        return Verdict::kDrop; // sent to a game of its own: it is on its way out
    }
    // Passed on: only a kind other players receive from a client, addressed to someone
    // besides the host, that the host would take itself; a stream object only once read and
    // found whole (what the host would not take goes no further).
    bool passOn = message.destination() != fNetMgr->HostId() && PassedOnKind(message.kind()) &&
                  AdmitMessage(message, AdmitContext(message), Rules()) == NetRefusal::kNone;
    if (passOn && message.kind() == kMsgStreamObject) {
        passOn = JudgeStreamObject(message, SlotOfPlayer(from)) == NetStreamRead::kApplied;
    }
    if (!Tally(from, message, passOn)) {
        return Verdict::kDrop;
    }
    return passOn ? Verdict::kPassOn : Verdict::kKeep;
}

namespace {

// Whether a player's proof shows the key slot `slot` is kept by.
bool ShowsSlotKey(const plat::NetPlayerProof& proof, const IMultiplayerMgr::SlotKey& slot) {
    static_assert(IMultiplayerMgr::kPublicKey == static_cast<uint8_t>(plat::NetKeyKind::kPublicKey) &&
                  IMultiplayerMgr::kOldKeyDigest == static_cast<uint8_t>(plat::NetKeyKind::kOldKeyDigest));
    return slot.kind <= IMultiplayerMgr::kOldKeyDigest &&
           plat::ProofShowsKey(proof, static_cast<plat::NetKeyKind>(slot.kind), slot.key);
}

} // namespace

int32_t TMultiplayerMgr::RejoinableSlots(const plat::NetPlayerProof& proof) const {
    int32_t slots = 0;
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        if ((fRejoinSlots & (1 << slot)) != 0 && ShowsSlotKey(proof, fSlotKeys[slot])) {
            slots |= 1 << slot;
        }
    }
    return slots;
}

bool TMultiplayerMgr::MayJoin(const plat::NetPlayerProof& proof) const {
    return !GameUnderWay() || RejoinableSlots(proof) != 0;
}

int32_t TMultiplayerMgr::RoomForNewcomer() const {
    if (!IsHost()) {
        return 0;
    }
    const uint64_t now = fNetMgr->NowMs();
    for (const auto& [id, since] : fJoinedAtMs) { // by id: the first to come first
        if (id != LocalPlayerId() && SlotOfPlayer(id) == -1 && fNetMgr->IsPlayer(id) && now - since >= kNetSlotlessGraceMs) {
            return id;
        }
    }
    return 0;
}

void TMultiplayerMgr::Dispatch(const NetMessage& message) {
    if (HandleMessage(message) == 0 && plat::DebugLogOn()) {
        plat::DebugLog("network: %s not handled\n", MessageName(message.kind()).c_str());
    }
}

bool TMultiplayerMgr::SpeaksFor(const NetMessage& message, int16_t slot) const {
    const int32_t sender = message.sender();
    if (sender != 0 && sender == LocalPlayerId()) {
        return true; // this machine's own, through the loop-back queue
    }
    return ValidSlot(slot) && SlotOfPlayer(sender) == slot;
}

const INetRules& TMultiplayerMgr::Rules() const {
    static const INetRules running;
    return fRules != nullptr ? *fRules : running;
}

NetAdmitContext TMultiplayerMgr::AdmitContext(const NetMessage& message) const {
    NetAdmitContext context;
    const int32_t sender = message.sender();
    context.hereIsHost = IsHost();
    // The host, or this machine itself through the loop-back queue.
    context.fromHost = sender != 0 && ((fNetMgr != nullptr && sender == fNetMgr->HostId()) || sender == LocalPlayerId());
    context.senderSlot = SlotOfPlayer(sender);
    context.currentPhase = fCurrentPhase;
    context.statementOpen = ValidSlot(context.senderSlot) && (fStatementsOpen & (1 << context.senderSlot)) != 0;
    context.offered = fOffered;
    // The slots of a loaded game still to be taken back by players of the sender's key.
    if (fRejoinSlots != 0 && fNetMgr != nullptr) {
        if (const std::optional<plat::NetPlayerProof> proof = fNetMgr->PlayerProof(sender)) {
            context.rejoinable = RejoinableSlots(*proof);
        }
    }
    return context;
}

int32_t TMultiplayerMgr::HandleMessage(const NetMessage& message) {
    const int32_t kind = message.kind();
    if (IsHost() && fReleased.contains(message.sender())) {
        // What a player sent before it heard that its power was taken has no place in the
        // game any more; it is no fault of the player's.
        plat::DebugLog("network: a message of player %d, sent to a game of its own, left aside\n", message.sender());
        return 1;
    }
    if (const NetRefusal why = AdmitMessage(message, AdmitContext(message), Rules()); why != NetRefusal::kNone) {
        MessageRefused(message.sender(), why);
        return 1;
    }
    switch (kind) {
    case kMsgSlowpokes:
        fSlowpokes = message.I32(24) & AllSlotsMask();
        return 1;
    case kMsgGoAhead:
        fResumePhase = -1;
        fCurrentPhase = -1;
        fState = kNetStateRunning;
        fWaitingSince.reset();
        ClearTallies();
        Game().PostNextPhase();
        return 1;
    case kNetMsgSingleCitySite: {
        // A client's capital: founded on its own land only, then the client has reported.
        const int16_t slot = message.I8(28);
        if (!SpeaksFor(message, slot) || !FoundReportedCapital(message)) {
            MessageRefused(message.sender(), NetRefusal::kWrongSender);
            return 1;
        }
        PlayerReported(slot);
        return 1;
    }
    case kMsgStateOfTheNation:
        HandleStateOfTheNation(message);
        return 1;
    case kMsgLetsPretendWereMarried: {
        // A report speaks only for the sender's own slot.
        const int16_t slot = message.I16(28);
        if (!SpeaksFor(message, slot)) {
            MessageRefused(message.sender(), NetRefusal::kWrongSender);
            return 1;
        }
        PlayerReported(slot);
        return 1;
    }
    case kNetMsgRequestNationality:
        return HandleSlotRequest(message);
    case kNetMsgInformNationality:
        return HandleSlotAnnouncement(message);
    case kMsgJediMindTrick:
        Game().PostNextPhase();
        return 1;
    case kMsgPlayerStatus: {
        // The host's statuses are taken whole; a client speaks only for its own slot.
        const bool fromHost = fNetMgr != nullptr && message.sender() == fNetMgr->HostId();
        const int16_t own = SlotOfPlayer(message.sender());
        for (int16_t i = 0; i < kGreatPowerCount; ++i) {
            const int32_t status = message.I32(24 + 4 * static_cast<std::size_t>(i));
            if (status != 0 && (fromHost || i == own)) {
                fStatus[i] = status;
            }
        }
        return 1;
    }
    default:
        return HandleGameMessage(message);
    }
}

void TMultiplayerMgr::MessageRefused(int32_t from, NetRefusal why) {
    plat::DebugLog("network: refused a message of player %d (%s)\n", from, RefusalName(why));
    if (IsHost() && from != 0 && from != LocalPlayerId() && why != NetRefusal::kFlood && fNetMgr->IsPlayer(from) &&
        ++fTallies[from].refused > kNetMostRefusedPerTurn && fFlooders.insert(from).second) {
        plat::DebugLog("network: player %d sends only what is refused\n", from);
    }
}

// --- synchronisation ---------------------------------------------------------------------

void TMultiplayerMgr::BeginPhase(int32_t phase, int32_t resumePhase) {
    fCurrentPhase = phase;
    fResumePhase = resumePhase;
    fWaitingSince.reset();
    ClearTallies();
    fSlowpokes = 0;
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        if (Game().HasCountry(slot)) {
            fSlowpokes |= 1 << slot;
        }
    }
    // The host's own power reports the diplomacy for the host and the computer powers once
    // its player has answered. When the host's power was beaten and the computer plays it,
    // no one answers at this machine: the host reports in its place. (The war declarations
    // that follow the last report are posted, so they come after this phase's answers.)
    if (phase == kPhEverybodyDoDiplomacy && IsHost() &&
        dynamic_cast<const THostGreatPower*>(GreatPowerAt(Game().LocalSlot())) == nullptr) {
        ReportPowersRunHere();
    }
}

void TMultiplayerMgr::FinishPhase() {
    if (IsHost()) {
        for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
            if (!Game().HasCountry(slot) || !Game().IsPlayedRemotely(slot) || slot == Game().LocalSlot()) {
                fSlowpokes &= ~(1 << slot);
            }
        }
        SendSlowpokes();
        if (fSlowpokes == 0) {
            AllReported();
        }
        return;
    }
    if (!IsClient()) {
        return;
    }
    const int16_t local = Game().LocalSlot();
    if (!ValidSlot(local)) {
        return;
    }
    switch (fCurrentPhase) {
    case kPhKickOffSync: {
        NetMessage site = Make(kNetMsgSingleCitySite, 68, kNetToHost);
        int16_t tile = 0;
        std::string province;
        Game().CapitalSite(local, tile, province);
        site.Put8(28, static_cast<uint8_t>(local));
        site.Put16(30, tile);
        site.PutString(32, 33, province);
        Send(site, false);
        break;
    }
    case kPhTurnSync: {
        // 'redy' goes out before the report: the report may complete the phase at the
        // host, whose 'busy' must come after it everywhere.
        for (int i = 0; i < kGreatPowerCount; ++i) {
            fStatus[i] = kSlotUnknown;
        }
        fStatus[local] = kSlotReady;
        SendPlayerStatus();
        // Its units, its accounts, then the state of the nation, which is this machine's
        // report.
        SendRosters(-1, local);
        SendBankStatement(true, local);
        SendStateOfTheNation(local);
        break;
    }
    case kPhEndMilitarySync: SendReport(local); break;
    default:
        break;
    }
}

void TMultiplayerMgr::PlayerReported(int16_t slot) {
    if (!ValidSlot(slot)) {
        return;
    }
    const int32_t before = fSlowpokes;
    fSlowpokes &= ~(1 << slot);
    if (IsHost() && fCurrentPhase != -1) {
        if (fSlowpokes != before) {
            SendSlowpokes();
        }
        if (fSlowpokes == 0) {
            AllReported();
        }
    }
}

void TMultiplayerMgr::ReportPowersRunHere() {
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        const IGreatPower* power = GreatPowerAt(slot);
        if (power != nullptr && !power->IsRemote()) {
            PlayerReported(slot);
        }
    }
}

void TMultiplayerMgr::AllReported() {
    if (!IsHost()) {
        return;
    }
    switch (fCurrentPhase) {
    case 6:
        // Diplomacy ends when the last war declaration has been carried out.
        Game().StartWarDeclarations();
        return;
    case kPhTurnSync:
        // The host resolves the turn's diplomacy: what the resolution tells a player (an
        // offer to answer, a notice, news, money) reaches it before the go-ahead that takes
        // it to the diplomacy phase. The overtures go after it, as the resolution left them
        // (the actions carried out cleared, the computer powers' new policies), so that
        // every machine holds the host's policies at the go-ahead.
        Game().ResolveDiplomacy();
        SendAllOvertures();
        SendGoAhead();
        for (int32_t& status : fStatus) {
            if (status == kSlotReady) {
                status = kSlotBusy;
            }
        }
        SendPlayerStatus();
        return;
    case kPhKickOffSync:
        SendDiplomacyMatrices();
        SendCapitalSites();
        SendCapitalNews();
        SendRosters(-2, -1);
        OpenStatements();
        SendGoAhead();
        return;
    case kPhEndMilitarySync:
        SendRosters(-2, -1);
        SendDiplomacyMatrices();
        SendBattleReports();
        // The host's accounts of every power played elsewhere go to its player.
        for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
            if (Game().HasCountry(slot) && Game().IsPlayedRemotely(slot)) {
                SendBankStatement(false, slot);
            }
        }
        OpenStatements();
        SendGoAhead();
        return;
    default:
        SendGoAhead();
        return;
    }
}

void TMultiplayerMgr::OpenStatements() {
    fStatementsOpen = 0;
    const int32_t local = LocalPlayerId();
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        const bool elsewhere = Game().IsPlayedRemotely(slot) || (fPlayerIds[slot] != 0 && fPlayerIds[slot] != local);
        if (Game().HasCountry(slot) && elsewhere) {
            fStatementsOpen |= 1 << slot;
        }
    }
}

void TMultiplayerMgr::WatchTheWait() {
    const uint32_t limit = NetSettings().syncWaitSeconds;
    const int16_t own = Game().LocalSlot();
    // Waiting starts once every slot still to report is played at another machine.
    int32_t elsewhere = 0;
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        if ((fSlowpokes & (1 << slot)) != 0 && slot != own && Game().HasCountry(slot) && Game().IsPlayedRemotely(slot)) {
            elsewhere |= 1 << slot;
        }
    }
    if (!IsHost() || fCurrentPhase == -1 || limit == 0 || elsewhere == 0 || elsewhere != fSlowpokes) {
        fWaitingSince.reset();
        return;
    }
    const uint64_t now = fNetMgr->NowMs();
    if (!fWaitingSince) {
        fWaitingSince = now;
        return;
    }
    if (now - *fWaitingSince < uint64_t{limit} * 1000) {
        return;
    }
    fWaitingSince.reset();
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        if ((elsewhere & (1 << slot)) == 0) {
            continue;
        }
        char text[kTypedMessageLimit + 1];
        std::snprintf(text, sizeof text, kNetNoAnswerText, CountryDisplayName(slot).c_str());
        plat::DebugLog("network: %s\n", text);
        SendTypedMessage(text, (1 << kGreatPowerCount) - 1);
        Game().TellPlayer(text);
        // As when the player leaves: its machine goes, and the computer plays on.
        const int32_t id = fPlayerIds[slot];
        PlayerGone(slot, id);
        if (id != 0) {
            fNetMgr->DropPlayer(id);
        }
    }
}

void TMultiplayerMgr::SendGoAhead() {
    NetMessage goAhead = Make(kMsgGoAhead, 24, kNetToEveryone);
    Send(goAhead, true);
}

void TMultiplayerMgr::JediMindTrick() {
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        if (fPlayerIds[slot] != 0 && (fSlowpokes & (1 << slot)) != 0) {
            NetMessage trick = Make(kMsgJediMindTrick, 24, fPlayerIds[slot]);
            Send(trick, false);
        }
    }
}

void TMultiplayerMgr::PlayerLeft(int32_t id) {
    fJoinedAtMs.erase(id);
    const int16_t slot = SlotOfPlayer(id);
    if (!ValidSlot(slot)) {
        return;
    }
    if (WaitsForItsPlayers() && Game().IsPlayedRemotely(slot) && fSlotKeys[slot].kind != kNoKey) {
        SlotWaitsAgain(slot, id);
        return;
    }
    PlayerGone(slot, id);
}

void TMultiplayerMgr::ForgetSessionState() {
    fRejoinSlots = 0;
    fLoadedGame = false;
    fJoinsClosed = false;
    fStatementsOpen = 0;
    fTallies.clear();
    fFlooders.clear();
    fWaitingSince.reset();
    fJoinedAtMs.clear();
    fReleased.clear();
}

void TMultiplayerMgr::SessionEnded(bool hostLeft) {
    const bool inGame = fState != kNetStateNone;
    fDeferred.clear();
    fCurrentPhase = -1;
    fResumePhase = -1;
    fState = kNetStateNone;
    fClaimedSlots = 0;
    ForgetSessionState();
    for (NetOfferedDeal& offered : fOffered) {
        offered = {};
    }
    for (int i = 0; i < kGreatPowerCount; ++i) {
        fPlayerIds[i] = 0;
        fStatus[i] = kSlotUnassigned;
    }
    if (hostLeft && inGame) {
        Game().ReturnToTitle();
    }
}

// --- senders ---------------------------------------------------------------------------

NetMessage TMultiplayerMgr::Make(int32_t kind, std::size_t size, int32_t destination) const {
    NetMessage message(kind, size);
    message.setDestination(destination);
    message.setSlot(static_cast<uint8_t>(Game().LocalSlot()));
    return message;
}

void TMultiplayerMgr::Send(NetMessage& message, bool loopBack) {
    if (fNetMgr == nullptr || fSendingSuspended) {
        return;
    }
    fNetMgr->Send(message, loopBack);
}

void TMultiplayerMgr::SendSlowpokes() {
    NetMessage slowpokes = Make(kMsgSlowpokes, 28, kNetToEveryone);
    slowpokes.Put32(24, fSlowpokes);
    Send(slowpokes, false);
}

void TMultiplayerMgr::SendPlayerStatus() {
    NetMessage status = Make(kMsgPlayerStatus, 52, kNetToEveryone);
    for (int i = 0; i < kGreatPowerCount; ++i) {
        status.Put32(24 + 4 * static_cast<std::size_t>(i), fStatus[i]);
    }
    Send(status, false);
}

void TMultiplayerMgr::SendGameControl(int32_t code, int32_t value, int16_t slot) {
    int32_t destination = kNetToEveryone;
    bool loopBack = false;
    if (slot == -1) {
        destination = kNetToHost;
    } else if (slot == -3) {
        loopBack = true;
    } else if (slot != -2) {
        destination = SlotHolder(slot);
        if (destination == 0) {
            return;
        }
    }
    NetMessage control = Make(kMsgGameControl, 32, destination);
    control.Put32(24, code);
    control.Put32(28, value);
    Send(control, loopBack);
}

void TMultiplayerMgr::SendNewGame() {
    // The argument is the turn the host's game ended in: a player whose own game has not
    // yet reached the last turn learns from it that the game ran its course.
    const ITurnEngine* engine = TurnEngine();
    SendGameControl(kCtlNewGame, engine != nullptr ? engine->TurnNumber() : 0, -2);
}

void TMultiplayerMgr::SendSaveCopies() {
    if (IsHost()) SendGameControl(NetFourCC("save"), 0, -2);
}

void TMultiplayerMgr::SendRegionsRebuilt() {
    if (IsHost()) SendGameControl(kCtlRegions, 0, -3);
}

void TMultiplayerMgr::SendDealResults(bool toHost, int16_t buyer, int16_t seller, int16_t units, int32_t price,
                                      int16_t commodity, bool clearOrder) {
    NetMessage deal = MakeDealResults(static_cast<int16_t>(fCurrentPhase),
                                      {buyer, seller, units, static_cast<int16_t>(price), commodity,
                                       static_cast<int16_t>(clearOrder ? 1 : 0)});
    deal.setDestination(toHost ? kNetToHost : kNetToEveryone);
    deal.setSlot(static_cast<uint8_t>(Game().LocalSlot()));
    Send(deal, false);
}

void TMultiplayerMgr::SendChangeMaster(int16_t country, int16_t power, int16_t how) {
    NetMessage master = Make(kMsgChangeMaster, 36, kNetToEveryone);
    master.Put32(24, country);
    master.Put32(28, power);
    master.Put32(32, how);
    Send(master, false);
}

// --- the saved record --------------------------------------------------------------------

void TMultiplayerMgr::WriteRecord(TStream& stream) {
    for (int i = 0; i < kGreatPowerCount; ++i) {
        stream.WriteLong(fPlayerIds[i]);
        stream.WriteCString(Limited(fPlayerNames[i]));
        stream.WriteCString(Limited(fSecondNames[i]));
    }
    stream.WriteCString(Limited(fLocalName));
    stream.WriteCString(Limited(fGameName));
    stream.WriteLong(fGameId);
    stream.WriteLong(fReserved);
}

// Read aside and taken only when the whole record was read; the game name read is
// dropped, the running session's stays.
void TMultiplayerMgr::ReadRecord(TStream& stream) {
    int32_t ids[kGreatPowerCount];
    std::string names[kGreatPowerCount];
    std::string seconds[kGreatPowerCount];
    for (int i = 0; i < kGreatPowerCount; ++i) {
        ids[i] = stream.ReadLong();
        stream.ReadCString(names[i], kNetNameLimit);
        stream.ReadCString(seconds[i], kNetNameLimit);
    }
    std::string localName;
    std::string gameName;
    stream.ReadCString(localName, kNetNameLimit);
    stream.ReadCString(gameName, kNetNameLimit);
    const int32_t gameId = stream.ReadLong();
    const int32_t reserved = stream.ReadLong();
    for (int i = 0; i < kGreatPowerCount; ++i) {
        fPlayerIds[i] = ids[i];
        fPlayerNames[i] = std::move(names[i]);
        fSecondNames[i] = std::move(seconds[i]);
    }
    fLocalName = std::move(localName);
    fGameId = gameId;
    fReserved = reserved;
}

IMultiplayerMgr::SlotKeys TMultiplayerMgr::SavedSlotKeys() const { return fSlotKeys; }

void TMultiplayerMgr::GameRestored(const SlotKeys* keys) {
    const int16_t own = Game().LocalSlot();
    fRejoinSlots = 0;
    fClaimedSlots = 0;
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        // Slots a person held at another machine wait for a player of the same key.
        if (fPlayerIds[slot] != 0 && slot != own && keys != nullptr && IsHost()) {
            fRejoinSlots |= 1 << slot;
        }
        fPlayerIds[slot] = 0;
        fStatus[slot] = kSlotUnassigned;
    }
    fSlotKeys = keys != nullptr ? *keys : SlotKeys{};
    fLoadedGame = true;
    fStatementsOpen = 0;
    OpenStatements();
    if (ValidSlot(own)) {
        SendGameControl(kCtlReport, own, -1);
    }
}
