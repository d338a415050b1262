/*
 * Lets the player pick what a click on the diplomacy map does, and draws the panels' text, the map
 * key and score bars. FinishCreate finds the owning map view and hands out help texts, so it must
 * run before a panel is used. Activate then selects a default button and sends the matching click
 * action, and later radio events reach DoEvent, which turns the button's tag into an action and
 * passes the event on to the base class. The map view is the shared state: panels write the
 * action, parameter and mode to it and read the selected or acting country back when they draw.
 * The information panel also pushes its overlay number into the map key, which reads the panel's
 * icon list while drawing.
 */
#include "screens/diplomacy/DiplomacyPanels.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/TradeMgr.h"
#include "engine/SimMgr.h"
#include "framework/Cluster.h"
#include "framework/DeluxeText.h"
#include "framework/TextStyles.h"
#include "gfx/QuickDraw.h"
#include "port/pixel/Palette.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "screens/toolbar/BarDrawing.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"

KV_IMPLEMENT_CLASS(TPanelView, TView)
KV_IMPLEMENT_CLASS(TInfoPanelView, TPanelView)
KV_IMPLEMENT_CLASS(TTreatiesView, TPanelView)
KV_IMPLEMENT_CLASS(TGrantsView, TPanelView)
KV_IMPLEMENT_CLASS(TTradePanelView, TPanelView)
KV_IMPLEMENT_CLASS(TCouncilPanelView, TPanelView)
KV_IMPLEMENT_CLASS(TMapKey, TPicture)
KV_IMPLEMENT_CLASS(TFrameRadioView, TControl)
KV_IMPLEMENT_CLASS(TScoreGraph, TView)

namespace {

constexpr std::int16_t kList = TDiplomacyMapView::kPanelTextList;
constexpr std::uint8_t kWhiteIndex = 0;
constexpr std::uint8_t kBlackIndex = 255;
// Until this technology is available, SetCountry counts commodity 6 as having no deposits.
constexpr std::int16_t kOilTechnology = 19;

std::string Entry(std::int16_t entry) { return GetGameString(kList, entry); }

// The cast gives null both for an id with no object and for an object that is not a TCountry, so
// callers test the result before using it.
TCountry* CountryAt(std::int16_t id) { return dynamic_cast<TCountry*>(CountryObject(id)); }

// Fills the "%s" placeholders of the text with the names, in order.
std::string Fill(const std::string& text, std::initializer_list<std::string> names) {
    // The views point into the caller's temporary strings. Those live until the whole call to Fill
    // has ended, and the expanded text is returned as a string of its own, so nothing refers to
    // them afterwards.
    std::vector<std::string_view> args(names.begin(), names.end());
    return ExpandTextTemplate(text, std::span<const std::string_view>(args));
}

// Writes the text with its shadow at (h, v) of the current port, aligned on h.
void ShadowText(const std::string& text, std::int32_t h, std::int32_t v, std::int16_t size, std::int32_t justification) {
    // The style has to be set before StringWidth, because the width is measured in the port's
    // current font and size.
    UseTextStyleFull(0, size, 4, kBelweFont);
    const std::int32_t width = StringWidth(text);
    // Justification 1 centres the text on h, -1 makes it end at h, and 0 makes it start there. A
    // text 41 pixels wide centred on 100 starts at 80, since the halved width is rounded down.
    if (justification == 1) h -= width / 2;
    if (justification == -1) h -= width;
    // The shadow goes first, one pixel right and down, so that the text in the second colour
    // covers it where the two overlap.
    MoveTo(static_cast<short>(h + 1), static_cast<short>(v + 1));
    DrawString(text);
    UseTextStyleFull(0, size, 1, kBelweFont);
    MoveTo(static_cast<short>(h), static_cast<short>(v));
    DrawString(text);
}

} // namespace

// 300 is tested first because it would also pass the test for levels above 95. The levels in
// kTradePolicyLevels therefore give 9 for 0 to 95 and 11 for 300.
std::int32_t TradeLevelAction(std::int16_t level) {
    if (level == 300) return 11;
    return level > 95 ? 10 : 9;
}

