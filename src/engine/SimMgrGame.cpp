// The simulation manager's game: creating and freeing a game's managers, world and
// countries, the per-turn steps, the country queries, the text operations, the saved
// record with its restore mode, and the restart of a new game.

#include <ctime>
#include <memory>
#include <utility>

#include "services/GameObjects.h"
#include "engine/ManagerFactories.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "framework/Application.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "port/plat/Platform.h"
#include "port/pixel/ByteOrder.h"

std::string gPlayerNationName;

namespace {

constexpr int16_t kRestoredAssetGroup = 1;
constexpr int16_t kSelfRelation = 256;         // a proxy power's relation to itself
constexpr int16_t kMinorGarrisonUnit = 2;      // the two extra units of a new minor
constexpr int16_t kMinorGarrisonOrder = 2;
constexpr int16_t kNewGameNewsEvent = 999;     // recorded twice (values 1 and 2) per game
constexpr int32_t kOldestDifficultyVersion = 32; // the record holds the difficulty
constexpr int32_t kOldestBriefingsVersion = 36;  // the record ends with preference word 10
constexpr int kMaxDifficulty = 4;
// A minister personality of the set-up: 0 to 5, as the set-up table and the developer's
// set-up dialog give them.
constexpr int16_t kMaxPersonality = 5;

// A new country object not yet stored in the tables; freed if its set-up fails.
struct ObjectDeleter {
    void operator()(TObject* object) const { FreeObject(object); }
};
using PendingObject = std::unique_ptr<TObject, ObjectDeleter>;

void GiveNames(ICountry* country, const std::string& name) {
    if (country != nullptr) {
        country->SetName(name);
        country->SetProperName(name);
    }
}

// The countries-alive table is stored big-endian.
void WriteBigLong(TStream& stream, int32_t value) {
    uint8_t bytes[4];
    byteorder::StoreBE32(bytes, static_cast<uint32_t>(value));
    stream.WriteBytes(bytes, 4);
}

int32_t ReadBigLong(TStream& stream) {
    uint8_t b[4] = {};
    stream.ReadBytes(b, 4);
    return static_cast<int32_t>(byteorder::LoadBE32(b));
}

[[noreturn]] void RefuseRecord() { KV_STREAM_FAILURE(kStreamParameterError); }

// The turn engine's quit step, a phase number of its own outside both ranges.
constexpr int32_t kQuitPhase = 90;

// A phase of a turn or of a game, the quit step, or an optional phase.
bool IsKnownPhase(int32_t phase) {
    return (phase >= kPhInitializeGame && phase <= kPhElectionLost) || phase == kQuitPhase ||
           (phase >= kOptPhDealBook && phase <= kOptPhCredits);
}

bool PersonalitiesAreGood(const int16_t (&row)[kGreatPowerCount]) {
    for (const int16_t value : row) {
        if (value < 0 || value > kMaxPersonality) {
            return false;
        }
    }
    return true;
}

// The fields of a record read that the game indexes or counts with, within their ranges.
bool RecordIsGood(const TSimMgrState& r) {
    for (const int32_t phase : {r.fPhase, r.fPhaseRunning, r.fPrevPhase, r.fPrevPhaseRunning}) {
        if (!IsKnownPhase(phase)) {
            return false;
        }
    }
    return r.fSeason >= 0 && r.fSeason <= 3 && r.fYear >= 0 && r.fLocalPower >= -1 && r.fLocalPower < kGreatPowerCount &&
           r.fDifficulty >= 0 && r.fDifficulty <= kMaxDifficulty && r.fNumPowers >= 0 &&
           r.fNumPowers <= kGreatPowerCount && r.fNumMinors >= 0 && r.fNumMinors <= kMinorCount &&
           PersonalitiesAreGood(r.fInteriorPersonality) && PersonalitiesAreGood(r.fForeignPersonality) &&
           PersonalitiesAreGood(r.fDefensePersonality);
}

void WriteSetupBlock(TStream& stream, const GameSetup& setup) {
    stream.WriteLong(setup.fNetGame);
    for (const int16_t* row : {setup.fPlayerType, setup.fInteriorPersonality, setup.fForeignPersonality,
                               setup.fDefensePersonality}) {
        for (int i = 0; i < kGreatPowerCount; ++i) {
            stream.WriteShort(row[i]);
        }
    }
    stream.WriteLong(setup.fUseFixedMap);
}

void ReadSetupBlock(TStream& stream, GameSetup& setup) {
    setup.fNetGame = stream.ReadLong();
    for (int16_t* row : {setup.fPlayerType, setup.fInteriorPersonality, setup.fForeignPersonality,
                         setup.fDefensePersonality}) {
        for (int i = 0; i < kGreatPowerCount; ++i) {
            row[i] = stream.ReadShort();
        }
    }
    setup.fUseFixedMap = stream.ReadLong();
}

} // namespace

