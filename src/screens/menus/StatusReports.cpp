/*
 * Compares the great powers on a screen of ranked bars and through buttons that put up text panels
 * or report windows. A tab click goes to ChooseTab, which gathers one number per power with Values
 * and has Rank turn them into the order and bar lengths that Draw reads. A button press first
 * removes what is showing, then checks its kind against gStatusReportKind to tell a repeated press
 * from a new report. The buttons share that global and gStatusReportWindow, and a behaviour on the
 * window clears both when it is freed.
 */
#include "screens/menus/StatusReports.h"

#include <algorithm>
#include <cstdio>

#include "ai/Minister.h"
#include "economy/City.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "engine/SimMgr.h"
#include "framework/Behavior.h"
#include "framework/SoundHook.h"
#include "framework/DeluxeText.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "map/WorldHooks.h"
#include "gfx/QuickDraw.h"
#include "port/pixel/Palette.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"

KV_IMPLEMENT_CLASS(TStatusPicture, TPicture)
KV_IMPLEMENT_CLASS(TStatusButton, TButton)

TWindow* gStatusReportWindow = nullptr;
// The KindOf number of the report last put up, or 0 for none. It outlives the removal of a panel,
// which is how DoEvent recognises a second press.
std::int32_t gStatusReportKind = 0;

namespace {

constexpr std::int32_t kClickEvent = 10;
constexpr std::int16_t kPanelPicture = 699;
constexpr std::int16_t kPanelHeightLoss = 82;
constexpr std::int16_t kBarLeft = 152;
constexpr std::int16_t kFirstRankY = 100;
// Spaces both the flags (tops at 80, 135, 190) and the rows Draw paints (100, 155, 210), so one
// constant keeps each flag beside its bar.
constexpr std::int16_t kRankStep = 55;

std::int32_t SourceTag(TEventHandler* source) { return source ? source->GetId() : kBlankId; }

TGreatPower* Power(int power) { return dynamic_cast<TGreatPower*>(GreatPowerObject(power)); }

// True only if Power returns an object, which lets Values dereference it unchecked. Without a
// gSimMgr no power counts as in the game.
bool InGame(int power) { return Power(power) && gSimMgr && gSimMgr->IsCountryAlive(static_cast<std::int16_t>(power)); }

std::string NameOf(int power) {
    TGreatPower* country = Power(power);
    return country ? country->GetName() : std::string();
}

// Forgets the report window when it goes, however it goes.
class TReportWindowWatch : public TBehavior {
public:
    void Free() override {
        // The comparison with the owner keeps an older window's watch from clearing the globals
        // after a newer window has taken its place. It runs before the base's Free, while fOwner
        // can still be relied on.
        if (gStatusReportWindow && gStatusReportWindow == Owner()) {
            gStatusReportWindow = nullptr;
            gStatusReportKind = 0;
        }
        TBehavior::Free();
    }
    TEventHandler* Owner() const { return fOwner; }
};

} // namespace

// Null only clears the pointer. The kind is not touched here; DoEvent sets it before opening the
// window.
void SetStatusReportWindow(TWindow* window) {
    gStatusReportWindow = window;
    if (window) window->AddBehavior(new TReportWindowWatch());
}

// --- the status report screen --------------------------------------------------------------