// --- the base panel ------------------------------------------------------------------------

void TPanelView::FinishCreate(std::int32_t context) {
    TView::FinishCreate(context);
    // Stays null when the superview is not a diplomacy map view, which is why the panels test
    // fOwner before sending it anything.
    fOwner = dynamic_cast<TDiplomacyMapView*>(GetSuperView());
    SetHelpText("");
}

void TPanelView::Caption(const std::string& text, std::int32_t h, std::int32_t v, std::int16_t size,
                         std::int32_t justification) {
    // Subtracting the panel's location turns screen coordinates into the panel's own. With a panel
    // at (60, 350), a caption given as (72, 367) is drawn at (12, 17).
    const Point at = GetLocation();
    ShadowText(text, h - at.h, v - at.v, size, justification);
}

// Does nothing when the panel has no cluster with that tag. The Activate methods also set the
// click action themselves, so the action does not depend on this selection succeeding.
void TPanelView::SelectMember(std::int32_t cluster, std::int32_t member) {
    if (auto* group = dynamic_cast<TCluster*>(FindSubView(cluster))) group->SelectById(member);
}

TView* TPanelView::FindButton(std::int32_t tag) {
    // Searched among the subviews only: a button may share its tag with the panel (the
    // trade panel's fourth level, 'trad').
    TSubViewIterator each(this);
    // Subviews are searched in their own order and the first match wins.
    for (TView* sub = each.First(); each.More(); sub = each.Next())
        if (TView* found = sub->FindSubView(tag)) return found;
    return nullptr;
}

// The entry number advances even when a button is missing, so each text belongs to a position in
// the tag list. Leaving out or reordering a tag shifts the texts of those after it.
void TPanelView::HelpTexts(std::initializer_list<std::int32_t> tags, std::int16_t first) {
    std::int16_t entry = first;
    for (const std::int32_t tag : tags) {
        if (TView* button = FindButton(tag)) button->SetHelpText(Entry(entry));
        ++entry;
    }
}

// --- information ---------------------------------------------------------------------------

void TInfoPanelView::FinishCreate(std::int32_t context) {
    TPanelView::FinishCreate(context);
    // The order of the tags follows the text list, not the overlay numbers: 'ovr4' comes second
    // and gets entry 79, while 'ovr1' gets 80 and 'ovr2' 81.
    HelpTexts({MakeId("ovr0"), MakeId("ovr4"), MakeId("ovr1"), MakeId("ovr2")}, 78);
}

// The selected button, the stored overlay and the key's kind all go back to 0 together, so they
// agree when the panel appears.
void TInfoPanelView::Activate() {
    SelectMember(MakeId("clus"), MakeId("ovr0"));
    if (fOwner) fOwner->SetClickAction(TDiplomacyMapView::kActionSelect);
    fOverlay = 0;
    if (auto* key = dynamic_cast<TMapKey*>(FindSubView(MakeId("mkey")))) key->SetKind(0, true);
}

// One number serves as the map's mode and as the key's kind, so both must keep the same numbering.
// The buttons supply 0, 1, 2 and 4.
void TInfoPanelView::ChooseOverlay(std::int32_t overlay) {
    if (fOwner) fOwner->SetMode(overlay);
    fOverlay = overlay;
    if (auto* key = dynamic_cast<TMapKey*>(FindSubView(MakeId("mkey"))))
        key->SetKind(static_cast<std::int16_t>(overlay), true);
}

void TInfoPanelView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kEventRadio && source) {
        switch (source->GetId()) {
        case MakeId("ovr0"): ChooseOverlay(0); break;
        case MakeId("ovr1"): ChooseOverlay(1); break;
        case MakeId("ovr2"): ChooseOverlay(2); break;
        case MakeId("ovr4"): ChooseOverlay(4); break;
        default: break;
        }
    }
    TPanelView::DoEvent(eventNumber, source, data);
}

