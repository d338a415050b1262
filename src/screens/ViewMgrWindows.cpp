// The view manager's windows: notices and messages, the reward window, the numbered windows
// posed over the screen, the text query and the desks' questions.

#include <string>

#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "framework/EditText.h"
#include "framework/Picture.h"
#include "framework/ScrollView.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "host/AssetMgr.h"
#include "host/DisplayMgr.h"
#include "host/TemplateViews.h"
#include "map/MapMgr.h"
#include "map/WorldHooks.h"
#include "screens/army/Garrison.h"
#include "screens/army/NavyRoster.h"
#include "screens/army/FleetReports.h"
#include "military/TaskForce.h"
#include "services/MapScreen.h"
#include "map/Ocean.h"
#include "screens/battle/CombatReports.h"
#include "screens/map/WorldView.h"
#include "screens/battle/TacticalBattleView.h"
#include "screens/battle/TacticalToolbar.h"
#include "screens/setup/CheatViews.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Failure.h"
#include "port/plat/MessageBox.h"
#include "port/plat/Platform.h"

namespace {

// Taking the literal as an array of five characters makes only four-letter tags compile, since the
// fifth is the terminator.
constexpr std::int32_t Tag(const char (&text)[5]) { return MakeId(text); }

// PoseAndFree returns the id of the view that dismissed the window, so these two tags serve both
// to find buttons and to read the answer.
constexpr std::int32_t kOkay = MakeId("okay");
constexpr std::int32_t kCancel = MakeId("cncl");
constexpr std::int32_t kContent = MakeId("DLOG");

// The notice window.
constexpr std::int16_t kNoticeHeadingList = 10057;
// The entry of list 10057 that serves as the heading template when the caller has no heading of
// its own.
constexpr std::int16_t kMessageHeading = 3;
// The base of the notice backgrounds; NoticePictureOfKind adds twice the kind to it.
constexpr std::int16_t kNoticePicture = 9421;
// The picture of great power 0; the others follow in the order of their numbers, so power 2 has
// 9502.
constexpr std::int16_t kCoatOfArmsPicture = 9500;
// The reward window.
constexpr std::int16_t kRewardAssetGroup = 11;
// RewardLook's variant, 0 to 2, is added to this, which gives 9514 to 9516.
constexpr std::int16_t kRewardWindowPicture = 9514;
constexpr std::int16_t kTutorialList = 10060;
constexpr std::int16_t kRewardList = 10042;


// A null window is accepted and gives null. As dynamic_cast passes null through, callers can chain
// a lookup and a cast and test only the final pointer.
TView* ContentView(TWindow* window, std::int32_t tag) { return window ? window->FindSubView(tag) : nullptr; }

void ShowPicture(TWindow* window, std::int32_t tag, std::int16_t picture) {
    if (auto* view = dynamic_cast<TPicture*>(ContentView(window, tag))) view->SetPicture(picture, false);
}

// Puts the local player's arms on the window. When the local power lies outside the great powers
// there is no picture to choose, so the view is hidden instead of keeping the template's picture.
void ShowCoatOfArms(TWindow* window) {
    TView* coat = ContentView(window, Tag("coat"));
    if (!coat) return;
    const std::int16_t power = LocalGreatPower();
    if (power >= 0 && power < kGreatPowerCount) {
        if (auto* picture = dynamic_cast<TPicture*>(coat))
            picture->SetPicture(static_cast<std::int16_t>(kCoatOfArmsPicture + power), false);
    } else {
        coat->SetShown(false, false);
    }
}

// The open map view ("DLOG" of the main window) centres on the tile; nothing without one.
void CentreMapOn(std::int16_t tile) {
    if (auto* map = dynamic_cast<TWorldView*>(FindMainSubview(kContent))) map->CenterOnTile(tile);
}

// Null when the window, its "DLOG" view or the interface is absent; callers then skip the set-up
// and still show the window.
IWindowContent* Content(TWindow* window) { return dynamic_cast<IWindowContent*>(ContentView(window, kContent)); }

// The notice's heading: template 10057/heading with the kind's word, two carriage returns,
// then the title.
std::string NoticeHeading(std::int16_t heading, std::int16_t kind, std::string_view title) {
    // The kind picks the inserted word from the same list that holds the template. The separator
    // is added even for an empty title, so a plain message's heading ends in two carriage returns.
    return ExpandListTemplate(kNoticeHeadingList, heading, {StringRef{kNoticeHeadingList, kind}}) + "\r\r" +
           std::string(title);
}

// An id that names no country gives an empty string, which LookOfReward takes to mean that there
// is nothing to insert.
std::string CountryName(std::int32_t id, bool founding) {
    auto* country = dynamic_cast<TCountry*>(CountryObject(static_cast<int>(id)));
    if (!country) return {};
    std::string name;
    if (founding) {
        country->GetFoundingName(name);
    } else {
        name = country->GetName();
    }
    return name;
}

std::string ProvinceName(std::int32_t province) {
    std::string name;
    if (gMapMgr) gMapMgr->GetProvinceName(static_cast<int>(province), name);
    return name;
}

struct RewardLook {
    std::string text;
    std::int16_t picture;
    std::int16_t variant;
    std::int16_t sound;
};

// Gathers what differs between rewards. The kind indexes both tables unchecked, so it must be 0 to
// 12; ShowRewardWindow tests this before calling. What value means depends on the kind: a picture
// choice for 0, a province for 3 and 4, a country for 6 and 10.
RewardLook LookOfReward(std::int16_t kind, std::int32_t value) {
    static constexpr std::int16_t kVariant[] = {1, 1, 0, 2, 2, 1, 1, 2, 2, 0, 1, 0, 1};
    // The numbers skip 3028, so the sound can't be worked out by adding the kind to a base: kind 7
    // plays 3027 and kind 8 plays 3029.
    static constexpr std::int16_t kSound[] = {3020, 3021, 3022, 3023, 3024, 3025, 3026,
                                              3027, 3029, 3030, 3031, 3032, 3033};
    // The picture starts as 9480 plus the kind, so kind 12 gets 9492. Cases 0 and 7 below may
    // replace it with a number beyond that run.
    RewardLook look{{}, static_cast<std::int16_t>(9480 + kind), kVariant[kind], kSound[kind]};
    // Uses the list entry numbered like the kind. With an empty insert the entry is returned as it
    // stands, without template expansion.
    const auto fromList = [kind](const std::string& insert) {
        const std::string templ = GetGameString(kRewardList, kind);
        return insert.empty() ? templ : ExpandTextTemplate(templ, {std::string_view(insert)});
    };
    switch (kind) {
    case 0:
        look.text = GetGameString(kTutorialList, 22);
        look.picture = value == 8 ? 9493 : value == 9 ? 9494 : value == 12 ? 9495 : 9480;
        break;
    case 1: look.text = GetGameString(kTutorialList, 23); break;
    case 2: look.text = GetGameString(kTutorialList, 13); break;
    case 3:
    case 4: look.text = fromList(ProvinceName(value)); break;
    case 6: look.text = fromList(CountryName(value, true)); break;
    case 7: {
        look.text = fromList({});
        auto* power = dynamic_cast<TGreatPower*>(GreatPowerObject(LocalGreatPower()));
        // The state is compared as a character, not a number: '4' changes the picture, while '3'
        // leaves 9487. Without a local great power the default stays too.
        if (power && power->RewardState(7) > '3') look.picture = 9498;
        break;
    }
    case 10: look.text = fromList(CountryName(value, false)); break;
    default: look.text = fromList({}); break;
    }
    return look;
}

} // namespace

