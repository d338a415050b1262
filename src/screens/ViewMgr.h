#pragma once
// The view manager: the one object that decides what the main window shows, and the
// game's one place for the windows that sit on top of a screen.
//
// A screen is a numbered view template built into the main window inside an include view
// tagged 'Incl', in place of the previous screen; after building it the view manager runs
// the screen's set-up, which fills the screen's views with the state of the game, and
// tells the help manager. Showing the screen already shown refreshes it in place. A
// screen whose template does not exist yet shows a panel naming its number; a click on
// the panel continues the game (the next phase step). During automated turns no screen
// changes and no notice is shown.
//
// Windows (notices, messages, the reward window, numbered windows posed modally) are built
// from their templates and posed with the framework's one modal runner; a modal window
// answers the tag of the button that dismissed it. While one of the view manager's waits
// runs (a modal window, the country introduction) a request for another screen is held
// and carried out when the wait ends, so that no wait loses the view it waits on. The game
// may end during a wait (a new game frees this object): every wait checks for that before
// it touches the object again.
//
// The views of the screens are found by their four-letter tags. The desks of the
// diplomacy and trade resolutions answer through the small interfaces below, which the
// screens' main views implement.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/Services.h"
#include "framework/Ids.h"
#include "framework/IncludeView.h"
#include "framework/Object.h"
#include "gfx/QDTypes.h"

class TGreatPower;
class TTown;
class TWindow;
struct GameSetup;
struct TBattleEndTexts;
struct TCombatReportRecord;
struct TStratReportRecord;

// The tag of the include view that holds the current screen.
inline constexpr std::int32_t kScreenIncludeId = MakeId("Incl");
// The tag of the panel shown for a screen whose template does not exist.
inline constexpr std::int32_t kMissingScreenPanelId = MakeId("plac");
// The request a view manager posts to the main frame to show a screen after the current
// message: wParam is the screen number, sign-extended.
inline constexpr std::uint32_t kShowScreenRequest = 0x2420;
// Posts kShowScreenRequest for the screen to the main window, when there is one.
void PostShowScreenRequest(std::int16_t screen);
// The answer a modal window gives when it could not be built or was not dismissed.
inline constexpr std::int32_t kNoDismissal = kBlankId;

// The diplomacy desk (the main view of screen 8450).
class IProposalDesk {
public:
    virtual ~IProposalDesk() = default;
    // Shows the next offer to great power `power`; true when the player accepts it.
    virtual bool ShowNextProposal(std::int16_t power, std::int16_t sender, std::int16_t code) = 0;
    virtual bool AskProposal(std::int16_t power, std::int16_t minor, std::int16_t aggressor,
                             std::int16_t question) = 0;
};

// The trade desk (the main view of screen 8500).
class IOfferDesk {
public:
    virtual ~IOfferDesk() = default;
    virtual bool ShowOffer(std::int16_t buyer, std::int16_t seller, std::int16_t units, std::int32_t price,
                           std::int16_t commodity) = 0;
    // The waiting state (no offer).
    virtual void ShowWaiting() = 0;
};

// A toolbar cluster of the screens ('tool', 'tbr1', 'topB').
class IToolBar {
public:
    virtual ~IToolBar() = default;
    virtual void ShowTreasuryAndDate(std::int16_t country) = 0;
    virtual void SetHelpTexts() = 0;
};

// The content of a posed window ('DLOG') that takes an argument before the pose and, where
// it has one, the dismissing tag after it.
class IWindowContent {
public:
    virtual ~IWindowContent() = default;
    virtual void Activate() {}
    // A tile, a province or another number.
    virtual void SetUpWith(std::int32_t /*value*/) {}
    virtual void SetUpWithCivilian(const TCivUnit& /*unit*/) {}
    virtual void SetUpWithArmyCounts(const std::array<std::int16_t, 10>& /*countsByClass*/) {}
    virtual void SetUpWithAttackInfo(const AttackInfoTexts& /*texts*/) {}
    virtual void TakeResult(std::int32_t /*dismisser*/) {}
};

// The panel of a screen whose template does not exist: the screen's number and a hint; the
// first click continues the game.
class TMissingScreenPanel : public TView {
    KV_DECLARE_CLASS(TMissingScreenPanel)

public:
    TMissingScreenPanel() = default;

    void SetScreen(std::int16_t screen);
    std::int16_t GetScreen() const { return fScreen; }
    // True until the click that continues the game.
    bool CanContinue() const { return fCanContinue; }