// Clearing the list first means a negative country, a missing object or a short list leaves -1 in
// the unused entries, which DrawIcons skips. Ids below kGreatPowerCount are treated as great
// powers and the rest as minors.
void TInfoPanelView::SetCountry(std::int16_t country) {
    fIcons.fill(-1);
    if (country >= 0 && country < kGreatPowerCount) {
        // The finished goods the power exported in the last trade.
        const TTradeMgr* market = TradeMgr();
        // Counts the filled entries rather than the goods, so goods without exports leave no gaps.
        // Without a market the loop ends before its first pass.
        std::size_t next = 0;
        for (std::int16_t good = kClothing; good <= kArms && market; ++good)
            if (market->ExportFigure(good, country) != 0) fIcons[next++] = good;
    } else if (country >= kGreatPowerCount) {
        auto* minor = dynamic_cast<TMinor*>(CountryAt(country));
        if (!minor) return;
        const bool oil = Services().techMgr && Services().techMgr->IsTechAvailable(kOilTechnology);
        // Each pair holds the deposit count and then the commodity number, so the sort can reorder
        // the counts without losing which commodity they belong to.
        std::array<std::pair<std::int16_t, std::int16_t>, 7> deposits{};
        for (std::int16_t k = 0; k < 7; ++k) {
            const std::int16_t value = k == 6 && !oil ? std::int16_t{0} : minor->UnclaimedSpecials(k);
            deposits[static_cast<std::size_t>(k)] = {value, k};
        }
        // The sort must be stable so that equal counts stay in commodity order. Counts of 2, 5, 0,
        // 5, 1, 0, 3 for commodities 0 to 6 give the icons 1, 3, 6, 0; commodity 4, with one
        // deposit, finds no entry left.
        std::stable_sort(deposits.begin(), deposits.end(), [](auto a, auto b) { return a.first > b.first; });
        std::size_t next = 0;
        for (const auto& [value, commodity] : deposits)
            if (value > 0 && next < fIcons.size()) fIcons[next++] = commodity;
    }
}

// The title is drawn even when no country is selected; everything below it needs one.
void TInfoPanelView::Draw(const Rect&) {
    TCountry* country = fOwner ? CountryAt(fOwner->GetSelectedCountry()) : nullptr;
    Caption(Entry(0), 72, 367, 14);
    if (!country) return;
    std::string founding;
    country->GetFoundingName(founding);
    Caption(founding, 167, 367, 14);
    // The value carries both the master and the kind of tie: 200 or more is the master's id plus
    // 200, and for a colony below that it is the id plus 100. Thus 203 names country 3 with text
    // 22, and a colony's 103 names country 3 with text 23.
    const std::int16_t overlord = country->Overlord();
    const bool colony = country->IsColony();
    const bool power = country->IsGreatPower();
    Caption(Entry(1), 72, 408, 12);
    Caption(Entry(2), 72, 425, 12);
    Caption(Entry(3), 72, 442, 12);
    Caption(std::to_string(country->OwnedProvinceCount()), 167, 408, 12);
    // The strength class is an offset into the text list, class 0 being entry 25. The industry
    // class below uses the same run of texts.
    Caption(Entry(static_cast<std::int16_t>(25 + country->ArmyStrengthClass())), 167, 425, 12);
    auto* great = dynamic_cast<TGreatPower*>(country);
    // The industry class is shown for a great power that is not a colony; any other country gets
    // entry 24.
    Caption(power && !colony && great ? Entry(static_cast<std::int16_t>(25 + great->IndustryClass())) : Entry(24), 167,
            442, 12);
    if (!power && !colony) {
        Caption(Entry(4), 72, 459, 12);
        const TDiplomacyMgr* diplomacy = DiplomacyMgr();
        // Without a diplomacy manager this is -1, and the test of best on the next line then stops
        // before the null pointer is used.
        const std::int16_t best = diplomacy ? diplomacy->BestRelatedCountry(country->Id(), 1) : -1;
        // The best related country is named only from a relation of 140 upwards; at 139 entry 24
        // appears instead.
        const bool liked = best >= 0 && diplomacy->Relation(country->Id(), best) >= 140;
        Caption(liked ? CountryDisplayName(best) : Entry(24), 167, 459, 12);
    }
    if (overlord >= 200 || colony) {
        const std::int16_t master = static_cast<std::int16_t>(overlord >= 200 ? overlord - 200 : overlord - 100);
        // Caption subtracts the panel's location, so adding it here cancels out and (120, 36)
        // counts from the panel's own corner, unlike the screen positions above.
        const Point at = GetLocation();
        Caption(Fill(Entry(overlord >= 200 ? 22 : 23), {CountryDisplayName(master)}), 120 + at.h, 36 + at.v, 12);
    }
}

