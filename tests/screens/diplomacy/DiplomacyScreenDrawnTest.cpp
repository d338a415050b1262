// The diplomacy screen (template 2008) drawn on the canvas with three countries on its map:
// the player's great power and two minors, each a square. What the screen draws: the panels'
// tabs, the council panel's votes, a flag's place drawn again after a proposal, a name
// lying over the selected country's frame, and a colouring made again from what the map keeps.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../city/CityScreenFixture.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "framework/WorldRows.h"
#include "gfx/QuickDraw.h"
#include "map/MapMgr.h"
#include "port/pixel/Font.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "services/GameObjects.h"
#include "services/ResourceStringSource.h"
#include "services/StringSource.h"

namespace diplomacy_screen_drawn_test {

namespace {

constexpr std::int16_t kMinor = 8;
constexpr std::int16_t kOtherMinor = 9;

class DiplomacyScreenDrawn : public city_screen_test::CityScreenFixture {
protected:
    DiplomacyScreenDrawn() {
        fPreviousMac = gMacViewMgr;
        gMacViewMgr = &fMac;
        fMac.Init();
        for (const auto& [country, rect] : {std::pair{std::int16_t{0}, Rect{100, 100, 150, 150}},
                                            std::pair{kMinor, Rect{200, 100, 250, 150}},
                                            std::pair{kOtherMinor, Rect{300, 100, 350, 150}}}) {
            RgnHandle region = NewRgn();
            SetRectRgn(region, rect.left, rect.top, rect.right, rect.bottom);
            fMac.StoreCountryRegion(region, country);
            DisposeRgn(region);
        }
        for (const std::int16_t id : {kMinor, kOtherMinor}) {
            auto* minor = new TCountry();
            minor->Init(id);
            SetCountryObject(id, minor);
            fMinors.push_back(minor);
        }
        fDiplomacy.Init();
        fPreviousDiplomacy = GameManager(GameManagerKind::kDiplomacy);
        SetGameManager(GameManagerKind::kDiplomacy, &fDiplomacy);
    }
    ~DiplomacyScreenDrawn() override {
        if (fWindow) fWindow->CloseAndFree();
        SetGameManager(GameManagerKind::kDiplomacy, fPreviousDiplomacy);
        for (TCountry* minor : fMinors) {
            SetCountryObject(minor->Id(), nullptr);
            FreeObject(minor);
        }
        gMacViewMgr = fPreviousMac;
    }

