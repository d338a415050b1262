#pragma once
// What the phase machine asks of the other managers and of the screens, as one small
// interface per manager. The real managers implement these; a test installs recording
// stand-ins. Every pointer of the registry may be null: a step whose service is missing
// is skipped and the phase goes on with the rest of its work.
//
// Screen numbers and arguments are the view manager's; great powers are 0..6.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/SoundHook.h"

class ITacticalView;
class IMapDrawing;
class TCivUnit;
class TGreatPower;
class TObject;
class TStream;
class TTown;

// One great power, as the turn engine sees it.
class IGreatPower {
public:
    virtual ~IGreatPower() = default;

    virtual std::string GetName() const = 0;          // display name
    virtual int16_t GetCapitalProvince() const = 0;   // -1 when it has none
    // True when the new game's set-up found no site on a generated world for this power's
    // capital: the world is unplayable and the set-up refuses it.
    virtual bool LacksCapitalSite() const { return false; }
    virtual int32_t OverlordCode() const = 0;         // -1, 100 + g colony, 200 + g empire
    virtual int32_t ProvinceCount() const = 0;
    virtual int32_t ReceivedOfferCount() const = 0;   // diplomatic offers waiting
    virtual bool IsHuman() const = 0;                 // the human flag
    virtual bool IsOusted() const = 0;                // the ruler lost power this turn
    virtual bool IsRemote() const = 0;                // run from another machine
    virtual bool IsTurnDone() const = 0;
    virtual void SetTurnDone(bool done) = 0;

    virtual void EstablishCapital(int16_t site, int16_t flag) = 0;
    virtual void EndOfTurnEconomy() = 0;
    virtual void SetTradeOrders() = 0;
    virtual void CommitRewards() = 0;
    virtual void ClearDiplomacyNotices() = 0;
    virtual void FireTurnStartEvents() = 0;
    virtual void AnswerOffers() = 0;
    virtual void UpdateMissions(int32_t argument) = 0;
    virtual void SettleTrades() = 0;
    // May end the game (and so replace the simulation manager).
    virtual void CheckStillInPower() = 0;
    // May end the game (and so replace the simulation manager).
    virtual void DoMoneyLenders() = 0;
    virtual void ComputeTransportSupply() = 0;

    // The per-turn steps of the simulation manager.
    virtual void DoCity() = 0;
    virtual void CityTurnStep() = 0;
    virtual void UpdateCityAndRewards() = 0;
    virtual void DoCivilians() = 0;
    virtual void ChooseTarget() = 0;
    virtual void DoMilitary() = 0;
    virtual void ClearTradeNotices() = 0;
    // Gives up any war target toward great power `power`.
    virtual void ClearWarTarget(int16_t power) = 0;
};

// A great power reduced to a colony of another (overlord code 100..199).
inline bool IsDecapitated(const IGreatPower& power) {
    const int32_t code = power.OverlordCode();
    return code >= 100 && code <= 199;
}

// What the attack information window shows of a foreign province: its owner and name, who
// of ours reports on it, the garrison estimate (in double quotes), the window's title and
// the labels of the owner, the province and the estimate (the commander's label is hidden).
struct AttackInfoTexts {
    std::string owner;
    std::string province;
    std::string commander;
    std::string estimate;
    std::string title;
    std::string ownerLabel;
    std::string provinceLabel;
    std::string estimateLabel;
};