// --- life --------------------------------------------------------------------------------

void TSimMgr::Reset() {
    fSeason = 3;
    fYear = 0;
    fLocalPower = -1;
    fReserved = 0;
    fPhase = kPhInitializeGame;
    fFlags = 0;
    fDifficulty = 0;
    Preferences(false);
    gDeveloperMode = false;
    SeedRandom();
}

void TSimMgr::Free() {
    if (gSimMgr == this) {
        FreeGameObjects();
        gSimMgr = nullptr;
    }
    // What the game left waiting in the loop goes with it: a step or a command of its
    // chains run after it would play its turn on in the game that took its place.
    CancelPostedGroup(fGameSerial);
    delete this;
}

void TSimMgr::Preferences(bool write) {
    if (write) {
        WritePreferencesFile(PreferencesPath(), fPrefs); // a failed write is ignored
        ForcePreferenceWords(fPrefs);
    } else {
        fPrefs = ReadPreferencesFile(PreferencesPath());
    }
}

void TSimMgr::SeedRandom() { SeedGameRandom(CurrentSeconds()); }

void TSimMgr::SetSetup(const GameSetup& setup) {
    fNetGame = setup.fNetGame;
    for (int i = 0; i < kGreatPowerCount; ++i) {
        fPlayerType[i] = setup.fPlayerType[i];
        fInteriorPersonality[i] = setup.fInteriorPersonality[i];
        fForeignPersonality[i] = setup.fForeignPersonality[i];
        fDefensePersonality[i] = setup.fDefensePersonality[i];
    }
    if (setup.fUseFixedMap != 0) {
        fUseFixedMap = 1;
    }
}

namespace {
// Frees the manager of that kind, then creates its successor.
void RenewManager(GameManagerKind kind) {
    ReplaceGameManager(kind, nullptr);
    SetGameManager(kind, GameFactory().CreateManager(kind));
}
} // namespace

void TSimMgr::CreateViewMgr() { RenewManager(GameManagerKind::kView); }

// --- creation of a game ------------------------------------------------------------------

void TSimMgr::CreateManagers(bool newGame) {
    if (newGame == gRestoringGame) {
        return;
    }
    if (newGame) {
        IViewMgr* view = Services().viewMgr;
        if (gDeveloperMode && plat::IsKeyDown(plat::kVkShift) && !IsClient() && view != nullptr) {
            view->ShowOptionsDialog(); // calls SetSetup on OK
        } else {
            // The fixed map chosen on the title screen stays chosen: the world is built
            // after this.
            const int32_t fixedMap = fUseFixedMap;
            static_cast<GameSetup&>(*this) = kDefaultSetup;
            fUseFixedMap = fixedMap;
        }
    }
    fNetGame = IsNetworkGame() ? 1 : 0;
    fNumPowers = 0;
    fNumMinors = 0;
    for (int i = 0; i < kCountryCount; ++i) {
        if (fCountryAlive[i] != 0) {
            ++(i < kFirstMinorId ? fNumPowers : fNumMinors);
        }
    }
    using K = GameManagerKind;
    for (K kind : {K::kAnimator, K::kDiplomacy, K::kTrade, K::kNews, K::kArmy, K::kCivilian,
                   K::kNavy, K::kTech, K::kHelp}) {
        RenewManager(kind);
    }
}