// --- notices and messages --------------------------------------------------------------------------

namespace {

// The room the scroll bar takes at the right of a notice's text.
constexpr std::int32_t kNoticeScrollBarRoom = 28;

// A notice's text taller than its view is put into a scroll view of the view's place: the
// text keeps its width less the bar's room and takes its whole height.
void ScrollWhenTall(TTEView& info) {
    // Works on a text view that already has its text, style and place, because the measured height
    // decides whether anything changes. Text that exactly fits is left alone.
    TView* superview = info.GetSuperView();
    const Point size = info.GetSize();
    const std::int32_t height = info.GetTextHeight();
    if (superview == nullptr || height <= size.v) return;
    auto* scroll = new TScrollView();
    // The scroll view takes over the text's location and size, so this must come before the text's
    // own frame is changed below.
    scroll->IScrollView(superview, info.GetLocation(), size);
    scroll->FinishCreate(0);
    // The text leaves its old parent before it joins the scroll view, so that it never has two
    // parents.
    superview->RemoveSubView(&info);
    scroll->AddSubView(&info, 1);
    // The frame is now relative to the scroll view, hence the zero origin. A text 300 wide becomes
    // 272 wide, leaving 28 for the bar.
    info.SetFrame(Rect{0, 0, size.h - kNoticeScrollBarRoom, height}, false);
    scroll->SetContent(&info);
    scroll->ScrollToTop();
}

// In a network game no network message is handled while a notice is up: the multiplayer
// manager's pumping is off for the pose and set back to what it was afterwards.
class NetworkPumpingPause {
public:
    // Outside a network game, or without a manager, fManager stays null and the destructor has
    // nothing to restore.
    NetworkPumpingPause() {
        if (!gSimMgr || !gSimMgr->IsNetworkGame()) return;
        fManager = Services().multiplayerMgr;
        if (!fManager) return;
        // The old state must be read before pumping is turned off. If it was already off, as when
        // one pause lies inside another, it stays off afterwards.
        fWasPumping = fManager->IsMessagePumping();
        fManager->SetMessagePumping(false);
    }
    ~NetworkPumpingPause() {
        // The pose runs for as long as the player likes, so the manager may have been replaced or
        // removed meanwhile. The saved state is given back only if the service still holds the
        // same manager.
        if (fManager && Services().multiplayerMgr == fManager) fManager->SetMessagePumping(fWasPumping);
    }
    // A copy would restore pumping when it was destroyed, while the original pause was still meant
    // to hold.
    NetworkPumpingPause(const NetworkPumpingPause&) = delete;
    NetworkPumpingPause& operator=(const NetworkPumpingPause&) = delete;

private:
    IMultiplayerMgr* fManager = nullptr;
    bool fWasPumping = true;
};

} // namespace