class IViewMgr {
public:
    virtual ~IViewMgr() = default;
    // Builds and shows screen `screen`; `argument` is the power shown for, or the
    // screen's own value (the technology of the new-advance screen).
    virtual void ShowScreen(int16_t screen, int16_t argument) = 0;
    // Shows the screen after the current message (a request posted to the main frame).
    virtual void PostShowScreen(int16_t screen) = 0;
    virtual void ShowNotice(int16_t kind, std::string_view title, std::string_view text) = 0;
    // One line in the message window.
    virtual void ShowMessage(std::string_view text) = 0;
    // The message window with one of its styles (0 plain, 1 and 2 the framed ones); a
    // view manager without styles shows the plain message.
    virtual void ShowStyledMessage(std::string_view text, int16_t /*style*/) { ShowMessage(text); }
    virtual void RefreshMapToolbar(int16_t power) = 0;
    // Puts the trade offer desk into its waiting state (request kind 22, no offer).
    virtual void SetTradeDeskWaiting() = 0;
    // Asks the player a war question on the diplomacy desk; true for yes. Callers go
    // through AskWarQuestion, which answers for the player during automated turns.
    virtual bool AskProposal(int16_t power, int16_t minor, int16_t aggressor,
                             int16_t question) = 0;
    // Shows great power `buyer`'s player the offer of `units` of `commodity` from `seller`
    // at `price` each. True when the offer is on screen and the player will answer it
    // later through the market (the resolution waits); false when nobody can be asked.
    virtual bool AskTradeDeal(int16_t buyer, int16_t seller, int16_t units, int32_t price,
                              int16_t commodity) = 0;
    // The screen shown now (its number), 0 when none.
    virtual int16_t CurrentScreen() const = 0;
    // The country the current screen shows (the parameter it was shown with); -1 when the
    // view manager has none.
    virtual int16_t CurrentCountry() const { return -1; }
    // The developer's game set-up dialog; on OK it gives the set-up to the simulation
    // manager (TSimMgr::SetSetup).
    virtual void ShowOptionsDialog() = 0;
    // A new game's countries exist.
    virtual void NewGame() = 0;

    // --- the civilian commands (without a screen: no sound, and every question declined) ---
    // Plays sound effect `sound` (the game's numbered sounds).
    virtual void PlaySoundEffect(int16_t /*sound*/) {}
    // A question notice; true when the player answers yes.
    virtual bool AskQuestion(std::string_view /*title*/, std::string_view /*text*/) { return false; }
    // What the engineer builds on its own tile `tile`: MakeId("fort"), "port" or "rail" (a
    // depot); 0 when the player builds nothing.
    virtual int32_t PoseConstructionOptions(int16_t /*tile*/) { return 0; }
    // The report window of a civilian at work. MakeId("okay") leaves its order; any other
    // answer cancels it.
    virtual int32_t ShowCivilianReport(const TCivUnit& /*unit*/) { return kCivilianReportKept; }
    // The attack information window (template 9475), posed modally until dismissed.
    virtual void ShowAttackInfo(const AttackInfoTexts& /*texts*/) {}
    static constexpr int32_t kCivilianReportKept = 0x6F6B6179; // "okay"

    // --- the army's commands in army mode ---
    // The army report window (template 3100) with the units moving into a province counted
    // by unit class 0..9. MakeId("okay") leaves their orders; any other answer cancels them.
    virtual int32_t ShowArmyReport(const std::array<int16_t, 10>& /*countsByClass*/) { return kCivilianReportKept; }
    // The garrison window (template 3500) of the province.
    virtual void ShowGarrison(int16_t /*province*/) {}
    // --- the navy's windows in navy mode (without a screen: none) ---
    // The navy roster window (template 9478) of the task force being formed on the map.
    virtual void ShowNavyRoster() {}
    // The report window (template 9474) of a task force that has an order.
    virtual void ShowTaskForceReport(class TTaskForce* /*force*/) {}
    // What the local power's sailors report of great power `power`'s ships in the sea zone
    // of id `zone` (template 9475).
    virtual void ShowForeignFleetReport(int16_t /*zone*/, int16_t /*power*/) {}

    // --- the great powers' diplomacy (without a screen: every offer refused, no window) ---
    // Shows great power `power`'s player the offer `code` (301..306) from `sender` on the
    // diplomacy desk; true when the player accepts it.
    virtual bool ShowNextProposal(int16_t /*power*/, int16_t /*sender*/, int16_t /*code*/) { return false; }
    // The window that announces reward `kind` (0..12) with its value.
    virtual void ShowRewardWindow(int16_t /*kind*/, int32_t /*value*/) {}

