#pragma once
// Recording stand-ins for the managers and screens the turn engine calls (services/Services.h).
// Every call that does something is appended to one ordered log as a line such as
// "ShowScreen 8451 0" or "CommitRewards 3"; queries (HasNewBattleReport, CouncilWinner,
// IsTechAvailable, the great powers' flags) answer from settable values and are not logged.
// The object installs itself as the program's services for its lifetime.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "services/Services.h"

using CallLog = std::vector<std::string>;

class RecordingGreatPower : public IGreatPower {
public:
    RecordingGreatPower(int16_t id, CallLog& log) : fId(id), fLog(log) {}

    // Answers.
    std::string name;
    int16_t capitalProvince = -1;
    int32_t overlordCode = -1;
    int32_t provinceCount = 1;
    int32_t receivedOffers = 0;
    bool human = false;
    bool ousted = false;
    bool remote = false;
    bool turnDone = false;
    bool lacksCapitalSite = false;
    // Runs inside CheckStillInPower and DoMoneyLenders (a game can end there).
    std::function<void()> onCheckStillInPower;
    std::function<void()> onMoneyLenders;

    int16_t Id() const { return fId; }

    std::string GetName() const override { return name; }
    int16_t GetCapitalProvince() const override { return capitalProvince; }
    int32_t OverlordCode() const override { return overlordCode; }
    int32_t ProvinceCount() const override { return provinceCount; }
    int32_t ReceivedOfferCount() const override { return receivedOffers; }
    bool IsHuman() const override { return human; }
    bool IsOusted() const override { return ousted; }
    bool IsRemote() const override { return remote; }
    bool IsTurnDone() const override { return turnDone; }
    bool LacksCapitalSite() const override { return lacksCapitalSite; }
    void SetTurnDone(bool done) override;

    void EstablishCapital(int16_t site, int16_t flag) override;
    void EndOfTurnEconomy() override { Record("EndOfTurnEconomy"); }
    void SetTradeOrders() override { Record("SetTradeOrders"); }
    void CommitRewards() override { Record("CommitRewards"); }
    void ClearDiplomacyNotices() override { Record("ClearDiplomacyNotices"); }
    void FireTurnStartEvents() override { Record("FireTurnStartEvents"); }
    void AnswerOffers() override { Record("AnswerOffers"); }
    void UpdateMissions(int32_t argument) override;
    void SettleTrades() override { Record("SettleTrades"); }
    void CheckStillInPower() override;
    void DoMoneyLenders() override;
    void ComputeTransportSupply() override { Record("ComputeTransportSupply"); }
    void DoCity() override { Record("DoCity"); }
    void CityTurnStep() override { Record("CityTurnStep"); }
    void UpdateCityAndRewards() override { Record("UpdateCityAndRewards"); }
    void DoCivilians() override { Record("DoCivilians"); }
    void ChooseTarget() override { Record("ChooseTarget"); }
    void DoMilitary() override { Record("DoMilitary"); }
    void ClearTradeNotices() override { Record("ClearTradeNotices"); }
    void ClearWarTarget(int16_t power) override;

protected:
    // Logs "call id extra".
    void Record(std::string_view call, std::string_view extra = {});
    void SetId(int16_t id) { fId = id; }

private:
    int16_t fId;
    CallLog& fLog;
};