// Maps the running phase to notice kind 0, 1 or 2, which selects both the background and the word
// in the heading. Without a simulation manager the switch runs on 0.
std::int16_t TViewMgr::NoticeKindForPhase() const {
    switch (gSimMgr ? gSimMgr->fPhaseRunning : 0) {
    case kPhDealBook:
    case kPhNewspaper:
    case kOptPhDealBook:
    case kOptPhNewspaper:
    case kOptPhTrade:
    case kOptPhDiplomacy: return 0;
    case kPhStratBatReport:
    case kOptPhStratBatReport: return 1;
    default: return 2;
    }
}

// Kinds 0, 1 and 2 give 9421, 9423 and 9425. Kinds 3 and 4 reuse the pictures of 0 and 1, so they
// differ from those only in the heading's word.
std::int16_t TViewMgr::NoticePictureOfKind(std::int16_t kind) {
    switch (kind) {
    case 3: return kNoticePicture;
    case 4: return kNoticePicture + 2;
    default: return static_cast<std::int16_t>(kNoticePicture + 2 * kind);
    }
}

// The common path of the notices, messages and yes-or-no questions here. It returns true unless
// the player cancels, and blocks until the window is dismissed. Under auto-advance it answers true
// at once without building anything, so callers that need another answer must test for that first.
bool TViewMgr::ShowNoticeText(std::int16_t heading, std::string_view title, std::string_view text,
                              std::int16_t kind, bool withCancel) {
    if (ShouldAutoAdvance()) return true;
    const std::string headingText = NoticeHeading(heading, kind, title);
    TWindow* window = BuildWindow(kNoticeWindow, true);
    if (!window) {
        // Until the notice window exists the notice is a message box.
        const plat::MbAnswer answer =
            plat::ShowMessageBox(std::string(text), headingText, plat::MbIcon::Information,
                                 withCancel ? plat::MbButtons::OkCancel : plat::MbButtons::Ok);
        return answer != plat::MbAnswer::Cancel;
    }
    window->SetModal(1);
    // Only the default button is set here; the cancel id is read back from the window and passed
    // on unchanged.
    window->SetDefaultAndCancel(kOkay, window->GetDialogBehavior()->fCancelId);
    Centre(window);
    ShowPicture(window, kContent, NoticePictureOfKind(kind));
    ShowCoatOfArms(window);
    const TextStyle style = MakeTextStyle(0, 12, 0);
    if (auto* titleView = dynamic_cast<TStaticText*>(ContentView(window, Tag("titl")))) {
        titleView->SetTextStyle(style, false);
        titleView->SetJustification(kJustCenter, false);
        titleView->SetText(headingText, false);
    }
    if (auto* info = dynamic_cast<TStaticText*>(ContentView(window, Tag("info")))) {
        info->SetTextStyle(style, false);
        info->SetText(std::string(text), false);
        // Only a TTEView can report its laid-out height. The check follows SetTextStyle and
        // SetText because both affect that height.
        if (auto* laidOut = dynamic_cast<TTEView*>(info)) ScrollWhenTall(*laidOut);
    }
    if (withCancel) {
        if (TView* cancel = ContentView(window, kCancel)) {
            cancel->SetShown(true, true);
            cancel->SetEnable(true, true);
        }
    }
    // Lives until the function returns, so it covers the whole pose; pumping comes back after the
    // answer has been worked out.
    const NetworkPumpingPause pause;
    // The window was made modal above, hence false. Any dismisser other than cancel counts as
    // agreement.
    return PoseAndFree(window, false) != kCancel;
}

