/*
 * Switches the main window from one numbered screen to another and fills the new screen's views.
 * ShowScreen holds a request back while a wait runs; otherwise ShowScreenNow leaves the old
 * screen, replaces its include view by one built from the new template and lets SetUpScreen choose
 * the set-up. The set-ups find their views by tag and pass over those that are absent. fScreen
 * decides which screen is left and whether a request is only a refresh, and fScreenParam, usually
 * a country, is read again on leaving, so the old screen must be left before either changes.
 */
#include "screens/ViewMgr.h"

#include "screens/city/CityScreenLink.h"
#include "screens/diplomacy/CouncilView.h"
#include "screens/map/MapUberPicture.h"
#include "screens/MacViewMgr.h"
#include "screens/transport/TransportPanel.h"

#include <algorithm>
#include <string>

#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
#include "economy/Population.h"
#include "economy/City.h"
#include "map/WorldHooks.h"
#include "services/GameObjects.h"
#include "screens/HistoryView.h"
#include "screens/NewspaperView.h"
#include "services/MapScreen.h"
#include "screens/tech/TechViews.h"
#include "screens/trade/DealBook.h"
#include "screens/trade/TradeRows.h"
#include "services/ScreenNumbers.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "screens/ViewHelpers.h"
#include "framework/Application.h"
#include "framework/DeluxeText.h"
#include "framework/HostWindow.h"
#include "framework/NumberText.h"
#include "framework/Picture.h"
#include "framework/PictureViews.h"
#include "framework/SoundHook.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/View.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "host/AssetMgr.h"
#include "host/DisplayMgr.h"
#include "gfx/PaletteRoles.h"
#include "port/pixel/Palette.h"
#include "port/plat/EventLoop.h"
#include "port/plat/Failure.h"
#include "port/plat/Platform.h"
#include "port/plat/Tallies.h"

KV_IMPLEMENT_CLASS(TMissingScreenPanel, TView)
KV_IMPLEMENT_CLASS(TScreenIncludeView, TIncludeView)
KV_IMPLEMENT_CLASS(TViewMgr, TObject)

namespace {

// The panel's colours (game-palette indexes).
constexpr std::uint8_t kScreenColour = 17; // dark grey
constexpr std::uint8_t kPanelColour = 15;  // parchment
constexpr std::uint8_t kFrameColour = 3;   // dark frame
constexpr std::uint8_t kTitleColour = 1;   // ink
constexpr std::uint8_t kHintColour = 210;  // sepia (text code 4)

// The visited-screen bits of the simulation manager's flag word.
constexpr std::int32_t kVisitedDiplomacy = 0x0001;
constexpr std::int32_t kVisitedCity = 0x0010;
constexpr std::int32_t kVisitedTrade = 0x0100;
constexpr std::int32_t kVisitedTransport = 0x1000;

// String lists of the set-ups.
constexpr std::int16_t kToolbarHelpList = 10032;
constexpr std::int16_t kTradeTextList = 10033;
constexpr std::int16_t kMapHelpList = 10034;
// Its entries for the map panel's button that opens the technology screen ("mmap") and for
// the mini-map's own button ("info").
constexpr std::int16_t kTechnologyButtonHelp = 12;
constexpr std::int16_t kMiniMapButtonHelp = 13;
constexpr std::int16_t kTransportTextList = 10037;
constexpr std::int16_t kTitleHelpList = 10039;
constexpr std::int16_t kDealBookTextList = 10049;
constexpr std::int16_t kNewspaperSound = 5300;
// The sounds of the screens with a toolbar.
constexpr std::int16_t kTradeSound = 7003;
constexpr std::int16_t kDiplomacySound = 7004;
constexpr std::int16_t kCitySound = 7005;
constexpr std::int16_t kTransportSound = 7006;
constexpr std::int16_t kNewAdvanceSound = 6000;
constexpr std::int16_t kTechnologyTextList = 10063;
constexpr std::int16_t kTechnologyNameList = 10002;
constexpr std::int16_t kTechnologyTextLongList = 10062;
constexpr std::int16_t kArmyClassList = 10022;
constexpr std::int16_t kIntroTextList = 10047;

// The commodity rows of the trade screen (oil and fuel only once oil is known), and the
// bid-row count that keeps every buy bid off.
constexpr std::int16_t kOilCommodity = 6;
constexpr std::int16_t kFuelCommodity = 12;
constexpr std::int16_t kTradeRowCount = 17;
constexpr std::int16_t kNoBuyingRowCount = 5;

// The picture of each technology on the new-advance screen: 2199 + this offset.
constexpr std::int16_t kAdvancePictureBase = 2199;
// Indexed by technology number: technology 4 has offset 7 and so picture 2206. The 29 entries use
// the offsets 0 to 28 once each, and the array's size is also the range check in
// SetUpNewAdvanceScreen, so a new technology needs an entry here.
constexpr std::int16_t kAdvancePictureOffset[] = {0,  1,  3,  2,  7,  5,  6,  9,  10, 4,  8,  16, 12, 19, 22,
                                                  11, 17, 13, 14, 21, 15, 18, 26, 20, 23, 28, 24, 25, 27};

constexpr std::int32_t Tag(const char (&text)[5]) { return MakeId(text); }

TWindow* MainWindow() { return gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr; }


// When several bits are passed, one that is set is enough. Without a simulation manager no screen
// counts as visited.
bool Visited(std::int32_t bits) { return gSimMgr && (gSimMgr->fFlags & bits) != 0; }

void MarkVisited(std::int32_t bits) {
    if (gSimMgr) gSimMgr->SetFlag(bits);
}

void Paint(const Rect& rect, std::uint8_t index) {
    RGBForeColor(pixel::PaletteIndexValue(index));
    PaintRect(&rect);
}

// One line centred on x with its baseline at y.
void DrawCentred(const std::string& text, std::int32_t x, std::int32_t y, FontNumber font, short size,
                 std::uint8_t index) {
    // Font, face and size must be set before StringWidth, which measures with the port's current
    // text settings. A text 100 pixels wide centred on x = 180 then starts at 130.
    TextFont(font);
    TextFace(0);
    TextSize(size);
    RGBForeColor(pixel::PaletteIndexValue(index));
    MoveTo(static_cast<short>(x - StringWidth(text) / 2), static_cast<short>(y));
    DrawString(text);
}

void Help(std::int32_t tag, const std::string& text) { SetMainSubviewHelpText(text, tag); }
void Help(std::int32_t tag, std::int16_t list, std::int16_t entry) { Help(tag, GetGameString(list, entry)); }

// A text view of the screen with a drop-shadow style and a text.
void ShadowTitle(std::int32_t tag, std::int16_t size, std::int16_t shadow, std::int16_t colour,
                 const std::string& text, bool redraw) {
    auto* view = dynamic_cast<TStaticText*>(FindMainSubview(tag));
    if (!view) return;
    // The style goes first so that, when a redraw is asked for, the text is drawn with its final
    // colours.
    SetDropShadowTextStyle(view, 0, size, shadow, colour);
    view->SetText(text, redraw);
}

// Does nothing when the view with that tag is absent or is no tool bar. RefreshToolBar passes
// false for helpTexts and so leaves the help as the screen's set-up made it.
void ToolbarShowsTreasury(std::int32_t tag, std::int16_t country, bool helpTexts) {
    auto* toolbar = dynamic_cast<IToolBar*>(FindMainSubview(tag));
    if (!toolbar) return;
    toolbar->ShowTreasuryAndDate(country);
    if (helpTexts) toolbar->SetHelpTexts();
}

void ToolbarHelpTexts(std::int32_t tag) {
    if (auto* toolbar = dynamic_cast<IToolBar*>(FindMainSubview(tag))) toolbar->SetHelpTexts();
}

void RedrawMainView() {
    if (TView* main = FindMainSubview(kMainViewId)) main->ForceRedraw();
}

// One runner serves the whole program and is not tied to a view manager's lifetime. While it is
// null, ShowOptionsDialog does nothing.
TViewMgr::OptionsDialogRunner gOptionsDialogRunner = nullptr;

} // namespace

