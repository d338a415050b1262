/*
 * Stands in for the game's managers and great powers by logging calls as text lines and answering
 * from preset fields. Constructing RecordingServices saves the program's service table and points
 * the entries at itself; destroying it puts the saved table back. The powers it creates hold a
 * reference to its log, so their lines and the managers' lines keep one common order. Steps that
 * end a chain go through ContinueChain, which can post the simulation manager's next phase.
 */
#include "RecordingServices.h"

#include "ai/AutoGreatPower.h"
#include "engine/SimMgr.h"
#include "framework/Stream.h"
#include "map/Town.h"
#include "map/Unit.h"

// Builds "call id extra": SetTurnDone(true) on power 3 logs "SetTurnDone 3 1". An empty extra
// leaves no trailing space.
void RecordingGreatPower::Record(std::string_view call, std::string_view extra) {
    std::string line(call);
    line += ' ';
    line += std::to_string(fId);
    if (!extra.empty()) {
        line += ' ';
        line += extra;
    }
    fLog.push_back(std::move(line));
}

void RecordingGreatPower::SetTurnDone(bool done) {
    turnDone = done;
    Record("SetTurnDone", done ? "1" : "0");
}

void RecordingGreatPower::EstablishCapital(int16_t site, int16_t flag) {
    Record("EstablishCapital", std::to_string(site) + ' ' + std::to_string(flag));
}

void RecordingGreatPower::UpdateMissions(int32_t argument) {
    Record("UpdateMissions", std::to_string(argument));
}

void RecordingGreatPower::ClearWarTarget(int16_t power) {
    Record("ClearWarTarget", std::to_string(power));
}

void RecordingGreatPower::CheckStillInPower() {
    Record("CheckStillInPower");
    // The line is logged before the hook runs, so whatever the hook records comes after it.
    if (onCheckStillInPower) {
        onCheckStillInPower();
    }
}

void RecordingGreatPower::DoMoneyLenders() {
    Record("DoMoneyLenders");
    if (onMoneyLenders) {
        onMoneyLenders();
    }
}

// The table is copied in the initializer, before the body overwrites its entries; copied later, it
// would hold this object's own pointers.
RecordingServices::RecordingServices() : fPrevious(Services()) {
    GameServices& services = Services();
    services.viewMgr = this;
    services.mapMgr = this;
    services.techMgr = this;
    services.newsMgr = this;
    services.diplomacyMgr = this;
    services.armyMgr = this;
    services.helpMgr = this;
    services.assetMgr = this;
    services.soundPlayer = this;
    services.multiplayerMgr = this;
    services.simSteps = this;
    services.navyMgr = this;
    services.civilianMgr = this;
    services.tradeMgr = this;
    services.computerPlayers = this;
}

// Changes the one entry in the installed table; the destructor's restore undoes this too.
void RecordingServices::UseRealSimSteps() { Services().simSteps = &SimMgrSteps(); }

void RecordingServices::ShowOptionsDialog() {
    Record("ShowOptionsDialog");
    if (onOptionsDialog) {
        onOptionsDialog();
    }
}

void RecordingServices::DeleteBattleReports() {
    Record("DeleteBattleReports");
    // HasNewBattleReport answers false from here on, until a test sets the flag again.
    newBattleReport = false;
}

int32_t RecordingServices::ProvinceArmyValue(int16_t province) const {
    // Looks up without inserting, since the method is const; an unlisted province counts as 0.
    const auto found = provinceArmyValues.find(province);
    return found != provinceArmyValues.end() ? found->second : 0;
}

void RecordingServices::SendTown(TTown& town) { Record("SendTown", town.Tile()); }

void RecordingServices::WriteRecord(TStream& stream) {
    Record("WriteRecord");
    stream.WriteLong(multiplayerRecord);
}

void RecordingServices::ReadRecord(TStream& stream) {
    // Read before logging so that the line shows the loaded value. It must take exactly the one
    // long that WriteRecord wrote, or later reads from the stream would be shifted.
    multiplayerRecord = stream.ReadLong();
    Record("ReadRecord", multiplayerRecord);
}

void RecordingServices::BeginDealResolution() {
    Record("BeginDealResolution");
    ContinueChain();
}

// Restores the whole table at once, so objects with overlapping lifetimes must be destroyed in
// reverse order of construction.
RecordingServices::~RecordingServices() { Services() = fPrevious; }

RecordingGreatPower& RecordingServices::AddPower(int16_t id) {
    // at() throws for an id outside 0 to 6. Replacing a power destroys the earlier object, so
    // references to it end here.
    fPowers.at(static_cast<size_t>(id)) = std::make_unique<RecordingGreatPower>(id, log);
    return *fPowers[static_cast<size_t>(id)];
}

void RecordingServices::RemovePower(int16_t id) { fPowers.at(static_cast<size_t>(id)).reset(); }