    void Draw(const Rect& area) override;
    // The first click posts the next phase step.
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;

private:
    std::int16_t fScreen = 0;
    bool fCanContinue = false;
};

// The include view of a screen: builds its template inside itself; when no template
// builder knows the number it holds the missing-screen panel instead (no failure report).
class TScreenIncludeView : public TIncludeView {
    KV_DECLARE_CLASS(TScreenIncludeView)

public:
    TScreenIncludeView() = default;
    void FinishCreate(std::int32_t context) override;
    // True when the template was built (false: the panel stands in for it).
    bool IsBuilt() const { return fBuilt; }

private:
    bool fBuilt = false;
};

class TViewMgr : public TObject, public IViewMgr {
    KV_DECLARE_CLASS(TViewMgr)

public:
    // Screen numbers with a meaning of their own here.
    static constexpr std::int16_t kNoScreen = 0;
    static constexpr std::int16_t kBattleScreen = 3800;
    static constexpr std::int16_t kNavalBattleScreen = 3900;
    static constexpr std::int16_t kHistoryScreen = 3901;
    static constexpr std::int16_t kCouncilScreen = 2016;
    static constexpr std::int16_t kNewGameScreen = 1501;
    static constexpr std::int16_t kScenarioScreen = 1503;
    static constexpr std::int16_t kWorldGenerationScreen = 960;
    // Window templates.
    static constexpr std::int16_t kNoticeWindow = 2020;
    static constexpr std::int16_t kBookNoticeWindow = 2021;
    static constexpr std::int16_t kTextQueryWindow = 954;
    static constexpr std::int16_t kRewardWindow = 9480;
    static constexpr std::int16_t kBattleEndWindow = 3821;
    static constexpr std::int16_t kCombatReportWindow = 1350;
    static constexpr std::int16_t kStrategicReportWindow = 3850;
    static constexpr std::int16_t kCivilianReportWindow = 3012;
    static constexpr std::int16_t kArmyReportWindow = 3100;
    static constexpr std::int16_t kGarrisonWindow = 3500;
    static constexpr std::int16_t kRenameUnitWindow = 3508;
    static constexpr std::int16_t kConstructionWindow = 7200;
    static constexpr std::int16_t kAttackInfoWindow = 9475;
    static constexpr std::int16_t kTaskForceReportWindow = 9474;
    static constexpr std::int16_t kForeignFleetWindow = 9475;
    static constexpr std::int16_t kNavyRosterWindow = 9478;
    static constexpr std::int16_t kDeveloperWindow = 15001;
    static constexpr std::int16_t kCheatWindow = 15000;
    static constexpr std::int16_t kNameWindow = 7250;
    static constexpr std::int16_t kFlagOptionsWindow = 4140;
    static constexpr std::int16_t kQueryFloaterWindow = 4122;
    // The kinds of cheat view ShowCheatWindow makes.
    static constexpr std::int16_t kTechCheat = 0;
    static constexpr std::int16_t kPowerCheat = 1;
    static constexpr std::int16_t kTerrainHelpWindow = 3005;
    static constexpr std::int16_t kCitySiteWindow = 953;
    // The code the diplomacy desk is refreshed with when its screen is shown again.
    static constexpr std::int16_t kRefreshProposalCode = 666;

    TViewMgr();
    ~TViewMgr() override;
    TViewMgr(const TViewMgr&) = delete;
    TViewMgr& operator=(const TViewMgr&) = delete;

    // The saved record is the root object's; reading it resets every field.
    void ReadFrom(TStream& stream) override;

    virtual void Init() {}

    // --- IViewMgr: screens --------------------------------------------------------------
    void ShowScreen(std::int16_t screen, std::int16_t param) override;
    // Posts kShowScreenRequest to the main frame.
    void PostShowScreen(std::int16_t screen) override;
    std::int16_t CurrentScreen() const override { return fScreen; }
    std::int16_t CurrentCountry() const override { return fScreenParam; }
    void RefreshMapToolbar(std::int16_t power) override;
    void SetTradeDeskWaiting() override;
    void NewGame() override {}
    // The developer's game set-up dialog (through the runner the program installs).
    void ShowOptionsDialog() override;
    // A sound effect, once, through the program's sound player.
    void PlaySoundEffect(std::int16_t sound) override;