std::array<std::int32_t, 7> TStatusPicture::Values(int tab) {
    std::array<std::int32_t, 7> values{};
    auto* diplomacy = dynamic_cast<TDiplomacyMgr*>(Services().diplomacyMgr);
    // The scores are computed once, ahead of the loop that reads them for each power, and only for
    // the tabs that use them.
    if (diplomacy && tab >= 0 && tab <= 3) diplomacy->ComputeScores();
    for (int power = 0; power < 7; ++power) {
        if (!InGame(power)) {
            values[power] = -1;
            continue;
        }
        TGreatPower& country = *Power(power);
        const auto score = [&](int kind) { return diplomacy ? diplomacy->Score(static_cast<std::int16_t>(power), kind) : 0; };
        std::int32_t value = 0;
        switch (tab) {
        // Multiplies before dividing, so little is lost to rounding: scores of 30, 40 and 50 give
        // 120 * 4 / 3 = 160. The next three tabs show one of these scores each, times 3.
        case 0: value = (score(0) + score(1) + score(2)) * 4 / 3; break;
        case 1: value = score(2) * 3; break;
        case 2: value = score(1) * 3; break;
        case 3: value = score(0) * 3; break;
        case 4: value = country.CargoTotal() * 4; break;
        case 5: value = country.FinishedGoodsSold() * 4; break;
        case 6: value = country.City() ? country.City()->fProductionIndex : 0; break;
        case 7: value = country.AvailableLabor() * 4; break;
        case 8: value = country.LedgerIncome() / 10; break;
        case 9: value = country.TransportCapacity() * 2; break;
        default: break;
        }
        // A negative statistic becomes 0, because Rank reads any value below 0 as a power that is
        // not in the game.
        values[power] = std::max<std::int32_t>(value, 0);
    }
    return values;
}

// Sorts powers and values together by exchange. Values 200, -1, 800, 0 and three more -1 come out
// as powers 2, 0, 3 with 800, 200, 0, then four empty ranks; scaling makes the bars 400, 100, 0.
// Ties need not keep power order: 5, 5, 9 for powers 0, 1, 2 ends as 2, 1, 0.
void TStatusPicture::Rank(const std::array<std::int32_t, 7>& values) {
    for (int power = 0; power < 7; ++power) {
        fRankedPowers[power] = values[power] < 0 ? -1 : static_cast<std::int16_t>(power);
        fBarValues[power] = values[power] < 0 ? 0 : values[power];
    }
    for (int i = 0; i < 6; ++i) {
        for (int j = i + 1; j < 7; ++j) {
            const bool emptyFirst = fRankedPowers[i] < 0;
            const bool smaller = fRankedPowers[j] >= 0 && fBarValues[i] < fBarValues[j];
            // An empty rank gives way to whatever follows, even a power with value 0, so the empty
            // ranks collect at the end.
            if (emptyFirst || smaller) {
                std::swap(fRankedPowers[i], fRankedPowers[j]);
                std::swap(fBarValues[i], fBarValues[j]);
            }
        }
    }
    for (int rank = 0; rank < 7; ++rank) {
        auto* flag = dynamic_cast<TPicture*>(FindSubView(MakeId("pic0") + rank));
        // FinishCreate makes flags only for the powers then in the game, so the higher ranks may
        // have no view.
        if (!flag) continue;
        if (fRankedPowers[rank] >= 0) {
            flag->SetPicture(static_cast<std::int16_t>(kFirstFlagPicture + fRankedPowers[rank]), false);
            flag->SetShown(true, false);
        } else {
            flag->SetShown(false, false);
        }
    }
    // Kept in a copy because the loop overwrites the first bar: with 800 on top, bar 0 becomes
    // 400, and later bars must still be divided by 800. The test against kMaxBar also rules out
    // division by zero.
    const std::int32_t top = fBarValues[0];
    if (fTab != 0 && top > kMaxBar) {
        for (int rank = 0; rank < 7; ++rank)
            if (fRankedPowers[rank] >= 0) fBarValues[rank] = fBarValues[rank] * kMaxBar / top;
    }
}

void TStatusPicture::ChooseTab(int tab) {
    // Set before Rank runs, since Rank looks at fTab to decide whether to scale.
    fTab = tab;
    ForceRedraw();
    Rank(Values(tab));
}