// --- the panel of a missing screen -------------------------------------------------------------

void TMissingScreenPanel::SetScreen(std::int16_t screen) {
    // Called when the panel is made and again when the same missing screen is asked for once more.
    // Either way the screen is counted and the panel accepts one more click.
    plat::CountPlaceholderPanel(screen);
    fScreen = screen;
    fCanContinue = true;
    ForceRedraw();
}

void TMissingScreenPanel::Draw(const Rect&) {
    Rect extent;
    GetExtent(extent);
    Paint(extent, kScreenColour);
    const std::int32_t cx = extent.width() / 2;
    const std::int32_t cy = extent.height() / 2;
    // The panel is 360 by 140 pixels around the view's centre: in a view of 640 by 480 it runs
    // from (140, 170) to (500, 310). The parchment is painted 3 pixels further in over the frame
    // colour, which leaves the border.
    const Rect panel{cx - 180, cy - 70, cx + 180, cy + 70};
    Paint(panel, kFrameColour);
    Paint(Rect{panel.left + 3, panel.top + 3, panel.right - 3, panel.bottom - 3}, kPanelColour);
    DrawCentred("Screen " + std::to_string(fScreen), cx, cy + 4, kBelweFont, 28, kTitleColour);
    if (fCanContinue) DrawCentred("Click to continue", cx, panel.bottom - 18, kSystemFont, 12, kHintColour);
}

void TMissingScreenPanel::DoMouseCommand(Point, InputEventRecord*, std::int32_t, std::int32_t) {
    if (!fCanContinue) return;
    // Cleared before the next phase is posted, so a second click on the panel cannot post another
    // one. SetScreen arms it again.
    fCanContinue = false;
    ForceRedraw();
    if (gSimMgr) gSimMgr->PostNextPhase();
}

// --- the include view of a screen ---------------------------------------------------------------

void TScreenIncludeView::FinishCreate(std::int32_t) {
    if (fSuperView) {
        SetLocation(Point{}, false);
        SetSize(fSuperView->GetSize(), false);
    }
    TView* built = gViewFactory ? gViewFactory->CreateViewIn(0, this, fTemplateNumber, fOffset) : nullptr;
    // ShowScreenNow reads this through IsBuilt to decide whether a set-up may run. A missing view
    // factory counts as a failed build, just like a missing template.
    fBuilt = built != nullptr;
    if (!fBuilt) {
        auto* panel = new TMissingScreenPanel();
        panel->IView(0, this, Point{}, GetSize());
        panel->SetId(kMissingScreenPanelId);
        panel->SetScreen(fTemplateNumber);
    }
    if (fHostWindow) fHostWindow->SendMessage(kIncludeViewMessage, 1, 0);
}

// --- the view manager ---------------------------------------------------------------------------

TViewMgr::TViewMgr() = default;

// The flag is shared with ShowCountryIntroAndWait, whose copy outlives this object; clearing it
// tells that wait to touch no member any more.
TViewMgr::~TViewMgr() { *fAlive = false; }

// Only the base class takes data from the stream. The screen state starts from zero, so the next
// request for a screen other than 0 is not mistaken for a refresh.
void TViewMgr::ReadFrom(TStream& stream) {
    TObject::ReadFrom(stream);
    fScreen = 0;
    fScreenParam = 0;
    fIncludeOffset = Point{};
    fBidRowCount = 0;
}

// Returns the runner that was installed before, so that a caller who replaces it for a while can
// put it back.
TViewMgr::OptionsDialogRunner TViewMgr::SetOptionsDialogRunner(OptionsDialogRunner runner) {
    const OptionsDialogRunner previous = gOptionsDialogRunner;
    gOptionsDialogRunner = runner;
    return previous;
}

void TViewMgr::ShowOptionsDialog() {
    if (!gOptionsDialogRunner || !gSimMgr) return;
    // The dialog starts from the default setup, not from the one in force, and a false answer
    // leaves the simulation manager's setup as it was.
    GameSetup setup = kDefaultSetup;
    if (gOptionsDialogRunner(setup)) gSimMgr->SetSetup(setup);
}

