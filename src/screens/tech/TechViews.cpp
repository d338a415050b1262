/*
 * Shows technologies as rows in a paged book, where they can be bought, and the history of one
 * technology in a modal window. TTechStorePage::FillItems adds a line for each available
 * technology; a line holds just the power and the technology number, and creates its row in
 * MakeView. A row settles on a purchase button or a status text when it is built, and its DoEvent
 * handles clicks on its parts. What is bought or in effect lives in the technology manager, so
 * after a change the row calls Relabel to read it again.
 */
#include "screens/tech/TechViews.h"

#include <algorithm>

#include "economy/TechMgr.h"
#include "engine/SimMgr.h"
#include "framework/Command.h"
#include "framework/Picture.h"
#include "framework/PictureViews.h"
#include "framework/ScrollView.h"
#include "framework/StaticText.h"
#include "framework/StyledText.h"
#include "framework/TextStyles.h"
#include "framework/UpDownPictureButton.h"
#include "framework/WidgetPainter.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "port/pixel/Font.h"
#include "port/plat/Failure.h"
#include "screens/tech/PoseWindow.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"

KV_IMPLEMENT_CLASS(TTechItemView, TView)
KV_IMPLEMENT_CLASS(TTechItemLine, TLineData)
KV_IMPLEMENT_CLASS(TTechStorePage, TPageView)
KV_IMPLEMENT_CLASS(TTechHistoryView, TView)

namespace {

// Entries of the technology screen's list.
constexpr std::int16_t kOwnedSince = 0;
constexpr std::int16_t kTwoMissing = 1;
constexpr std::int16_t kOneMissing = 2;
constexpr std::int16_t kBoughtLabel = 3;
constexpr std::int16_t kHistoryHelp = 8;
constexpr std::int16_t kBuyHelp = 9;
constexpr std::int16_t kBoughtHelp = 10;

// The columns of a row, matching the page's three heads.
constexpr Point kDescSize{64, 63};
constexpr Rect kNameFrame{70, 4, 196, 59};
constexpr Rect kDescriptionFrame{202, 4, 348, 59};
constexpr Rect kStatusFrame{354, 4, 556, 59};
constexpr Point kPurchaseSize{120, 24};
// The room the purchase button leaves on each side of its label.
constexpr std::int32_t kLabelMargin = 6;

// Returns the new view so that the caller can give it an id where it must be found later.
TStaticText* AddText(TView* superview, const Rect& frame, const std::string& text, std::int16_t size) {
    auto* view = new TStaticText();
    view->IStaticText(superview, Point{frame.left, frame.top}, Point{frame.width(), frame.height()}, 0, 0, -1, 0);
    view->SetTextStyle(MakeTextStyle(0, size, 0), false);
    view->SetJustification(kJustLeft, false);
    view->SetText(text, false);
    return view;
}

// Takes a single string id instead of a list and entry, and yields an empty text when there is no
// string source.
std::string RawString(std::int32_t id) {
    std::string text;
    if (IStringSource* source = GetStringSource()) source->GetString(id, text);
    return text;
}

std::string TechName(std::int16_t tech) { return GetGameString(kTechNameList, tech); }

} // namespace

// --- TTechPurchaseButton --------------------------------------------------------------------

TTechPurchaseButton::TTechPurchaseButton(std::string text) : TPushButton(std::string()), fLabel(std::move(text)) {
    // A click goes to the row, not to the window's dialog behaviour.
    SetEventNumber(kEventPicture);
}

// SetLabel measures with this style and Draw paints with it, so the two must share it for the
// label to fit.
TextStyle TTechPurchaseButton::LabelStyle() { return MakeTextStyle(0, 12, 0); }

void TTechPurchaseButton::SetLabel(std::string text) {
    fLabel = std::move(text);
    const TextStyle style = LabelStyle();
    const std::int32_t needed = GetStyleFont(&style).textWidth(fLabel) + 2 * kLabelMargin;
    // The button fits its label but is never narrower than kPurchaseSize nor wider than the status
    // column. A label of 100 pixels needs 112 and gets 120, one of 150 gets 162, and one of 230 is
    // held to 202.
    SetSize(Point{std::clamp<std::int32_t>(needed, kPurchaseSize.h, kStatusFrame.width()), fSize.v}, false);
    ForceRedraw();
}

void TTechPurchaseButton::Draw(const Rect& area) {
    // The base button was constructed with an empty text, so it draws only its body, and the label
    // is painted over it here.
    TPushButton::Draw(area);
    TWidgetPainter painter(this);
    if (!painter.Ready()) return;
    const TextStyle style = LabelStyle();
    const pixel::Font& font = GetStyleFont(&style);
    const WidgetColours colours = GetWidgetColours();
    // A non-zero value moves the label one pixel right and down, so that it follows the pressed
    // button.
    const std::int32_t shift = fValue != 0 ? 1 : 0;
    const std::int32_t top = std::max(0, (fSize.v - font.height()) / 2) + shift;
    painter.Text(font, fLabel, Rect{shift, top, fSize.h + shift, fSize.v}, pixel::kTextCenter | pixel::kTextSingleLine,
                 IsEnabled() ? colours.dark : colours.shadow);
}