    // --- tactical battles (without a screen: nobody watches, every notice answers 0) ---
    // Shows the tactical battle screen `screen` for great power `power` and hands out its
    // battle view; null when there is none.
    virtual ITacticalView* ShowBattleScreen(int16_t /*screen*/, int16_t /*power*/) { return nullptr; }
    // A notice of `kind` that the player answers; 0 when nobody is asked.
    virtual int32_t AskNotice(int16_t /*kind*/, std::string_view /*title*/, std::string_view /*text*/) { return 0; }

    // --- the tool bars' windows and screens (without a screen: none) ---
    // The flag menu (window 4140), posed modally.
    virtual void ShowFlagOptions() {}
    // The query window (4122), centred and posed modally.
    virtual void ShowQueryFloater() {}
    // Presents technology `technology` on the new-technology screen that is shown.
    virtual void ShowNewTechnology(int16_t /*technology*/) {}
    // Window `number` built, not modal, centred in the frame and opened.
    virtual void OpenWindowCentred(int16_t /*number*/) {}
    // A report window (1009, 1012, 1024, 1025) posed modally, then freed; the dismissing
    // tag (0 without a window).
    virtual int32_t PoseReportWindow(int16_t /*number*/) { return 0; }
};

class IMapMgr {
public:
    virtual ~IMapMgr() = default;
    virtual void OpenMapScreen() = 0;
    virtual void SetProvinceName(int province, const std::string& name) = 0;
    virtual void ComputeProvinceValues() = 0;
};

class ITechMgr {
public:
    virtual ~ITechMgr() = default;
    virtual void ReleaseTechs() = 0;
    // Applies the power's next bought technology and returns its id; -1 when none is left.
    virtual int16_t ApplyNextPurchasedTech(int16_t power) = 0;
    virtual bool IsTechAvailable(int16_t tech) const = 0;
    // Draws the turns at which the technologies of a new game are released.
    virtual void DrawReleaseTurns() = 0;
};

// A diplomacy event of one great power's paper: the notice's code (raised by one when it
// is 22 or less) and the bits of the two countries concerned (bit c for country c).
struct TDiplomacyNewsEvent {
    int32_t code = 0;
    int32_t countryMask = 0;
};

// The newspaper's recorders. In a network game a call that does not come from the network
// (`fromNetwork` clear) only sends the event, to every machine this one included, and each
// records it when the message arrives (`fromNetwork` set); a call with `fromNetwork` set
// records at once, as every machine does for an event it makes itself.
class INewsMgr {
public:
    virtual ~INewsMgr() = default;
    virtual void BuildPapers() = 0;
    // Records miscellaneous event `subKind` for the paper of `country` (999: every paper).
    virtual void RecordMiscEvent(int16_t country, int32_t subKind, bool fromNetwork) = 0;
    // Records a treaty, war or contact event of `kind` between countries `a` and `b`.
    virtual void RecordTreatyEvent(int16_t kind, int16_t a, int16_t b, bool fromNetwork) = 0;
    // Records that `country` asked great power `power` for `commodity`, which it is short
    // of.
    virtual void RecordShortageEvent(int16_t power, int16_t country, int16_t commodity, bool fromNetwork) = 0;
    // Adds the event to great power `power`'s list of diplomacy events; in a network game a
    // call not from the network goes to the machine that plays the power instead.
    virtual void RecordNewsEvent(int16_t /*power*/, const TDiplomacyNewsEvent& /*event*/, bool /*fromNetwork*/) {}
};

class IDiplomacyMgr {
public:
    virtual ~IDiplomacyMgr() = default;
    virtual void ResolveTurn() = 0;
    // Posts the command that carries out the pending declarations of war one at a time
    // and posts the next phase step when none is left.
    virtual void PostNextDiplomation() = 0;
    virtual void UpdateMinorPreferences() = 0;
    virtual void HoldCouncilVote() = 0;
    // The great power the council chose, -1 when the vote chose nobody.
    virtual int16_t CouncilWinner() const = 0;
    // Remembers the turn at which the player last opened diplomacy.
    virtual void RecordTurn() = 0;
    // Sets up the relation, treaty and contact tables of a new (or rebuilt) game.
    virtual void SetUpNewGame() = 0;
    // Forgets every relation of a country that left the game.
    virtual void ResetRelations(int16_t country) = 0;
    virtual void SetRelation(int16_t country, int16_t other, int16_t relation) = 0;
    // Sets the treaty status between two countries both ways, with its consequences.
    virtual void SetStatusOnly(int16_t country, int16_t other, int16_t status) = 0;
};

