// The civilian panel and its card on a small world: the tiles counted per terrain, the
// counts and click counters kept for a second civilian of the same type, the prospector's
// rows before and after its technology, the clicks that scroll the map from tile to tile,
// the amounts and rails read for the local power, and the portrait.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../military/ArmyFixture.h"
#include "BuiltTemplates.h"
#include "economy/TechMgr.h"
#include "framework/Command.h"
#include "framework/TextStyles.h"
#include "gfx/ResourceMgr.h"
#include "gfx/QuickDraw.h"
#include "map/HexGeometry.h"
#include "port/pixel/Surface.h"
#include "port/plat/Hosts.h"
#include "map/CivMgr.h"
#include "screens/map/MapUberPicture.h"
#include "screens/toolbar/UnitButtons.h"
#include "screens/toolbar/UnitToolbars.h"
#include "services/GameObjects.h"
#include "services/MapScreen.h"
#include "services/ResourceStringSource.h"
#include "services/StringSource.h"
#include "support/EnglishStrings.h"
#include "support/paths/TestPaths.h"

namespace army_test {
namespace {

// A map screen that records the tiles it is asked to scroll to.
class ScrollRecorder : public IMapScreen {
public:
    ScrollRecorder() { SetMapScreenService(this); }
    ~ScrollRecorder() override { SetMapScreenService(nullptr); }
    void ScrollToTile(std::int16_t tile) override { tiles.push_back(tile); }
    std::vector<std::int16_t> tiles;
};

class CivCard : public ArmyTest {
protected:
    CivCard() : fCanvas(plat::kCanvasWidth, plat::kCanvasHeight, 8, true) {
        SetScreenSurface(fCanvas.surface());
        gSimMgr->fLocalPower = kPowerA;
        fPreviousTech = GameManager(GameManagerKind::kTech);
        SetGameManager(GameManagerKind::kTech, &fTech);
        GreatPowerCountry(kPowerA)->AddProvince(kHomeA);
        GreatPowerCountry(kPowerA)->AddProvince(kSideA);
        TCivDescription::gCardClickCounters.fill(0);
    }
    ~CivCard() override {
        SetGameManager(GameManagerKind::kTech, fPreviousTech);
        SetScreenSurface(pixel::Surface{});
    }
    // A tile of the province with that terrain (and order-mask word), owned by the
    // province's owner and listed in its record.
    std::int16_t AddTile(std::int16_t province, std::uint8_t terrain, std::int32_t mask = 0) {
        ProvinceRec& rec = Province(province);
        const auto tile = static_cast<std::int16_t>(TileIndex(10 + fNextColumn++, 20));
        TileRec& t = *world.fMap.GetTile(tile);
        t.fTerrain = terrain;
        t.fProvince = province;
        t.fOwner = rec.fOwner;
        t.fOrderMask = mask;
        rec.fTiles[rec.fTileCount++] = tile;
        return tile;
    }
    TCivUnit& Civilian(std::int16_t kind, std::int16_t tile) {
        auto* unit = new TCivUnit();
        unit->Init(kind, tile, kPowerA);
        return *unit;
    }
    TCivDescription* Card() {
        auto* card = new TCivDescription();
        card->IView(0, nullptr, {0, 39}, {123, 260});
        fCards.push_back(std::make_unique<Tree>(card));
        return card;
    }
    void Draw(TCivDescription* card) {
        Rect extent;
        card->GetExtent(extent);
        card->Draw(extent);
    }
    // The middle of the hot spot of the terrain.
    static Point HotPoint(TCivDescription* card, int terrain) {
        const Rect& r = card->GetHotRects()[static_cast<std::size_t>(terrain)];
        return Point{static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>((r.top + r.bottom) / 2)};
    }