// --- TTechItemView --------------------------------------------------------------------------

void TTechItemView::ITechItemView(TView* superview, Point location, std::int16_t power, std::int16_t tech) {
    IView(0, superview, location, kSize);
    // Both fields must be set before the status part below, since PurchaseLabel, StatusText and
    // Relabel read them.
    fPower = power;
    fTech = tech;
    const TTechMgr* techs = TechMgr();

    auto* desc = new TUpDownPictureButton();
    // Picture numbers advance by two for each technology: technology 5 uses the base number plus
    // 10.
    desc->IPicture(this, Point{0, 0}, kDescSize, 0, 0, static_cast<std::int16_t>(kTechButtonPicture + 2 * tech));
    desc->SetId(kDescId);
    desc->SetEventNumber(kEventPicture);
    desc->SetHelpText(GetGameString(kTechScreenList, kHistoryHelp));

    // Two turns make a year and the division drops the odd one, so a release on turn 7 shows as
    // three years after kFirstGameYear. Without a manager the first year is shown.
    const std::int32_t released = techs ? techs->ReleaseTurn(tech) / 2 + kFirstGameYear : kFirstGameYear;
    AddText(this, kNameFrame, TechName(tech) + "\r" + std::to_string(released), 12)->SetId(kNameId);
    // The description list starts with technology 1 at entry 0, whereas the name list is indexed
    // by the technology number itself.
    AddText(this, kDescriptionFrame, GetGameString(kTechDescriptionList, static_cast<std::int16_t>(tech - 1)), 9);

    const bool inEffect = techs && techs->State(tech, power) == kTechInEffect;
    // A technology with its prerequisites met gets a button, whether already bought or not, so
    // that a purchase can be taken back. One in effect, or lacking prerequisites, gets a text.
    if (!inEffect && techs && techs->HasPrerequisites(tech, power)) {
        auto* purchase = new TTechPurchaseButton(PurchaseLabel());
        purchase->IView(0, this, Point{kStatusFrame.left, kStatusFrame.top + 8}, kPurchaseSize);
        purchase->SetId(kPurchaseId);
        // Relabel finds the button by its id, so it must run after SetId; it sets the final width
        // and the help text.
        Relabel();
    } else {
        AddText(this, kStatusFrame, StatusText(), 12)->SetId(kStatusId);
    }
}

std::string TTechItemView::PurchaseLabel() const {
    const TTechMgr* techs = TechMgr();
    if (techs && techs->State(fTech, fPower) == kTechBought) return GetGameString(kTechScreenList, kBoughtLabel);
    // The clamp keeps the table index in range whatever number the row was given.
    return FormatMoney(kTechTable[static_cast<std::size_t>(std::clamp<int>(fTech, 0, kTechCount - 1))].price);
}

std::string TTechItemView::StatusText() const {
    const TTechMgr* techs = TechMgr();
    if (!techs) return {};
    if (techs->State(fTech, fPower) == kTechInEffect) {
        const auto& years = techs->Record().fAcquiredYear;
        // The record holds years counted from kFirstGameYear. The range tests guard both indexes,
        // and a number outside them shows the first year.
        const std::int32_t year =
            fPower >= 0 && fPower < kTechPowerCount && fTech >= 0 && fTech < kTechCount
                ? years[static_cast<std::size_t>(fPower)][static_cast<std::size_t>(fTech)] + kFirstGameYear
                : kFirstGameYear;
        return ExpandTextTemplate(GetGameString(kTechScreenList, kOwnedSince), {std::to_string(year)});
    }
    std::int16_t first = 0;
    std::int16_t second = 0;
    techs->MissingPrerequisites(fTech, fPower, first, second);
    // Technology 0 stands for none here: second stays 0 when a single prerequisite is missing, and
    // the text then names only the first.
    if (second != 0)
        return ExpandTextTemplate(GetGameString(kTechScreenList, kTwoMissing), {TechName(first), TechName(second)});
    return ExpandTextTemplate(GetGameString(kTechScreenList, kOneMissing), {TechName(first)});
}

void TTechItemView::Relabel() {
    auto* purchase = dynamic_cast<TTechPurchaseButton*>(FindSubView(kPurchaseId));
    // Rows that show a status text have no button, and nothing needs updating for them.
    if (!purchase) return;
    purchase->SetLabel(PurchaseLabel());
    const TTechMgr* techs = TechMgr();
    const bool bought = techs && techs->State(fTech, fPower) == kTechBought;
    purchase->SetHelpText(GetGameString(kTechScreenList, bought ? kBoughtHelp : kBuyHelp));
    // The pointer rests on the button it clicked: the bar says what a click does now.
    Rect frame;
    purchase->GetGlobalFrame(frame);
    if (gInfoBar && gInfoBar->ShownArea() == frame) purchase->ShowHelpInInfoBar();
}