// What the newspaper reads of a battle report: the two countries, the land-battle flag,
// the naval kind (0 a land battle, any other value a naval one) and the site (a province
// for a land battle, a sea zone id for a naval one).
struct TBattleReportNews {
    int16_t firstCountry = -1;
    int16_t secondCountry = -1;
    bool landFlag = false;
    int32_t navalKind = 0;
    int32_t site = -1;
};

class IArmyMgr {
public:
    virtual ~IArmyMgr() = default;
    // The land-battle phase; it posts the next phase step itself when its battles are done.
    virtual void DoLandBattlePhase() = 0;
    // A finished battle report involves the local power.
    virtual bool HasNewBattleReport() const = 0;
    // Deletes every stored battle report and clears the new-report flag.
    virtual void DeleteBattleReports() = 0;
    // The sum of the military values of the land units standing in the province.
    virtual int32_t ProvinceArmyValue(int16_t province) const = 0;
    // The army's table of province owners: the province now belongs to `owner`.
    virtual void SetProvinceOwner(int16_t /*province*/, int16_t /*owner*/) {}
    // The province holds a mobile land unit waiting for orders. Until the army exists the
    // answer is no.
    virtual bool HasIdleMobileUnit(int16_t /*province*/) const { return false; }
    // The stored battle reports, as the newspaper reads them: their number, and the report
    // at a position from 1 to that number (false when there is none there). Until the army
    // exists there are none.
    virtual int32_t BattleReportCount() const { return 0; }
    virtual bool BattleReportAt(int32_t /*position*/, TBattleReportNews& /*report*/) const { return false; }
};

// One ship as the great powers weigh their fleets.
struct ShipFacts {
    int16_t owner = -1;        // a country id; -1 none
    int16_t shipClass = 0;     // 0..13
    int16_t experience = 0;
    int16_t zone = -1;         // the id of the sea zone it lies in (TZone::fId); -1 none
    int32_t fightingValue = 0; // the ship's value in a fight
};

// The best flagship of a power's ships in the sea zones that touch a province.
struct OffshoreFlagship {
    bool found = false;
    bool hasAdmiral = false;
    std::string admiralName;
    int32_t admiralValue = 0;
    std::string shipName;
};

class INavyMgr {
public:
    virtual ~INavyMgr() = default;
    // Mode 1: the per-turn port housekeeping of the task forces.
    virtual void StartNavalPhase(int16_t mode) = 0;
    // The naval phase: the battles of hostile task forces that meet in a sea zone and the
    // orders carried out. 1 when a tactical battle started and the phase waits for it (the
    // navy posts the next phase step when the phase it resumes ends), 0 when done.
    virtual int ResolveEncounters() = 0;
    // The ships of every country, in the order of the ship list. Until the navy exists
    // there is none.
    virtual int32_t ShipCount() const { return 0; }
    // Ship `index` (0-based) of that list; outside it a ship of no owner.
    virtual ShipFacts ShipAt(int32_t /*index*/) const { return {}; }
    // Great power `power`'s best flagship (BetterFlagship over the ship list, admirals not
    // avoided) among its ships whose sea zone touches the province. Until the navy exists
    // there is none.
    virtual OffshoreFlagship FlagshipNear(int16_t /*power*/, int16_t /*province*/) const { return {}; }
    // How many arms' worth of land units the task forces of great power `power` ordered to
    // invade the province can carry. Until the navy exists they carry nothing.
    virtual int32_t LandingCapacity(int16_t /*power*/, int16_t /*province*/) const { return 0; }
    // Frees every ship, admiral and task force of great power `power` (a power reduced to
    // a colony). Until the navy exists there is none.
    virtual void DeleteNavyOf(int16_t /*power*/) {}
};

