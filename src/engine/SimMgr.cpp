#include "engine/SimMgr.h"

#include "services/Names.h"
#include "engine/PhaseStep.h"
#include "economy/DiplomacyMgr.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Application.h"
#include "framework/Random.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Platform.h"

KV_IMPLEMENT_CLASS(TSimMgr, TObject)

TSimMgr* gSimMgr = nullptr;

namespace {

constexpr int16_t kNoticeGameOver = 3;
constexpr int16_t kNewsAssetGroup = 10;
constexpr int16_t kMapAssetGroup = 19;
constexpr int16_t kFirstMapMusicTrack = 6; // one of 6, 7, 8 at random
constexpr int16_t kDiplomacyMusicTrack = 17;
constexpr int16_t kOilTechnology = 19;     // the trade screen with oil rows once available
constexpr int kTechnologyCount = 29;       // a power cannot have bought more than these
constexpr int16_t kTurnLimitTextList = 10060;  // entry 0: the game ends at the turn limit
constexpr int kCouncilYears = 10;              // a council vote every tenth year
constexpr int16_t kNominationScreen = 2017;    // the council's candidates, then its count

constexpr const char* kGameOverTitle = "Game Over";
constexpr const char* kElectionLostText =
    "Another ruler has won the election!  We had better start groveling.";
constexpr const char* kElectionWonText =
    "The council has named you the most competent ruler of the age!  "
    "Your name will be remembered.";
constexpr const char* kNoTradeScreenText =
    "decapitated player autoGP - therefore can't show trade screen";
constexpr const char* kNoCityScreenText =
    "decapitated player autoGP - therefore can't show the city";

void ShowNotice(int16_t kind, std::string_view title, std::string_view text) {
    if (IViewMgr* view = Services().viewMgr) {
        view->ShowNotice(kind, title, text);
    }
}

void ShowMessage(std::string_view text) {
    if (IViewMgr* view = Services().viewMgr) {
        view->ShowMessage(text);
    }
}

// The first turn of every tenth year, on the machine that holds the vote.
bool CouncilHeldThisTurn(const TSimMgr& sim) {
    return sim.fYear % kCouncilYears == 0 && sim.fSeason < 2 && !sim.IsClient() && Services().diplomacyMgr != nullptr;
}

// The vote had two candidates, so there is a count to watch (a manager that keeps no
// candidates is taken to have had them).
bool Contested(const IDiplomacyMgr* diplomacy) {
    const auto* manager = dynamic_cast<const TDiplomacyMgr*>(diplomacy);
    return diplomacy != nullptr && (manager == nullptr || (manager->Candidate1() >= 0 && manager->Candidate2() >= 0));
}

// A debug-log line: written only while the debug log is on.
void LogTurnStart(int16_t year, const std::string& season) {
    const std::string separator(43, '=');
    plat::DebugLog("%s\nstarting a new Turn. Year %d, %s \n%s\n", separator.c_str(), int{year}, season.c_str(),
                   separator.c_str());
}

} // namespace

// Tells a step whether its simulation manager was freed under it (a game that ended inside
// a call of the step replaces the manager).
class TSimMgr::LifeGuard {
public:
    explicit LifeGuard(TSimMgr& manager) : fManager(manager), fOuter(manager.fGoneFlag) {
        manager.fGoneFlag = &fGone;
    }
    ~LifeGuard() {
        if (!fGone) {
            fManager.fGoneFlag = fOuter;
        } else if (fOuter != nullptr) {
            *fOuter = true;
        }
    }
    LifeGuard(const LifeGuard&) = delete;
    LifeGuard& operator=(const LifeGuard&) = delete;

    // The manager was freed, or the game is ending and waits to be replaced.
    bool Gone() const { return fGone || fManager.IsEnding(); }

private:
    TSimMgr& fManager;
    bool* fOuter;
    bool fGone = false;
};

namespace {

uint32_t NextGameSerial() {
    static uint32_t serial = 0;
    return ++serial;
}

} // namespace