void TSimMgr::CreateWorld(bool newGame, const std::string& worldName) {
    if (newGame == gRestoringGame) {
        return;
    }
    RenewManager(GameManagerKind::kOcean);
    RenewManager(GameManagerKind::kMap);
    auto* map = dynamic_cast<TMapMgr*>(GameManager(GameManagerKind::kMap));
    if (map == nullptr) {
        return;
    }
    if (gRestoringGame) {
        map->ClearWorld(); // the saved map record fills it
    } else {
        GameFactory().BuildWorld(*map, worldName);
    }
}

void TSimMgr::TakePlayerTypesFromSlots() {
    const IMultiplayerMgr* multiplayer = Services().multiplayerMgr;
    // A loaded game keeps the player types it was saved with: the player ids in its record
    // are those of the session it was saved in, not this one's.
    if (multiplayer == nullptr || gRestoringGame) {
        return;
    }
    const int32_t local = multiplayer->LocalPlayerId();
    for (int i = 0; i < kGreatPowerCount; ++i) {
        const int32_t holder = multiplayer->SlotHolder(static_cast<int16_t>(i));
        if (holder != 0 && holder == local) {
            fPlayerType[i] = kPlayerHuman;
        } else if (IsClient()) {
            fPlayerType[i] = kPlayerRemote;
        } else {
            fPlayerType[i] = holder != 0 ? kPlayerRemoteHuman : kPlayerComputer;
        }
    }
}

void TSimMgr::CreateCountries(bool newGame) {
    if (IsNetworkGame()) {
        TakePlayerTypesFromSlots();
    }
    for (int i = kGreatPowerCount - 1; i >= 0; --i) {
        if (fCountryAlive[i] != 0) {
            CreateGreatPower(static_cast<int16_t>(i), newGame);
        } else {
            FreeCountryObject(i);
        }
    }
    for (int i = 0; i < kCountryCount; ++i) {
        if (fCountryAlive[i] != 0) {
            CreateMinor(static_cast<int16_t>(i));
        } else if (i >= kFirstMinorId) {
            FreeCountryObject(i);
        }
    }
    GameServices& services = Services();
    if (services.diplomacyMgr != nullptr) {
        services.diplomacyMgr->SetUpNewGame();
    }
    if (!gRestoringGame) {
        if (services.viewMgr != nullptr) {
            services.viewMgr->NewGame();
        }
        if (services.techMgr != nullptr) {
            services.techMgr->DrawReleaseTurns();
        }
    }
    if (services.newsMgr != nullptr) {
        services.newsMgr->RecordMiscEvent(kNewGameNewsEvent, 1, true);
        services.newsMgr->RecordMiscEvent(kNewGameNewsEvent, 2, true);
    }
}

std::string TSimMgr::ChosenName(int16_t power) const {
    if (!IsNetworkGame()) {
        return gPlayerNationName;
    }
    const IMultiplayerMgr* multiplayer = Services().multiplayerMgr;
    return multiplayer != nullptr ? multiplayer->SlotPlayerName(power) : std::string();
}