class ICivilianMgr {
public:
    virtual ~ICivilianMgr() = default;
    // Settles competing purchases of the same land.
    virtual void ResolveLandSales() = 0;
};

// The world market's turn, in the order the simulation manager runs it.
class ITradeMgr {
public:
    virtual ~ITradeMgr() = default;
    virtual void ResetCounters() = 0;
    virtual void CollectOffers() = 0;
    virtual void CollectMinorRevisions() = 0;
    virtual void TallyOffers() = 0;
    virtual void UpdatePrices() = 0;
    virtual void CalculateDealOrder() = 0;
    // Resolves the deals until a person must decide; posts the next phase step when done.
    virtual void BeginDealResolution() = 0;
};

class IComputerPlayers {
public:
    virtual ~IComputerPlayers() = default;
    // Army and navy strength ratings of every great power.
    virtual void RateMilitaryStrength() = 0;
    // The strength of the land forces of the country's enemies near the province, and of
    // the country's own forces in it. Until the computer players exist both are 0.
    virtual float EnemyStrengthNear(int16_t /*province*/, int16_t /*country*/) const { return 0.0f; }
    virtual float ProvinceArmyStrength(int16_t /*province*/, int16_t /*country*/) const { return 0.0f; }
    // The same for the ships in the sea zone of id `zone`.
    virtual float EnemyNavyStrengthInZone(int16_t /*zone*/, int16_t /*country*/) const { return 0.0f; }
    virtual float NavyStrengthInZone(int16_t /*zone*/, int16_t /*country*/) const { return 0.0f; }
    // A person's power keeps the three kinds of minister (0 foreign, 1 interior, 2 defense)
    // as advisers: the kind's plain minister, made for `power`, or the adviser saved in a
    // record, read from the stream (a bad record is refused, a stream failure). Null when
    // the computer players are not part of the program.
    virtual TObject* NewAdviser(int16_t /*kind*/, TGreatPower& /*power*/) const { return nullptr; }
    virtual TObject* ReadAdviser(TStream& /*stream*/, int16_t /*kind*/, TGreatPower& /*power*/) const {
        return nullptr;
    }
    // A foreign minister (an adviser or the computer's) asks for what its city's interior
    // minister wants; nothing when the object is no foreign minister.
    virtual void PlaceInteriorBid(TObject& /*foreignMinister*/) const {}
    // The interior minister `minister` (a power's own or a person's adviser) makes the
    // power's first transport allotment once its capital is established.
    virtual void AllocateTransport(TObject& /*minister*/) const {}
};

class IHelpMgr {
public:
    virtual ~IHelpMgr() = default;
    // Non-zero when the advisor showed its end-of-turn advice and holds the turn.
    virtual int32_t CheckEndOfTurn() = 0;
    // A human power's policy choice (a trade policy, a diplomacy code or a grant) toward
    // `country`, and whether it was accepted: the advisor may explain it.
    virtual void OnGameEvent(int16_t /*code*/, int16_t /*country*/, bool /*accepted*/) {}
    // A human power's civilian of `kind` was selected with its pending report `report` (a
    // report sound): at the easiest difficulty the advisor may explain it.
    virtual void OnCivilianReport(int16_t /*kind*/, int16_t /*report*/) {}
    // The view manager showed screen `screen`: the advisor checks the running phase, then
    // hears that the screen was entered and shown.
    virtual void CheckPhase() {}
    virtual void ScreenEntered(int16_t /*screen*/) {}
    virtual void ScreenShown(int16_t /*screen*/) {}
    // The briefing of the current screen in the briefing window, when it has one.
    virtual void ShowBriefingForScreen() {}
};

class IAssetMgr {
public:
    virtual ~IAssetMgr() = default;
    virtual void SelectAssetGroup(int16_t group) = 0;
};