TSimMgr::TSimMgr() : fGameSerial(NextGameSerial()) {
    static_cast<GameSetup&>(*this) = kDefaultSetup;
    // The model reaches the running simulation manager, whichever it is, as its turn engine.
    SetTurnEngineSource([]() -> ITurnEngine* { return gSimMgr; });
}

TSimMgr::~TSimMgr() {
    if (fGoneFlag != nullptr) {
        *fGoneFlag = true;
    }
}

// --- calendar and phase state ------------------------------------------------------------

void TSimMgr::GetSeasonName(std::string& name) const { name = ::GetSeasonName(fSeason); }

int16_t TSimMgr::TurnNumber() const {
    return static_cast<int16_t>(fSeason <= 1 ? 2 * fYear - 1 : 2 * fYear);
}

void TSimMgr::AdvanceSeason() {
    if (++fSeason > 3) {
        fSeason = 0;
        ++fYear;
    }
}

void TSimMgr::PostNextPhase() {
    if (fEnding) {
        return;
    }
    if (fHoldPosts) {
        fPostHeld = true;
        return;
    }
    PostPhaseStep();
}

void TSimMgr::ReleasePosts() {
    const bool post = fPostHeld;
    fHoldPosts = false;
    fPostHeld = false;
    if (post) {
        PostNextPhase();
    }
}

void TSimMgr::SetPhase(int32_t phase) {
    fPrevPhase = fPhase;
    fPrevPhaseRunning = fPhaseRunning;
    fPhase = phase;
    PostNextPhase();
}

bool TSimMgr::IsOutsideMapPhase() const { return fPhase != kPhMap && fPhase != kPhWaitingToEndTurn; }

bool TSimMgr::AllPowersDone() const {
    for (int i = 0; i < kGreatPowerCount; ++i) {
        const IGreatPower* power = ExistingPower(i);
        if (power != nullptr && !power->IsTurnDone()) {
            return false;
        }
    }
    return true;
}

void TSimMgr::ClearPowersDone() {
    for (int i = 0; i < kGreatPowerCount; ++i) {
        IGreatPower* power = GreatPowerAt(i);
        if (power != nullptr && power->IsHuman()) {
            power->SetTurnDone(false);
        }
    }
}

void TSimMgr::SetFlag(int32_t bits) { fFlags |= bits; }

bool TSimMgr::TestFlag(int32_t bits) const { return (fFlags & bits) != 0; }

void TSimMgr::NotifyPhaseDone() {
    if (!IsNetworkGame()) {
        return;
    }
    if (IMultiplayerMgr* multiplayer = Services().multiplayerMgr) {
        multiplayer->BeginPhase(fPhaseRunning, fPhase);
    }
    fPhase = kPhMultiSync;
}

// --- helpers of the steps ------------------------------------------------------------------

IGreatPower* TSimMgr::ExistingPower(int power) {
    IGreatPower* country = GreatPowerAt(power);
    return country != nullptr && !IsDecapitated(*country) ? country : nullptr;
}

IGreatPower* TSimMgr::LocalPower() const { return GreatPowerAt(fLocalPower); }

void TSimMgr::ShowScreen(int16_t screen) const {
    if (IViewMgr* view = Services().viewMgr) {
        view->ShowScreen(screen, fLocalPower);
    }
}

void TSimMgr::WaitOrPost() {
    if (ShouldAutoAdvance()) {
        PostNextPhase();
    }
}

void TSimMgr::EndGame() {
    gAutoTurnCount = 0;
    if (ISimSteps* steps = Services().simSteps) {
        steps->StartNewGame();
    }
}

// --- the step ---------------------------------------------------------------------------