void TSimMgr::CreateGreatPower(int16_t power, bool newGame) {
    if (power < 0 || power >= kGreatPowerCount) {
        return;
    }
    FreeCountryObject(power);
    const int16_t type = fPlayerType[power];
    const char* className = nullptr;
    switch (type) {
    case kPlayerHuman:
        className = IsClient() ? kClientGreatPowerClass : IsHost() ? kHostGreatPowerClass : kGreatPowerClass;
        break;
    case kPlayerComputer: className = kAutoGreatPowerClass; break;
    case kPlayerRemoteHuman: className = kProxyGreatPowerClass; break;
    case kPlayerRemote: className = kRemoteGreatPowerClass; break;
    default: return; // nobody plays it: no such power in this game
    }
    PendingObject object(GameFactory().CreateCountry(className));
    if (object == nullptr) {
        return;
    }
    auto* country = dynamic_cast<ICountry*>(object.get());
    const bool setUp = !gRestoringGame;
    IMultiplayerMgr* multiplayer = Services().multiplayerMgr;
    switch (type) {
    case kPlayerHuman:
        if (country != nullptr) {
            country->InitGreatPower(power, 1);
        }
        fLocalPower = power;
        if (setUp && newGame && country != nullptr) {
            const bool suspend = IsNetworkGame() && multiplayer != nullptr;
            if (suspend) {
                multiplayer->SetSendingSuspended(true);
            }
            country->SetUpStartingCity();
            if (suspend) {
                multiplayer->SetSendingSuspended(false);
            }
            // The player meets the starting units by name on the first turn already (the
            // garrison, the casualty book), as a computer's are named.
            country->NameNewUnits();
        }
        break;
    case kPlayerRemote:
        if (country != nullptr) {
            country->InitGreatPower(power, 0);
        }
        GiveNames(country, multiplayer != nullptr ? multiplayer->SlotPlayerName(power) : std::string());
        break;
    case kPlayerRemoteHuman:
        if (country != nullptr) {
            country->InitGreatPower(power, 1);
        }
        if (setUp) {
            if (newGame && country != nullptr) {
                country->SetUpStartingCity();
                country->NameNewUnits();
            }
            if (IDiplomacyMgr* diplomacy = Services().diplomacyMgr) {
                diplomacy->SetRelation(power, power, kSelfRelation);
            }
        }
        GiveNames(country, multiplayer != nullptr ? multiplayer->SlotPlayerName(power) : std::string());
        break;
    case kPlayerComputer:
        if (country != nullptr) {
            country->InitComputerPower(power, kPlayerComputer, fInteriorPersonality[power],
                                       fForeignPersonality[power], fDefensePersonality[power]);
            if (setUp) {
                if (newGame) {
                    country->SetUpStartingCity();
                }
                country->CreateDefensiveMissions();
                country->NameNewUnits();
            }
        }
        break;
    default: break;
    }
    SetCountryObject(power, object.release());
    if (power == fLocalPower) {
        GiveNames(country, ChosenName(power));
    }
}

void TSimMgr::CreateMinor(int16_t id) {
    if (id < kFirstMinorId || id >= kCountryCount) {
        return; // a great power's id (or none) has no minor nation
    }
    FreeCountryObject(id);
    if (id >= kFirstMinorId + fNumMinors) {
        return;
    }
    PendingObject object(GameFactory().CreateCountry(IsClient() ? kRemoteMinorClass : kMinorClass));
    if (object == nullptr) {
        return;
    }
    auto* country = dynamic_cast<ICountry*>(object.get());
    if (country != nullptr) {
        country->InitMinor(id);
    }
    SetCountryObject(id, object.release());
    if (IsClient() || gRestoringGame || country == nullptr) {
        return;
    }
    country->CreateInitialForces();
    for (int n = 0; n < 2; ++n) {
        country->AddUnitAtCapital(kMinorGarrisonUnit, 0, kMinorGarrisonOrder, -1);
    }
    country->NameNewUnits();
}

void TSimMgr::RemoveCountry(int16_t power) {
    if (power < 0 || power >= kGreatPowerCount) {
        return;
    }
    FreeCountryObject(power);
    fCountryAlive[power] = 0;
    if (IDiplomacyMgr* diplomacy = Services().diplomacyMgr) {
        diplomacy->ResetRelations(power);
    }
    for (int i = 0; i < kGreatPowerCount; ++i) {
        if (i == power) {
            continue;
        }
        if (IGreatPower* other = ExistingPower(i)) {
            other->ClearWarTarget(power);
        }
    }
}