// The sound player also serves the framework's sound hook (PlaySound of sound effects):
// the program installs it with SetSoundHook.
class ISoundPlayer : public ISoundHook {
public:
    virtual void PlayMusic(int16_t track) = 0;
    virtual void StopMusic() = 0;
};

class IMultiplayerMgr {
public:
    // How a saved network game knows the player of a great-power slot: by the player's
    // public key (kind 1), by the digest of the key an older program used (kind 2, only in
    // games such a program saved), or not at all (kind 0).
    static constexpr uint8_t kNoKey = 0;
    static constexpr uint8_t kPublicKey = 1;
    static constexpr uint8_t kOldKeyDigest = 2;
    struct SlotKey {
        uint8_t kind = kNoKey;
        std::array<uint8_t, 32> key{};
    };
    using SlotKeys = std::array<SlotKey, 7>;

    virtual ~IMultiplayerMgr() = default;
    // Records the synchronising phase and the phase that follows it.
    virtual void BeginPhase(int32_t phase, int32_t nextPhase) = 0;
    // The phase recorded by the last BeginPhase to follow the synchronisation.
    virtual int32_t ResumePhase() const = 0;
    // This machine reports its part of the synchronising phase.
    virtual void FinishPhase() = 0;
    virtual void PumpMessages() = 0;
    // Whether network messages are handled as they arrive; while off they wait.
    virtual bool IsMessagePumping() const { return true; }
    virtual void SetMessagePumping(bool /*on*/) {}
    // A host tells every player that a new game starts (game control 'newg').
    virtual void SendNewGame() = 0;
    // A host that saved a network game tells every player to save its own copy (game control
    // 'save'), the copy a later load of the game opens on that player's machine.
    virtual void SendSaveCopies() {}
    // A host about to rebuild its country regions tells every player to rebuild theirs
    // (game control 'rege'); a client or a game off the network sends nothing.
    virtual void SendRegionsRebuilt() {}
    // Sends the whole trade manager to every player.
    virtual void SendTradeManager() = 0;
    // The go-ahead: every machine runs the phase recorded by BeginPhase.
    virtual void SendGoAhead() = 0;
    // A market deal carried out (units 0: refused): to the host alone when `toHost`, else
    // to every player.
    virtual void SendDealResults(bool toHost, int16_t buyer, int16_t seller, int16_t units, int32_t price,
                                 int16_t commodity, bool clearOrder) = 0;
    // The host tells every player that `country` becomes great power `power`'s colony
    // (how 0), joins its empire (1) or regains independence (any other value).
    virtual void SendChangeMaster(int16_t country, int16_t power, int16_t how) = 0;
    // The host sends the council vote's tables to the clients.
    virtual void SendGubernatorialCouncil() = 0;
    // The host tells every player that the province belongs to `owner` now.
    virtual void SendChangeProvinceOwner(int16_t /*province*/, int16_t /*owner*/) {}
    // A town built or changed at this machine goes to the other players.
    virtual void SendTown(TTown& /*town*/) {}
    // What the other players hold of a tile or a province (its shared fields), changed at
    // this machine, goes to them.
    virtual void SendTileNews(int16_t /*tile*/) {}
    virtual void SendProvinceNews(int16_t /*province*/) {}
    // A turn-start event for great power `power`, played at another machine (message
    // 'star': the event's kind and, for a land sale, its tile and winner).
    virtual void SendTurnStartEvent(int16_t /*power*/, int32_t /*kind*/, int16_t /*tile*/, int16_t /*winner*/) {}
    // The newspaper's events, to every player and this machine, which record them when the
    // message arrives.
    virtual void SendNewsTreatyEvent(int16_t /*kind*/, int16_t /*a*/, int16_t /*b*/) {}
    virtual void SendNewsShortageEvent(int16_t /*power*/, int16_t /*country*/, int16_t /*commodity*/) {}
    virtual void SendNewsMiscEvent(int16_t /*country*/, int32_t /*subKind*/) {}
    // A diplomacy event of great power `power`'s paper, to the machine that plays it.
    virtual void SendNewsEvent(int16_t /*power*/, const TDiplomacyNewsEvent& /*event*/) {}
    // The network game's id (0 outside one); saved in every game.
    virtual int32_t GameId() const = 0;
    // The player holding great-power slot `slot` (0 none) and the player at this machine.
    virtual int32_t SlotHolder(int16_t slot) const = 0;
    virtual int32_t LocalPlayerId() const = 0;
    // The country name the slot's player chose.
    virtual std::string SlotPlayerName(int16_t slot) const = 0;
    // While suspended nothing is sent (the host sets up a human power's starting city).
    virtual void SetSendingSuspended(bool suspended) = 0;
    // The manager's record inside the simulation manager's saved record.
    virtual void WriteRecord(TStream& stream) = 0;
    virtual void ReadRecord(TStream& stream) = 0;
    // The key of each slot's player, which a network game's saved game keeps after its
    // records.
    virtual SlotKeys SavedSlotKeys() const { return {}; }
    // A saved network game has been read (keys: its players' keys; null for a game saved
    // without them).
    virtual void GameRestored(const SlotKeys* /*keys*/) {}
};