bool TViewMgr::ShowMessageOfKind(std::string_view text, std::int16_t kind, bool withCancel) {
    return ShowNoticeText(kMessageHeading, "", text, kind, withCancel);
}

void TViewMgr::ShowPhaseMessage(std::string_view text) { ShowMessageOfKind(text, NoticeKindForPhase(), false); }

void TViewMgr::ShowNotice(std::int16_t heading, std::string_view title, std::string_view text) {
    ShowNoticeText(heading, title, text, NoticeKindForPhase(), false);
}

void TViewMgr::ShowMessage(std::string_view text) { ShowPhaseMessage(text); }

void TViewMgr::ShowStyledMessage(std::string_view text, std::int16_t style) { ShowMessageOfKind(text, style, false); }

// Auto-advance has to be tested here: ShowNoticeText would answer true, while an unattended
// question must count as refused.
bool TViewMgr::AskQuestion(std::string_view title, std::string_view text) {
    if (ShouldAutoAdvance()) return false;
    return ShowNoticeText(kMessageHeading, title, text, NoticeKindForPhase(), true);
}

// Unlike AskQuestion this takes its kind from the caller and leaves auto-advance to
// ShowNoticeText, so an unattended notice answers 1.
std::int32_t TViewMgr::AskNotice(std::int16_t kind, std::string_view title, std::string_view text) {
    return ShowNoticeText(kMessageHeading, title, text, kind, true) ? 1 : 0;
}

void TViewMgr::ShowBookNotice() {
    if (ShouldAutoAdvance()) return;
    TWindow* window = BuildWindow(kBookNoticeWindow, true);
    if (!window) return;
    window->SetModal(1);
    // The view tagged "pic5" is the default here, in place of an okay button.
    window->SetDefaultAndCancel(Tag("pic5"), window->GetDialogBehavior()->fCancelId);
    Centre(window);
    ShowPicture(window, kContent, kNoticePicture);
    const NetworkPumpingPause pause;
    PoseAndFree(window, false);
}

// Shows one reward and blocks until it is dismissed. Kinds outside 0 to 12 are dropped here
// because LookOfReward indexes its tables with them.
void TViewMgr::ShowRewardWindow(std::int16_t kind, std::int32_t value) {
    if (ShouldAutoAdvance() || kind < 0 || kind > 12) return;
    const RewardLook look = LookOfReward(kind, value);
    // The group is selected before the window is built and its pictures are set, so that it is in
    // force for those lookups.
    if (gAssetMgr) gAssetMgr->SelectAssetGroup(kRewardAssetGroup);
    TWindow* window = BuildWindow(kRewardWindow, true);
    if (!window) return;
    window->SetModal(1);
    window->SetDefaultAndCancel(kOkay, window->GetDialogBehavior()->fCancelId);
    Centre(window);
    ShowPicture(window, kContent, static_cast<std::int16_t>(kRewardWindowPicture + look.variant));
    ShowPicture(window, Tag("rewa"), look.picture);
    ShowCoatOfArms(window);
    if (auto* info = dynamic_cast<TStaticText*>(ContentView(window, Tag("info")))) {
        info->SetTextStyle(MakeTextStyle(0, 12, 0), false);
        info->SetText(look.text, false);
    }
    // The sound has to start before the pose, which returns only when the window has been
    // dismissed.
    PlaySoundEffect(look.sound);
    PoseAndFree(window, false);
}

// --- the battle screen ----------------------------------------------------------------------------