    pixel::SurfaceBuffer fCanvas;
    TTechMgr fTech;
    TObject* fPreviousTech;
    int fNextColumn = 0;
    std::vector<std::unique_ptr<Tree>> fCards;
};

TEST_F(CivCard, AMinerCountsItsCountrysOpenHillsAndMountainsAndKeepsThemForTheSameType) {
    const std::int16_t home = AddTile(kHomeA, kTerrainHills);
    AddTile(kHomeA, kTerrainHills);
    AddTile(kSideA, kTerrainMountains);
    AddTile(kSideA, kTerrainHills, 1);      // not a target of the order
    AddTile(kTarget, kTerrainHills);        // power B's
    AddTile(kHomeA, kTerrainForest);
    TCivDescription* card = Card();
    card->SetUnit(&Civilian(kMinerKind, home));
    EXPECT_EQ(card->GetOwner(), kPowerA);
    EXPECT_EQ(card->GetTileCounts(), (std::array<std::int16_t, 4>{2, 1, 0, 0}));
    Draw(card);
    ASSERT_TRUE(card->IsEnabled()) << "a card with terrain pictures takes clicks";
    card->DoMouseCommand(HotPoint(card, kTerrainHills), nullptr, 0, 0);
    EXPECT_EQ(TCivDescription::gCardClickCounters[kTerrainHills], 1);

    // Another miner, on a tile whose hills are gone: nothing is counted again or reset.
    world.fMap.GetTile(home)->fTerrain = kTerrainOpen;
    card->SetUnit(&Civilian(kMinerKind, home));
    Draw(card);
    EXPECT_EQ(card->GetTileCounts(), (std::array<std::int16_t, 4>{2, 1, 0, 0}));
    EXPECT_EQ(TCivDescription::gCardClickCounters[kTerrainHills], 1);

    // A farmer is counted afresh and its first drawing resets the click counters.
    card->SetUnit(&Civilian(kFarmerKind, home));
    EXPECT_EQ(card->GetTileCounts(), (std::array<std::int16_t, 4>{1, 0, 0, 0}));
    Draw(card);
    EXPECT_EQ(TCivDescription::gCardClickCounters[kTerrainHills], 0);
    EXPECT_EQ(card->GetHotRects()[kTerrainHills], Rect{}) << "the miner's hot spots are gone";
    card->SetUnit(nullptr);
    EXPECT_EQ(card->GetUnitType(), -1);
}

TEST_F(CivCard, ClicksOnATerrainScrollToEachOfItsTilesThenPauseAndStartAgain) {
    const std::int16_t first = AddTile(kHomeA, kTerrainForest);
    const std::int16_t second = AddTile(kHomeA, kTerrainForest);
    AddTile(kHomeA, kTerrainHills);
    const std::int16_t third = AddTile(kSideA, kTerrainForest);
    ScrollRecorder screen;
    TCivDescription* card = Card();
    card->SetUnit(&Civilian(kForesterKind, first));
    Draw(card);
    const Point forest = HotPoint(card, kTerrainForest);
    for (int click = 0; click < 5; ++click) card->DoMouseCommand(forest, nullptr, 0, 0);
    EXPECT_EQ(screen.tiles, (std::vector<std::int16_t>{first, second, third, first}));
    card->DoMouseCommand(Point{2, 2}, nullptr, 0, 0);
    EXPECT_EQ(screen.tiles.size(), 4u) << "a click beside the pictures scrolls nothing";
}

TEST_F(CivCard, TheProspectorShowsTwoRowsUntilItsTechnologyIsApplied) {
    const std::int16_t tile = AddTile(kHomeA, kTerrainSwamp);
    for (const bool applied : {false, true}) {
        SCOPED_TRACE(applied);
        if (applied) fTech.ApplyTech(19, kPowerA);
        EXPECT_EQ(TCivDescription::ProspectorRows(), applied ? 4 : 2);
        TCivDescription* card = Card();
        card->SetUnit(&Civilian(kProspectorKind, tile));
        EXPECT_EQ(card->GetTileCounts(), (std::array<std::int16_t, 4>{0, 0, 1, 0}));
        Draw(card);
        for (const int terrain : {kTerrainHills, kTerrainMountains})
            EXPECT_NE(card->GetHotRects()[static_cast<std::size_t>(terrain)], Rect{}) << terrain;
        for (const int terrain : {kTerrainSwamp, kTerrainDesert})
            EXPECT_EQ(card->GetHotRects()[static_cast<std::size_t>(terrain)] != Rect{}, applied) << terrain;
    }
}

// The card reads the local power's development levels and technologies; a machine that
// plays no great power (or a number outside 0..6) reads level 0 and no technology.
TEST_F(CivCard, AmountsAndRowsFollowTheLocalPowerAndNoPowerReadsNothing) {
    fTech.ApplyTech(19, kPowerA);
    const struct {
        std::int16_t power;
        int coal;   // level 1 for every power at the start: 2
        int cotton; // level 0: 1
        int rows;
    } cases[] = {{kPowerA, 2, 1, 4}, {kPowerB, 2, 1, 2}, {-1, 0, 1, 2}, {7, 0, 1, 2}, {-200, 0, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        gSimMgr->fLocalPower = c.power;
        EXPECT_EQ(TCivDescription::CommodityAmount(kCoal), c.coal);
        EXPECT_EQ(TCivDescription::CommodityAmount(kCotton), c.cotton);
        EXPECT_EQ(TCivDescription::ProspectorRows(), c.rows);
        TCivDescription* card = Card(); // every card draws without reading outside a table
        card->SetUnit(&Civilian(static_cast<std::int16_t>(c.power & 1 ? kEngineerKind : kMinerKind), AddTile(kHomeA, kTerrainHills)));
        Draw(card);
    }
    EXPECT_EQ(TCivDescription::CommodityAmount(-1), 0);
    EXPECT_EQ(TCivDescription::CommodityAmount(23), 0);
}

// The engineer's card writes each site's price at x 84, beside its label at x 40: a label of
// the shipped texts ends before the price, so the two never overlap.
TEST_F(CivCard, TheEngineersPriceLabelsEndBeforeThePriceWrittenBesideThem) {
    const ScopedEnglishStrings shipped;
    ASSERT_TRUE(shipped.Opened());
    TCivDescription* card = Card();
    card->SetUnit(&Civilian(kEngineerKind, AddTile(kHomeA, kTerrainHills)));
    Draw(card);
    UseTextStyleFull(0, 10, 5, 3); // the card's style for these lines
    for (const std::int16_t entry : {7, 8, 9}) {
        std::string label;
        gSimMgr->GetString(10029, entry, label);
        SCOPED_TRACE(label);
        EXPECT_FALSE(label.empty());
        EXPECT_LT(40 + StringWidth(label), 84);
    }
}

// The prospector's card heads its terrain rows with what the figures beside them count (the
// owner's open tiles of each terrain), within the card's width; it said "Prospector" again,
// above the card's own title, and left the figures bare.
TEST_F(CivCard, TheProspectorsCardSaysWhatItsFiguresCount) {
    const ScopedEnglishStrings shipped;
    ASSERT_TRUE(shipped.Opened());
    TCivDescription* card = Card();
    std::string heading, name;
    gSimMgr->GetString(10029, 5, heading);
    gSimMgr->GetString(10008, kProspectorKind, name);
    EXPECT_FALSE(heading.empty());
    EXPECT_NE(heading, name) << "the heading repeats the card's title";
    UseTextStyleFull(0, 10, 5, 3); // the card's style for the heading, written from x 5
    EXPECT_LT(5 + StringWidth(heading), card->GetSize().h);
}

TEST_F(CivCard, ThePanelShowsThePortraitOfTheSelectedCivilianAndHidesItForNone) {
    BuiltTemplates templates;
    Tree tree(templates.Build(2013));
    auto* bar = dynamic_cast<TCivToolbar*>(tree.Find("uciv"));
    ASSERT_NE(bar, nullptr);
    auto* portrait = dynamic_cast<TPicture*>(bar->FindSubView(MakeId("unit")));
    auto* card = dynamic_cast<TCivDescription*>(bar->FindSubView(MakeId("back")));
    ASSERT_NE(portrait, nullptr);
    ASSERT_NE(card, nullptr);
    bar->SetUnit(&Civilian(kForesterKind, AddTile(kHomeA, kTerrainForest)));
    EXPECT_TRUE(portrait->IsShown());
    EXPECT_EQ(portrait->GetPictureId(), 1080 + kForesterKind);
    EXPECT_EQ(card->GetUnitType(), kForesterKind);
    EXPECT_EQ(card->GetTileCounts()[0], 1);
    bar->SetUnit(nullptr);
    EXPECT_FALSE(portrait->IsShown());
    EXPECT_EQ(card->GetUnitType(), -1);
}

// The panel's order buttons on the map screen: the selected civilian takes the order, and
// the map goes on to the next unit awaiting orders, as the army's and the navy's tool bars
// do (the same civilian stayed selected, so the button seemed to do nothing).
TEST_F(CivCard, TheOrderButtonsOrderTheSelectedCivilianAndMoveOnToTheNext) {
    TCivMgr civ;
    TObject* previousCiv = GameManager(GameManagerKind::kCivilian);
    SetGameManager(GameManagerKind::kCivilian, &civ);
    BuiltTemplates templates;
    Tree tree(templates.Build(2013));
    auto* screen = dynamic_cast<TMapUberPicture*>(tree.Find("main"));
    auto* bar = dynamic_cast<TCivToolbar*>(tree.Find("uciv"));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(bar, nullptr);
    screen->SetMode(kMapModeCivilian);
    const struct {
        const char tag[5];
        std::int32_t order;
    } cases[] = {{"dfnd", kCivHoldOrder}, {"latr", kCivLaterOrder}, {"done", kCivDoneOrder}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        TCivUnit& ordered = Civilian(kFarmerKind, AddTile(kHomeA, kTerrainOpen));
        TCivUnit& waiting = Civilian(kForesterKind, AddTile(kSideA, kTerrainForest));
        civ.SelectUnit(&ordered, false);
        TView* button = bar->FindSubView(MakeId(c.tag));
        ASSERT_NE(button, nullptr);
        button->HandleEvent(kEventPicture, button, nullptr);
        EXPECT_EQ(ordered.Order(), c.order);
        EXPECT_EQ(civ.Selected(), &waiting) << "moved on to the next civilian awaiting orders";
        EXPECT_EQ(screen->Mode(), kMapModeCivilian);
        waiting.SetOrder(kCivDoneOrder, -1);
    }
    civ.SelectUnit(nullptr, false);
    SetGameManager(GameManagerKind::kCivilian, previousCiv);
}

// A civilian panel built by hand with its six stack buttons: the units of a tile fill the
// buttons in order, each enabled while it can take orders; the civilian manager's selection
// is chosen, "nada" when it stands elsewhere; the order buttons follow whether the tile
// has anybody.
class CivStack : public CivCard {
protected:
    CivStack() {
        fPreviousCiv = GameManager(GameManagerKind::kCivilian);
        SetGameManager(GameManagerKind::kCivilian, &fCiv);
        fBar = new TCivToolbar();
        fBar->IView(0, nullptr, {0, 0}, {126, 306});
        fTree = std::make_unique<Tree>(fBar);
        for (int i = 0; i < TCivToolbar::kStackButtons; ++i) {
            auto* button = new TCivilianButton();
            button->IView(0, fBar, {0, static_cast<std::int16_t>(40 * i)}, {64, 66});
            button->SetId(MakeId("stk0") + i);
        }
    }
    ~CivStack() override { SetGameManager(GameManagerKind::kCivilian, fPreviousCiv); }
    void AddOrderButtons() {
        for (const std::int32_t tag : {MakeId("dfnd"), MakeId("latr"), MakeId("done")}) {
            auto* button = new TPicture();
            button->IView(0, fBar, {100, 0}, {25, 25});
            button->SetId(tag);
        }
    }
    TCivilianButton* Stack(int i) { return dynamic_cast<TCivilianButton*>(fBar->FindSubView(MakeId("stk0") + i)); }

    TCivMgr fCiv;
    TObject* fPreviousCiv;
    TCivToolbar* fBar;
    std::unique_ptr<Tree> fTree;
};

TEST_F(CivStack, TheTilesCiviliansFillTheButtonsAndTheSelectionIsChosen) {
    AddOrderButtons();
    const std::int16_t tile = AddTile(kHomeA, kTerrainHills);
    TCivUnit& working = Civilian(kMinerKind, tile);
    working.SetOrder(kCivDevelop, tile);
    TCivUnit& waiting = Civilian(kFarmerKind, tile);
    std::vector<TCivUnit*> onTile;
    for (TCivUnit* unit = world.fMap.GetTile(tile)->fCivilians; unit; unit = unit->NextOnTile()) onTile.push_back(unit);
    ASSERT_EQ(onTile.size(), 2u);

    fCiv.SelectUnit(&waiting, false);
    fBar->ShowStack(tile);
    for (int i = 0; i < TCivToolbar::kStackButtons; ++i) {
        SCOPED_TRACE(i);
        TCivUnit* expected = i < 2 ? onTile[static_cast<std::size_t>(i)] : nullptr;
        EXPECT_EQ(Stack(i)->GetUnit(), expected);
        EXPECT_EQ(Stack(i)->IsShown(), expected != nullptr);
        if (expected) {
            EXPECT_EQ(Stack(i)->IsEnabled(), expected == &waiting);
        }
    }
    const int chosen = onTile[0] == &waiting ? 0 : 1;
    EXPECT_EQ(fBar->GetSelectedId(), MakeId("stk0") + chosen);
    EXPECT_TRUE(fBar->FindSubView(MakeId("done"))->IsEnabled());

    // A stack button's choice selects its unit.
    fCiv.SelectUnit(nullptr, false);
    Stack(chosen)->HandleEvent(kEventRadio, Stack(chosen), nullptr);
    EXPECT_EQ(fCiv.Selected(), &waiting);

    fCiv.SelectUnit(nullptr, false);
    fBar->ShowStack(AddTile(kHomeA, kTerrainHills)); // nobody there
    EXPECT_EQ(fBar->GetSelectedId(), MakeId("nada"));
    EXPECT_FALSE(Stack(0)->IsShown());
    EXPECT_FALSE(fBar->FindSubView(MakeId("done"))->IsEnabled());
    EXPECT_TRUE(h.headless.boxes().shown().empty());
}

TEST_F(CivStack, MissingOrderButtonsAreReportedAsANilPointer) {
    fBar->ShowStack(AddTile(kHomeA, kTerrainHills));
    ASSERT_EQ(h.headless.boxes().shown().size(), 1u);
    EXPECT_EQ(h.headless.boxes().shown()[0].text, "Nil Pointer");
}

} // namespace
} // namespace army_test