// --- treaties ------------------------------------------------------------------------------

void TTreatiesView::FinishCreate(std::int32_t context) {
    TPanelView::FinishCreate(context);
    HelpTexts({MakeId("scr0"), MakeId("scr1"), MakeId("scr2"), MakeId("scr3"), MakeId("scr4"), MakeId("scr5"),
               MakeId("scr6")},
              55);
}

void TTreatiesView::Activate() {
    // 'scr5' goes with action 14, the same pair that DoEvent works out as 5 + 9, so the button and
    // the action start in agreement.
    SelectMember(MakeId("scro"), MakeId("scr5"));
    if (fOwner) fOwner->SetClickAction(14);
}

void TTreatiesView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kEventRadio && source && fOwner) {
        const std::int32_t tag = source->GetId();
        // The last character of the tag sits in its low byte and gives the button's number. The
        // rest is compared with the 'scr' prefix, so radio events from other controls change
        // nothing.
        const std::int32_t k = (tag & 0xFF) - '0';
        // Buttons 0 to 4 give actions 2 to 6, while 5 and 6 jump to 14 and 15. 'scr3', for
        // example, gives 5.
        if ((tag & ~0xFF) == (MakeId("scr0") & ~0xFF) && k >= 0 && k <= 6) fOwner->SetClickAction(k <= 4 ? k + 2 : k + 9);
    }
    TPanelView::DoEvent(eventNumber, source, data);
}

void TTreatiesView::Draw(const Rect&) {
    Caption(Entry(32), 72, 367, 14);
    // Listed in the order of text entries 6 to 12, so a position and its text must be moved
    // together. The map key shows the same entries for kind 4.
    static constexpr Point kCaptions[7] = {{131, 417}, {131, 468}, {324, 417}, {275, 468},
                                           {382, 468}, {491, 468}, {443, 417}};
    for (std::int16_t k = 0; k < 7; ++k)
        Caption(Entry(static_cast<std::int16_t>(6 + k)), kCaptions[k].h, kCaptions[k].v, 10, 1);
}

// --- grants --------------------------------------------------------------------------------

void TGrantsView::FinishCreate(std::int32_t context) {
    TPanelView::FinishCreate(context);
    HelpTexts({MakeId("doc0"), MakeId("doc1"), MakeId("doc2"), MakeId("doc3"), MakeId("doc4"), MakeId("doc5"),
               MakeId("doc6"), MakeId("doc7")},
              62);
}

void TGrantsView::Activate() {
    SelectMember(MakeId("docs"), MakeId("doc0"));
    if (!fOwner) return;
    // Parameter 0 with action 7 is what DoEvent derives for 'doc0', the button selected above.
    fOwner->SetActionParameter(0);
    fOwner->SetClickAction(7);
}

void TGrantsView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kEventRadio && source && fOwner) {
        const std::int32_t tag = source->GetId();
        const std::int32_t k = (tag & 0xFF) - '0';
        if ((tag & ~0xFF) == (MakeId("doc0") & ~0xFF) && k >= 0 && k <= 7) {
            // The buttons come in pairs: half the number, rounded down, is the amount, and an odd
            // number means every turn. 'doc5' gives parameter 2 and action 8, 'doc4' parameter 2
            // and action 7.
            fOwner->SetActionParameter(static_cast<std::int16_t>(k / 2));
            fOwner->SetClickAction(k % 2 == 1 ? 8 : 7);
        }
    }
    TPanelView::DoEvent(eventNumber, source, data);
}