void TTechItemView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // An event without a source gets the blank id, so it matches neither button and goes on to the
    // base class.
    const std::int32_t id = source ? source->GetId() : kBlankId;
    if (eventNumber == kEventPicture && id == kPurchaseId) {
        if (TTechMgr* techs = TechMgr()) {
            // The same button buys and takes back: the state at the time of the click decides
            // which.
            if (techs->State(fTech, fPower) == kTechBought) {
                techs->UnbuyTech(fTech, fPower);
            } else {
                techs->BuyTech(fTech, fPower);
            }
            // Must follow the change of state, because the label and help text are read from the
            // manager.
            Relabel();
            // The tool bar's treasury follows the purchase.
            if (IViewMgr* views = Services().viewMgr) views->RefreshMapToolbar(fPower);
        }
        // Purchase clicks end here and are not passed on, even when there is no manager to act on
        // them.
        return;
    }
    if (eventNumber == kEventPicture && id == kDescId) {
        PoseTechnologyHistory(fTech);
        return;
    }
    TView::DoEvent(eventNumber, source, data);
}

// --- TTechItemLine and TTechStorePage -------------------------------------------------------

void TTechItemLine::ITechItemLine(std::int16_t power, std::int16_t tech) {
    // The line carries the row's size, so its space is known before any view exists.
    ILineData(0, 0, TTechItemView::kSize);
    fPower = power;
    fTech = tech;
}

void TTechItemLine::MakeView(TView* superview, Point location) {
    auto* view = new TTechItemView();
    view->ITechItemView(superview, location, fPower, fTech);
}

void TTechStorePage::FillItems(std::int16_t power) {
    // Old lines go first, so that filling the page again does not list technologies twice.
    Clear();
    if (const TTechMgr* techs = TechMgr()) {
        // Runs from the highest number down, so later technologies come first, and stops at 1
        // because 0 is not a technology to offer.
        for (std::int16_t tech = kTechCount - 1; tech >= 1; --tech) {
            if (!techs->IsTechAvailable(tech)) continue;
            auto* line = new TTechItemLine();
            line->ITechItemLine(power, tech);
            AddLine(line);
        }
    }
    // All lines must be in place before they are divided into pages, and the pages must exist
    // before the first is shown.
    Paginate();
    ShowPage(1);
    if (auto* book = dynamic_cast<TBook*>(GetSuperView())) book->UpdatePageCorners(1);
}

// --- TTechHistoryView -----------------------------------------------------------------------

void TTechHistoryView::ShowTechnology(std::int16_t tech) {
    // Each part is looked up on its own: a missing one is reported and the others are still filled
    // in.
    if (auto* title = dynamic_cast<TStaticText*>(FindSubView(MakeId("titl")))) {
        title->SetTextStyle(MakeTextStyle(0, 18, 4), false);
        title->SetText(TechName(tech), false);
    } else {
        KV_NIL_POINTER();
    }
    if (auto* picture = dynamic_cast<TPicture*>(FindSubView(MakeId("pict")))) {
        picture->SetPicture(static_cast<std::int16_t>(kTechHistoryPicture + tech), false);
    } else {
        KV_NIL_POINTER();
    }
    if (auto* scroll = dynamic_cast<TScrollView*>(FindSubView(MakeId("scvw")))) {
        const Point size = scroll->GetSize();
        auto* text = new TTEView();
        // The text is narrower than the scroll view by kScrollBarWidth, so the bar does not cover
        // it.
        text->ITEView(0, scroll, Point{0, 0}, Point{size.h - kScrollBarWidth, size.v}, 0, 0, Rect{2, 2, 2, 2},
                      MakeTextStyle(0, 12, 0), kJustLeft, 0, 0);
        text->SetText(RawString(kTechHistoryString + tech));
        // As tall as its text, and never shorter than the scroll view.
        text->SetSize(Point{size.h - kScrollBarWidth, std::max<std::int32_t>(size.v, text->GetTextHeight() + 4)}, false);
        scroll->SetContent(text);
        scroll->ScrollToTop();
    } else {
        KV_NIL_POINTER();
    }
    if (TWindow* window = GetWindow()) {
        const Point size = window->GetSize();
        // Centres the window vertically on kCentreV: a window 300 high starts 150 above it.
        window->SetLocation(Point{kLeft, kCentreV - size.v / 2}, false);
    }
}

void PoseTechnologyHistory(std::int16_t tech) {
    TWindow* window = BuildTemplateWindow(kTechHistoryWindow);
    if (!window) return;
    if (auto* history = dynamic_cast<TTechHistoryView*>(window->FindSubView(MakeId("DLOG")))) {
        // The contents go in before the window is posed, because PoseAndFreeWindow returns only
        // once it has been dismissed.
        history->ShowTechnology(tech);
    } else {
        KV_NIL_POINTER();
    }
    PoseAndFreeWindow(window);
}