void TStatusPicture::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    // Counts flags made, not powers, so ids and positions have no gaps: with powers 0, 2 and 5 in
    // the game the flags are "pic0" to "pic2" at 80, 135 and 190. They stand for ranks; Rank gives
    // each its picture afterwards.
    int made = 0;
    for (int power = 0; power < 7; ++power) {
        if (!InGame(power)) continue;
        auto* flag = new TPicture();
        flag->IPicture(this, Point{113, static_cast<std::int16_t>(80 + kRankStep * made)}, Point{35, 52}, 0, 0,
                       static_cast<std::int16_t>(kFirstFlagPicture + power));
        flag->SetId(MakeId("pic0") + made);
        ++made;
    }
    // Each tab's hover help is the title of its own statistic: the entry after it is the
    // next tab's title, which would name the wrong statistic.
    for (int tab = 0; tab < kTabs; ++tab)
        if (TView* button = FindSubView(MakeId("tab0") + tab))
            SetViewHelpText(GetGameString(kTextList, static_cast<std::int16_t>(kFirstTitleEntry + tab)), button);
    // Comes after the flags are made, because Rank finds them by id and skips those it cannot
    // find.
    ChooseTab(0);
    if (auto* bar = dynamic_cast<TInfoBarText*>(FindSubView(MakeId("curs")))) {
        // From here gInfoBar points at this screen's own text view; if there is no "curs" view, it
        // is left as it was.
        gInfoBar = bar;
        bar->SetColors(5, 0);
    }
}

void TStatusPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    const std::int32_t tag = SourceTag(source);
    // The tab tags are treated as consecutive numbers, so the distance from "tab0" is the index:
    // "tab3" gives 3. A click on the current tab is left out and causes no sound or new ranking.
    if (eventNumber == kClickEvent && tag >= MakeId("tab0") && tag <= MakeId("tab9") && tag - MakeId("tab0") != fTab) {
        // The old tab's button is looked up through fTab, so it must be hidden before ChooseTab
        // overwrites the index.
        if (TView* previous = FindSubView(MakeId("tab0") + fTab)) previous->SetShown(false, true);
        if (auto* clicked = dynamic_cast<TView*>(source)) clicked->SetShown(true, true);
        SoundHook().PlaySound(kTabSound, 0, 0);
        ChooseTab(tag - MakeId("tab0"));
    }
    TControl::DoEvent(eventNumber, source, data);
}

void TStatusPicture::Draw(const Rect& area) {
    TPicture::Draw(area);
    // fTab is -1 until the first ChooseTab, and there is no title or ranking to draw yet.
    if (fTab < 0) return;
    const std::string title = GetGameString(kTextList, static_cast<std::int16_t>(kFirstTitleEntry + fTab));
    UseTextStyle(0, 14, 3);
    // Centres the title on h = 320: one 100 wide starts at 270.
    MoveTo(static_cast<short>(320 - StringWidth(title) / 2), 60);
    DrawString(title);
    std::int16_t y = kFirstRankY;
    for (int rank = 0; rank < 7; ++rank) {
        const std::int16_t power = fRankedPowers[rank];
        // Skips without advancing y. Rank has put the empty ranks last, so no gap appears between
        // rows.
        if (power < 0) continue;
        UseTextStyle(0, 12, 3);
        MoveTo(154, static_cast<short>(y - 8));
        DrawString(NameOf(power));
        // A value of 0 gives a bar with no width; a scaled maximum of 400 ends at 552.
        const auto right = static_cast<std::int16_t>(kBarLeft + fBarValues[rank]);
        Rect bar{kBarLeft, static_cast<std::int16_t>(y + 1), right, static_cast<std::int16_t>(y + 13)};
        RGBForeColor(pixel::PaletteIndexValue(255));
        PaintRect(&bar);
        // The same bar moved one pixel up and left, painted second, so the first shows as a
        // one-pixel edge on the right and bottom.
        Rect lit{static_cast<std::int16_t>(bar.left - 1), static_cast<std::int16_t>(bar.top - 1),
                 static_cast<std::int16_t>(bar.right - 1), static_cast<std::int16_t>(bar.bottom - 1)};
        TViewMgr::SetForeColorFor(power);
        PaintRect(&lit);
        y = static_cast<std::int16_t>(y + kRankStep);
    }
    // Leaves the drawing colour at a fixed index instead of the last power's colour.
    RGBForeColor(pixel::PaletteIndexValue(255));
}

// --- the status buttons --------------------------------------------------------------------