void TGrantsView::Draw(const Rect&) {
    Caption(Entry(33), 72, 367, 14);
    static constexpr Point kCaptions[8] = {{231, 367}, {333, 367}, {505, 367}, {358, 391},
                                           {94, 469},  {232, 469}, {371, 469}, {503, 469}};
    for (std::int16_t k = 0; k < 8; ++k) Caption(Entry(static_cast<std::int16_t>(34 + k)), kCaptions[k].h, kCaptions[k].v, 12);
    // The sum belongs to the acting country, not to the one selected on the map. It is read again
    // at each drawing and left out when there is no such power or no gSimMgr.
    auto* power = fOwner ? dynamic_cast<TGreatPower*>(GreatPowerObject(fOwner->GetActingCountry())) : nullptr;
    if (power && gSimMgr) {
        std::string money;
        gSimMgr->FormatMoney(power->CommittedGrants(), money);
        Caption(money, 461, 391, 12);
    }
}

// --- trade ---------------------------------------------------------------------------------

namespace {
// Runs parallel to kTradePolicyLevels: the button at index k stands for the level at index k, so
// 'traa' is 95 and 'trag' is 300. Both tables must be changed together.
constexpr std::int32_t kTradeButtons[7] = {MakeId("traa"), MakeId("trab"), MakeId("trac"), MakeId("trad"),
                                           MakeId("trae"), MakeId("traf"), MakeId("trag")};
}

void TTradePanelView::FinishCreate(std::int32_t context) {
    TPanelView::FinishCreate(context);
    // The seven level buttons take entries 70 to 76 and 'link' takes 77. 'link' is not in
    // kTradeButtons, so a radio event from it sets no policy level.
    HelpTexts({kTradeButtons[0], kTradeButtons[1], kTradeButtons[2], kTradeButtons[3], kTradeButtons[4],
               kTradeButtons[5], kTradeButtons[6], MakeId("link")},
              70);
    // Has to follow the base class's FinishCreate, which sets the panel's help text too and would
    // otherwise replace this one.
    SetHelpText(" ");
}

void TTradePanelView::Activate() {
    SelectMember(MakeId("clus"), kTradeButtons[0]);
    if (!fOwner) return;
    fOwner->SetActionParameter(kTradePolicyLevels[0]);
    fOwner->SetClickAction(TradeLevelAction(kTradePolicyLevels[0]));
}

void TTradePanelView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kEventRadio && source && fOwner) {
        // The tag's position in the table selects the level, and the action follows from that
        // level: 'trac' gives 75 and action 9, 'trag' gives 300 and action 11. An unknown tag
        // leaves the map view as it was.
        for (std::size_t k = 0; k < kTradePolicyLevels.size(); ++k)
            if (source->GetId() == kTradeButtons[k]) {
                fOwner->SetActionParameter(kTradePolicyLevels[k]);
                fOwner->SetClickAction(TradeLevelAction(kTradePolicyLevels[k]));
            }
    }
    TPanelView::DoEvent(eventNumber, source, data);
}

void TTradePanelView::Draw(const Rect&) {
    Caption(Entry(42), 72, 367, 14);
    static constexpr Point kCaptions[6] = {{82, 439}, {131, 388}, {182, 439}, {234, 388}, {285, 439}, {332, 388}};
    for (std::int16_t k = 0; k < 6; ++k) Caption(Entry(static_cast<std::int16_t>(43 + k)), kCaptions[k].h, kCaptions[k].v, 12);
    // These three captions are centred on their positions, whereas the six above start at theirs.
    static constexpr std::int32_t kCentres[3] = {213, 437, 539};
    for (std::int16_t k = 0; k < 3; ++k) Caption(Entry(static_cast<std::int16_t>(49 + k)), kCentres[k], 462, 12, 1);
}

// --- council -------------------------------------------------------------------------------