RecordingGreatPower* RecordingServices::Power(int16_t id) {
    // Unlike AddPower, an id out of range, such as -1 or 7, gives null, the same answer as an
    // empty slot.
    return id >= 0 && id < static_cast<int16_t>(fPowers.size()) ? fPowers[static_cast<size_t>(id)].get()
                                                                 : nullptr;
}

CallLog RecordingServices::TakeLog() {
    CallLog taken;
    // Swapping empties the log in place; the powers' references to it stay valid.
    taken.swap(log);
    return taken;
}

void RecordingServices::ShowNotice(int16_t kind, std::string_view title, std::string_view text) {
    Record("ShowNotice", kind, '"' + std::string(title) + '"', '"' + std::string(text) + '"');
}

bool RecordingServices::AskQuestion(std::string_view title, std::string_view text) {
    Record("AskQuestion", '"' + std::string(title) + '"', '"' + std::string(text) + '"');
    return questionAnswer;
}

int32_t RecordingServices::ShowCivilianReport(const TCivUnit& unit) {
    Record("ShowCivilianReport", unit.Location());
    return civilianReportAnswer;
}

int32_t RecordingServices::ShowArmyReport(const std::array<int16_t, 10>& countsByClass) {
    Record("ShowArmyReport");
    // Kept for the test to inspect, because the log line leaves the counts out.
    armyReportCounts = countsByClass;
    return armyReportAnswer;
}

void RecordingServices::ShowGarrison(int16_t province) { Record("ShowGarrison", province); }

void RecordingServices::ShowMessage(std::string_view text) {
    Record("ShowMessage", '"' + std::string(text) + '"');
}

void RecordingServices::ShowStyledMessage(std::string_view text, int16_t style) {
    Record("ShowStyledMessage", style, '"' + std::string(text) + '"');
}

bool RecordingServices::AskProposal(int16_t power, int16_t minor, int16_t aggressor,
                                    int16_t question) {
    Record("AskProposal", power, minor, aggressor, question);
    return proposalAnswer;
}

void RecordingServices::SetProvinceName(int province, const std::string& name) {
    Record("SetProvinceName", province, '"' + name + '"');
}

int16_t RecordingServices::ApplyNextPurchasedTech(int16_t power) {
    Record("ApplyNextPurchasedTech", power);
    // A power with no entry gets an empty queue here. With 4 and 9 queued, successive calls return
    // 4, 9 and then -1.
    auto& bought = boughtTechs[power];
    if (bought.empty()) {
        return -1;
    }
    const int16_t tech = bought.front();
    bought.pop_front();
    return tech;
}

void RecordingServices::ContinueChain() {
    // With the switch off or no simulation manager, the chain stops here and the caller must post
    // the next phase itself.
    if (continueChains && gSimMgr != nullptr) {
        gSimMgr->PostNextPhase();
    }
}

void RecordingServices::PostNextDiplomation() {
    Record("PostNextDiplomation");
    ContinueChain();
}

void RecordingServices::DoLandBattlePhase() {
    Record("DoLandBattlePhase");
    ContinueChain();
}

void RecordingServices::DoTrade() {
    Record("DoTrade");
    ContinueChain();
}

int32_t RecordingServices::CheckEndOfTurn() {
    Record("CheckEndOfTurn");
    return endOfTurnHeld;
}

void RecordingServices::BeginPhase(int32_t phase, int32_t nextPhase) {
    Record("BeginPhase", phase, nextPhase);
    // ResumePhase hands this back: after BeginPhase(5, 6) it answers 6. Before the first call it
    // is -1.
    fResumePhase = nextPhase;
}

void RecordingServices::CreateWorld(bool newGame, const std::string& worldName) {
    Record("CreateWorld", newGame, '"' + worldName + '"');
}

void RecordingServices::RemoveCountry(int16_t power) {
    Record("RemoveCountry", power);
    // Destroys the country object, so Power and GreatPower answer null for this id afterwards.
    RemovePower(power);
}

void RecordingServices::StartNewGame() {
    Record("StartNewGame");
    if (onStartNewGame) {
        onStartNewGame();
    }
}

TObject* RecordingServices::NewAdviser(int16_t kind, TGreatPower& power) const {
    return advisers ? ComputerPlayerAnswers().NewAdviser(kind, power) : nullptr;
}

TObject* RecordingServices::ReadAdviser(TStream& stream, int16_t kind, TGreatPower& power) const {
    // With advisers off, nothing is read from the stream.
    return advisers ? ComputerPlayerAnswers().ReadAdviser(stream, kind, power) : nullptr;
}

// Passed on to the computer players whatever `advisers` says, and not logged.
void RecordingServices::PlaceInteriorBid(TObject& foreignMinister) const {
    ComputerPlayerAnswers().PlaceInteriorBid(foreignMinister);
}

void RecordingServices::AllocateTransport(TObject& minister) const { ComputerPlayerAnswers().AllocateTransport(minister); }