void TSimMgr::DoPhase() {
    if (fEnding) {
        return; // a new game replaces this one
    }
    if (fPhase == kPhStartTurn && gAutoTurnCount > 0) {
        --gAutoTurnCount;
    }
    fPhaseRunning = fPhase;
    // Every step returns as soon as it has called something that may end the game.
    LifeGuard guard(*this);
    switch (fPhase) {
    case kPhInitializeGame: DoInitializeGame(); break;
    case kPhCreateWorld: DoCreateWorld(); break;
    case kPhKickOff: DoKickOff(); break;
    case kPhStartTurn: DoStartTurn(); break;
    case kPhTechnology: DoTechnology(); break;
    case kPhNewspaper: DoNewspaper(); break;
    case kPhStartMap: DoStartMap(); break;
    case kPhMap: DoMap(); break;
    case kPhWaitingToEndTurn: DoWaitingToEndTurn(); break;
    case kPhEverybodyDoDiplomacy: DoDiplomacy(); break;
    case kPhEverybodyDoTrade: DoTradePhase(); break;
    case kPhEverybodyDoCivilians: DoCiviliansPhase(); break;
    case kPhEverybodyDoMilitary: DoMilitaryPhase(); break;
    case kPhLandBattles: DoLandBattles(); break;
    case kPhAfterMilitary: DoAfterMilitary(); break;
    case kPhStratBatReport: DoStratBatReport(); break;
    case kPhEverybodyDoCity: DoCity(guard); break;
    case kPhMoneyLenders: DoMoneyLenders(guard); break;
    case kPhDealBook: DoDealBook(); break;
    case kPhCouncilVoting: DoCouncilVoting(); break;
    case kPhElectionWon: DoElectionWon(); break;
    case kPhElectionLost: DoElectionLost(); break;
    case kPhMultiSync: DoMultiSync(guard); break;
    default: DoOptionalPhase(fPhase); break;
    }
}

void TSimMgr::DoInitializeGame() {
    // A new game never inherits automated turns from the one before it.
    gAutoTurnCount = 0;
    fPhase = kPhCreateWorld;
    if (IViewMgr* view = Services().viewMgr) {
        view->ShowScreen(kScreenTitle, 0);
    }
}

namespace {

bool SomePowerLacksCapitalSite() {
    for (int i = 0; i < kGreatPowerCount; ++i) {
        if (const IGreatPower* power = GreatPowerAt(i); power != nullptr && power->LacksCapitalSite()) return true;
    }
    return false;
}

} // namespace

void TSimMgr::DoCreateWorld() {
    fPhase = kPhKickOff;
    ISimSteps* steps = Services().simSteps;
    if (fUseFixedMap != 0 && steps != nullptr) {
        steps->CreateManagers(true);
        steps->CreateWorld(true, "Chunk"); // the fixed map does not use the name
    }
    if (gRestoringGame) {
        return;
    }
    if (steps != nullptr) {
        steps->CreateCountries(true);
    }
    if (fUseFixedMap == 0 && SomePowerLacksCapitalSite()) {
        // An unplayable generated world: the player is told, and the game starts over
        // from the title screen, where another world can be generated.
        if (IViewMgr* view = Services().viewMgr) view->ShowMessage(kBadMapMessage);
        if (steps != nullptr) steps->StartNewGame();
        return;
    }
    if (fDifficulty >= 2) {
        ShowScreen(kScreenCountryIntro);
    } else {
        PostNextPhase();
    }
}

void TSimMgr::DoKickOff() {
    fPhase = kPhStartTurn;
    if (!gRestoringGame) {
        for (int i = 0; i < kGreatPowerCount; ++i) {
            // A power run from another machine gets its capital from the host's news (the
            // capital sites after this phase's synchronisation): founding it here would run
            // the host's economy on a client's copy.
            IGreatPower* power = GreatPowerAt(i);
            if (power != nullptr && !power->IsRemote()) {
                power->EstablishCapital(-1, 0);
            }
        }
    }
    for (int i = 0; i < kGreatPowerCount; ++i) {
        if (IGreatPower* power = GreatPowerAt(i)) {
            NameCapitalProvince(i, *power);
        }
    }
    for (int i = kGreatPowerCount - 1; i >= 0; --i) {
        if (IGreatPower* power = ExistingPower(i)) {
            power->EndOfTurnEconomy();
        }
    }
    if (IGreatPower* local = LocalPower()) {
        local->SetTradeOrders();
    }
    NotifyPhaseDone();
    PostNextPhase();
}

