// The diplomacy map's clicks on a small fixture: two countries' regions on the map, the
// player's great power acting. What a click hits (outside the map nothing changes, the
// player's own country, the council's map takes no clicks), and what it does: a click that
// repeats the standing proposal or grant takes it back, a refused one changes nothing and
// plays nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../city/CityScreenFixture.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "framework/TextStyles.h"
#include "framework/WorldRows.h"
#include "gfx/QuickDraw.h"
#include "screens/MacViewMgr.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "services/GameObjects.h"
#include "services/StringSource.h"

namespace diplomacy_map_clicks_test {

namespace {

constexpr std::int16_t kMinor = 8;
constexpr Point kInPlayer{120, 120};
constexpr Point kInMinor{220, 120};
constexpr Point kInNoCountry{400, 300};
constexpr Point kOutsideMap{20, 400};

// A diplomacy manager and the refusal texts a test gives (entry of the refusal list, text),
// the game's while the object lives.
class ScopedRefusals : public IStringSource {
public:
    explicit ScopedRefusals(std::map<std::int16_t, std::string> texts)
        : fTexts(std::move(texts)), fStrings(GetStringSource()), fPrevious(GameManager(GameManagerKind::kDiplomacy)) {
        SetStringSource(this);
        diplomacy->Init();
        SetGameManager(GameManagerKind::kDiplomacy, diplomacy);
    }
    ~ScopedRefusals() override {
        ReplaceGameManager(GameManagerKind::kDiplomacy, fPrevious);
        SetStringSource(fStrings);
    }
    ScopedRefusals(const ScopedRefusals&) = delete;
    ScopedRefusals& operator=(const ScopedRefusals&) = delete;
    bool GetString(std::int32_t id, std::string& out) override {
        out.clear();
        for (const auto& [entry, text] : fTexts)
            if (id == GameStringId(TDiplomacyMapView::kRefusalList, entry)) out = text;
        return !out.empty();
    }