void TCouncilPanelView::Draw(const Rect&) {
    // This panel measures from its own corner, so its texts go straight to ShadowText rather than
    // through Caption, which would subtract the panel's location.
    const std::int32_t centre = GetSize().h / 2;
    const std::int32_t yearIndex = gSimMgr ? gSimMgr->Year() : 0;
    const Point at = GetLocation();
    const auto text = [&](const std::string& s, std::int32_t h, std::int32_t v, std::int16_t size, std::int32_t just) {
        ShadowText(s, h, v, size, just);
    };
    (void)at;
    // The first ten years show a single notice and no result. A missing gSimMgr counts as year 0
    // and ends here too.
    if (yearIndex < 10) {
        text(Entry(52), centre, 36, 18, 1);
        return;
    }
    // The integer division drops the years since the last full decade, so the heading changes once
    // in ten years: index 10 gives 1823 and index 27 gives 1833.
    text(Fill(Entry(53), {std::to_string(1813 + 10 * (yearIndex / 10))}), centre, 36, 18, 1);
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (!diplomacy) return;
    const std::int16_t candidates[2] = {diplomacy->Candidate1(), diplomacy->Candidate2()};
    const std::int16_t votes[2] = {diplomacy->Votes1(), diplomacy->Votes2()};
    for (int k = 0; k < 2; ++k) {
        // A negative id means there is no candidate. The row's height depends on k, so the other
        // candidate keeps its own line.
        if (candidates[k] < 0) continue;
        // The name ends at the centre and the votes start four pixels to its right, which lines up
        // the colons and numbers whatever the length of the names.
        text(CountryDisplayName(candidates[k]) + ":", centre, 60 + 16 * k, 14, -1);
        text(std::to_string(votes[k]), centre + 4, 60 + 16 * k, 14, 0);
    }
    text(Entry(54), centre, 92, 14, -1);
    text(std::to_string(diplomacy->Abstentions()), centre + 4, 92, 14, 0);
}

// --- the map key ---------------------------------------------------------------------------

namespace {
// The baselines of the political key's four lines on the screen, in each column.
constexpr std::int32_t kPoliticalKeyLines[4] = {391, 416, 440, 465};
} // namespace

// Kinds 1 to 4 give pictures 5014, 5015, 5012 and 5013; 0 and anything out of range give 5011. The
// range test comes first and keeps the index inside the table.
std::int16_t TMapKey::PictureOfKind(std::int16_t kind) {
    static constexpr std::int16_t kOffsets[5] = {0, 2, 3, 0, 1};
    if (kind <= 0 || kind > 4) return 5011;
    return static_cast<std::int16_t>(5012 + kOffsets[kind]);
}

void TMapKey::SetKind(std::int16_t kind, bool redraw) {
    // The kind is stored before the picture changes, so that a redraw asked for by SetPicture
    // finds the captions that go with the new picture.
    fKind = kind;
    SetPicture(PictureOfKind(kind), redraw);
}