// A power that kept its historical name keeps its historical capital; a renamed one names
// its capital after itself.
void TSimMgr::NameCapitalProvince(int power, IGreatPower& country) {
    IMapMgr* map = Services().mapMgr;
    const int16_t province = country.GetCapitalProvince();
    if (map == nullptr || province < 0) {
        return;
    }
    map->SetProvinceName(province, CapitalProvinceName(static_cast<int16_t>(power), country.GetName()));
}

void TSimMgr::DoStartTurn() {
    fPhase = kPhTechnology;
    fEndTurnHeld = 0;
    fFlags = 0;
    AdvanceSeason();
    AdvanceSeason();
    if (gAutoTurnCount > 0) {
        plat::Beep();
    } else {
        gAutoTurnCount = 0;
    }
    if (TurnNumber() < kLastTurn) {
        PostNextPhase();
        std::string season;
        GetSeasonName(season);
        LogTurnStart(fYear, season);
        return;
    }
    // The game has run its course. The end is not the local ruler's defeat: every player
    // is told the game is over and a new game follows. In a network game the host ends
    // every machine's game together with its own (game control 'newg', carrying the turn
    // it ended in); a client waits for that word here, and one that hears it before
    // reaching this turn is told then.
    ShowTurnLimitNotice();
    if (IsClient()) {
        return;
    }
    EndGame();
}

void ShowTurnLimitNotice() { ShowNotice(kNoticeGameOver, "", GetGameString(kTurnLimitTextList, 0)); }

void TSimMgr::DoTechnology() {
    fPhase = kPhNewspaper;
    bool screenUp = false;
    if (ITechMgr* tech = Services().techMgr) {
        tech->ReleaseTechs();
        for (int i = 0; i < kGreatPowerCount; ++i) {
            if (GreatPowerAt(i) == nullptr) {
                continue;
            }
            const auto power = static_cast<int16_t>(i);
            if (i == fLocalPower && gAutoTurnCount <= 0) {
                // The new-advance screen applies and shows the rest, then posts.
                const int16_t advance = tech->ApplyNextPurchasedTech(power);
                if (advance >= 0) {
                    if (IViewMgr* view = Services().viewMgr) {
                        view->ShowScreen(kScreenNewAdvance, advance);
                    }
                    screenUp = true;
                }
            } else {
                for (int n = 0; n < kTechnologyCount && tech->ApplyNextPurchasedTech(power) >= 0; ++n) {
                }
            }
        }
    }
    if (!screenUp) {
        PostNextPhase();
    }
}

void TSimMgr::DoNewspaper() {
    fPhase = kPhStartMap;
    if (IAssetMgr* assets = Services().assetMgr) {
        assets->SelectAssetGroup(kNewsAssetGroup);
    }
    if (INewsMgr* news = Services().newsMgr) {
        news->BuildPapers();
    }
    ShowScreen(kScreenNewspaper);
    WaitOrPost();
}

void TSimMgr::DoStartMap() {
    fPhase = kPhWaitingToEndTurn;
    GameServices& services = Services();
    if (services.assetMgr != nullptr) {
        services.assetMgr->SelectAssetGroup(kMapAssetGroup);
    }
    if (services.mapMgr != nullptr) {
        services.mapMgr->OpenMapScreen();
    } else {
        // A game begun without a world (from the title screen's panel) still shows its map:
        // else the screen before it stays up while the turn waits for its end, and the press
        // meant for that screen ends the turn.
        ShowScreen(kScreenMap);
    }
    if (services.viewMgr != nullptr) {
        services.viewMgr->RefreshMapToolbar(fLocalPower);
    }
    for (int i = 0; i < kGreatPowerCount; ++i) {
        if (IGreatPower* power = ExistingPower(i)) {
            power->CommitRewards();
            power->ClearDiplomacyNotices();
            power->FireTurnStartEvents();
        }
    }
    if (services.soundPlayer != nullptr) {
        services.soundPlayer->PlayMusic(static_cast<int16_t>(kFirstMapMusicTrack + GameRandom() % 3));
    }
    if (plat::IsKeyDown(plat::kVkControl)) {
        gAutoTurnCount = 0;
    }
    WaitOrPost();
}