    TDiplomacyMgr* const diplomacy = new TDiplomacyMgr(); // owned by the game once set

private:
    std::map<std::int16_t, std::string> fTexts;
    IStringSource* fStrings;
    TObject* fPrevious;
};

class DiplomacyMapClicks : public city_screen_test::CityScreenFixture {
protected:
    DiplomacyMapClicks() {
        fPreviousMac = gMacViewMgr;
        gMacViewMgr = &fMac;
        for (const auto& [country, rect] : {std::pair{std::int16_t{0}, Rect{100, 100, 150, 150}},
                                            std::pair{kMinor, Rect{200, 100, 250, 150}}}) {
            RgnHandle region = NewRgn();
            SetRectRgn(region, rect.left, rect.top, rect.right, rect.bottom);
            fMac.StoreCountryRegion(region, country);
            DisposeRgn(region);
        }
        fMinor = new TCountry();
        fMinor->Init(kMinor);
        SetCountryObject(kMinor, fMinor);
        power->SetCash(1000000);
        fView = new TDiplomacyMapView();
        fView->IView(0, nullptr, Point{0, 0}, Point{640, 480});
        fView->InitMap();
    }
    ~DiplomacyMapClicks() override {
        fView->Free();
        SetCountryObject(kMinor, nullptr);
        FreeObject(fMinor);
        gMacViewMgr = fPreviousMac;
    }
    bool Logged(const std::string& prefix) {
        const CallLog& log = h.services.log;
        return std::any_of(log.begin(), log.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }
    // With that contact between the player and the minor, the action and its parameter
    // chosen, a click on the minor (the log taken first).
    void ClickMinorWith(TDiplomacyMgr& diplomacy, std::int16_t contact, std::int32_t action, std::int32_t parameter) {
        diplomacy.SetContact(contact, 0, kMinor);
        fView->SetClickAction(action);
        fView->SetActionParameter(parameter);
        h.services.TakeLog();
        fView->DoMouseCommand(kInMinor, nullptr, 0, 0);
    }
    // A notice was shown whose line holds the words.
    bool Told(const std::string& words) {
        const CallLog& log = h.services.log;
        return std::any_of(log.begin(), log.end(), [&](const std::string& s) {
            return s.rfind("ShowStyledMessage", 0) == 0 && s.find(words) != std::string::npos;
        });
    }

    TMacViewMgr fMac;
    TMacViewMgr* fPreviousMac = nullptr;
    TCountry* fMinor = nullptr;
    TDiplomacyMapView* fView = nullptr;
};

TEST_F(DiplomacyMapClicks, WhatAClickHits) {
    const struct {
        const char* name;
        std::int32_t mode;
        std::int32_t action;
        Point point;
        std::int32_t result;
        std::int16_t clicked; // afterwards
    } cases[] = {
        {"another country", 0, 4, kInMinor, 4, kMinor},
        {"outside the map: nothing changes", 0, 4, kOutsideMap, TDiplomacyMapView::kActionNone, kMinor},
        {"the player's own country", 0, 4, kInPlayer, TDiplomacyMapView::kActionOwnCountry, 0},
        {"the own country may be selected", 0, TDiplomacyMapView::kActionSelect, kInPlayer,
         TDiplomacyMapView::kActionSelect, 0},
        {"the map where no country is", 0, 4, kInNoCountry, TDiplomacyMapView::kActionNone, -1},
        {"the council's map", 5, 4, kInMinor, TDiplomacyMapView::kActionNone, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fView->SetModeQuiet(c.mode);
        fView->SetClickAction(c.action);
        EXPECT_EQ(fView->HitTestCountry(c.point), c.result);
        EXPECT_EQ(fView->GetClickedCountry(), c.clicked);
    }
}

TEST_F(DiplomacyMapClicks, RepeatingTheStandingProposalOrGrantTakesItBack) {
    ASSERT_TRUE(power->SetDiplomacyPolicy(kMinor, kProposeConsulate));
    fView->SetClickAction(14); // the consulate
    h.services.TakeLog();
    fView->DoMouseCommand(kInMinor, nullptr, 0, 0);
    EXPECT_EQ(power->DiplomacyPolicy(kMinor), kNoPolicy);
    EXPECT_TRUE(Logged("PlaySoundEffect")) << "the change is heard";

    ASSERT_TRUE(power->Grant(kMinor, 1000));
    fView->SetClickAction(7); // a grant of the panel's first amount, 1000
    fView->DoMouseCommand(kInMinor, nullptr, 0, 0);
    EXPECT_EQ(power->GrantTo(kMinor), -1);
}

// A trade level clicked again puts the trade policy back to 100 (the diplomacy manager gives
// its leave for the highest level to a country the player is not allied with).
TEST_F(DiplomacyMapClicks, RepeatingTheStandingTradeLevelPutsThePolicyBackTo100) {
    auto* diplomacy = new TDiplomacyMgr();
    diplomacy->Init();
    TObject* const previous = GameManager(GameManagerKind::kDiplomacy);
    SetGameManager(GameManagerKind::kDiplomacy, diplomacy);
    fView->SetClickAction(11);
    fView->SetActionParameter(300);
    fView->DoMouseCommand(kInMinor, nullptr, 0, 0);
    EXPECT_EQ(power->TradePolicyTo(kMinor), 300) << "the first click sets the level";
    fView->DoMouseCommand(kInMinor, nullptr, 0, 0);
    EXPECT_EQ(power->TradePolicyTo(kMinor), 100) << "the second takes it back";
    ReplaceGameManager(GameManagerKind::kDiplomacy, previous);
}

TEST_F(DiplomacyMapClicks, ARefusedClickChangesNothingAndPlaysNothing) {
    // Without the diplomacy manager's leave every new proposal, grant and trade policy is refused.
    for (const std::int32_t action : {4, 7, 9, 14}) {
        SCOPED_TRACE(action);
        fView->SetClickAction(action);
        h.services.TakeLog();
        fView->DoMouseCommand(kInMinor, nullptr, 0, 0);
        EXPECT_EQ(power->DiplomacyPolicy(kMinor), kNoPolicy);
        EXPECT_EQ(power->GrantTo(kMinor), -1);
        EXPECT_FALSE(Logged("PlaySoundEffect"));
        EXPECT_TRUE(Logged("ShowStyledMessage")) << "the refusal is told";
    }
}

// A choice the diplomacy manager allows but the treasury cannot pay (a grant, a consulate, an
// embassy) is refused with a notice that names its cost, changes nothing and plays nothing.
TEST_F(DiplomacyMapClicks, AChoiceTheTreasuryCannotPayIsRefusedWithItsCost) {
    // The refusal's text, its cost filled in.
    const ScopedRefusals refusals({{TDiplomacyMapView::kCostRefusalEntry, "costs [1]"}});
    TDiplomacyMgr* const diplomacy = refusals.diplomacy;
    const struct {
        const char* name;
        std::int32_t action;
        std::int16_t contact; // the player's with the minor
        const char* cost;
    } cases[] = {
        {"a grant of $3,000", 7, kContactConsulate, "$3,000"},
        {"a consulate", 14, kContactNone, "$500"},
        {"an embassy", 15, kContactConsulate, "$5,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        power->SetCash(100);
        ClickMinorWith(*diplomacy, c.contact, c.action, 1);
        EXPECT_EQ(power->DiplomacyPolicy(kMinor), kNoPolicy);
        EXPECT_EQ(power->GrantTo(kMinor), -1);
        EXPECT_EQ(power->Cash(), 100);
        EXPECT_FALSE(Logged("PlaySoundEffect"));
        EXPECT_TRUE(Told(c.cost)) << "the notice names the cost: " << (h.services.log.empty() ? "" : h.services.log.back());
    }
}

// A choice refused for want of contact says which contact it needs: an invitation or a pact
// an embassy (a consulate is not enough), a grant any contact. Both read one text, which
// asked for an embassy "or at least some contact" while a consulate stood open.
TEST_F(DiplomacyMapClicks, ARefusalForWantOfContactSaysWhatTheChoiceNeeds) {
    const ScopedRefusals refusals(
        {{0, "needs an embassy"}, {TDiplomacyMapView::kNoContactForGrantEntry, "needs a consulate or an embassy"}});
    TDiplomacyMgr* const diplomacy = refusals.diplomacy;
    const struct {
        const char* name;
        std::int32_t action;
        std::int16_t contact;
        const char* told;
    } cases[] = {
        {"an invitation with a consulate", 2, kContactConsulate, "needs an embassy\""},
        {"a pact with no contact", 4, kContactNone, "needs an embassy\""},
        {"a grant with no contact", 7, kContactNone, "needs a consulate or an embassy\""},
        {"a yearly grant with no contact", 8, kContactNone, "needs a consulate or an embassy\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickMinorWith(*diplomacy, c.contact, c.action, 0);
        ASSERT_EQ(diplomacy->Refusal(), kRefusalNoContact);
        EXPECT_TRUE(Told(c.told)) << (h.services.log.empty() ? "" : h.services.log.back());
    }
}

} // namespace

namespace {

// A label names the country as it is called now, a colony by the name it was founded with.
TEST_F(DiplomacyMapClicks, ALabelNamesAColonyByItsFoundingName) {
    fMinor->SetName("Renamed");
    fMinor->SetProperName("Founded");
    const struct {
        const char* name;
        std::int16_t overlord;
        const char* label;
    } cases[] = {
        {"free", 0, "Renamed"}, {"a colony of power 5", 105, "Founded"}, {"a colony of power 0", 100, "Founded"},
        {"a member of an empire", 205, "Renamed"}, {"a code past the colonies", 200, "Renamed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fMinor->SetOverlord(c.overlord);
        EXPECT_EQ(TDiplomacyMapView::LabelName(kMinor), c.label);
    }
    EXPECT_EQ(TDiplomacyMapView::LabelName(0), power->GetName()) << "a great power";
    EXPECT_EQ(TDiplomacyMapView::LabelName(kMinor + 1), "") << "no country";
}

// The label's rectangle is as wide as the name written in it, at the size it is written in,
// and centred on the country's centre tile, whether the country is labelled by its present
// name or its founding name.
TEST_F(DiplomacyMapClicks, TheLabelIsMeasuredOnTheNameItShows) {
    fMinor->SetName("The Crown Colony of Farther Names");
    fMinor->SetProperName("Ilm");
    constexpr std::int32_t kCentreTile = 25 * 108 + 34;
    fMinor->SetCenterTile(kCentreTile);
    const Point centre = DiplomacyTilePoint(kCentreTile);
    for (const std::int16_t overlord : {std::int16_t{-1}, std::int16_t{103}}) {
        SCOPED_TRACE(overlord);
        fMinor->SetOverlord(overlord);
        fView->InitMap();
        const std::string shown = TDiplomacyMapView::LabelName(kMinor);
        UseTextStyleFull(0, fView->LabelSize(kMinor), 1, kBelweFont);
        const std::int32_t half = StringWidth(shown) / 2;
        ASSERT_GT(half, 0);
        const Rect& label = fView->LabelRect(kMinor);
        EXPECT_EQ(label.left, centre.h - half) << shown;
        EXPECT_EQ(label.right, centre.h + half) << shown;
        EXPECT_EQ(label.top, centre.v - 6);
        EXPECT_EQ(label.bottom, centre.v + 6);
    }
}

} // namespace

namespace {

// A country's name on the map fits the country and reads on every colouring.
TEST_F(DiplomacyMapClicks, ANameTooWideForItsCountryIsWrittenSmallerInsideIt) {
    // The minor's square is 50 pixels wide: a name wider than that at the largest size but
    // not at the smallest is written at a smaller size, within the square.
    constexpr std::int32_t kCentreTile = 15 * 108 + 33; // inside the minor's square
    fMinor->SetCenterTile(kCentreTile);
    const std::int16_t largest = TDiplomacyMapView::kLabelSizes.front(), smallest = TDiplomacyMapView::kLabelSizes.back();
    const auto width = [](const std::string& name, std::int16_t size) {
        UseTextStyleFull(0, size, 1, kBelweFont);
        return StringWidth(name);
    };
    std::string name = "Westmarch";
    while (width(name, smallest) <= 50 && width(name + "e", smallest) <= 50 && width(name, largest) <= 50) name += "e";
    ASSERT_GT(width(name, largest), 50) << name;
    ASSERT_LE(width(name, smallest), 50) << name;
    fMinor->SetName(name);
    fView->InitMap();
    EXPECT_LT(fView->LabelSize(kMinor), largest);
    const Rect& label = fView->LabelRect(kMinor);
    EXPECT_EQ(label.right - label.left, width(name, fView->LabelSize(kMinor)));
    EXPECT_GE(label.left, 200);
    EXPECT_LE(label.right, 250);
    // A short name keeps the largest size, centred on the centre tile.
    fMinor->SetName("Ilm");
    fView->InitMap();
    EXPECT_EQ(fView->LabelSize(kMinor), largest);
    const Point centre = DiplomacyTilePoint(kCentreTile);
    EXPECT_EQ(fView->LabelRect(kMinor).left, centre.h - width("Ilm", largest) / 2);
}

// The name reads on the map's colouring: its letters stand in a rim of the shadow's colour
// round their outside, while their counters (the inside of the O, the a, the d) keep the
// map's ground, so that a small name keeps its shapes.
TEST_F(DiplomacyMapClicks, ANameStandsInARimOfItsShadowsColourWithItsCountersOpen) {
    fMinor->SetCenterTile(15 * 108 + 33);
    fMinor->SetName("Orm");
    power->SetCenterTile(15 * 108 + 13);
    power->SetName("Oda");
    fView->InitMap();
    // The relations colouring fills every country in one colour; the names are drawn over it.
    fView->DrawRelationsMap(0, kDiplomacyMapRect);
    GWorldPtr world = fView->ColouringWorld();
    ASSERT_NE(world, nullptr);
    const auto pixel = [&](std::int32_t x, std::int32_t y) {
        const std::int32_t h = x - kDiplomacyMapRect.left, v = y - kDiplomacyMapRect.top;
        const Rect rows = WorldRowsRect(Rect{h, v, h + 1, v + 1}, world);
        return world->portBits.baseAddr[rows.top * world->portBits.rowBytes + h];
    };
    const auto index = [](std::int16_t code) { return ColorIndex(ColorCodeValue(code)); };
    for (const std::int16_t country : {std::int16_t{0}, kMinor}) {
        SCOPED_TRACE(country);
        // A great power's name is light (code 1) in dark (code 4), a minor's the other way.
        const std::uint8_t text = index(country == 0 ? 1 : 4);
        const std::uint8_t fill = pixel(country == 0 ? 102 : 202, 102);
        const Rect& label = fView->LabelRect(country);
        const Rect box{label.left - 3, label.top - 3, label.right + 3, label.bottom + 5};
        // The outside of the letters: what the box's edge reaches through pixels not of them.
        std::set<std::pair<std::int32_t, std::int32_t>> outside;
        std::vector<std::pair<std::int32_t, std::int32_t>> open;
        const auto reach = [&](std::int32_t x, std::int32_t y) {
            if (x < box.left || y < box.top || x >= box.right || y >= box.bottom || pixel(x, y) == text) return;
            if (outside.emplace(x, y).second) open.emplace_back(x, y);
        };
        for (std::int32_t x = box.left; x < box.right; ++x) reach(x, box.top), reach(x, box.bottom - 1);
        for (std::int32_t y = box.top; y < box.bottom; ++y) reach(box.left, y), reach(box.right - 1, y);
        while (!open.empty()) {
            const auto [x, y] = open.back();
            open.pop_back();
            reach(x - 1, y), reach(x + 1, y), reach(x, y - 1), reach(x, y + 1);
        }
        int letters = 0, counters = 0;
        for (std::int32_t y = box.top; y < box.bottom; ++y)
            for (std::int32_t x = box.left; x < box.right; ++x) {
                if (pixel(x, y) != text) {
                    if (outside.count({x, y})) continue;
                    ++counters;
                    EXPECT_EQ(pixel(x, y), fill) << "the counter's pixel " << x << "," << y << " shows the ground";
                    continue;
                }
                ++letters;
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                    if (outside.count({x + dx, y + dy})) {
                        EXPECT_NE(pixel(x + dx, y + dy), fill) << "the letter's pixel " << x << "," << y << " touches the ground";
                    }
            }
        EXPECT_GT(letters, 10) << "the name is written";
        EXPECT_GT(counters, 0) << "the O has its counter";
    }
}

} // namespace

} // namespace diplomacy_map_clicks_test