class RecordingServices : public IViewMgr,
                          public IMapMgr,
                          public ITechMgr,
                          public INewsMgr,
                          public IDiplomacyMgr,
                          public IArmyMgr,
                          public IHelpMgr,
                          public IAssetMgr,
                          public ISoundPlayer,
                          public IMultiplayerMgr,
                          public ISimSteps,
                          public INavyMgr,
                          public ICivilianMgr,
                          public ITradeMgr,
                          public IComputerPlayers {
public:
    RecordingServices();
    ~RecordingServices() override;
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    CallLog log;
    // The diplomacy events recorded for the great powers' papers (RecordNewsEvent): "power
    // code countryMask fromNetwork".
    CallLog newsEvents;

    // Answers.
    int32_t endOfTurnHeld = 0;
    bool newBattleReport = false;
    int16_t councilWinner = -1;
    bool proposalAnswer = true;
    // The player's answer to every diplomatic offer shown (ShowNextProposal).
    bool offerAnswer = false;
    // Whether a trade offer shown to the player waits for the player's answer.
    bool tradeDealAnswer = false;
    std::set<int16_t> availableTechs;
    std::map<int16_t, std::deque<int16_t>> boughtTechs; // by power, applied in order
    // The steps that end with a posted phase step in the real managers (the diplomacy
    // command chain, the trade resolution, the land battles) post it here too when set.
    bool continueChains = false;
    // Runs inside StartNewGame (a test can replace the simulation manager there).
    std::function<void()> onStartNewGame;
    // Runs inside ShowOptionsDialog (the developer's set-up dialog).
    std::function<void()> onOptionsDialog;
    // Runs inside ShowScreen, after it is logged (a test acts as the screen's step begins).
    std::function<void(int16_t screen)> onShowScreen;
    int16_t currentScreen = 0;
    // The civilian commands' questions: the yes/no answer, the engineer's construction
    // choice (a four-letter id, 0 none) and the answer of the civilian report window.
    bool questionAnswer = false;
    int32_t constructionChoice = 0;
    int32_t civilianReportAnswer = IViewMgr::kCivilianReportKept;
    // The battle view the battle screen hands out, and the answer to every notice asked.
    ITacticalView* battleView = nullptr;
    int32_t noticeAnswer = 0;
    // The answer of the army report window, and the counts by unit class it last showed.
    int32_t armyReportAnswer = IViewMgr::kCivilianReportKept;
    std::array<int16_t, 10> armyReportCounts{};
    // The army manager's value of the land units in each province (0 when not listed).
    std::map<int16_t, int32_t> provinceArmyValues;
    // The multiplayer manager: game id, slot holders and names, and the value its saved
    // record carries (written as one 32-bit number).
    int32_t gameId = 0;
    int32_t localPlayerId = 0;
    std::array<int32_t, 7> slotHolders{};
    std::array<std::string, 7> slotNames{};
    int32_t multiplayerRecord = 0;

    // The phase machine reaches the simulation manager's own steps (SimMgrSteps) instead
    // of this object's; great powers are then the country objects of the running game.
    void UseRealSimSteps();

    // Gives great power `id` a country object (replacing any earlier one).
    RecordingGreatPower& AddPower(int16_t id);
    void RemovePower(int16_t id);
    RecordingGreatPower* Power(int16_t id);

    // The log so far, which is then emptied.
    CallLog TakeLog();

    // Formats a log line: the call's name and its arguments separated by spaces.
    template <typename... Args> void Record(std::string_view call, const Args&... args) {
        std::ostringstream line;
        line << call;
        ((line << ' ' << args), ...);
        log.push_back(line.str());
    }

    // IViewMgr
    void ShowScreen(int16_t screen, int16_t argument) override {
        Record("ShowScreen", screen, argument);
        if (onShowScreen) onShowScreen(screen);
    }
    void PostShowScreen(int16_t screen) override { Record("PostShowScreen", screen); }
    void ShowNotice(int16_t kind, std::string_view title, std::string_view text) override;
    void ShowMessage(std::string_view text) override;
    void ShowStyledMessage(std::string_view text, int16_t style) override;
    void RefreshMapToolbar(int16_t power) override { Record("RefreshMapToolbar", power); }
    void SetTradeDeskWaiting() override { Record("SetTradeDeskWaiting"); }
    bool AskProposal(int16_t power, int16_t minor, int16_t aggressor, int16_t question) override;
    bool AskTradeDeal(int16_t buyer, int16_t seller, int16_t units, int32_t price,
                      int16_t commodity) override {
        Record("AskTradeDeal", buyer, seller, units, price, commodity);
        return tradeDealAnswer;
    }
    int16_t CurrentScreen() const override { return currentScreen; }
    void ShowOptionsDialog() override;
    void NewGame() override { Record("NewGame"); }
    void PlaySoundEffect(int16_t sound) override { Record("PlaySoundEffect", sound); }
    bool AskQuestion(std::string_view title, std::string_view text) override;
    int32_t PoseConstructionOptions(int16_t tile) override {
        Record("PoseConstructionOptions", tile);
        return constructionChoice;
    }
    int32_t ShowCivilianReport(const TCivUnit& unit) override;
    int32_t ShowArmyReport(const std::array<int16_t, 10>& countsByClass) override;
    void ShowGarrison(int16_t province) override;
    void ShowNavyRoster() override { Record("ShowNavyRoster"); }
    void ShowTaskForceReport(TTaskForce* force) override { Record("ShowTaskForceReport", force != nullptr); }
    void ShowForeignFleetReport(int16_t zone, int16_t power) override { Record("ShowForeignFleetReport", zone, power); }
    bool ShowNextProposal(int16_t power, int16_t sender, int16_t code) override {
        Record("ShowNextProposal", power, sender, code);
        return offerAnswer;
    }
    void ShowRewardWindow(int16_t kind, int32_t value) override { Record("ShowRewardWindow", kind, value); }
    ITacticalView* ShowBattleScreen(int16_t screen, int16_t power) override {
        Record("ShowBattleScreen", screen, power);
        return battleView;
    }
    int32_t AskNotice(int16_t kind, std::string_view title, std::string_view text) override {
        Record("AskNotice", kind, '"' + std::string(title) + '"', '"' + std::string(text) + '"');
        return noticeAnswer;
    }
    void ShowFlagOptions() override { Record("ShowFlagOptions"); }
    void ShowQueryFloater() override { Record("ShowQueryFloater"); }
    void ShowNewTechnology(int16_t technology) override { Record("ShowNewTechnology", technology); }
    void OpenWindowCentred(int16_t number) override { Record("OpenWindowCentred", number); }
    int32_t PoseReportWindow(int16_t number) override {
        Record("PoseReportWindow", number);
        return 0;
    }
    // IMapMgr
    void OpenMapScreen() override { Record("OpenMapScreen"); }
    void SetProvinceName(int province, const std::string& name) override;
    void ComputeProvinceValues() override { Record("ComputeProvinceValues"); }
    // ITechMgr
    void ReleaseTechs() override { Record("ReleaseTechs"); }
    int16_t ApplyNextPurchasedTech(int16_t power) override;
    bool IsTechAvailable(int16_t tech) const override { return availableTechs.count(tech) != 0; }
    void DrawReleaseTurns() override { Record("DrawReleaseTurns"); }
    // INewsMgr
    void BuildPapers() override { Record("BuildPapers"); }
    void RecordMiscEvent(int16_t country, int32_t subKind, bool fromNetwork) override {
        Record("RecordMiscEvent", country, subKind, fromNetwork);
    }
    void RecordTreatyEvent(int16_t kind, int16_t a, int16_t b, bool fromNetwork) override {
        Record("RecordTreatyEvent", kind, a, b, fromNetwork);
    }
    void RecordShortageEvent(int16_t power, int16_t country, int16_t commodity, bool fromNetwork) override {
        Record("RecordShortageEvent", power, country, commodity, fromNetwork);
    }
    // Every diplomacy notice of a great power makes one: kept apart from the log.
    void RecordNewsEvent(int16_t power, const TDiplomacyNewsEvent& event, bool fromNetwork) override {
        std::ostringstream line;
        line << power << ' ' << event.code << ' ' << event.countryMask << ' ' << fromNetwork;
        newsEvents.push_back(line.str());
    }
    // IDiplomacyMgr
    void ResolveTurn() override { Record("ResolveTurn"); }
    void PostNextDiplomation() override;
    void UpdateMinorPreferences() override { Record("UpdateMinorPreferences"); }
    void HoldCouncilVote() override { Record("HoldCouncilVote"); }
    int16_t CouncilWinner() const override { return councilWinner; }
    void RecordTurn() override { Record("RecordTurn"); }
    void SetUpNewGame() override { Record("SetUpNewGame"); }
    void ResetRelations(int16_t country) override { Record("ResetRelations", country); }
    void SetRelation(int16_t country, int16_t other, int16_t relation) override {
        Record("SetRelation", country, other, relation);
    }
    void SetStatusOnly(int16_t country, int16_t other, int16_t status) override {
        Record("SetStatusOnly", country, other, status);
    }
    // IArmyMgr
    void DoLandBattlePhase() override;
    bool HasNewBattleReport() const override { return newBattleReport; }
    void DeleteBattleReports() override;
    int32_t ProvinceArmyValue(int16_t province) const override;
    void SetProvinceOwner(int16_t province, int16_t owner) override { Record("SetProvinceOwner", province, owner); }
    // IHelpMgr
    int32_t CheckEndOfTurn() override;
    void OnGameEvent(int16_t code, int16_t country, bool accepted) override {
        Record("OnGameEvent", code, country, accepted);
    }
    void OnCivilianReport(int16_t kind, int16_t report) override { Record("OnCivilianReport", kind, report); }
    void ShowBriefingForScreen() override { Record("ShowBriefingForScreen"); }
    // IAssetMgr
    void SelectAssetGroup(int16_t group) override { Record("SelectAssetGroup", group); }
    // ISoundPlayer
    void PlayMusic(int16_t track) override { Record("PlayMusic", track); }
    void StopMusic() override { Record("StopMusic"); }
    void PlaySound(int16_t sound, int32_t a, int32_t b) override { Record("PlaySound", sound, a, b); }
    // IMultiplayerMgr
    void BeginPhase(int32_t phase, int32_t nextPhase) override;
    int32_t ResumePhase() const override { return fResumePhase; }
    void FinishPhase() override { Record("FinishPhase"); }
    void PumpMessages() override { Record("PumpMessages"); }
    void SendNewGame() override { Record("SendNewGame"); }
    void SendSaveCopies() override { Record("SendSaveCopies"); }
    void SendRegionsRebuilt() override { Record("SendRegionsRebuilt"); }
    void SendTradeManager() override { Record("SendTradeManager"); }
    void SendGoAhead() override { Record("SendGoAhead"); }
    void SendDealResults(bool toHost, int16_t buyer, int16_t seller, int16_t units, int32_t price,
                         int16_t commodity, bool clearOrder) override {
        Record("SendDealResults", toHost ? 1 : 0, buyer, seller, units, price, commodity, clearOrder ? 1 : 0);
    }
    void SendChangeMaster(int16_t country, int16_t power, int16_t how) override {
        Record("SendChangeMaster", country, power, how);
    }
    void SendGubernatorialCouncil() override { Record("SendGubernatorialCouncil"); }
    void SendChangeProvinceOwner(int16_t province, int16_t owner) override {
        Record("SendChangeProvinceOwner", province, owner);
    }
    // Logs "SendTown tile".
    void SendTown(TTown& town) override;
    void SendNewsTreatyEvent(int16_t kind, int16_t a, int16_t b) override { Record("SendNewsTreatyEvent", kind, a, b); }
    void SendNewsShortageEvent(int16_t power, int16_t country, int16_t commodity) override {
        Record("SendNewsShortageEvent", power, country, commodity);
    }
    void SendNewsMiscEvent(int16_t country, int32_t subKind) override { Record("SendNewsMiscEvent", country, subKind); }
    void SendNewsEvent(int16_t power, const TDiplomacyNewsEvent& event) override {
        Record("SendNewsEvent", power, event.code, event.countryMask);
    }
    int32_t GameId() const override { return gameId; }
    int32_t SlotHolder(int16_t slot) const override { return slotHolders.at(static_cast<size_t>(slot)); }
    int32_t LocalPlayerId() const override { return localPlayerId; }
    std::string SlotPlayerName(int16_t slot) const override { return slotNames.at(static_cast<size_t>(slot)); }
    void SetSendingSuspended(bool suspended) override { Record("SetSendingSuspended", suspended); }
    void WriteRecord(TStream& stream) override;
    void ReadRecord(TStream& stream) override;
    // ISimSteps
    IGreatPower* GreatPower(int16_t power) override { return Power(power); }
    void CreateManagers(bool newGame) override { Record("CreateManagers", newGame); }
    void CreateWorld(bool newGame, const std::string& worldName) override;
    void CreateCountries(bool newGame) override { Record("CreateCountries", newGame); }
    void DoTrade() override;
    void DoCivilians() override { Record("DoCivilians"); }
    int DoMilitary() override {
        Record("DoMilitary");
        return 0;
    }
    void DoCityProduction() override { Record("DoCityProduction"); }
    void RemoveCountry(int16_t power) override;
    void RateMilitaryStrength() override { Record("RateMilitaryStrength"); }
    void StartNewGame() override;
    // INavyMgr
    void StartNavalPhase(int16_t mode) override { Record("StartNavalPhase", mode); }
    int ResolveEncounters() override {
        Record("ResolveEncounters");
        return 0;
    }
    // ICivilianMgr
    void ResolveLandSales() override { Record("ResolveLandSales"); }
    // ITradeMgr
    void ResetCounters() override { Record("ResetCounters"); }
    void CollectOffers() override { Record("CollectOffers"); }
    void CollectMinorRevisions() override { Record("CollectMinorRevisions"); }
    void TallyOffers() override { Record("TallyOffers"); }
    void UpdatePrices() override { Record("UpdatePrices"); }
    void CalculateDealOrder() override { Record("CalculateDealOrder"); }
    void BeginDealResolution() override;
    // IComputerPlayers: RateMilitaryStrength (shared with ISimSteps). With `advisers` set a
    // person's power gets the computer players' advisers; without, none (as in a program
    // without the computer players), so its saved record holds no minister.
    TObject* NewAdviser(int16_t kind, TGreatPower& power) const override;
    TObject* ReadAdviser(TStream& stream, int16_t kind, TGreatPower& power) const override;
    void PlaceInteriorBid(TObject& foreignMinister) const override;
    bool advisers = false;
    // A power's interior minister allots the transport as in the game.
    void AllocateTransport(TObject& minister) const override;

private:
    void ContinueChain();

    std::array<std::unique_ptr<RecordingGreatPower>, 7> fPowers;
    int32_t fResumePhase = -1;
    GameServices fPrevious;
};