ITacticalView* TViewMgr::ShowBattleScreen(std::int16_t screen, std::int16_t power) {
    // ShowScreen may leave another screen up. The test of fScreen then yields null, so the caller
    // never gets a view that belongs to a different screen.
    ShowScreen(screen, power);
    if (fScreen != screen) return nullptr;
    return dynamic_cast<TTacticalBattleView*>(FindMainSubview(Tag("DLOG")));
}

void TViewMgr::PoseBattleEnd(const TBattleEndTexts& texts) {
    if (ShouldAutoAdvance()) return;
    TWindow* window = BuildWindow(kBattleEndWindow, false);
    if (!window) return;
    // Filled before the pose, since nothing after it runs until the player has dismissed the
    // window.
    if (auto* content = dynamic_cast<TTacticalAdiosPicture*>(window->FindSubView(Tag("DLOG")))) content->Fill(texts);
    window->SetDefaultAndCancel(Tag("okay"), window->GetDialogBehavior()->fCancelId);
    Centre(window);
    PoseAndFree(window, true);
}

// The map is moved first, so that the place of the battle is already in view behind the report.
void TViewMgr::ShowBattleReport(const TCombatReportRecord& report) {
    CentreMapOn(report.location);
    PoseRecordWindow(kCombatReportWindow, [&report](TView& content) {
        auto* view = dynamic_cast<TCombatReportView*>(&content);
        // The view gets the address of the caller's record. PoseRecordWindow returns only after
        // the pose, so the record outlives the time the window is up.
        if (view) view->SetReport(&report);
        return view != nullptr;
    });
}

void TViewMgr::ShowStrategicReport(const TStratReportRecord& record) {
    // Without a map or a known province the map stays where it is, and the report is still shown.
    if (const ProvinceRec* province = gMapMgr ? gMapMgr->GetProvince(record.province) : nullptr)
        CentreMapOn(province->fCapitalTile);
    PoseRecordWindow(kStrategicReportWindow, [&record](TView& content) {
        auto* view = dynamic_cast<TStratReportView*>(&content);
        if (view) view->SetRecord(&record);
        return view != nullptr;
    });
}

// The callback hands the record to the content and returns false if the view is of the wrong
// class. A window that can't be filled is not shown.
void TViewMgr::PoseRecordWindow(std::int16_t number, const std::function<bool(TView&)>& give) {
    TWindow* window = BuildWindow(number, true);
    // ContentView accepts a null window, so the single test below covers a missing window as well
    // as a missing content view.
    TView* content = ContentView(window, kContent);
    if (!content || !give(*content)) {
        KV_NIL_POINTER();
        // PoseAndFree normally disposes of the window; on this path it is never reached, so the
        // window must be freed here.
        if (window) window->Free();
        return;
    }
    Centre(window);
    PoseAndFree(window, true);
}

// --- the posing family ----------------------------------------------------------------------------

TWindow* TViewMgr::BuildWindow(std::int16_t number, bool fromAssets) {
    TView* root = nullptr;
    if (fromAssets && gAssetMgr) {
        root = gAssetMgr->NewViewFromTemplate(number);
    } else if (gViewFactory) {
        root = gViewFactory->CreateView(number, 0);
    } else {
        root = BuildTemplateView(number);
    }
    auto* window = dynamic_cast<TWindow*>(root);
    if (!window) {
        // A root that is not a window is freed here, because the caller receives null and could
        // not do it.
        if (root) root->Free();
        plat::DebugLog("view manager: window template %d is missing\n", int{number});
    }
    return window;
}

// Halves the space left over on each axis: a window 40 narrower than the canvas starts at 20. One
// wider than the canvas gets a negative offset. A null window leaves out untouched.
void TViewMgr::CenterInFrame(TWindow* window, Point& out) const {
    if (!window) return;
    const Point size = window->GetSize();
    out.h = (plat::kCanvasWidth - size.h) / 2;
    out.v = (plat::kCanvasHeight - size.v) / 2;
}

void TViewMgr::Centre(TWindow* window) const {
    Point location;
    CenterInFrame(window, location);
    window->SetLocation(location, false);
}