// --- per-turn steps -------------------------------------------------------------------------

void TSimMgr::DoCityProduction() {
    for (int i = kGreatPowerCount - 1; i >= 0; --i) {
        IGreatPower* power = ExistingPower(i);
        if (power == nullptr || power->IsRemote()) {
            continue;
        }
        power->DoCity();
        power->CityTurnStep();
        power->UpdateCityAndRewards();
        power->EndOfTurnEconomy();
    }
}

// Competing land purchases are settled before the civilians' turn starts: a purchase takes
// one turn, so each civilian's turn start would carry out every bid (the last one taking the
// land) and leave no bid to settle, every buyer paying and no loser refunded.
void TSimMgr::DoCivilians() {
    if (ICivilianMgr* civilians = Services().civilianMgr) {
        civilians->ResolveLandSales();
    }
    for (int i = 0; i < kGreatPowerCount; ++i) {
        if (IGreatPower* power = ExistingPower(i)) {
            power->DoCivilians();
        }
    }
}

int TSimMgr::DoMilitary() {
    GameServices& services = Services();
    if (!IsClient() && services.mapMgr != nullptr) {
        services.mapMgr->ComputeProvinceValues();
    }
    for (int i = 0; i < kGreatPowerCount; ++i) {
        if (IGreatPower* power = ExistingPower(i)) {
            power->ChooseTarget();
            power->DoMilitary();
        }
    }
    if (services.armyMgr != nullptr) {
        services.armyMgr->DeleteBattleReports();
    }
    if (!IsClient() && services.navyMgr != nullptr) {
        services.navyMgr->StartNavalPhase(1);
        return services.navyMgr->ResolveEncounters();
    }
    return 0;
}

void TSimMgr::DoTrade() {
    GameServices& services = Services();
    if (services.viewMgr != nullptr) {
        services.viewMgr->ShowScreen(kScreenTradeResolution, fLocalPower);
    }
    for (int i = kGreatPowerCount - 1; i >= 0; --i) {
        if (IGreatPower* power = ExistingPower(i)) {
            power->ClearTradeNotices();
        }
    }
    ITradeMgr* trade = services.tradeMgr;
    if (trade == nullptr) {
        return;
    }
    trade->ResetCounters();
    trade->CollectOffers();
    trade->CollectMinorRevisions();
    trade->TallyOffers();
    trade->UpdatePrices();
    trade->CalculateDealOrder();
    if (IsNetworkGame() && services.multiplayerMgr != nullptr) {
        services.multiplayerMgr->SendTradeManager();
    }
    trade->BeginDealResolution();
}

void UpdateAllMissions(int32_t argument) {
    GameServices& services = Services();
    if (services.mapMgr != nullptr) {
        services.mapMgr->ComputeProvinceValues();
    }
    if (services.computerPlayers != nullptr) {
        services.computerPlayers->RateMilitaryStrength();
    }
    for (int i = 0; i < kGreatPowerCount; ++i) {
        IGreatPower* power = GreatPowerAt(i);
        if (power != nullptr && !IsDecapitated(*power)) {
            power->UpdateMissions(argument);
        }
    }
}

// --- country queries ------------------------------------------------------------------------

bool TSimMgr::IsCountryAlive(int16_t id) const {
    TObject* object = CountryObject(id);
    if (object == nullptr) {
        return false;
    }
    if (id < kFirstMinorId) {
        const auto* power = dynamic_cast<const IGreatPower*>(object);
        return power == nullptr || !IsDecapitated(*power);
    }
    return true;
}

// --- text ----------------------------------------------------------------------------------

void TSimMgr::GetString(int16_t list, int16_t entry, std::string& text) const {
    text = GetGameString(list, entry);
}

void TSimMgr::FormatMoney(int32_t amount, std::string& text) const { text = ::FormatMoney(amount); }