void TMapKey::Draw(const Rect& area) {
    // The picture has to be drawn first, as the captions and icons lie on top of it.
    TPicture::Draw(area);
    const TView* panel = GetSuperView();
    const Point at = GetLocation();
    const Point base = panel ? panel->GetLocation() : Point{0, 0};
    // The key sits inside the panel, so both locations are subtracted to get from screen
    // coordinates to the key's own.
    const auto caption = [&](const std::string& s, std::int32_t h, std::int32_t v, std::int32_t just = 0) {
        ShadowText(s, h - at.h - base.h, v - at.v - base.v, 12, just);
    };
    // The map view is found two levels up. Without it the selected name stays empty and no icons
    // are drawn, but the fixed captions still appear.
    auto* map = panel ? dynamic_cast<TDiplomacyMapView*>(panel->GetSuperView()) : nullptr;
    const std::string selected = map ? CountryDisplayName(map->GetSelectedCountry()) : std::string();
    switch (fKind) {
    case 0:
        // Powers 0 to 3 fill the left column and later ones the right. Power 5 stands at (478,
        // 416), and a missing power leaves its line empty, as the place depends on its number.
        for (std::int16_t g = 0; g < kGreatPowerCount; ++g)
            if (CountryAt(g)) caption(CountryDisplayName(g), g < 4 ? 369 : 478, kPoliticalKeyLines[g % 4]);
        // Takes the fourth line of the right column, below the powers.
        caption(Entry(5), 478, 465);
        caption(Entry(30), 431, 369);
        break;
    case 4: {
        static constexpr Point kAt[7] = {{361, 400}, {361, 419}, {361, 459}, {485, 391}, {485, 408}, {485, 425}, {485, 459}};
        for (std::int16_t k = 0; k < 7; ++k) caption(Entry(static_cast<std::int16_t>(6 + k)), kAt[k].h, kAt[k].v);
        caption(Fill(Entry(31), {selected}), 445, 370, 1);
        break;
    }
    case 1:
        caption(Entry(14), 363, 425);
        caption(Entry(15), 498, 425);
        caption(Entry(16), 363, 459);
        caption(Fill(Entry(13), {selected}), 445, 370, 1);
        break;
    case 2:
        caption(Entry(18), 339, 408);
        caption(Entry(19), 429, 437);
        caption(Entry(20), 360, 459);
        caption(Entry(21), 486, 459);
        caption(Fill(Entry(17), {selected}), 445, 370, 1);
        // The icons come from the information panel's list, so SetCountry must already have run
        // for the selected country. Under another kind of panel the captions stand alone.
        if (auto* info = dynamic_cast<const TInfoPanelView*>(panel); info && map) DrawIcons(*info, map->GetSelectedCountry());
        break;
    default: break;
    }
}

void TMapKey::DrawIcons(const TInfoPanelView& info, std::int16_t country) {
    // A colony trades through its master: it shows none.
    const TCountry* shown = CountryAt(country);
    GWorldPtr strip = gMacViewMgr ? gMacViewMgr->fFlagStrip : nullptr;
    if (!shown || shown->IsColony() || !strip) return;
    const Point at = GetLocation();
    const Point base = info.GetLocation();
    for (std::size_t n = 0; n < info.Icons().size(); ++n) {
        const std::int16_t icon = info.Icons()[n];
        if (icon < 0) continue;
        // The entry n sets the place and the icon's value sets the cell. Entry 2 holding commodity
        // 3 goes to screen column 500 and is copied from columns 96 to 128 of the strip.
        const std::int16_t left = static_cast<std::int16_t>(kIconsAt.h + kIconWidth * static_cast<std::int32_t>(n) - at.h - base.h);
        const std::int16_t top = static_cast<std::int16_t>(kIconsAt.v - at.v - base.v);
        const Rect source{static_cast<std::int16_t>(icon * kIconWidth), 0, static_cast<std::int16_t>(icon * kIconWidth + kIconWidth),
                          kIconHeight};
        CopyWorldPart(*this, strip, source,
                      Rect{left, top, static_cast<std::int16_t>(left + kIconWidth), static_cast<std::int16_t>(top + kIconHeight)},
                      true);
    }
    // Runs once after the loop, even when all entries were -1; the early returns above skip it.
    SetBackColorValue(PmBackColor(kBarBackIndex));
}

// --- the framed radio view -----------------------------------------------------------------

void TFrameRadioView::Draw(const Rect&) {
    if (GetValue() == 0) return;
    const Point size = GetSize();
    // The two frames are the same size, shifted by one pixel. In a view of 20 by 10 the black one
    // spans (1, 1) to (20, 10) and the white one (0, 0) to (19, 9). White is drawn second and wins
    // where they cross.
    const Rect black{1, 1, size.h, size.v};
    const Rect white{0, 0, static_cast<std::int16_t>(size.h - 1), static_cast<std::int16_t>(size.v - 1)};
    RGBForeColor(pixel::PaletteIndexValue(kBlackIndex));
    FrameRect(&black);
    RGBForeColor(pixel::PaletteIndexValue(kWhiteIndex));
    FrameRect(&white);
    // Leaves the port's foreground black, so later drawing does not inherit the white of the last
    // frame.
    RGBForeColor(pixel::PaletteIndexValue(kBlackIndex));
}