void TSimMgr::DoMap() {
    fPhase = kPhWaitingToEndTurn;
    if (fResumed) {
        fPhaseRunning = fResumed->running;
        fPrevPhase = fResumed->prev;
        fPrevPhaseRunning = fResumed->prevRunning;
        fResumed.reset();
    }
    ShowScreen(kScreenMap);
    if (plat::IsKeyDown(plat::kVkControl)) {
        gAutoTurnCount = 0;
    }
    WaitOrPost();
}

void TSimMgr::DoWaitingToEndTurn() {
    // The advisor may hold the turn once, but never while turns play themselves.
    fEndTurnHeld = 0;
    if (!ShouldAutoAdvance()) {
        if (IHelpMgr* help = Services().helpMgr) {
            fEndTurnHeld = help->CheckEndOfTurn();
        }
    }
    if (fEndTurnHeld != 0) {
        return; // still on the map; ending the turn again repeats this phase
    }
    fPhase = kPhEverybodyDoDiplomacy;
    if (ISoundPlayer* sound = Services().soundPlayer) {
        sound->StopMusic();
    }
    NotifyPhaseDone();
    PostNextPhase();
}

void TSimMgr::DoDiplomacy() {
    fPhase = kPhEverybodyDoTrade;
    GameServices& services = Services();
    if (IsNetworkGame() && services.multiplayerMgr != nullptr) {
        services.multiplayerMgr->BeginPhase(fPhaseRunning, fPhase);
    }
    if (!IsHost() && services.diplomacyMgr != nullptr) {
        services.diplomacyMgr->ResolveTurn();
    }
    if (IsNetworkGame()) {
        ShowScreen(kScreenDiplomacyResolution);
    } else {
        bool offersWaiting = false;
        for (int i = 0; i < kGreatPowerCount && !offersWaiting; ++i) {
            const IGreatPower* power = GreatPowerAt(i);
            offersWaiting = power != nullptr && power->IsHuman() && power->ReceivedOfferCount() > 0;
        }
        if (offersWaiting) {
            if (services.soundPlayer != nullptr) {
                services.soundPlayer->PlayMusic(kDiplomacyMusicTrack);
            }
            ShowScreen(kScreenDiplomacyResolution);
        }
    }
    for (int i = 0; i < kGreatPowerCount; ++i) {
        if (IGreatPower* power = GreatPowerAt(i)) {
            power->AnswerOffers();
        }
    }
    // In a network game the multiplayer manager starts the declarations once everybody
    // has reported. The declarations' command chain posts the next step when it ends;
    // without a diplomacy manager there is nothing to declare.
    if (!IsNetworkGame()) {
        if (services.diplomacyMgr != nullptr) {
            services.diplomacyMgr->PostNextDiplomation();
        } else {
            PostNextPhase();
        }
    }
}

void TSimMgr::DoTradePhase() {
    fPhase = kPhEverybodyDoCivilians;
    GameServices& services = Services();
    if (services.diplomacyMgr != nullptr) {
        services.diplomacyMgr->UpdateMinorPreferences();
    }
    if (IsNetworkGame() && services.multiplayerMgr != nullptr) {
        services.multiplayerMgr->BeginPhase(fPhaseRunning, fPhase);
    }
    if (services.soundPlayer != nullptr) {
        services.soundPlayer->PlayMusic(kDiplomacyMusicTrack);
    }
    // The trade resolution posts the next step when it ends.
    if (IsClient()) {
        ShowScreen(kScreenTradeResolution);
        if (services.viewMgr != nullptr) {
            services.viewMgr->SetTradeDeskWaiting();
        }
    } else if (services.simSteps != nullptr) {
        services.simSteps->DoTrade();
    }
}

void TSimMgr::DoCiviliansPhase() {
    fPhase = kPhEverybodyDoMilitary;
    if (!IsClient()) {
        if (ISimSteps* steps = Services().simSteps) {
            steps->DoCivilians();
        }
    }
    PostNextPhase();
}

void TSimMgr::DoMilitaryPhase() {
    fPhase = kPhLandBattles;
    if (ISimSteps* steps = Services().simSteps) {
        // A tactical naval battle holds the phase; the navy posts the step when it is over.
        if (steps->DoMilitary() != 0) {
            return;
        }
    }
    PostNextPhase();
}