void TViewMgr::PlaySoundEffect(std::int16_t sound) { SoundHook().PlaySound(sound, 0, 1); }

// Queues the request for the main window's message loop instead of switching at once; without a
// main window it is dropped. The cast through the signed pointer-sized type extends the sign, so a
// negative number such as -1 can be narrowed back to -1 by the receiver.
void PostShowScreenRequest(std::int16_t screen) {
    if (plat::MessageTarget* frame = GetMainWindowTarget())
        plat::Loop().post(frame, kShowScreenRequest,
                          static_cast<std::uintptr_t>(static_cast<std::intptr_t>(screen)));
}

void TViewMgr::PostShowScreen(std::int16_t screen) { PostShowScreenRequest(screen); }

void TViewMgr::ShowScreen(std::int16_t screen, std::int16_t param) {
    // Black on white is restored ahead of the early returns, so even a request that is dropped or
    // held resets the drawing colours.
    RGBForeColor(0x000000);
    RGBBackColor(0xFFFFFF);
    // A request made during automatic advance is dropped for good, unlike one made during a wait,
    // which is kept.
    if (ShouldAutoAdvance()) return;
    if (fWaitDepth > 0) {
        // A wait runs below: the screen it waits on stays until the wait ends.
        fScreenHeld = true;
        // There is room for one request only: a later one in the same wait replaces it, and
        // EndWait shows the one that is left.
        fHeldScreen = screen;
        fHeldParam = param;
        return;
    }
    ShowScreenNow(screen, param);
}

void TViewMgr::ShowScreenNow(std::int16_t screen, std::int16_t param) {
    if (gDisplayMgr) gDisplayMgr->fLastRenderTag = 0;
    // Must run while the old views and the old fScreenParam still stand, since leaving the trade
    // screen reads the bids from its rows and gives them to that country. It also runs when the
    // same screen is shown again, so the bids are taken over before the rows are filled anew.
    LeaveScreen(fScreen);
    if (screen == kNoScreen) {
        CloseScreen();
        return;
    }
    // The same number again keeps the views and only repeats the set-up. The parameter is stored
    // first because set-ups read fScreenParam as well as the value passed to them.
    if (screen == fScreen) {
        fScreenParam = param;
        TWindow* main = MainWindow();
        auto* include = main ? dynamic_cast<TScreenIncludeView*>(main->FindSubView(kScreenIncludeId)) : nullptr;
        if (include && !include->IsBuilt()) {
            // The panel stands in for the screen: it lets the player continue once more.
            if (auto* panel = dynamic_cast<TMissingScreenPanel*>(include->FindSubView(kMissingScreenPanelId)))
                panel->SetScreen(screen);
        } else {
            SetUpScreen(screen, param, true);
        }
    } else {
        if (gAssetMgr) gAssetMgr->LoadScreenAssets(screen);
        TWindow* main = MainWindow();
        bool built = false;
        if (main) {
            main->Open();
            // The old include view goes before the new one is made: both carry kScreenIncludeId,
            // and a look-up by tag must not find a button of the screen before. Its area is marked
            // for redrawing while it still has a place in the window.
            if (TView* previous = main->FindSubView(kScreenIncludeId)) {
                previous->ForceRedraw();
                previous->Free();
            }
        }
        // The new-advance screen's parameter is a technology, not a country. Keeping it out of
        // fScreenParam leaves the country of the screen before in place, and the set-up gets the
        // technology as its argument.
        if (screen != kScreenNewAdvance) fScreenParam = param;
        if (main) {
            auto* include = new TScreenIncludeView();
            include->IIncludeView(0, main, screen, fIncludeOffset, "", 1);
            include->FinishCreate(0);
            include->SetId(kScreenIncludeId);
            include->ForceRedraw();
            built = include->IsBuilt();
            if (gDisplayMgr && built && FindMainSubview(kMainViewId)) gDisplayMgr->BlitMainWorld(screen);
        }
        // Changed after the build but before the set-up, so that a RefreshToolBar during the
        // set-up already picks the new screen's tool bar.
        fScreen = screen;
        // A screen without its template has none of the views its set-up fills.
        if (built) SetUpScreen(screen, param, false);
    }
    TellHelpManager(screen);
}

void TViewMgr::CloseScreen() {
    // With no screen recorded, the next request builds its screen from the template, even if it is
    // the one just closed. The main window is only closed and ShowScreenNow opens it again,
    // whereas the windows tagged "mapW" and "trnW" are freed.
    fScreen = kNoScreen;
    if (TWindow* main = MainWindow()) main->Close();
    TWindowIterator windows;
    for (TWindow* window = windows.First(); windows.More(); window = windows.Next()) {
        const std::int32_t tag = window->GetId();
        if (tag == Tag("mapW") || tag == Tag("trnW")) window->CloseAndFree();
    }
}

void TViewMgr::TellHelpManager(std::int16_t screen) {
    if (IHelpMgr* help = Services().helpMgr) {
        help->CheckPhase();
        help->ScreenEntered(screen);
        help->ScreenShown(screen);
    }
}

// The map service is an interface, so the cast crosses over to the view behind it. The result is
// null while no map is open or when the open one is not a view.
TView* TViewMgr::GetMapScreen() const {
    IMapScreen& screen = MapScreenService();
    return screen.IsOpen() ? dynamic_cast<TView*>(&screen) : nullptr;
}

// Gets the number of the screen that is still shown, not of the one to come. A screen whose edits
// live only in its views needs a case here, because those views are freed soon afterwards.
void TViewMgr::LeaveScreen(std::int16_t screen) {
    switch (screen) {
    case kScreenTrade:
    case kScreenTradeWithOil: ApplyTradeScreenOrders(); break;
    // The map is the managers' map screen only while it is shown; its set-up makes it so
    // again when it is shown anew.
    case kScreenMap: SetMapScreenService(nullptr); break;
    case kScreenCity: LeaveCityScreen(); break;
    default: break;
    }
}