void TFrameRadioView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    switch (eventNumber) {
    case kEventPicture:
        // A click (its event 10) turns it on.
        DoEvent(kEventTurnOn, this, data);
        break;
    case kEventTurnOn:
    case kEventTurnOff:
        if (IsEnabled()) SetValue(eventNumber == kEventTurnOn ? 1 : 0, true);
        // Turning on or off ends here, so TControl does not see these two events.
        return;
    case kEventRadio:
        // Acts only when the control is off, and sets the value without asking for a redraw. The
        // event is passed on either way.
        if (IsEnabled() && GetValue() == 0) SetValue(1, false);
        break;
    default: break;
    }
    TControl::DoEvent(eventNumber, source, data);
}

// --- the score graph -----------------------------------------------------------------------

namespace {
constexpr std::int16_t kScoreTabList = 10071;
constexpr std::int16_t kFirstScoreTabHelp = 9;
} // namespace

void TScoreGraph::FinishCreate(std::int32_t context) {
    TView::FinishCreate(context);
    // The scores must be computed before the first drawing, because Draw only reads them. A later
    // change does not show until they are computed again.
    if (TDiplomacyMgr* diplomacy = DiplomacyMgr()) diplomacy->ComputeScores();
    // The tabs and the info bar lie outside the graph, so the search has to start from the topmost
    // view.
    TView* root = this;
    while (root->GetSuperView()) root = root->GetSuperView();
    // Adding k to the tag changes its last character: k = 3 looks for 'tab3' and gives it help
    // entry 12. A missing tab is passed over and the others keep their own texts.
    for (std::int16_t k = 0; k < kGreatPowerCount; ++k)
        if (TView* tab = root->FindSubView(MakeId("tab0") + k))
            tab->SetHelpText(GetGameString(kScoreTabList, static_cast<std::int16_t>(kFirstScoreTabHelp + k)));
    SetHelpText("");
    if (auto* bar = dynamic_cast<TInfoBarText*>(root->FindSubView(MakeId("curs")))) bar->SetColors(5, 0);
}

void TScoreGraph::Draw(const Rect&) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (!diplomacy) return;
    std::int32_t top = 0;
    for (std::int16_t g = 0; g < kGreatPowerCount; ++g) {
        // A country not in the game takes up no row, since top advances only at the end of the
        // loop, and the powers below it close up.
        if (!CountryAt(g)) continue;
        // Scores are used directly as pixel widths. Scores of 40, 25 and 10 make bars from 0 to
        // 40, 40 to 65 and 65 to 75, with one shadow from 2 to 77.
        const std::int32_t scores[3] = {diplomacy->Score(g, 0), diplomacy->Score(g, 1), diplomacy->Score(g, 2)};
        const std::int32_t total = scores[0] + scores[1] + scores[2];
        // The shadow of the three bars, then the bars.
        const Rect shadow{2, static_cast<std::int16_t>(top + 2), static_cast<std::int16_t>(2 + total),
                          static_cast<std::int16_t>(top + kBarHeight + 2)};
        RGBForeColor(pixel::PaletteIndexValue(kBlackIndex));
        PaintRect(&shadow);
        std::int32_t left = 0;
        for (std::int16_t k = 0; k < 3; ++k) {
            const Rect bar{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                           static_cast<std::int16_t>(left + scores[k]), static_cast<std::int16_t>(top + kBarHeight)};
            // The three scores take colour codes 3, 4 and 5, the same in each row.
            RGBForeColor(ColorCodeValue(static_cast<std::int16_t>(3 + k)));
            PaintRect(&bar);
            left += scores[k];
        }
        UseTextStyleFull(0, 12, 1, kBelweFont);
        // The baseline lies 12 pixels below the bar and 4 above the next row, so changing
        // kBarHeight or kRowHeight means adjusting this 48 as well.
        MoveTo(0, static_cast<short>(top + 48));
        DrawString(CountryDisplayName(g));
        top += kRowHeight;
    }
    RGBForeColor(pixel::PaletteIndexValue(kBlackIndex));
}