// Runs the window to its dismissal, disposes of it and returns the id of the dismisser. The caller
// must not use the window or its views afterwards, so anything to be read from them belongs in
// beforeClose.
std::int32_t TViewMgr::PoseAndFree(TWindow* window, bool setModal, const std::function<void()>& beforeClose) {
    if (setModal) window->SetModal(1);
    // The flag is shared, so this copy can still be read after the view manager itself is gone;
    // reading fAlive then would touch a destroyed object.
    const std::shared_ptr<bool> alive = fAlive;
    BeginWait();
    const PoseResult result = window->PoseModally();
    // A window already freed during the pose must not be touched. beforeClose is skipped as well,
    // so results it would have written keep their earlier values.
    if (!result.windowFreed) {
        // Runs while the window's views still exist, which lets callers read edit fields through
        // pointers they captured.
        if (beforeClose) beforeClose();
        window->Close();
        window->Free();
    }
    // The game may have ended during the pose and taken this object with it.
    if (*alive) EndWait();
    // The result is a local copy, so returning it needs nothing from this object.
    return result.dismisser;
}

// The set-up runs before centring, so the size used is the one the filled window has. kNoDismissal
// tells the caller that no window could be built; a window without the content interface is still
// posed.
std::int32_t TViewMgr::PoseContentWindow(std::int16_t number, const std::function<void(IWindowContent&)>& setUp) {
    TWindow* window = BuildWindow(number, true);
    if (!window) return kNoDismissal;
    if (IWindowContent* content = Content(window); content && setUp) setUp(*content);
    Centre(window);
    return PoseAndFree(window, true);
}

// Opens without posing: the call returns at once with the window still up, so no dismisser is
// reported and nothing is freed here.
void TViewMgr::OpenBookWindow(std::int16_t number) {
    TWindow* window = BuildWindow(number, false);
    if (!window) return;
    if (IWindowContent* content = Content(window)) content->Activate();
    window->Open();
}

// The content is activated before the pose. The window keeps its template's position, as Centre is
// not called.
std::int32_t TViewMgr::PoseDialogWindow(std::int16_t number) {
    TWindow* window = BuildWindow(number, false);
    if (!window) return kNoDismissal;
    if (IWindowContent* content = Content(window)) content->Activate();
    return PoseAndFree(window, true);
}

std::int32_t TViewMgr::PoseReportWindow(std::int16_t number) {
    TWindow* window = BuildWindow(number, false);
    if (!window) {
        KV_NIL_POINTER();
        return kNoDismissal;
    }
    if (IWindowContent* content = Content(window)) content->Activate();
    return PoseAndFree(window, true);
}

void TViewMgr::OpenWindowCentred(std::int16_t number) {
    if (gAssetMgr) gAssetMgr->SelectAssetGroup(kRewardAssetGroup);
    TWindow* window = BuildWindow(number, false);
    if (!window) return;
    // Explicitly modeless, so the player can go on working while it is open.
    window->SetModal(0);
    Centre(window);
    window->Open();
}

void TViewMgr::ShowFlagOptions() {
    TWindow* window = BuildWindow(kFlagOptionsWindow, false);
    if (window) PoseAndFree(window, true);
}

void TViewMgr::ShowQueryFloater() {
    TWindow* window = BuildWindow(kQueryFloaterWindow, false);
    if (!window) return;
    Centre(window);
    PoseAndFree(window, true);
}

void TViewMgr::OpenDeveloperWindow() {
    TWindow* window = BuildWindow(kDeveloperWindow, false);
    if (window) window->Open();
}

void TViewMgr::ShowCheatWindow(std::int16_t which) {
    // Only the two kinds of view are known here: another number names nothing to show.
    if (which != kTechCheat && which != kPowerCheat) return;
    TWindow* window = BuildWindow(kCheatWindow, true);
    if (!window) {
        KV_NIL_POINTER();
        return;
    }
    // Both cheat views share the base class, so the closing step needs only this pointer whichever
    // was made.
    TCheater* cheater = nullptr;
    if (which == kTechCheat) {
        auto* view = new TTechCheater();
        view->ITechCheater(window);
        cheater = view;
    } else {
        auto* view = new TGPCheater();
        view->IGPCheater(window);
        cheater = view;
    }
    // The changes are applied whichever view dismissed the window, and before it closes, because
    // the cheater must still exist.
    PoseAndFree(window, false, [cheater] { cheater->ApplyChanges(); });
}