// The parameter is usually a country, but a technology for the new-advance screen. The transport,
// map and country introduction set-ups use fScreenParam instead, so ShowScreenNow has to store it
// before calling this.
void TViewMgr::SetUpScreen(std::int16_t screen, std::int16_t param, bool refresh) {
    // Shown again, these screens are redrawn before their set-up runs.
    if (refresh) {
        switch (screen) {
        case kScreenDiplomacy:
        case kScreenTrade:
        case kScreenTradeWithOil:
        case kScreenCity:
        case kScreenMap:
        case kScreenTransport:
        case kScreenTechnology:
        case kScreenDealBook:
            if (TWindow* main = MainWindow()) main->ForceRedraw();
            break;
        case kScreenDiplomacyResolution:
            // A refresh of this screen moves on to the next proposal and skips the set-up below,
            // which is meant for the first showing.
            ShowNextProposal(LocalGreatPower(), LocalGreatPower(), kRefreshProposalCode);
            return;
        // These two go on to the set-up without a redraw beforehand: the newspaper lays out its
        // page again, while the battle report's case does nothing.
        case kScreenBattleReport:
        case kScreenNewspaper: break;
        default: return; // nothing to refresh
        }
    }
    switch (screen) {
    case kScreenDiplomacy:
        MarkVisited(kVisitedDiplomacy);
        PlaySoundEffect(kDiplomacySound);
        ScreenPreamble(Tag("dipl"), 28);
        break;
    case kScreenTrade:
    case kScreenTradeWithOil:
        PlaySoundEffect(kTradeSound);
        MarkVisited(kVisitedTrade);
        ScreenPreamble(Tag("trad"), 27);
        SetUpTradeScreen(param);
        break;
    case kScreenCity:
        MarkVisited(kVisitedCity);
        PlaySoundEffect(kCitySound);
        ScreenPreamble(Tag("city"), 29);
        SetUpCityScreen(FindMainSubview(kMainViewId));
        break;
    case kScreenMap: SetUpMapScreen(); break;
    case kScreenTransport: SetUpTransportScreen(fScreenParam); break;
    case kCouncilScreen:
        UseScreenInfoBar(5, 0);
        // Its tool bar's season and treasury, as on every screen whose tool bar holds them.
        ToolbarShowsTreasury(Tag("tool"), LocalGreatPower(), true);
        if (auto* council = dynamic_cast<TCouncilView*>(FindMainSubview(kMainViewId))) council->StartVoteCount();
        break;
    // The report's map makes its info bar current in its own colours.
    case kScreenBattleReport: break;
    case kScreenDiplomacyResolution:
        ToolbarShowsTreasury(Tag("tool"), LocalGreatPower(), true); // the desk's season and treasury
        RedrawMainView();
        UseScreenInfoBar();
        Help(kMainViewId, "");
        break;
    case kScreenTradeResolution:
        RedrawMainView();
        UseScreenInfoBar();
        Help(kMainViewId, "");
        break;
    case kScreenDealBook: SetUpDealBookScreen(param); break;
    case kHistoryScreen: ShowHistory(param); break;
    case kBattleScreen:
    case kNavalBattleScreen: SetUpBattleScreen(); break;
    case kScreenNewspaper: SetUpNewspaperScreen(param); break;
    case kScreenNewAdvance: SetUpNewAdvanceScreen(param); break;
    case kScreenTechnology: SetUpTechnologyScreen(); break;
    case kScreenCountryIntro: SetUpCountryIntroScreen(); break;
    case kScreenTitle: SetUpTitleScreen(); break;
    case kScreenLoadSave:
    case kScreenHighScores: RedrawMainView(); break;
    case kScenarioScreen:
        RedrawMainView();
        // The string lives until the end of this statement, so the pointer stays valid throughout
        // the call; do not split the two apart without keeping the string in a variable.
        SetStaticText(FindMainSubview(Tag("labl")), 0, 14, 4, kJustCenter, GetGameString(kTitleHelpList, 4).c_str());
        break;
    default: break;
    }
}

void TViewMgr::SetUpTransportScreen(std::int16_t country) {
    PlaySoundEffect(kTransportSound);
    RedrawMainView();
    MarkVisited(kVisitedTransport);
    ScreenPreamble(Tag("tran"), 30);
    ShadowTitle(Tag("titL"), 18, 4, 5, GetGameString(kTransportTextList, 5), false);
    ShadowTitle(Tag("titR"), 18, 4, 5, GetGameString(kTransportTextList, 6), false);
    TView* main = FindMainSubview(kMainViewId);
    if (!main) return;
    TMacViewMgr* rows = gMacViewMgr;
    // Starts at -1, so the row filler runs once more than there are commodities and has to accept
    // -1 as a row.
    for (std::int16_t k = -1; k < kCommodityCount; ++k) {
        // The sprite-strip manager fills the rows when there is one; otherwise FillTransportRow
        // does it with the same arguments, so a change to the range affects both.
        if (rows) rows->FillCommodityPanel(k, country, main);
        else FillTransportRow(k, country, main);
    }
}

void TViewMgr::UseScreenInfoBar(std::int16_t textCode, std::int16_t shadowCode) {
    auto* bar = dynamic_cast<TInfoBar*>(FindMainSubview(Tag("curs")));
    if (!bar) return;
    // Makes this screen's bar the shared current one. The colours are set only if the bar is also
    // a TInfoBarText; another kind of bar becomes current with the colours it has.
    gInfoBar = bar;
    if (auto* text = dynamic_cast<TInfoBarText*>(bar)) text->SetColors(textCode, shadowCode);
}