    // --- IViewMgr: notices and windows ----------------------------------------------------
    // The notice with heading `heading` in the kind that suits the running phase.
    void ShowNotice(std::int16_t heading, std::string_view title, std::string_view text) override;
    // ShowPhaseMessage.
    void ShowMessage(std::string_view text) override;
    // The message in notice kind `style`.
    void ShowStyledMessage(std::string_view text, std::int16_t style) override;
    // A notice with a cancel button: true for 'okay'. Nobody is asked during automated
    // turns (no).
    bool AskQuestion(std::string_view title, std::string_view text) override;
    // The notice of `kind` with the message heading and a cancel button: 1 for 'okay', 0 for
    // 'cncl'. During automated turns nothing is shown and the answer is 1, as a notice gives.
    std::int32_t AskNotice(std::int16_t kind, std::string_view title, std::string_view text) override;
    bool AskProposal(std::int16_t power, std::int16_t minor, std::int16_t aggressor, std::int16_t question) override;
    bool AskTradeDeal(std::int16_t buyer, std::int16_t seller, std::int16_t units, std::int32_t price,
                      std::int16_t commodity) override;
    bool ShowNextProposal(std::int16_t power, std::int16_t sender, std::int16_t code) override;
    void ShowRewardWindow(std::int16_t kind, std::int32_t value) override;
    std::int32_t PoseConstructionOptions(std::int16_t tile) override;
    std::int32_t ShowCivilianReport(const TCivUnit& unit) override;
    std::int32_t ShowArmyReport(const std::array<std::int16_t, 10>& countsByClass) override;
    void ShowGarrison(std::int16_t province) override;
    // The roster (9478) of the task force selected on the map, centred and posed; a roster
    // window without its page "page" is reported ("Nil Pointer").
    void ShowNavyRoster() override;
    // The task force report (9474), centred and posed; dismissed with "canc" the task force
    // is disbanded and the map screen selects its zone's loose ships.
    void ShowTaskForceReport(TTaskForce* force) override;
    // What the local power's sailors saw of great power `power`'s ships in the sea zone of id
    // `zone` (9475), centred and posed; nothing for a zone or power that is none.
    void ShowForeignFleetReport(std::int16_t zone, std::int16_t power) override;
    // The foreign forces window (9475) with the texts, centred and posed.
    void ShowAttackInfo(const AttackInfoTexts& texts) override;
    // Shows the battle screen and hands out its battle view "DLOG"; null when the screen
    // was not shown (a wait held it, turns run on their own) or has no battle view.
    ITacticalView* ShowBattleScreen(std::int16_t screen, std::int16_t power) override;
    // The end-of-battle window (3821) filled with the texts, centred and posed.
    void PoseBattleEnd(const TBattleEndTexts& texts);
    // The combat report (1350) and the strategic battle report (3850): the open map
    // centres on the battle's place, then the window is built, given the record (read
    // only), centred and posed, then closed and freed. A missing window or "DLOG" is
    // reported ("Nil Pointer").
    void ShowBattleReport(const TCombatReportRecord& report);
    void ShowStrategicReport(const TStratReportRecord& record);

    // --- notices and messages -------------------------------------------------------------
    // The notice kind of messages shown during the running phase: 0 for the deal book, the
    // newspaper, the trade and the diplomacy phases, 1 for battle reports, 2 otherwise.
    std::int16_t NoticeKindForPhase() const;
    // The notice window (template 2020); false only when it was dismissed with 'cncl'.
    // True at once during automated turns.
    virtual bool ShowNoticeText(std::int16_t heading, std::string_view title, std::string_view text,
                                std::int16_t kind, bool withCancel);
    // ShowNoticeText(3, no title, text, kind, withCancel).
    bool ShowMessageOfKind(std::string_view text, std::int16_t kind, bool withCancel);
    void ShowPhaseMessage(std::string_view text);
    // The book notice: the end-of-turn warning (template 2021).
    void ShowBookNotice();
    // The end-of-turn warning (template 2021), "pic5" its default button, centred and
    // posed; its buttons choose the next phase.
    void ShowEndTurnWarning() { ShowBookNotice(); }