void TSimMgr::DoLandBattles() {
    fPhase = kPhAfterMilitary;
    // The army manager posts the next step itself, possibly after tactical battles.
    if (IArmyMgr* army = Services().armyMgr) {
        army->DoLandBattlePhase();
    }
}

void TSimMgr::DoAfterMilitary() {
    fPhase = kPhStratBatReport;
    GameServices& services = Services();
    if (!IsClient()) {
        if (services.mapMgr != nullptr) {
            services.mapMgr->ComputeProvinceValues();
        }
        if (services.simSteps != nullptr) {
            services.simSteps->RateMilitaryStrength();
        }
        for (int i = 0; i < kGreatPowerCount; ++i) {
            if (IGreatPower* power = ExistingPower(i)) {
                power->UpdateMissions(0);
            }
        }
    }
    for (int i = 0; i < kGreatPowerCount; ++i) {
        if (IGreatPower* power = ExistingPower(i)) {
            power->SettleTrades();
        }
    }
    // The first turn of every tenth year.
    if (CouncilHeldThisTurn(*this)) {
        services.diplomacyMgr->HoldCouncilVote();
    }
    NotifyPhaseDone();
    PostNextPhase();
}

void TSimMgr::DoStratBatReport() {
    fPhase = kPhEverybodyDoCity;
    const IArmyMgr* army = Services().armyMgr;
    if (army == nullptr || !army->HasNewBattleReport()) {
        PostNextPhase();
        return;
    }
    ShowScreen(kScreenBattleReport);
    WaitOrPost();
}

void TSimMgr::DoCity(const LifeGuard& guard) {
    fPhase = kPhMoneyLenders;
    ISimSteps* steps = Services().simSteps;
    for (int i = 0; i < kGreatPowerCount; ++i) {
        IGreatPower* power = GreatPowerAt(i);
        if (power == nullptr) {
            continue;
        }
        if (power->IsOusted()) {
            power->CheckStillInPower();
            if (guard.Gone()) {
                return; // the ruler lost power and a new game began
            }
            power = GreatPowerAt(i);
        }
        if (power != nullptr && power->ProvinceCount() == 0 && steps != nullptr) {
            steps->RemoveCountry(static_cast<int16_t>(i));
        }
    }
    if (steps != nullptr) {
        steps->DoCityProduction();
    }
    PostNextPhase();
}

void TSimMgr::DoMoneyLenders(const LifeGuard& guard) {
    fPhase = kPhDealBook;
    for (int i = kGreatPowerCount - 1; i >= 0; --i) {
        if (IGreatPower* power = ExistingPower(i)) {
            power->DoMoneyLenders();
            if (guard.Gone()) {
                return; // bankrupt: a new game began
            }
        }
    }
    PostNextPhase();
}

void TSimMgr::DoDealBook() {
    fPhase = kPhCouncilVoting;
    ShowScreen(kScreenDealBook);
    WaitOrPost();
}

void TSimMgr::DoCouncilVoting() {
    fPhase = kPhStartTurn;
    const IDiplomacyMgr* diplomacy = Services().diplomacyMgr;
    const int16_t winner = diplomacy != nullptr ? diplomacy->CouncilWinner() : int16_t{-1};
    if (winner >= 0 && winner < kGreatPowerCount) {
        fPhase = winner == fLocalPower ? kPhElectionWon : kPhElectionLost;
    }
    // A player who saw a vote held this turn watches it counted: the nomination screen
    // leads to the council screen, whose "end " posts the next step.
    if (CouncilHeldThisTurn(*this) && Contested(diplomacy) && IsLocalHumanRun() && !ShouldAutoAdvance()) {
        ShowScreen(kNominationScreen);
        return;
    }
    PostNextPhase();
}

// The local ruler won the vote: the victory is shown like the defeat of phase 23, with the
// high scores and a notice, and a new game follows.
void TSimMgr::DoElectionWon() {
    ShowScreen(kScreenHighScores);
    ShowNotice(kNoticeGameOver, kGameOverTitle, kElectionWonText);
    EndGame();
}