void TViewMgr::ScreenPreamble(std::int32_t ownButton, std::int16_t helpIndex) {
    UseScreenInfoBar();
    // The button that leads to the screen now open is disabled, and helpIndex names the entry of
    // the tool-bar help list that it shows meanwhile. A screen without that button still gets the
    // rest of the preamble.
    if (TView* button = FindMainSubview(ownButton)) {
        if (auto* picture = dynamic_cast<TPicture*>(button))
            picture->SetPicture(static_cast<std::int16_t>(picture->GetPictureId() + 1), false);
        button->SetEnable(false, false);
        SetViewHelpText(GetGameString(kToolbarHelpList, helpIndex), button);
    }
    ToolbarHelpTexts(Tag("topB"));
    // Reads the country from fScreenParam, which must therefore be stored before a set-up calls
    // this.
    ToolbarShowsTreasury(Tag("tool"), fScreenParam, true);
    Help(Tag("quer"), kToolbarHelpList, 2);
    Help(kMainViewId, "");
}

void TViewMgr::SetUpTradeScreen(std::int16_t country) {
    auto* power = dynamic_cast<TGreatPower*>(GreatPowerObject(country));
    if (power) {
        // The orders are prepared before they are counted, and only a row whose order is exactly
        // kBuyBid adds to the count. Without a power the count keeps its former value.
        power->PrepareTradeOrders();
        fBidRowCount = 0;
        for (std::int16_t k = 0; k < kTradeRowCount; ++k)
            if (power->GetTradeOrder(k) == kBuyBid) ++fBidRowCount;
    }
    SetUpTradeTitles();
    if (auto* capacity = dynamic_cast<TNumberText*>(FindMainSubview(Tag("mCap")))) {
        SetDropShadowNumberStyle(capacity, 0, 12, 5, 0);
        capacity->SetJustification(kJustCenter, false);
        capacity->SetValue(power ? power->GetCargoCapacityLeft() : 0, 0);
    }
    ShowTradeShortages(power);
    if (power && power->GetCargoCapacityLeft() == 0) {
        // Without ships nothing can be bought: every buy bid stays off.
        ShowPhaseMessage(GetGameString(kTradeTextList, 18));
        // Replaces the real count after it was taken and before the rows below are set up; moving
        // it after the loop would set the rows up with the real count.
        fBidRowCount = kNoBuyingRowCount;
    }
    const bool oil = TradeOilAvailable();
    for (std::int16_t k = 0; k < kTradeRowCount; ++k) {
        TView* row = FindMainSubview(kTradeRowTags[static_cast<std::size_t>(k)]);
        if (!row) continue;
        if (auto* cluster = dynamic_cast<TTradeCluster*>(row)) SetUpTradeRow(*cluster, k, power);
        // The row is freed only after its set-up, and the continue keeps the help line below from
        // using a freed view. ApplyTradeScreenOrders later finds no view for these two rows and
        // passes over them.
        if (!oil && (k == kOilCommodity || k == kFuelCommodity)) {
            // Without oil its two rows leave the screen.
            row->Free();
            continue;
        }
        SetViewHelpText(GetCommodityName(k), row);
    }
}

void TViewMgr::ShowTradeShortages(TGreatPower* power) {
    // A power without a city (none yet, or a screen shown for no power) has no markers.
    TCity* city = power ? power->City() : nullptr;
    if (!city) return;
    TPopulationMgr* population = city->Population();
    // Without a population or its table of needs, a need counts as 0, so no marker reports a
    // shortage.
    const std::int16_t* needs = population ? population->GetNeeds() : nullptr;
    const auto need = [needs](std::int16_t c) { return needs ? needs[c] : std::int16_t{0}; };
    const auto made = [city](std::int16_t c) {
        const TProductionOrder* order = city->Order(c);
        return order ? order->Quantity() : std::int16_t{0};
    };
    // Adds in 32 bits and narrows the total to 16 at the end, so a total has to stay within the
    // 16-bit range.
    const auto sum = [](std::initializer_list<std::int32_t> values) {
        std::int32_t total = 0;
        for (const std::int32_t v : values) total += v;
        return static_cast<std::int16_t>(total);
    };
    struct Marker {
        std::int32_t tag;
        std::int16_t needed;
        std::int16_t atHand;
        std::int16_t entry;
    };
    // Food is pooled: the needs for grain, produce and livestock are set against the canned food
    // in stock plus the transported canned food, grain, produce, fish and livestock. The other
    // three compare one commodity with its stock, production and transport: a need of 5 clothing
    // against 2 in stock, 1 made and 1 transported leaves 4 at hand, which is short. A need met
    // exactly is not short.
    const Marker markers[] = {
        {Tag("food"), sum({need(kGrain), need(kProduce), need(kLivestock)}),
         sum({city->Stock(kCannedFood), power->GetTransport(kCannedFood), power->GetTransport(kGrain),
              power->GetTransport(kProduce), power->GetTransport(kFish), power->GetTransport(kLivestock)}),
         4},
        {Tag("clot"), need(kClothing), sum({city->Stock(kClothing), made(kClothing), power->GetTransport(kClothing)}), 5},
        {Tag("hard"), need(kHardware), sum({city->Stock(kHardware), made(kHardware), power->GetTransport(kHardware)}), 6},
        {Tag("furn"), need(kFurniture), sum({city->Stock(kFurniture), made(kFurniture), power->GetTransport(kFurniture)}),
         7},
    };
    for (const Marker& marker : markers) {
        TView* view = FindMainSubview(marker.tag);
        if (!view) continue;
        // A marker shows a need that what is at hand does not meet.
        const bool short_ = marker.needed > marker.atHand;
        view->SetShown(short_, false);
        // The help for a met need stands four entries after the one for a shortage: food uses
        // entry 4 when short and 8 otherwise.
        SetViewHelpText(GetGameString(kTradeTextList, static_cast<std::int16_t>(marker.entry + (short_ ? 0 : 4))), view);
    }
}

// Collects the bids from the row views, so it must run before those are freed, and uses
// fScreenParam, so also before that changes. The orders are saved once, after the last row is
// applied.
void TViewMgr::ApplyTradeScreenOrders() {
    auto* power = dynamic_cast<TGreatPower*>(GreatPowerObject(fScreenParam));
    if (!power) return;
    for (std::int16_t k = 0; k < kTradeRowCount; ++k)
        if (auto* row = dynamic_cast<TTradeCluster*>(FindMainSubview(kTradeRowTags[static_cast<std::size_t>(k)])))
            ApplyTradeRow(*row, *power);
    power->SaveTradeOrders();
}