// The name is copied out whatever dismissed the window. Without the window or its edit field, out
// keeps the value it came with.
void TViewMgr::AskName(std::string& out) {
    TWindow* window = BuildWindow(kNameWindow, true);
    if (!window) {
        KV_NIL_POINTER();
        return;
    }
    Centre(window);
    TView* content = ContentView(window, kContent);
    auto* edit = content ? dynamic_cast<TEditText*>(content->FindSubView(Tag("name"))) : nullptr;
    PoseAndFree(window, false, [edit, &out] {
        if (edit) edit->GetEditText(out);
    });
}

// Lets the player edit a unit's name and returns true only for okay. On any other dismissal, or
// without a window, name is left unchanged.
bool TViewMgr::AskUnitName(std::int16_t prompt, std::string& name) {
    static constexpr std::int16_t kUnitNamesList = 10054;
    // The prompt stands on pale paper: white under a dark blue copy, which shows.
    static constexpr std::int16_t kPromptTextCode = 0;
    static constexpr std::int16_t kPromptShadowCode = 3;
    TWindow* window = BuildWindow(kRenameUnitWindow, true);
    if (!window) {
        KV_NIL_POINTER();
        return false;
    }
    TView* title = ContentView(window, Tag("titl"));
    SetStaticText(title, 0, 12, 0, kJustCenter, GetGameString(kUnitNamesList, prompt).c_str());
    // Comes after SetStaticText so that the shadowed style is the one that remains.
    SetDropShadowTextStyle(title, 0, 12, kPromptShadowCode, kPromptTextCode);
    auto* edit = dynamic_cast<TEditText*>(ContentView(window, Tag("name")));
    if (edit) {
        edit->SetTextStyle(MakeTextStyle(0, 12, 0), false);
        edit->SetEditText(name, false);
        edit->BecomeTarget();
        // The whole name is selected, so typing replaces it: for a name of five characters the
        // selection runs from 0 to 5.
        edit->SetSelection(0, static_cast<std::int32_t>(name.size()), 0);
    }
    // Editing goes to a copy, so that a cancelled window can't alter the caller's name. Starting
    // from the old name also covers a template without an edit field.
    std::string edited = name;
    const std::int32_t dismisser = PoseAndFree(window, true, [edit, &edited] {
        if (edit) edit->GetEditText(edited);
    });
    if (dismisser != kOkay) return false;
    name = edited;
    return true;
}

// The window is opened rather than posed, so the call returns while the help is still showing.
void TViewMgr::ShowTerrainHelp(std::int16_t tile) {
    TWindow* window = BuildWindow(kTerrainHelpWindow, true);
    if (!window) return;
    if (IWindowContent* content = Content(window)) content->SetUpWith(tile);
    Centre(window);
    window->Open();
    window->SetTitle("");
}

// The string passed in is both the initial text and the result; it stays as it was if the window
// can't be built.
void TViewMgr::AskForText(const std::string& prompt, std::string& text) {
    TWindow* window = BuildWindow(kTextQueryWindow, true);
    if (!window) return;
    SetStaticText(ContentView(window, Tag("inst")), 0, 14, 0, kJustLeft, prompt.c_str());
    auto* edit = dynamic_cast<TEditText*>(ContentView(window, Tag("plan")));
    if (edit) {
        edit->SetTextStyle(MakeTextStyle(0, 12, 0), false);
        edit->SetEditText(text, false);
        edit->BecomeTarget();
        edit->SetSelection(0, static_cast<std::int32_t>(text.size()), 0);
    }
    // The edited text counts whatever dismissed the window.
    PoseAndFree(window, true, [edit, &text] {
        if (edit) edit->GetEditText(text);
    });
}

std::int32_t TViewMgr::PoseConstructionOptions(std::int16_t tile) {
    const std::int32_t answer =
        PoseContentWindow(kConstructionWindow, [tile](IWindowContent& content) { content.SetUpWith(tile); });
    // Callers get 0 when no window could be shown, so they need not know kNoDismissal.
    return answer == kNoDismissal ? 0 : answer;
}

std::int32_t TViewMgr::ShowCivilianReport(const TCivUnit& unit) {
    const std::int32_t answer = PoseContentWindow(
        kCivilianReportWindow, [&unit](IWindowContent& content) { content.SetUpWithCivilian(unit); });
    // A report that could not be shown is answered like one that left the unit as it was, so the
    // caller takes no action.
    return answer == kNoDismissal ? kCivilianReportKept : answer;
}