std::int32_t TStatusButton::KindOf(std::int32_t tag) {
    switch (tag) {
    case MakeId("Int$"): return 1;
    case MakeId("Rail"): return 2;
    case MakeId("Arms"): return 3;
    case MakeId("Mcap"): return 4;
    case MakeId("Book"): return 5;
    case MakeId("relG"): return 6;
    case MakeId("relM"): return 7;
    case MakeId("treG"): return 8;
    case MakeId("treM"): return 9;
    case MakeId("Expo"): return 10;
    case MakeId("WinD"):
    case MakeId("WinF"):
    case MakeId("WinI"): return 14;
    default: return 0;
    }
}

namespace {

TStatusButton::PanelText Line(std::string text, std::int16_t h, std::int16_t v, std::int16_t width = 300,
                              std::int16_t height = 25) {
    return {std::move(text), Point{h, v}, Point{width, height}};
}

} // namespace

// Empty when there is no local great power or it has no minister of this kind. RankCountries runs
// before the ranks are read, so the panel shows a fresh ranking.
std::vector<TStatusButton::PanelText> TStatusButton::CompetenceTexts(std::int16_t ministerKind) {
    std::vector<PanelText> texts;
    const std::int16_t local = LocalGreatPower();
    TGreatPower* power = local >= 0 ? Power(local) : nullptr;
    if (!power) return texts;
    TMinister* ranker = MinisterOf(power, ministerKind);
    if (!ranker) return texts;
    ranker->RankCountries();
    texts.push_back(Line(ranker->RankOf(local) == 1
                             ? "Congratulations my lord! You are clearly the world's most competent King!"
                             : "My lord, I regret to report that you are not yet deemed the most competent king.",
                         30, 30, 240, 75));
    texts.push_back(Line("Rank      Country", 20, 105));
    const std::int32_t count = gSimMgr ? gSimMgr->GreatPowerCount() : 0;
    // Ranks count from 1: the first line sits at 130, the second at 155, below the header at 105.
    // A negative index leaves the name blank but keeps the line.
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::int16_t country = ranker->IndexAt(i);
        texts.push_back(Line(std::to_string(ranker->RankAt(i)) + "          " + (country >= 0 ? NameOf(country) : ""),
                             32, static_cast<std::int16_t>(130 + 25 * (i - 1))));
    }
    return texts;
}

std::vector<TStatusButton::PanelText> TStatusButton::PanelTexts(std::int32_t tag) {
    switch (tag) {
    case MakeId("WinD"): return CompetenceTexts(kDefenseMinisterKind);
    case MakeId("WinF"): return CompetenceTexts(kForeignMinisterKind);
    case MakeId("WinI"): return CompetenceTexts(kInteriorMinisterKind);
    default: break;
    }
    std::vector<PanelText> texts;
    switch (tag) {
    case MakeId("Int$"): texts.push_back(Line("World Treasuries", 100, 30)); break;
    case MakeId("Rail"): texts.push_back(Line("World Rail Capacities", 100, 30)); break;
    case MakeId("Arms"): texts.push_back(Line("World Armaments", 100, 30)); break;
    case MakeId("Mcap"): texts.push_back(Line("World Merchant Marine", 100, 30)); break;
    // Tags without a panel leave here, so in the loop below the default case can only be "Mcap".
    default: return texts;
    }
    for (int power = 0; power < 7; ++power) {
        TGreatPower* country = Power(power);
        if (!country) continue;
        std::string line = country->GetName();
        switch (tag) {
        case MakeId("Int$"): line += ": " + FormatMoney(country->Cash()); break;
        case MakeId("Rail"): line += ": Rolling Stock = " + std::to_string(country->TransportCapacity()) + " freight cars"; break;
        case MakeId("Arms"): line += ": Armaments stockpiled = " + std::to_string(country->GetStock(kArms)); break;
        default: line += ": " + std::to_string(country->CargoTotal()) + " units of capacity"; break;
        }
        // The title is already in the list, so size() - 1 counts the country lines so far: the
        // first goes to 55, the next to 80. A missing country takes no line.
        texts.push_back(Line(std::move(line), 20, static_cast<std::int16_t>(55 + 25 * (texts.size() - 1))));
    }
    return texts;
}