void TViewMgr::SetUpTradeTitles() {
    ShadowTitle(Tag("topT"), 16, 5, 0, GetGameString(kTradeTextList, 12), false);
    ShadowTitle(Tag("comT"), 12, 5, 0, GetGameString(kTradeTextList, 13), false);
    ShadowTitle(Tag("ordT"), 12, 5, 0, GetGameString(kTradeTextList, 14), false);
    // Naming std::pair in the first element gives the list its element type; the plain braces
    // after it convert to that type.
    for (const auto& [tag, entry] : {std::pair{Tag("priT"), 15}, {Tag("avaT"), 16}, {Tag("qtyT"), 17}}) {
        const std::string text = GetGameString(kTradeTextList, static_cast<std::int16_t>(entry));
        SetStaticText(FindMainSubview(tag), 0, 12, 1, kJustLeft, text.c_str());
    }
    Help(Tag("mPic"), kTradeTextList, 3);
}

void TViewMgr::SetUpMapScreen() {
    UseScreenInfoBar();
    ToolbarShowsTreasury(Tag("tbr1"), fScreenParam, true);
    ToolbarHelpTexts(Tag("tool"));
    struct ScreenButton {
        std::int32_t tag;
        std::int32_t visitedBit;
        std::int16_t visitedPicture;
        std::int16_t unvisitedPicture;
        std::int16_t visitedHelp;
    };
    static constexpr ScreenButton kButtons[] = {
        {MakeId("dipl"), kVisitedDiplomacy, 9433, 9441, 20},
        {MakeId("trad"), kVisitedTrade, 9435, 9443, 19},
        {MakeId("city"), kVisitedCity, 9437, 9445, 21},
        {MakeId("tran"), kVisitedTransport, 9439, 9447, 22},
    };
    // Before the diplomacy screen has been visited, its button shows picture 9441 with help entry
    // 24; afterwards it shows 9433 with entry 20. The bits are set by the set-ups of the four
    // screens.
    for (const ScreenButton& b : kButtons) {
        const bool visited = Visited(b.visitedBit);
        if (auto* picture = dynamic_cast<TPicture*>(FindMainSubview(b.tag)))
            picture->SetPicture(visited ? b.visitedPicture : b.unvisitedPicture, false);
        // The help of an unvisited screen's button is four entries further on.
        Help(b.tag, kToolbarHelpList, static_cast<std::int16_t>(visited ? b.visitedHelp : b.visitedHelp + 4));
    }
    if (TView* main = FindMainSubview(kMainViewId)) {
        SetViewHelpText("", main);
        // Registers the view as the map that other code reaches through the service. LeaveScreen
        // withdraws it by passing null before the view is freed, and the two must stay paired.
        if (auto* screen = dynamic_cast<IMapScreen*>(main)) SetMapScreenService(screen);
        if (auto* screen = dynamic_cast<TMapUberPicture*>(main)) screen->ShowMiniMap();
    }
    // The zoom button carries one tag or the other, and both get the same help entry. If neither
    // is there, the call finds no view and does nothing.
    Help(FindMainSubview(Tag("ZmOt")) ? Tag("ZmOt") : Tag("ZmIn"), kMapHelpList, 5);
    // "mmap" opens the technology screen; a panel whose button is still "info" (the mini-map
    // shown) would hide the mini-map with it, which needs words of its own.
    if (FindMainSubview(Tag("mmap"))) Help(Tag("mmap"), kMapHelpList, kTechnologyButtonHelp);
    else Help(Tag("info"), kMapHelpList, kMiniMapButtonHelp);
    for (const std::int32_t toolbar : {Tag("uciv"), Tag("uarm"), Tag("unav")}) {
        TView* bar = FindMainSubview(toolbar);
        if (!bar) continue;
        // Looks inside the one tool bar and not in the whole window, because the bars share tags:
        // "done" and "dfnd" are asked for in all three, "back" and "garr" in two.
        const auto help = [bar](std::int32_t tag, const std::string& text) {
            if (TView* view = bar->FindSubView(tag)) view->SetHelpText(text);
        };
        help(toolbar == Tag("unav") ? Tag("next") : Tag("latr"), GetGameString(kMapHelpList, 0));
        help(Tag("dfnd"), GetGameString(kMapHelpList, 1));
        help(Tag("done"), GetGameString(kMapHelpList, 4));
        if (toolbar == Tag("uciv")) {
            help(Tag("unit"), GetGameString(kMapHelpList, 14));
            help(Tag("back"), "");
            help(Tag("garr"), GetGameString(kMapHelpList, 15));
        } else if (toolbar == Tag("uarm")) {
            static constexpr std::int32_t kClassButtons[] = {MakeId("pic0"), MakeId("pic1"), MakeId("pic2"),
                                                             MakeId("pic3"), MakeId("pic4"), MakeId("pic5"),
                                                             MakeId("pic6"), MakeId("pic7"), MakeId("pic8"),
                                                             MakeId("pic9")};
            // Button "pic0" takes entry 0 of the class list and so on to "pic9", so the order of
            // the tags must follow the order of that list.
            for (std::int16_t i = 0; i < 10; ++i) help(kClassButtons[i], GetGameString(kArmyClassList, i));
            help(Tag("garr"), GetGameString(kMapHelpList, 7));
        } else {
            help(Tag("back"), "");
            help(Tag("bomb"), GetGameString(kMapHelpList, 8));
            help(Tag("agr0"), GetGameString(kMapHelpList, 9));
            help(Tag("agr1"), GetGameString(kMapHelpList, 10));
            help(Tag("agr2"), GetGameString(kMapHelpList, 11));
        }
    }
    // The map opens on the next unit awaiting orders, with its tool bar. A selection the
    // managers kept from the map shown before is replaced: without its tool bar it would
    // leave a click on that unit's own tile with nothing to do.
    if (auto* screen = dynamic_cast<TMapUberPicture*>(FindMainSubview(kMainViewId))) {
        // Checked before a unit is selected: if the map lacks this view, the nil pointer is
        // reported and no unit is selected.
        if (!screen->FindSubView(MakeId("DLOG"))) {
            KV_NIL_POINTER();
            return;
        }
        screen->SelectNextUnit();
    }
}