std::int32_t TViewMgr::ShowArmyReport(const std::array<std::int16_t, 10>& countsByClass) {
    const std::int32_t answer = PoseContentWindow(
        kArmyReportWindow, [&countsByClass](IWindowContent& content) { content.SetUpWithArmyCounts(countsByClass); });
    // The same fallback as for the civilian report, when no window was shown.
    return answer == kNoDismissal ? kCivilianReportKept : answer;
}

// This window's page is found under "page" rather than "DLOG". If it is missing or of another
// class, the window is freed unshown.
void TViewMgr::ShowGarrison(std::int16_t province) {
    TWindow* window = BuildWindow(kGarrisonWindow, true);
    if (!window) return;
    auto* page = dynamic_cast<TGarrisonView*>(window->FindSubView(Tag("page")));
    if (!page) {
        KV_NIL_POINTER();
        window->Free();
        return;
    }
    page->FillUnits(province);
    Centre(window);
    PoseAndFree(window, true);
}

void TViewMgr::ShowNavyRoster() {
    TWindow* window = BuildWindow(kNavyRosterWindow, true);
    if (!window) return;
    auto* page = dynamic_cast<TNavyRoster*>(window->FindSubView(Tag("page")));
    if (!page) {
        KV_NIL_POINTER();
        window->Free();
        return;
    }
    // Without an ocean the roster is given null, the same as an ocean with no task force selected.
    page->ShowTaskForce(gOcean ? gOcean->fSelectedTaskForce : nullptr);
    Centre(window);
    PoseAndFree(window, true);
}

// Shows a task force and, if the view tagged "canc" dismisses the window, disbands it. The tag
// differs from kCancel, so that constant can't stand in for it here.
void TViewMgr::ShowTaskForceReport(TTaskForce* force) {
    if (!force) return;
    TWindow* window = BuildWindow(kTaskForceReportWindow, true);
    if (!window) return;
    FillTaskForceReport(window, *force);
    Centre(window);
    if (PoseAndFree(window, true) != Tag("canc")) return;
    // The zone is read before Disband, after which the force must not be relied on.
    TZone* zone = force->fZone;
    force->Disband();
    // Selects the fleet by zone, since the force it showed has just been disbanded. Skipped if the
    // map screen is not open.
    if (zone && MapScreenService().IsOpen()) MapScreenService().SelectFleet(zone);
}

void TViewMgr::ShowForeignFleetReport(std::int16_t zone, std::int16_t power) {
    AttackInfoTexts texts;
    // The texts are filled only when ForeignFleetTexts succeeds; for an unknown zone or power
    // nothing is shown.
    if (ForeignFleetTexts(zone, power, texts)) ShowAttackInfo(texts);
}

// The labelled text views are filled by tag first; the content view, if it has the interface, then
// receives the same texts.
void TViewMgr::ShowAttackInfo(const AttackInfoTexts& texts) {
    TWindow* window = BuildWindow(kForeignFleetWindow, true);
    if (!window) return;
    FillForeignReport(window, texts);
    if (IWindowContent* content = Content(window)) content->SetUpWithAttackInfo(texts);
    Centre(window);
    PoseAndFree(window, true);
}

// --- the desks --------------------------------------------------------------------------------------

bool TViewMgr::ShowNextProposal(std::int16_t power, std::int16_t sender, std::int16_t code) {
    // The desk is whatever main view is up at the moment. If that view does not implement the
    // interface the cast gives null, and the answer is false.
    auto* desk = dynamic_cast<IProposalDesk*>(FindMainSubview(kMainViewId));
    return desk && desk->ShowNextProposal(power, sender, code);
}

bool TViewMgr::AskProposal(std::int16_t power, std::int16_t minor, std::int16_t aggressor, std::int16_t question) {
    // Auto-advance accepts a proposal, the opposite of AskQuestion, and does so even when no desk
    // is on screen.
    if (ShouldAutoAdvance()) return true;
    auto* desk = dynamic_cast<IProposalDesk*>(FindMainSubview(kMainViewId));
    return desk && desk->AskProposal(power, minor, aggressor, question);
}

bool TViewMgr::AskTradeDeal(std::int16_t buyer, std::int16_t seller, std::int16_t units, std::int32_t price,
                            std::int16_t commodity) {
    // The offer goes to the desk on screen; if the main view is not an offer desk, the deal is
    // refused.
    auto* desk = dynamic_cast<IOfferDesk*>(FindMainSubview(kMainViewId));
    return desk && desk->ShowOffer(buyer, seller, units, price, commodity);
}