// The simulation manager's own work that lives beside the phase machine: the country
// table, the creation of a game, the per-turn steps and the restart.
class ISimSteps {
public:
    virtual ~ISimSteps() = default;
    // Great power `power` (0..6); null when its country object does not exist.
    virtual IGreatPower* GreatPower(int16_t power) = 0;

    virtual void CreateManagers(bool newGame) = 0;
    virtual void CreateWorld(bool newGame, const std::string& worldName) = 0;
    virtual void CreateCountries(bool newGame) = 0;
    virtual void DoTrade() = 0; // posts the next phase step when the market is resolved
    virtual void DoCivilians() = 0;
    // 1 when the naval phase waits for a tactical battle (the navy then posts the next
    // phase step itself), 0 when the military step is done.
    virtual int DoMilitary() = 0;
    virtual void DoCityProduction() = 0;
    virtual void RemoveCountry(int16_t power) = 0;
    // Army and navy strength ratings of every great power.
    virtual void RateMilitaryStrength() = 0;
    // Ends the running game and starts a new one: a host sends 'newg' to every player,
    // the simulation manager is replaced by a fresh one and the next step is posted.
    // The game's simulation manager stops (TSimMgr::IsEnding) or may be gone when this
    // returns; the step that called it touches nothing of the game any more.
    virtual void StartNewGame() = 0;
};

// The program-wide registry (pointers not owned).
struct GameServices {
    IViewMgr* viewMgr = nullptr;
    IMapMgr* mapMgr = nullptr;
    ITechMgr* techMgr = nullptr;
    INewsMgr* newsMgr = nullptr;
    IDiplomacyMgr* diplomacyMgr = nullptr;
    IArmyMgr* armyMgr = nullptr;
    IHelpMgr* helpMgr = nullptr;
    IAssetMgr* assetMgr = nullptr;
    ISoundPlayer* soundPlayer = nullptr;
    IMultiplayerMgr* multiplayerMgr = nullptr;
    ISimSteps* simSteps = nullptr;
    INavyMgr* navyMgr = nullptr;
    ICivilianMgr* civilianMgr = nullptr;
    ITradeMgr* tradeMgr = nullptr;
    IComputerPlayers* computerPlayers = nullptr;
    IMapDrawing* mapDrawing = nullptr; // MapDrawing.h
};

GameServices& Services();

// Great power `power` when it is 0..6 and its country object exists; null otherwise.
IGreatPower* GreatPowerAt(int power);

// Asks the local player a war question (questions 10, 11 and 20 + side). During
// automated turns nobody is asked and the answer is no, as for every other offer then;
// with no view manager the answer is no as well.
bool AskWarQuestion(int16_t power, int16_t minor, int16_t aggressor, int16_t question);

// Asks the player whether great power `power` accepts offer `code` from `sender` (the
// view manager's ShowNextProposal). During automated turns nobody is asked and the offer
// is refused, as is every offer when there is no view manager.
bool AskOfferAnswer(int16_t power, int16_t sender, int16_t code);