    // --- windows ----------------------------------------------------------------------------
    // The location that centres the window in the main frame.
    void CenterInFrame(TWindow* window, Point& out) const;
    // The toolbar shows the local power's treasury and date again.
    void RefreshToolBar();
    // Template `number` opened without waiting (its content activated).
    void OpenBookWindow(std::int16_t number);
    // Template `number` posed modally (its content activated), then freed; the dismissing
    // tag (kNoDismissal when it could not be built).
    std::int32_t PoseDialogWindow(std::int16_t number);
    // Template `number` not modal, centred and opened without waiting.
    void OpenWindowCentred(std::int16_t number) override;
    // A report window (1009, 1012, 1024, 1025) posed modally (its content activated), then
    // closed and freed; a template that makes no window is reported as "Nil Pointer".
    std::int32_t PoseReportWindow(std::int16_t number) override;
    // The flag menu (4140) posed modally, then closed and freed whatever dismissed it.
    void ShowFlagOptions() override;
    // The query window (4122) centred and posed modally, then freed.
    void ShowQueryFloater() override;
    // The new-technology screen's set-up for the technology.
    void ShowNewTechnology(std::int16_t technology) override { SetUpNewAdvanceScreen(technology); }
    // The text query window (954): the edited text is written back whatever dismissed it.
    void AskForText(const std::string& prompt, std::string& text);
    // The name window (7250), centred and posed: the text of the edit text 'name' inside
    // its 'DLOG' is copied into `out` whatever dismissed it; `out` stays as it was when the
    // window cannot be built.
    void AskName(std::string& out);
    // The rename window (3508), posed where its template puts it: 'titl' shows the prompt
    // (entry `prompt` of string list 10054), 'name' the name, all of it selected. True, with
    // the edited text in `name`, when 'okay' dismissed it; false, `name` unchanged, otherwise
    // (a missing window is reported).
    bool AskUnitName(std::int16_t prompt, std::string& name);
    // The developer window (15001), opened without waiting.
    void OpenDeveloperWindow();
    // Window 15000 posed with a cheat view of the kind (kTechCheat, kPowerCheat), which
    // applies its values after the pose; any other kind shows nothing.
    void ShowCheatWindow(std::int16_t which);
    // The terrain help window (3005) of map tile `tile` (its content set up with the tile),
    // centred and opened without waiting, with an empty title.
    void ShowTerrainHelp(std::int16_t tile);
    // The capital-site dialog (953) set up with the town, centred and posed: true unless
    // it was dismissed with 'cncl' (false too when it cannot be built).
    bool PoseCityWindow(TTown* town);
    // The picture behind a notice of the kind: 9421 + 2 x kind, the notice boards of the
    // phases (0 trade, diplomacy and news, 1 battle news, 2 general news, 5 a refused
    // landing). Kind 3, a refused proposal, would fall on the warning window's pushed button
    // (9427) and takes the diplomacy board; kind 4, a battle about to be fought, would fall
    // on no picture (9429) and takes the battle board.
    static std::int16_t NoticePictureOfKind(std::int16_t kind);

    // --- colours ----------------------------------------------------------------------------
    // The game-palette index of a colour identifier (country ids 0..22 and the other
    // colours of the map, flag and report drawings); 255 for an unknown one.
    static std::int16_t NationColorIndex(std::int16_t colourId);
    static void UseNationColor(std::int16_t colourId, bool fore);
    static void SetForeColorFor(std::int16_t colourId) { UseNationColor(colourId, true); }
    static void SetBackColorFor(std::int16_t colourId) { UseNationColor(colourId, false); }

    // --- screens and their set-ups -------------------------------------------------------
    // Screen 952 for the country, then the loop runs until `completion` is set. The wait
    // ends early when the program quits, the game ends or nothing is left to happen.
    void ShowCountryIntroAndWait(std::int16_t country, const std::int16_t& completion);
    std::int16_t GetBidRowCount() const { return fBidRowCount; }
    void AdjustBidRowCount(std::int16_t delta) { fBidRowCount = static_cast<std::int16_t>(fBidRowCount + delta); }
    // Writes the trade screen's rows back into the power's orders.
    virtual void ApplyTradeScreenOrders();
    // The deal book's set-up (the developer's deal-book command calls it with 0).
    virtual void SetUpDealBookScreen(std::int16_t param);
    // The newspaper's set-up: its sound, the country's paper laid out on the page, and the
    // main window updated at once.
    virtual void SetUpNewspaperScreen(std::int16_t country);

    // The history screen's set-up: the country's newest events, oldest first, one a row
    // (at most kHistoryRows, the newest always among them).
    virtual void ShowHistory(std::int16_t country);