void TSimMgr::DoElectionLost() {
    ShowScreen(kScreenHighScores);
    ShowNotice(kNoticeGameOver, kGameOverTitle, kElectionLostText);
    EndGame();
}

void TSimMgr::DoMultiSync(const LifeGuard& guard) {
    const int16_t local = fLocalPower;
    if (IMultiplayerMgr* multiplayer = Services().multiplayerMgr) {
        fPhase = multiplayer->ResumePhase();
        multiplayer->FinishPhase();
        // Messages handled here may start a new game; nothing of this object is used after.
        multiplayer->PumpMessages();
        if (guard.Gone()) {
            return;
        }
    }
    // The go-ahead message posts the next step.
    if (IViewMgr* view = Services().viewMgr) {
        view->ShowScreen(kScreenLobby, local);
    }
}

bool TSimMgr::IsLocalHumanRun() const {
    return fLocalPower >= 0 && fLocalPower < kGreatPowerCount &&
           fPlayerType[fLocalPower] == kPlayerHuman;
}

void TSimMgr::DoOptionalPhase(int32_t phase) {
    static constexpr struct {
        int32_t phase;
        int16_t screen;
    } kScreenPhases[] = {
        {kOptPhDealBook, kScreenDealBook},         {kOptPhStratBatReport, kScreenBattleReport},
        {kOptPhNewspaper, kScreenNewspaper},       {kOptPhShowUnitHistory, kScreenUnitHistory},
        {kOptPhTechnology, kScreenTechnology},     {kOptPhStatusReport, kScreenStatusReport},
    };
    for (const auto& entry : kScreenPhases) {
        if (entry.phase == phase) {
            fPhase = kPhMap;
            ShowScreen(entry.screen);
            return;
        }
    }
    IViewMgr* view = Services().viewMgr;
    switch (phase) {
    case kOptPhTrade: {
        fPhase = kPhMap;
        // A developer watching a computer-run power sees its own trade orders.
        if (gDeveloperMode && !IsLocalHumanRun()) {
            IGreatPower* local = ExistingPower(fLocalPower);
            if (local == nullptr) {
                ShowMessage(kNoTradeScreenText);
                return;
            }
            local->SetTradeOrders();
        }
        const ITechMgr* tech = Services().techMgr;
        const bool oil = tech != nullptr && tech->IsTechAvailable(kOilTechnology);
        ShowScreen(oil ? kScreenTradeWithOil : kScreenTrade);
        return;
    }
    case kOptPhDiplomacy:
        fPhase = kPhMap;
        ShowScreen(kScreenDiplomacy);
        if (IDiplomacyMgr* diplomacy = Services().diplomacyMgr) {
            diplomacy->RecordTurn();
        }
        return;
    case kOptPhTransport:
        fPhase = kPhMap;
        if (IGreatPower* local = LocalPower()) {
            local->ComputeTransportSupply();
        }
        ShowScreen(kScreenTransport);
        return;
    case kOptPhCity:
        fPhase = kPhMap;
        if (gDeveloperMode && !IsLocalHumanRun() && ExistingPower(fLocalPower) == nullptr) {
            ShowMessage(kNoCityScreenText);
            return;
        }
        ShowScreen(kScreenCity);
        return;
    case kOptPhGameOptions:
    case kOptPhCredits:
        fPhase = kPhMap;
        if (view != nullptr) {
            view->PostShowScreen(phase == kOptPhGameOptions ? kScreenPreferences : kScreenCredits);
        }
        return;
    case kOptPhSaveGame:
    case kOptPhLoadGame:
        fPhase = kPhMap;
        gStreamVersion = phase == kOptPhSaveGame ? -1 : -2;
        ShowScreen(kScreenLoadSave);
        return;
    case kOptPhQuit:
        // The turn engine has no step of its own for quitting: the program is asked to
        // close its main window, as its close box does.
        fPhase = kPhMap;
        if (gApplication) gApplication->DoMenuCommand(kCmdQuit);
        return;
    default:
        return; // not a phase: nothing happens and nothing is posted
    }
}