void TStatusButton::RemoveShowing() {
    if (gStatusReportWindow) {
        // The globals are cleared before the window is closed, so its watch finds nothing left to
        // clear. With the kind back at 0, pressing "Book" again opens a new window. For a panel
        // the kind is kept, and DoEvent takes the repeated press as a dismissal.
        TWindow* window = gStatusReportWindow;
        gStatusReportWindow = nullptr;
        gStatusReportKind = 0;
        window->CloseAndFree(); // closed alone, it would stay behind unreachable
    }
    TView* superview = GetSuperView();
    if (TView* panel = superview ? superview->FindSubView(MakeId("back")) : nullptr) {
        panel->Free();
        superview->ForceRedraw();
    }
}

// Expects RemoveShowing to have run, so that only one "back" view exists. The panel covers the
// superview's width and stops 82 short of its height: 400 gives 318. The texts are children of the
// panel, so freeing a report starts from this one view.
void TStatusButton::ShowPanel(std::int32_t tag) {
    TView* superview = GetSuperView();
    if (!superview) return;
    const Point size = superview->GetSize();
    auto* panel = new TPicture();
    panel->IPicture(superview, Point{0, 0}, Point{size.h, static_cast<std::int16_t>(size.v - kPanelHeightLoss)}, 0, 0,
                    kPanelPicture);
    // RemoveShowing finds the panel again by this id alone.
    panel->SetId(MakeId("back"));
    panel->ForceRedraw();
    for (const PanelText& line : PanelTexts(tag)) {
        auto* text = new TStaticText();
        text->IStaticText(panel, line.at, line.size, 0, 0, -1, 1);
        text->SetText(line.text, true);
    }
}

void TStatusButton::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Only the button's own event, while it is enabled, counts as a press; anything else goes to
    // the base with its source unchanged.
    if (eventNumber != GetEventNumber() || !IsEnabled()) {
        TControl::DoEvent(eventNumber, source, data);
        return;
    }
    // Must come before the kinds are compared, because it may reset gStatusReportKind. It also
    // runs for "Clos" and "Tran", so a report does not outlast the press that closes the window.
    RemoveShowing();
    const std::int32_t tag = GetId();
    const std::int32_t kind = KindOf(tag);
    TWindow* own = GetWindow();
    IViewMgr* views = Services().viewMgr;
    if (kind != 0 && gStatusReportKind == kind) {
        // The panel is already gone by now; resetting the kind lets a third press put it up again.
        if (kind <= 4 || kind == 14) gStatusReportKind = 0; // a second press takes the panel away
    } else if (kind != 0) {
        gStatusReportKind = kind;
        const Point at = own ? own->GetLocation() : Point{};
        switch (tag) {
        case MakeId("Book"):
            if (gMacViewMgr && gSimMgr) SetStatusReportWindow(gMacViewMgr->OpenCountryPanel(gSimMgr->fLocalPower, at));
            break;
        case MakeId("Expo"):
            if (gMacViewMgr) SetStatusReportWindow(gMacViewMgr->OpenExportsPanel(at));
            break;
        case MakeId("relG"): if (views) views->PoseReportWindow(1009); break;
        case MakeId("relM"): if (views) views->PoseReportWindow(1012); break;
        case MakeId("treG"): if (views) views->PoseReportWindow(1025); break;
        case MakeId("treM"): if (views) views->PoseReportWindow(1024); break;
        default: ShowPanel(tag); break;
        }
    } else if (tag == MakeId("Clos")) {
        gStatusReportKind = 0;
        if (own) own->Close();
    } else if (tag == MakeId("Tran")) {
        if (own) own->Dismiss(MakeId("Clos"), 1);
    }
    // A handled press goes on with the button as its source, whatever source it came with.
    TControl::DoEvent(eventNumber, this, data);
}