    // The screen in a window of the whole canvas, drawn.
    TDiplomacyMapView* Show() {
        fWindow = OpenScreen(2008);
        fMap = Find<TDiplomacyMapView>(fWindow, "main");
        Draw();
        return fMap;
    }
    // What is waiting to be drawn, drawn now.
    void Draw() { fWindow->Update(); }
    std::vector<std::uint8_t> Under(const Rect& r) const {
        std::vector<std::uint8_t> pixels;
        for (std::int32_t y = r.top; y < r.bottom; ++y)
            for (std::int32_t x = r.left; x < r.right; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    }
    // How many pixels of the box (on the map) the screen shows otherwise than the colouring
    // world holds them: what is drawn over the colouring there.
    int DrawnOverColouring(const Rect& box) const {
        GWorldPtr world = fMap->ColouringWorld();
        if (!world) return -1;
        int n = 0;
        for (std::int32_t y = box.top; y < box.bottom; ++y)
            for (std::int32_t x = box.left; x < box.right; ++x) {
                const std::int32_t h = x - kDiplomacyMapRect.left, v = y - kDiplomacyMapRect.top;
                const Rect rows = WorldRowsRect(Rect{h, v, h + 1, v + 1}, world);
                n += Pixel(x, y) != world->portBits.baseAddr[rows.top * world->portBits.rowBytes + h] ? 1 : 0;
            }
        return n;
    }
    Rect CanvasRectOf(const char (&tag)[5]) const {
        TView* view = fWindow->FindSubView(MakeId(tag));
        Rect r{0, 0, 0, 0};
        if (view) view->GetGlobalRect(Rect{0, 0, view->GetSize().h, view->GetSize().v}, r);
        return r;
    }

    TMacViewMgr fMac;
    TMacViewMgr* fPreviousMac = nullptr;
    TDiplomacyMgr fDiplomacy;
    TObject* fPreviousDiplomacy = nullptr;
    std::vector<TCountry*> fMinors;
    TWindow* fWindow = nullptr;
    TDiplomacyMapView* fMap = nullptr;
};

// Every panel's tab shows where its click zone lies, whichever panel is open: the open one's
// lit, each other tab the same whatever was open before.
TEST_F(DiplomacyScreenDrawn, EveryPanelsTabShowsTheOpenOneLit) {
    ASSERT_NE(Show(), nullptr);
    // The tabs by panel: information, treaties, grants, trade, council.
    const std::array<Rect, 5> zones = {CanvasRectOf("inft"), CanvasRectOf("trtt"), CanvasRectOf("grat"),
                                       CanvasRectOf("trat"), CanvasRectOf("cout")};
    std::map<std::pair<int, bool>, std::vector<std::uint8_t>> looks; // (tab, open) -> pixels
    // Every panel opened after every other (the information panel is open at first).
    const int order[] = {1, 2, 3, 1, 3, 2, 0, 4, 0, 2, 4, 1, 4, 3, 0, 3, 4, 2, 1, 0};
    for (const int panel : order) {
        fMap->SelectPanel(panel);
        Draw();
        for (int tab = 0; tab < 5; ++tab) {
            const std::vector<std::uint8_t> now = Under(zones[static_cast<std::size_t>(tab)]);
            const auto key = std::pair{tab, tab == panel};
            const auto [seen, first] = looks.emplace(key, now);
            if (!first) {
                EXPECT_EQ(seen->second, now) << "tab " << tab << (tab == panel ? " open" : " closed") << " after panel " << panel;
            }
        }
    }
    for (int tab = 0; tab < 5; ++tab) EXPECT_NE(looks.at({tab, true}), looks.at({tab, false})) << "tab " << tab << " shows when it is open";
}

// Once a council has voted, the council panel shows every province's vote, none of them as
// just counted (white frames, not the count's highlight).
TEST_F(DiplomacyScreenDrawn, TheCouncilPanelShowsEveryVoteOfTheLastCouncil) {
    // Two provinces voted, at the first and second step of the count, for the two candidates.
    const std::int32_t tiles[2] = {40 * 108 + 20, 40 * 108 + 60};
    TCouncilTables council;
    fDiplomacy.CopyCouncil(council);
    council.candidate1 = 0;
    council.candidate2 = 1;
    council.votes1 = council.votes2 = 1;
    for (std::int16_t p = 0; p < 2; ++p) {
        gMapMgr->GetProvince(p)->fCapitalTile = static_cast<std::int16_t>(tiles[p]);
        council.vote[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(p);
        council.margin[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(p + 1);
    }
    ASSERT_TRUE(fDiplomacy.SetCouncil(council));
    ASSERT_NE(Show(), nullptr);
    fMap->SelectPanel(4);
    Draw();
    const std::uint8_t white = ColorIndex(ColorCodeValue(0));
    for (std::int16_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        ASSERT_TRUE(fMap->HasVote(p));
        const Rect& vote = fMap->VoteRect(p);
        // The frame one pixel round the marker: its top and left edges are white.
        EXPECT_EQ(Pixel(vote.left - 1, vote.top - 1), white);
        EXPECT_EQ(Pixel(vote.left + 2, vote.top - 1), white);
        EXPECT_EQ(Pixel(vote.left - 1, vote.top + 2), white);
    }
}

// A proposal made to a country and taken back leaves its flag's place as it was, the part of
// another country's consulate marker that lies there included.
TEST_F(DiplomacyScreenDrawn, AProposalTakenBackLeavesTheFlagsPlaceAsItWas) {
    // The minor's flag stands under its centre; the other minor's capital (with the player's
    // consulate, marked there) lies so that its marker reaches into that flag's place.
    const std::int32_t centre = 15 * 108 + 33; // (214, 120) in the minor's square
    fMinors[0]->SetCenterTile(centre);
    fMinors[1]->SetCenterTile(15 * 108 + 53);
    fMinors[1]->SetCapitalTile(17 * 108 + 34); // (219, 130): its marker covers 211..227, 122..138
    fDiplomacy.SetContact(kContactConsulate, 0, kOtherMinor);
    power->SetCash(1000000);
    ASSERT_NE(Show(), nullptr);
    fMap->SelectPanel(1);
    Draw();
    const Rect flag = fMap->FlagRect(kMinor);
    const Rect capital = fMap->CapitalRect(kOtherMinor);
    ASSERT_TRUE(flag.left < capital.right && capital.left < flag.right && flag.top < capital.bottom && capital.top < flag.bottom)
        << "the marker reaches into the flag's place";
    const std::vector<std::uint8_t> before = Under(flag);

    // The proposal, marked on the flag, then taken back, as a click and a second click do.
    ASSERT_TRUE(power->SetDiplomacyPolicy(kMinor, kProposeConsulate));
    fMap->InvalidateRect(&flag);
    Draw();
    ASSERT_NE(Under(flag), before) << "the proposal is marked";
    ASSERT_TRUE(power->SetDiplomacyPolicy(kMinor, kNoPolicy));
    fMap->InvalidateRect(&flag);
    Draw();
    EXPECT_EQ(Under(flag), before);
}

// A country's consulate or embassy is marked at its capital, a proposal, grant or trade term
// at its flag's place: a name keeps clear of them. With the capital on the centre tile, where
// the name would stand, and the player's consulate there, the whole name shows on the screen
// in every colouring that draws markers (every pixel of its box is the colouring's), and the
// marker shows beside it.
TEST_F(DiplomacyScreenDrawn, AMarkerAtTheCapitalLeavesTheCountrysNameWhole) {
    constexpr std::int32_t kCentre = 15 * 108 + 33; // (214, 120) in the minor's square
    fMinors[0]->SetCenterTile(kCentre);
    fMinors[0]->SetCapitalTile(kCentre);
    fMinors[0]->SetName("Merovia");
    fDiplomacy.SetContact(kContactConsulate, 0, kMinor);
    ASSERT_NE(Show(), nullptr);
    fMap->SelectPanel(1);
    for (const std::int32_t mode : {TDiplomacyMapView::kModeTreaties, TDiplomacyMapView::kModeRelations, TDiplomacyMapView::kModeTrade}) {
        SCOPED_TRACE(mode);
        fMap->SetModeQuiet(mode);
        fMap->MarkColouringStale();
        fMap->InvalidateRect(&kDiplomacyMapRect);
        Draw();
        ASSERT_NE(fMap->ColouringWorld(), nullptr);
        const Rect name = fMap->NameBox(kMinor);
        ASSERT_FALSE(name.right <= name.left) << "the name is written";
        EXPECT_EQ(DrawnOverColouring(name), 0) << "pixels of the name's box drawn over";
        EXPECT_GT(DrawnOverColouring(fMap->CapitalRect(kMinor)), 20) << "the consulate is marked";
    }
}

// The treaty panel writes each button's caption in 10 points, centred below the button at a
// place of its own: each caption lies under its button, no wider than it, clear of it and of
// the row below, and the lower row's captions end inside the panel.
TEST_F(DiplomacyScreenDrawn, EachTreatyCaptionLiesUnderItsButtonNoWiderThanIt) {
    // The game's texts read from the built English pack, as the panel reads them.
    struct Texts {
        IStringSource* previous = GetStringSource();
        Texts() { UseResourceStrings(); }
        ~Texts() { SetStringSource(previous); }
    } texts;
    ASSERT_NE(Show(), nullptr);
    fMap->SelectPanel(1);
    Draw();
    const Rect panel = CanvasRectOf("trty");
    ASSERT_EQ(panel.top, 354);
    UseTextStyleFull(0, 10, 1, kBelweFont); // for StringWidth
    TextStyle style;
    SetTextStyleFull(style, 0, 10, 1, kBelweFont);
    const pixel::Font& font = GetStyleFont(&style);
    // The rows a caption's letters cover, from above its baseline to below it.
    const auto inkRows = [&](const std::string& text) {
        const auto [first, end] = InkRows(font, text);
        return std::pair{first - font.ascent(), end - font.ascent()};
    };
    const struct {
        Rect button;
        std::int16_t entry;
        std::int32_t middle, baseline; // where the panel writes the caption
    } captions[] = {{CanvasRectOf("scr0"), 6, 131, 417},  {CanvasRectOf("scr1"), 7, 131, 468}, {CanvasRectOf("scr2"), 8, 324, 417},
                    {CanvasRectOf("scr3"), 9, 275, 468},  {CanvasRectOf("scr4"), 10, 382, 468}, {CanvasRectOf("scr5"), 11, 491, 468},
                    {CanvasRectOf("scr6"), 12, 443, 417}};
    const Rect lowerRow = CanvasRectOf("scr1");
    for (const auto& c : captions) {
        const std::string text = GetGameString(TDiplomacyMapView::kPanelTextList, c.entry);
        SCOPED_TRACE(text);
        const std::int32_t width = StringWidth(text), left = c.middle - width / 2;
        ASSERT_FALSE(text.empty());
        EXPECT_GE(left, c.button.left);
        EXPECT_LE(left + width, c.button.right);
        const auto [above, below] = inkRows(text);
        EXPECT_GE(c.baseline + above, c.button.bottom) << "the caption clear of its button";
        if (c.baseline < lowerRow.top) {
            EXPECT_LE(c.baseline + below, lowerRow.top) << "the caption clear of the row below";
        }
        EXPECT_LE(c.baseline + below, panel.bottom) << "the caption inside the panel";
    }
}

// A name that reaches over a border of the selected country lies over that country's white
// frame: on the screen, every pixel of the name's box is the colouring's (letters, rim and
// the ground between them), in each colouring that writes names.
TEST_F(DiplomacyScreenDrawn, ANameCrossingTheSelectedCountrysFrameLiesOverIt) {
    // The minor's name is wider than its square at every size: centred on its centre tile
    // (214, 120) it reaches left over the player's square, along whose right border (x 149)
    // the frame of the selected country runs.
    fMinors[0]->SetCenterTile(15 * 108 + 33);
    fMinors[0]->SetName("The Crown Colony of Farther Names");
    ASSERT_NE(Show(), nullptr);
    ASSERT_EQ(fMap->GetSelectedCountry(), 0) << "the player's country is selected, so framed";
    for (const std::int32_t mode : {TDiplomacyMapView::kModePolitical, TDiplomacyMapView::kModeRelations}) {
        SCOPED_TRACE(mode);
        fMap->SetModeQuiet(mode);
        fMap->MarkColouringStale();
        fMap->InvalidateRect(&kDiplomacyMapRect);
        Draw();
        const Rect box = fMap->NameBox(kMinor);
        ASSERT_TRUE(box.left < 149 && box.right > 150 && box.top < 150 && box.bottom > 100)
            << "the name's box crosses the frame: " << box.left << "," << box.top << " " << box.right << "," << box.bottom;
        ASSERT_NE(fMap->ColouringWorld(), nullptr);
        EXPECT_EQ(DrawnOverColouring(box), 0) << "pixels of the name's box drawn over";
    }
}

// The map keeps what every colouring needs (the fill patterns, the outlines, the names set
// with their rims): a colouring made again is the one a new screen makes, after the colourings
// changed and after a country took another name; the patterns are let go with the screen.
TEST_F(DiplomacyScreenDrawn, AColouringMadeAgainIsTheOneANewScreenMakes) {
    constexpr std::int16_t kPlayersPattern = TDiplomacyMapView::kFirstPattern;
    constexpr std::int16_t kMinorsPattern = TDiplomacyMapView::kMinorPattern;
    const auto colouring = [this] {
        GWorldPtr world = fMap->ColouringWorld();
        if (!world) return std::vector<std::uint8_t>{};
        const auto* bytes = world->portBits.baseAddr;
        return std::vector<std::uint8_t>(bytes, bytes + static_cast<std::size_t>(world->portBits.rowBytes) * kDiplomacyMapHeight);
    };
    const auto colourAgain = [this](std::int32_t mode) {
        fMap->SetMode(mode);
        fMap->MarkColouringStale();
        Draw();
    };
    const auto newScreen = [&] {
        fWindow->CloseAndFree();
        fWindow = nullptr;
        EXPECT_EQ(fResources.ReferenceCount(kPlayersPattern), 0) << "the patterns go with the screen";
        EXPECT_EQ(fResources.ReferenceCount(kMinorsPattern), 0);
        return Show() != nullptr;
    };
    ASSERT_EQ(fResources.ReferenceCount(kPlayersPattern), 0);
    ASSERT_NE(Show(), nullptr);
    const std::vector<std::uint8_t> first = colouring();
    ASSERT_FALSE(first.empty());
    EXPECT_GT(fResources.ReferenceCount(kPlayersPattern), 0) << "the patterns are kept while the screen is open";
    EXPECT_GT(fResources.ReferenceCount(kMinorsPattern), 0);
    for (const std::int32_t mode : {TDiplomacyMapView::kModeTreaties, TDiplomacyMapView::kModeRelations}) {
        colourAgain(mode);
        colourAgain(TDiplomacyMapView::kModePolitical);
        EXPECT_EQ(colouring(), first) << "after mode " << mode;
    }
    // Another name is set anew, where the map places it again.
    fMinors[0]->SetName("Farther Names");
    fMap->InitMap();
    colourAgain(TDiplomacyMapView::kModeTreaties);
    colourAgain(TDiplomacyMapView::kModePolitical);
    const std::vector<std::uint8_t> renamed = colouring();
    EXPECT_NE(renamed, first) << "the new name is written";
    ASSERT_TRUE(newScreen());
    EXPECT_EQ(colouring(), renamed);
}

} // namespace

} // namespace diplomacy_screen_drawn_test