void TViewMgr::SetUpTitleScreen() {
    // Cleared first so that, if the title screen has no info bar, the bar of an earlier screen
    // does not stay current.
    gInfoBar = nullptr;
    UseScreenInfoBar(4, 5);
    if (auto* bar = dynamic_cast<TInfoBarText*>(FindMainSubview(Tag("curs")))) {
        bar->SetStyleAndColor(MakeTextStyle(0, 14, 5), true);
        bar->SetJustification(kJustCenter, false);
        // SetShadow is given the converted value here and not the colour code 4 itself, unlike
        // UseScreenInfoBar, which takes codes.
        std::uint32_t shadow = 0;
        ColorCodeToIndex(4, shadow);
        bar->SetShadow(shadow, true);
    }
    Help(kMainViewId, "");
    for (const auto& [tag, entry] : {std::pair{Tag("rand"), 40}, {Tag("load"), 1}, {Tag("mult"), 2},
                                     {Tag("high"), 3}, {Tag("scen"), 4}, {Tag("quit"), 9}}) {
        Help(tag, kTitleHelpList, static_cast<std::int16_t>(entry));
    }
}

// Pays no heed to the parameter given to ShowScreen: the treasury and the page are those of the
// local great power.
void TViewMgr::SetUpTechnologyScreen() {
    ToolbarShowsTreasury(Tag("tool"), LocalGreatPower(), true);
    UseScreenInfoBar();
    ShadowTitle(Tag("ttl1"), 14, 3, 1, GetGameString(kTechnologyTextList, 4), true);
    ShadowTitle(Tag("ttl2"), 14, 3, 1, GetGameString(kTechnologyTextList, 5), true);
    ShadowTitle(Tag("ttl3"), 14, 3, 1, GetGameString(kTechnologyTextList, 6), true);
    Help(kMainViewId, "");
    Help(Tag("page"), "");
    if (auto* page = dynamic_cast<TTechStorePage*>(FindMainSubview(Tag("page")))) page->FillItems(LocalGreatPower());
}

void TViewMgr::SetUpNewAdvanceScreen(std::int16_t technology) {
    Help(Tag("quer"), kToolbarHelpList, 2);
    ToolbarShowsTreasury(Tag("tool"), LocalGreatPower(), true);
    UseScreenInfoBar();
    TView* main = FindMainSubview(kMainViewId);
    if (!main) return;
    // A technology outside the offset table leaves the picture that the template brought; the
    // check must precede the indexing.
    if (auto* picture = dynamic_cast<TPicture*>(main);
        picture && technology >= 0 && technology < static_cast<std::int16_t>(std::size(kAdvancePictureOffset)))
        picture->SetPicture(static_cast<std::int16_t>(kAdvancePictureBase + kAdvancePictureOffset[technology]), true);
    if (auto* text = dynamic_cast<TStaticText*>(main->FindSubView(Tag("text")))) {
        // The long texts are numbered one lower than the names: technology 5 takes entry 5 of the
        // names and entry 4 of the long texts. The two carriage returns leave a blank line between
        // them.
        text->SetText(GetGameString(kTechnologyNameList, technology) + "\r\r" +
                          GetGameString(kTechnologyTextLongList, static_cast<std::int16_t>(technology - 1)),
                      true);
        text->SetTextStyle(MakeTextStyle(0, 12, 4), false);
        text->SetJustification(-2, false);
    }
    PlaySoundEffect(kNewAdvanceSound);
    if (TWindow* window = MainWindow()) window->Update();
}

void TViewMgr::SetUpDealBookScreen(std::int16_t power) {
    UseScreenInfoBar();
    Help(kMainViewId, "");
    if (auto* title = dynamic_cast<TStaticText*>(FindMainSubview(Tag("titL")))) {
        SetDropShadowTextStyle(title, 0, 18, 4, 5);
        title->SetJustification(kJustCenter, false);
        title->SetText(GetGameString(kDealBookTextList, 0), false);
    }
    // Everything beyond the title, the info bar and the help is left to the main view's Open,
    // which runs only if that view is a deal book.
    if (auto* book = dynamic_cast<TDealBookPicture*>(FindMainSubview(kMainViewId))) book->Open(power);
}

void TViewMgr::SetUpNewspaperScreen(std::int16_t country) {
    PlaySoundEffect(kNewspaperSound);
    // Also reached when the screen is refreshed; DrawPaper drops the texts of the previous page,
    // so they do not pile up.
    if (auto* page = dynamic_cast<TNewspaperView*>(FindMainSubview(kMainViewId))) page->DrawPaper(country);
    if (TWindow* main = MainWindow()) main->Update();
}

void TViewMgr::ShowHistory(std::int16_t country) {
    ToolbarShowsTreasury(Tag("tool"), country, false);
    const TGreatPower* power = GreatPowerCountry(country);
    if (!power) return;
    // The list holds the newest event first; event i (1-based, oldest first) is at
    // position n - i + 1.
    const TPtrList& history = power->History();
    const std::int32_t n = history.GetCount();
    // Only the newest kHistoryRows events fit. With two more events than rows, first is 3 and the
    // two oldest are left out; with fewer events it is 1. With none, the loop does not run.
    const std::int32_t first = std::max<std::int32_t>(1, n - (kHistoryRows - 1));
    for (std::int32_t i = first; i <= n; ++i) {
        // The list counts from 1: of three events, i = 1 reads position 3, the oldest, for the top
        // row, and i = 3 reads position 1.
        const auto* event = static_cast<const THistoryEvent*>(history.At(n - i + 1));
        auto* row = dynamic_cast<TStaticText*>(FindMainSubview(HistoryRowTag(static_cast<int>(i - first))));
        if (!event || !row) continue;
        // Only rows that receive an event are shown and enabled; those beyond the history's length
        // stay as the template made them.
        row->SetShown(true, true);
        row->SetEnable(true, true);
        row->SetText(HistoryLine(*event), true);
    }
}