    std::int16_t GetScreenParam() const { return fScreenParam; }
    Point GetIncludeOffset() const { return fIncludeOffset; }
    // The strategic map screen while it is shown, else null: the managers' map screen
    // (services/MapScreen.h), which the screen installs when it is made and which the view
    // manager takes back when screen 2013 is left and installs again in the map's set-up.
    TView* GetMapScreen() const;
    // True while one of the view manager's waits runs.
    bool IsWaiting() const { return fWaitDepth > 0; }

    // The program's runner of the developer's set-up dialog: true on OK, with the set-up
    // edited. None installed: the dialog is not shown.
    using OptionsDialogRunner = bool (*)(GameSetup& setup);
    static OptionsDialogRunner SetOptionsDialogRunner(OptionsDialogRunner runner);

protected:
    // The screen's set-up after a build or in a refresh (refresh: shown again).
    virtual void SetUpScreen(std::int16_t screen, std::int16_t param, bool refresh);
    // What leaving the current screen asks for.
    virtual void LeaveScreen(std::int16_t screen);

    // The preamble of the screens with a toolbar: the info bar, the screen's own button
    // (greyed, its help 10032/help), the query button and the main view's help.
    void ScreenPreamble(std::int32_t ownButton, std::int16_t helpIndex);
    // The info bar is the screen's 'curs' view, its text and shadow in those colour codes.
    void UseScreenInfoBar(std::int16_t textCode = 5, std::int16_t shadowCode = 0);

private:
    void ShowScreenNow(std::int16_t screen, std::int16_t param);
    void CloseScreen();
    void TellHelpManager(std::int16_t screen);
    void SetUpMapScreen();
    void SetUpTitleScreen();
    void SetUpTechnologyScreen();
    // The power prepares its orders; the rows bidding to buy are counted, the column
    // titles set, and a power without cargo space is told it cannot buy.
    void SetUpTradeScreen(std::int16_t country);
    // "food", "clot", "hard" and "furn" shown where the power's city needs more than it has
    // at hand (stock, this turn's output and goods on the way), each with its hover text.
    void ShowTradeShortages(TGreatPower* power);
    void SetUpTradeTitles();
    void SetUpNewAdvanceScreen(std::int16_t technology);
    void SetUpCountryIntroScreen();
    // The capital-site map: the country's open sites marked, its capital town to be
    // placed, the map scrolled to the country's centre.
    void SetUpCapitalSite(std::int16_t country);
    // The transport screen of the great power: the preamble, the two captions, then the
    // total row and every commodity's row filled.
    void SetUpTransportScreen(std::int16_t country);
    // The battle screens: the battle field 'DLOG' is valid as a whole and kept out of the
    // drawing of the picture it stands in.
    void SetUpBattleScreen();

    // A window of the template, from the asset manager or the view factory; null (with a
    // debug line) when it cannot be built.
    TWindow* BuildWindow(std::int16_t number, bool fromAssets);
    // Poses the window modally (SetModal first when `setModal`), runs `beforeClose` while
    // the window still stands, closes and frees it and answers the dismissing tag. A screen
    // asked for meanwhile is shown afterwards.
    std::int32_t PoseAndFree(TWindow* window, bool setModal, const std::function<void()>& beforeClose = {});
    // Centres the window in the frame (no redraw).
    void Centre(TWindow* window) const;
    // A numbered window from the asset manager, its content set up by `setUp`, centred and
    // posed; the dismissing tag (kNoDismissal when it could not be built).
    std::int32_t PoseContentWindow(std::int16_t number, const std::function<void(IWindowContent&)>& setUp);
    // The window from the asset manager, its "DLOG" handed to `give` (false: not the view
    // wanted), centred, posed, closed and freed; a missing window or view is reported.
    void PoseRecordWindow(std::int16_t number, const std::function<bool(TView&)>& give);
    // Enters and leaves a wait; leaving the outermost shows the screen held meanwhile.
    void BeginWait() { ++fWaitDepth; }
    void EndWait();

    std::int16_t fScreen = 0;
    std::int16_t fScreenParam = 0;
    Point fIncludeOffset;
    std::int16_t fBidRowCount = 0;

    int fWaitDepth = 0;
    bool fScreenHeld = false;
    std::int16_t fHeldScreen = 0;
    std::int16_t fHeldParam = 0;
    // Cleared when this object goes: a wait that outlived it stops touching it.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};