void TSimMgr::FormatOrdinal(int32_t number, std::string& text) const { text = ::FormatOrdinal(number); }

void TSimMgr::GetCommodityName(int16_t commodity, std::string& name) const {
    name = ::GetCommodityName(commodity);
}

void TSimMgr::ExpandTextTemplate(std::string& text, std::string_view templ,
                                 std::initializer_list<std::string_view> args) const {
    text = ::ExpandTextTemplate(templ, args);
}

void TSimMgr::ExpandListTemplate(std::string& text, int16_t list, int16_t entry,
                                 std::initializer_list<StringRef> args) const {
    text = ::ExpandListTemplate(list, entry, args);
}

void TSimMgr::BuildDiplomacyNotice(std::string& text, const DiplomacyNotice& notice) const {
    text = ::BuildDiplomacyNotice(notice.code, CountryDisplayName(notice.country));
}

// --- the saved record ------------------------------------------------------------------------

void TSimMgr::WriteTo(TStream& stream) {
    stream.WriteShort(fSeason);
    stream.WriteShort(fYear);
    stream.WriteShort(fLocalPower);
    for (const int32_t phase : {fPhase, fPhaseRunning, fPrevPhase, fPrevPhaseRunning}) {
        stream.WriteShort(static_cast<int16_t>(phase)); // the low two bytes
    }
    stream.WriteLong(0);
    stream.WriteLong(fNumPowers);
    stream.WriteLong(fNumMinors);
    stream.WriteLong(fFlags);
    stream.WriteByte(static_cast<uint8_t>(fDifficulty));
    WriteSetupBlock(stream, *this);
    for (const int32_t alive : fCountryAlive) {
        WriteBigLong(stream, alive);
    }
    stream.WriteLong(fNetMode);
    if (fNetMode != kNetSingle) {
        if (IMultiplayerMgr* multiplayer = Services().multiplayerMgr) {
            multiplayer->WriteRecord(stream);
        }
    }
    stream.WriteShort(fPrefs[kPrefBriefings]);
}

// Everything is read and checked before this object takes any of it. The network role of
// the running game stays; a record of a network game is refused in single play and the
// other way round, since only a network game's record holds the multiplayer manager's.
void TSimMgr::ReadFrom(TStream& stream) {
    TSimMgrState read = *this;
    read.fSeason = stream.ReadShort();
    read.fYear = stream.ReadShort();
    read.fLocalPower = stream.ReadShort();
    for (int32_t* phase : {&read.fPhase, &read.fPhaseRunning, &read.fPrevPhase, &read.fPrevPhaseRunning}) {
        *phase = stream.ReadShort();
    }
    stream.ReadLong(); // always 0
    read.fNumPowers = stream.ReadLong();
    read.fNumMinors = stream.ReadLong();
    read.fFlags = stream.ReadLong();
    if (gStreamVersion >= kOldestDifficultyVersion) {
        read.fDifficulty = stream.ReadByte();
    }
    ReadSetupBlock(stream, read);
    for (int32_t& alive : read.fCountryAlive) {
        alive = ReadBigLong(stream);
    }
    const int32_t storedNetMode = stream.ReadLong();
    if (!RecordIsGood(read) || storedNetMode < kNetSingle || storedNetMode > kNetClient) {
        RefuseRecord();
    }
    if ((storedNetMode != kNetSingle) != IsNetworkGame()) {
        RefuseRecord(); // a network game's record in single play, or the other way round
    }
    if (storedNetMode != kNetSingle) {
        IMultiplayerMgr* multiplayer = Services().multiplayerMgr;
        if (multiplayer == nullptr) {
            RefuseRecord();
        }
        multiplayer->ReadRecord(stream);
    }
    if (gStreamVersion >= kOldestBriefingsVersion) {
        read.fPrefs[kPrefBriefings] = stream.ReadShort();
        ClampPreferences(read.fPrefs);
    }
    static_cast<TSimMgrState&>(*this) = read;
    // A game saved on its map waits for the end of the turn; one saved from a screen opened
    // from the map (the save screen) stood on the map in the phase remembered before it.
    fResumed = ResumedPhases{read.fPhase == kPhWaitingToEndTurn ? read.fPhaseRunning : read.fPrevPhaseRunning,
                             read.fPrevPhase, read.fPrevPhaseRunning};
    Restore();
    // The rebuilding counts the countries that take part; the record's counts stand, since
    // a great power that came under another no longer counts as one.
    fNumPowers = read.fNumPowers;
    fNumMinors = read.fNumMinors;
}