void TViewMgr::SetUpBattleScreen() {
    TView* field = FindMainSubview(Tag("DLOG"));
    if (!field) {
        KV_NIL_POINTER();
        return;
    }
    // The field is valid as a whole; the frame around it is painted. The host takes the
    // rectangle as given, so the field's place on it (not its own extent) is validated.
    Rect extent, global;
    field->GetExtent(extent);
    field->GetGlobalRect(extent, global);
    field->ValidateRect(global);
    // Climbs from the field through its parents and stops at the nearest TOffLimitsPicture. If
    // there is none, nothing is marked off limits.
    for (TView* holder = field->GetSuperView(); holder; holder = holder->GetSuperView()) {
        auto* picture = dynamic_cast<TOffLimitsPicture*>(holder);
        if (!picture) continue;
        Rect frame;
        field->GetFrame(frame);
        // The region belongs to this function: it is made from the field's frame, lent to
        // AddOffLimits and disposed straight afterwards.
        RgnHandle region = NewRgn();
        RectRgn(region, &frame);
        picture->AddOffLimits(region);
        DisposeRgn(region);
        break;
    }
}

void TViewMgr::SetUpCountryIntroScreen() {
    ToolbarShowsTreasury(Tag("tool"), fScreenParam, false);
    // Uses the country stored in fScreenParam, and comes before the notice so that the site is set
    // up by the time the notice is put up.
    SetUpCapitalSite(fScreenParam);
    ShowNoticeText(4, GetGameString(kIntroTextList, 3), GetGameString(kIntroTextList, 4), 2, false);
}

void TViewMgr::ShowCountryIntroAndWait(std::int16_t country, const std::int16_t& completion) {
    // Shown before BeginWait, because ShowScreen only holds a request back once a wait is open,
    // and this screen would then not appear until the wait had ended.
    ShowScreen(kScreenCountryIntro, country);
    // A copy of the shared flag that stays valid when this object is destroyed during the wait.
    // The test below reads it first and reads completion last, since that field may be freed along
    // with the screen.
    const std::shared_ptr<bool> alive = fAlive;
    // Remembered so that a replaced simulation manager can be noticed. Its IsEnding is asked only
    // after the pointer has been found to be the current one still.
    TSimMgr* const game = gSimMgr;
    BeginWait();
    // A new game frees this object and the screen the field lives in: stop at once.
    const auto gone = [&] { return !*alive || gSimMgr != game || (game && game->IsEnding()); };
    // Ends on completion, or when quitting or nothing is left that could happen.
    PumpMessagesUntil([&] { return gone() || completion != 0; });
    // EndWait works on members, so it must not run once this object may be gone.
    if (!gone()) EndWait();
}

void TViewMgr::EndWait() {
    if (fWaitDepth > 0) --fWaitDepth;
    // Waits can be nested, and only the end of the outermost shows the held screen: at depth 2 the
    // first call just goes down to 1, and the second brings the screen up.
    if (fWaitDepth > 0 || !fScreenHeld) return;
    // Cleared before the call, so that a request held by a wait which starts during ShowScreen is
    // not wiped out afterwards.
    fScreenHeld = false;
    ShowScreen(fHeldScreen, fHeldParam);
}

void TViewMgr::RefreshToolBar() {
    if (!MainWindow()) return;
    // On the map screen the bar with the treasury is tagged "tbr1", on the others "tool", just as
    // SetUpMapScreen and the other set-ups address them.
    ToolbarShowsTreasury(fScreen == kScreenMap ? Tag("tbr1") : Tag("tool"), LocalGreatPower(), false);
}

void TViewMgr::RefreshMapToolbar(std::int16_t) { RefreshToolBar(); }

void TViewMgr::SetTradeDeskWaiting() {
    // Does nothing unless the main view of the current screen is an offer desk, so it may be
    // called while another screen is shown.
    if (auto* desk = dynamic_cast<IOfferDesk*>(FindMainSubview(kMainViewId))) desk->ShowWaiting();
}

// --- colours -------------------------------------------------------------------------------------

std::int16_t TViewMgr::NationColorIndex(std::int16_t id) {
    namespace roles = gfx::palette_roles;
    // Ids from 0 up to the country count come from the shared table and the switch serves the
    // others. Several ids may share an index, as 60 and 78 both give 28, so an index cannot be
    // turned back into an id. An id without a case, a negative one included, gives 255.
    if (id >= 0 && id < roles::kCountryCount) return roles::kNationColourIndex[static_cast<std::size_t>(id)];
    switch (id) {
    case 64: return 34;
    case 60: case 78: return 28;
    case 203: return 46;
    case 53: return 10;
    case 61: return 11;
    case 67: return 41;
    case 71: return 223;
    case 73: return 250;
    case 56: return 44;
    case 74: return 49;
    case 37: case 63: case 200: return 32;
    case 50: return 26;
    case 51: case 201: return 45;
    case 52: case 207: return 24;
    case 55: return 189;
    case 58: return 198;
    case 59: case 204: return 39;
    case 62: return 21;
    case 65: return 27;
    case 66: return 33;
    case 68: return 23;
    case 69: return 95;
    case 70: return 190;
    case 72: return 100;
    case 75: return 102;
    case 76: return 137;
    case 77: return 173;
    case 79: return 231;
    case 80: return 230;
    case 81: return 246;
    case 82: return 12;
    case 83: return 239;
    case 84: return 249;
    case 202: return 48;
    case 205: return 36;
    case 206: return 38;
    case 208: return 20;
    default: return 255;
    }
}

// Sets the foreground colour when fore is true and the background otherwise. The colour stays in
// force for later drawing until it is set again, as ShowScreen does with black on white.
void TViewMgr::UseNationColor(std::int16_t id, bool fore) {
    const std::int16_t index = NationColorIndex(id);
    if (fore) {
        PmForeColor(index);
    } else {
        PmBackColor(index);
    }
}