void TSimMgr::Restore() {
    if (IAssetMgr* assets = Services().assetMgr) {
        assets->SelectAssetGroup(kRestoredAssetGroup);
    }
    CreateManagers(false);
    CreateWorld(false, std::string());
    CreateCountries(false);
    fPhase = kPhMap;
    PostNextPhase();
}

// --- a new game ------------------------------------------------------------------------------

namespace {

// A fresh simulation manager whose first step shows the title screen.
void StartFreshGame() {
    gSimMgr = new TSimMgr();
    gSimMgr->Reset();
    gSimMgr->CreateViewMgr();
    gSimMgr->PostNextPhase();
}

// The posted request of StartNewGame.
void RestartGame(TSimMgr* ending) {
    if (ending == nullptr) {
        if (gSimMgr == nullptr) {
            StartFreshGame();
        }
        return;
    }
    if (gSimMgr != ending || !ending->IsEnding()) {
        return; // another game replaced that one meanwhile
    }
    gAutoTurnCount = 0;
    if (ending->IsHost()) {
        if (IMultiplayerMgr* multiplayer = Services().multiplayerMgr) {
            multiplayer->SendNewGame();
        }
    }
    ending->Free(); // with every per-game manager and country
    StartFreshGame();
}

} // namespace

void StartNewGame() {
    gAutoTurnCount = 0;
    TSimMgr* ending = gSimMgr;
    if (ending != nullptr) {
        if (ending->IsEnding()) {
            return; // already asked for
        }
        ending->MarkEnding();
    }
    plat::Loop().post([ending] { RestartGame(ending); });
}

// --- the steps the phase machine reaches --------------------------------------------------------

namespace {

class RunningSimSteps final : public ISimSteps {
public:
    IGreatPower* GreatPower(int16_t power) override {
        return dynamic_cast<IGreatPower*>(GreatPowerObject(power));
    }
    void CreateManagers(bool newGame) override {
        if (gSimMgr != nullptr) gSimMgr->CreateManagers(newGame);
    }
    void CreateWorld(bool newGame, const std::string& worldName) override {
        if (gSimMgr != nullptr) gSimMgr->CreateWorld(newGame, worldName);
    }
    void CreateCountries(bool newGame) override {
        if (gSimMgr != nullptr) gSimMgr->CreateCountries(newGame);
    }
    void DoTrade() override {
        if (gSimMgr != nullptr) gSimMgr->DoTrade();
    }
    void DoCivilians() override {
        if (gSimMgr != nullptr) gSimMgr->DoCivilians();
    }
    int DoMilitary() override {
        return gSimMgr != nullptr ? gSimMgr->DoMilitary() : 0;
    }
    void DoCityProduction() override {
        if (gSimMgr != nullptr) gSimMgr->DoCityProduction();
    }
    void RemoveCountry(int16_t power) override {
        if (gSimMgr != nullptr) gSimMgr->RemoveCountry(power);
    }
    void RateMilitaryStrength() override {
        if (IComputerPlayers* players = Services().computerPlayers) {
            players->RateMilitaryStrength();
        }
    }
    void StartNewGame() override { ::StartNewGame(); }
};

} // namespace

ISimSteps& SimMgrSteps() {
    static RunningSimSteps steps;
    return steps;
}
