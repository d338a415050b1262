// The windows that recruit units: the shipyard's rows and materials, the armory's costs
// and what the city has of them, the university's rows by technology and its notices when
// a training is refused. The counts change by clicks on the minus and plus buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "../PaintedWorlds.h"
#include "CityScreenFixture.h"
#include "economy/Tables.h"
#include "framework/Cluster.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "screens/city/BuildingViews.h"
#include "screens/MacViewMgr.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"

namespace city_screen_test {
namespace {

class RecruitWindows : public CityScreenFixture {
protected:
    template <class V> V* Panel(std::int16_t building) {
        TWindow* window = Open(static_cast<TemplateNumber>(kBuildingWindowBase + building));
        auto* panel = Find<V>(window, "DLOG");
        if (panel) panel->Setup(city, false, nullptr, building);
        h.headless.drain();
        return panel;
    }
    static TView* Sub(TView* in, std::int32_t tag) { return in ? in->FindSubView(tag) : nullptr; }
    static std::int32_t Count(TView* row) {
        auto* number = dynamic_cast<TNumberText*>(Sub(row, MakeId("numb")));
        return number ? number->GetValue() : -1;
    }
    static std::int32_t Number(TView* panel, const char (&tag)[5]) {
        auto* number = dynamic_cast<TNumberText*>(Sub(panel, MakeId(tag)));
        return number ? number->GetValue() : -1;
    }
    static std::string Text(TView* panel, const char (&tag)[5]) {
        auto* text = dynamic_cast<TStaticText*>(Sub(panel, MakeId(tag)));
        return text ? text->Text() : std::string("(none)");
    }
    static bool Short(TView* panel, const char (&tag)[5]) {
        auto* control = dynamic_cast<TControl*>(Sub(panel, MakeId(tag)));
        return control && control->GetTextStyle().colour == ColorCodeValue(2);
    }
    static std::int32_t Selected(TView* panel) {
        auto* select = dynamic_cast<TCluster*>(Sub(panel, MakeId("sele")));
        return select ? select->GetSelectedId() : 0;
    }
    std::string String(std::int16_t list, std::int16_t index) {
        std::string text;
        gResourceMgr->GetIndString(text, list, index);
        return text;
    }
    // A click on the middle of a view, as the player makes it on the canvas.
    void ClickOn(TView* view) {
        ASSERT_NE(view, nullptr);
        Point at{static_cast<std::int16_t>(view->GetSize().h / 2), static_cast<std::int16_t>(view->GetSize().v / 2)};
        view->LocalToGlobal(at);
        const Point window = view->GetWindow()->GetLocation();
        for (const auto kind : {plat::InputKind::MouseDown, plat::InputKind::MouseUp})
            h.headless.backend().pushInput(plat::InputEvent::Mouse(kind, window.h + at.h, window.v + at.v));
        h.headless.drain();
        h.headless.advance(400);
    }
    void ClickStep(TView* panel, std::int32_t rowTag, const char (&button)[5]) {
        ClickOn(Sub(Sub(panel, rowTag), MakeId(button)));
    }
    // The canvas pixels of a view's rectangle, row by row.
    std::vector<std::uint8_t> PixelsOf(TView* view) {
        std::vector<std::uint8_t> pixels;
        if (!view) return pixels;
        Point at{0, 0};
        view->LocalToGlobal(at);
        const Point window = view->GetWindow()->GetLocation();
        for (int y = 0; y < view->GetSize().v; ++y)
            for (int x = 0; x < view->GetSize().h; ++x) pixels.push_back(Pixel(window.h + at.h + x, window.v + at.v + y));
        return pixels;
    }
    // Enough of everything for the first row of each window to take a unit.
    void StockEveryFirstRow() {
        Stock({{kFabric, 4}, {kLumber, 8}, {kArms, 5}, {kHorses, 5}, {kPaper, 5}});
        power->SetCash(50000);
        Workers(8, 8, 8);
    }
    // The notices the university asked the view manager to show.
    std::vector<std::string> Notices() {
        std::vector<std::string> notices;
        for (const std::string& line : h.services.log)
            if (line.rfind("ShowNotice", 0) == 0) notices.push_back(line);
        return notices;
    }

    ScopedTechs fTechs;
    TTechMgr& fTech = fTechs.techs;
};

// --- every window ------------------------------------------------------------------------

// Which way the arrow drawn on a button points, read from the canvas: an arrow is widest at
// its base. +1 up, -1 down, 0 when no arrow is seen.
int RecruitWindowsArrow(const std::vector<std::uint8_t>& pixels, int width, const std::vector<PaletteEntry>& palette) {
    const int height = static_cast<int>(pixels.size()) / width;
    std::vector<int> ink;
    // The face inside the button's bevel; dark pixels are the arrow's ink.
    for (int y = 3; y < height - 3; ++y) {
        int n = 0;
        for (int x = 3; x < width - 3; ++x) {
            const PaletteEntry& c = palette[pixels[static_cast<std::size_t>(y * width + x)]];
            n += c.red * 3 + c.green * 6 + c.blue < 1000 ? 1 : 0;
        }
        if (n > 0) ink.push_back(n);
    }
    if (ink.size() < 3) return 0;
    return ink.back() > ink.front() ? 1 : ink.back() < ink.front() ? -1 : 0;
}

// In each window a click on a row's arrow steps its count the way the arrow points (the
// one pointing up adds; the minus was drawn pointing up), and the count is drawn anew on
// the screen, and again when a click steps it back (its number kept its old figure).
TEST_F(RecruitWindows, EachWindowsArrowsStepTheCountTheWayTheyPointAndDrawItAnew) {
    StockEveryFirstRow();
    const std::vector<PaletteEntry>* palette = fResources.GetGamePaletteEntries();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->size(), 256u);
    // The first row of each window.
    constexpr std::int32_t kRow = MakeId("clu0");
    for (const std::int16_t building : {kShipyard, kArmory, kUniversity}) {
        SCOPED_TRACE(building);
        auto* panel = Panel<TBuildingView>(building);
        ASSERT_NE(panel, nullptr);
        TView* row = Sub(panel, kRow);
        TView* count = Sub(row, MakeId("numb"));
        ASSERT_NE(count, nullptr);
        ASSERT_EQ(Count(row), 0);
        const std::vector<std::uint8_t> zero = PixelsOf(count);
        // Up from 0, then down again.
        for (const std::int32_t tag : {MakeId("plus"), MakeId("minu")}) {
            SCOPED_TRACE(tag == MakeId("plus") ? "plus" : "minus");
            TView* button = Sub(row, tag);
            ASSERT_NE(button, nullptr);
            const int arrow = RecruitWindowsArrow(PixelsOf(button), button->GetSize().h, *palette);
            ASSERT_NE(arrow, 0) << "the button shows an arrow";
            const std::int32_t before = Count(row);
            ClickOn(button);
            ASSERT_EQ(Count(row) - before, arrow) << "the count goes the way the arrow points";
            if (Count(row) != 0) EXPECT_NE(PixelsOf(count), zero) << "the new count is drawn";
            else EXPECT_EQ(PixelsOf(count), zero) << "the count drawn back to 0";
        }
        panel->GetWindow()->CloseAndFree();
        h.headless.drain();
    }
}

// --- the shipyard ------------------------------------------------------------------------

// A slot whose order names no class stays hidden and off; the others show their class and
// the quantity ordered. The window starts on row 0, its button selected.
TEST_F(RecruitWindows, TheShipyardShowsOnlyTheSlotsWithAClass) {
    auto* slot4 = dynamic_cast<TShipOrder*>(city->Order(kFirstShipOrder + 4));
    ASSERT_NE(slot4, nullptr);
    slot4->fProduct = 12;
    Stock({{kArms, 24}, {kSteel, 30}, {kFuel, 20}});
    ASSERT_TRUE(slot4->SetQuantity(1));

    auto* yard = Panel<TShipyardView>(kShipyard);
    ASSERT_NE(yard, nullptr);
    for (std::int16_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const std::int16_t shipClass = dynamic_cast<TShipOrder*>(city->Order(kFirstShipOrder + k))->ShipClass();
        for (const std::int32_t tag : {MakeId("but0") + k, MakeId("clu0") + k}) {
            TView* view = Sub(yard, tag);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->IsShown(), shipClass > 0);
            EXPECT_EQ(view->IsEnabled(), shipClass > 0);
        }
        EXPECT_EQ(yard->RowClass(k), shipClass);
    }
    EXPECT_EQ(yard->RowClass(2), 0);
    EXPECT_EQ(Count(Sub(yard, MakeId("clu4"))), 1);
    EXPECT_EQ(yard->SelectedRow(), 0);
    EXPECT_EQ(Selected(yard), MakeId("but0"));
    EXPECT_EQ(Text(yard, "snam"), String(10006, 2)) << "the name of class 1";
    // The captions over the materials, and the guns' label, an entry of its own.
    EXPECT_EQ(Text(yard, "fix0"), String(10038, 16));
    EXPECT_EQ(Text(yard, "fix1"), String(10038, 17));
    EXPECT_FALSE(String(10038, 23).empty());
    EXPECT_NE(String(10038, 23), String(10038, 17));
    auto* picture = dynamic_cast<TPicture*>(Sub(yard, MakeId("spic")));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPictureId(), 9835);
}

// A shipyard whose first slot is empty shows no class until a row is chosen.
TEST_F(RecruitWindows, AnEmptyFirstSlotShowsNoShip) {
    dynamic_cast<TShipOrder*>(city->Order(kFirstShipOrder))->fProduct = 0;
    auto* yard = Panel<TShipyardView>(kShipyard);
    ASSERT_NE(yard, nullptr);
    EXPECT_FALSE(Sub(yard, MakeId("but0"))->IsShown());
    EXPECT_FALSE(Sub(yard, MakeId("spic"))->IsShown());
    EXPECT_EQ(Text(yard, "snam"), "");
    EXPECT_EQ(yard->Materials(), (std::array<std::int16_t, 4>{-1, -1, -1, -1}));
    yard->ShowClass(2);
    EXPECT_TRUE(Sub(yard, MakeId("spic"))->IsShown());
    EXPECT_EQ(dynamic_cast<TPicture*>(Sub(yard, MakeId("spic")))->GetPictureId(), 9836);
}

// Each slot's button shows its class's ship from the strip over the button's picture.
TEST_F(RecruitWindows, TheShipyardsButtonsShowTheirShips) {
    auto* yard = Panel<TShipyardView>(kShipyard);
    ASSERT_NE(yard, nullptr);
    auto* button = dynamic_cast<TOverlayRadioButton*>(Sub(yard, MakeId("but1")));
    ASSERT_NE(button, nullptr);
    // The pixels where the ship goes, on the canvas.
    const auto shipArea = [&] {
        button->ForceRedraw();
        h.headless.drain();
        Point origin{0, 0};
        button->LocalToGlobal(origin);
        const Point window = button->GetWindow()->GetLocation();
        std::vector<std::uint8_t> pixels;
        for (int y = 12; y < 57; y += 3)
            for (int x = 4; x < 84; x += 3) pixels.push_back(Pixel(window.h + origin.h + x, window.v + origin.v + y));
        return pixels;
    };
    const std::vector<std::uint8_t> withShip = shipArea();
    button->SetOverlay(nullptr, Rect{0, 0, 0, 0}, Rect{0, 0, 0, 0});
    const std::vector<std::uint8_t> plain = shipArea();
    std::size_t differing = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) differing += plain[i] != withShip[i] ? 1 : 0;
    EXPECT_GT(differing, plain.size() / 20) << "the ship covers part of the button";
}

// The materials of a class in the order fabric, lumber, arms, steel, coal, fuel, the
// ones it does not need left out, at most four.
TEST_F(RecruitWindows, TheShipyardListsTheMaterialsOfTheClassShown) {
    const struct {
        std::int16_t shipClass;
        std::array<std::int16_t, 4> goods;
        std::array<std::int16_t, 4> amounts;
    } cases[] = {
        {1, {kFabric, kLumber, -1, -1}, {2, 4, 0, 0}},
        {4, {kFabric, kLumber, kArms, -1}, {3, 8, 5, 0}},
        {9, {kLumber, kArms, kSteel, kCoal}, {8, 15, 10, 20}},
        {12, {kArms, kSteel, kFuel, -1}, {24, 30, 20, 0}},
    };
    auto* yard = Panel<TShipyardView>(kShipyard);
    ASSERT_NE(yard, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shipClass);
        yard->ShowClass(c.shipClass);
        EXPECT_EQ(yard->Materials(), c.goods);
        EXPECT_EQ(yard->MaterialAmounts(), c.amounts);
        EXPECT_EQ(Text(yard, "desc"), String(10066, c.shipClass));
    }
}

// Each plus asks the slot's order for one ship more and the count shows what the order
// holds; a ship the warehouse cannot supply is refused; a click on another row's plus
// shows that row's class even when the order refuses.
TEST_F(RecruitWindows, TheShipyardsButtonsStepTheSlotsOrder) {
    Stock({{kFabric, 2}, {kLumber, 4}});
    auto* yard = Panel<TShipyardView>(kShipyard);
    ASSERT_NE(yard, nullptr);
    TProductionOrder* first = city->Order(kFirstShipOrder);
    ClickStep(yard, MakeId("clu0"), "plus");
    EXPECT_EQ(first->Quantity(), 1);
    EXPECT_EQ(Count(Sub(yard, MakeId("clu0"))), 1);
    EXPECT_EQ(Stock(kLumber), 0);
    ClickStep(yard, MakeId("clu0"), "plus");
    EXPECT_EQ(first->Quantity(), 1) << "no materials for a second ship";
    EXPECT_EQ(Count(Sub(yard, MakeId("clu0"))), 1);

    ClickStep(yard, MakeId("clu1"), "plus");
    EXPECT_EQ(city->Order(kFirstShipOrder + 1)->Quantity(), 0);
    EXPECT_EQ(yard->SelectedRow(), 1);
    EXPECT_EQ(Selected(yard), MakeId("but1"));
    EXPECT_EQ(Text(yard, "snam"), String(10006, 3));

    ClickStep(yard, MakeId("clu0"), "minu");
    EXPECT_EQ(first->Quantity(), 0);
    EXPECT_EQ(Count(Sub(yard, MakeId("clu0"))), 0);
    EXPECT_EQ(Stock(kLumber), 4);
    EXPECT_EQ(yard->SelectedRow(), 0);

    // A click on a slot's button only shows its class.
    ClickOn(Sub(yard, MakeId("but4")));
    EXPECT_EQ(yard->SelectedRow(), 4);
    EXPECT_EQ(Text(yard, "snam"), String(10006, static_cast<std::int16_t>(yard->RowClass(4) + 1)));
    EXPECT_EQ(city->Order(kFirstShipOrder + 4)->Quantity(), 0);
}

// The stock under each material is drawn in the shortage colour only when it is below
// what one ship needs.
TEST_F(RecruitWindows, TheShipyardMarksAStockBelowTheNeed) {
    Stock({{kFabric, 2}, {kLumber, 3}}); // class 1 needs 2 fabric, 4 lumber
    auto* yard = Panel<TShipyardView>(kShipyard);
    ASSERT_NE(yard, nullptr);
    yard->ForceRedraw();
    h.headless.drain();
    const Point window = yard->GetWindow()->GetLocation();
    const auto pixels = [&](std::int16_t x, std::int16_t code) {
        const std::uint8_t index = static_cast<std::uint8_t>(ColorCodeValue(code) & 0xFF);
        int n = 0;
        for (int px = window.h + x + 32; px < window.h + x + 60; ++px)
            for (int py = window.v + 216; py < window.v + 232; ++py) n += Pixel(px, py) == index ? 1 : 0;
        return n;
    };
    EXPECT_GT(pixels(26, 4), 0) << "fabric: stock 2, need 2";
    EXPECT_EQ(pixels(26, 2), 0);
    EXPECT_GT(pixels(66, 2), 0) << "lumber: stock 3, need 4";
}

// The shipyard's materials and the university's output are figures of the panel, drawn in
// the shared text style of their size and colour as the panels' other texts are: each reads
// exactly as the same figure written in that style.
TEST_F(RecruitWindows, TheShipyardsAndUniversitysFiguresTakeThePanelsTextStyle) {
    Stock({{kFabric, 2}, {kLumber, 3}}); // class 1 needs 2 fabric and 4 lumber
    constexpr int kBoxWidth = 24, kAscent = 12, kDescent = 4;
    const auto ink = static_cast<std::uint8_t>(ColorCodeValue(4) & 0xFF);
    // The ink of a figure's box on the canvas, baseline at (x, y) of the panel.
    const auto shown = [&](TView* panel, int x, int y) {
        panel->ForceRedraw();
        h.headless.drain();
        const Point window = panel->GetWindow()->GetLocation();
        std::vector<bool> mask;
        for (int py = y - kAscent; py < y + kDescent; ++py)
            for (int px = x; px < x + kBoxWidth; ++px) mask.push_back(Pixel(window.h + px, window.v + py) == ink);
        return mask;
    };
    // The same figure written in the shared style of its size, colour code 4.
    const auto written = [&](const std::string& figure, std::int16_t size) {
        GWorldPtr world = MakeOffscreenWorld(8, Rect{0, 0, kBoxWidth, kAscent + kDescent});
        DrawInWorld(world, [&] {
            PmForeColor(255);
            const Rect all{0, 0, kBoxWidth, kAscent + kDescent};
            PaintRect(&all);
            UseTextStyle(0, size, 4);
            MoveTo(0, kAscent);
            DrawString(figure);
        });
        const pixel::Surface image = SurfaceOf(world);
        std::vector<bool> mask;
        for (int py = 0; py < kAscent + kDescent; ++py)
            for (int px = 0; px < kBoxWidth; ++px) mask.push_back(image.pixel(px, py) == ink);
        DisposeGWorld(world);
        return mask;
    };
    auto* yard = Panel<TShipyardView>(kShipyard);
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(shown(yard, 26 + 32, 178), written("2", 12)) << "the fabric needed";
    EXPECT_EQ(shown(yard, 26 + 32, 230), written("2", 12)) << "the fabric in stock";
    auto* university = Panel<TUniversityView>(kUniversity);
    ASSERT_NE(university, nullptr);
    ASSERT_EQ(university->SelectedRow(), 0) << "the miner, whose first good is coal";
    const std::string coal = std::to_string(kOutputByLevel[kCoal][1]);
    EXPECT_EQ(shown(university, 79, 289), written(coal, 12)) << "coal at level 1";
}

// --- the armory --------------------------------------------------------------------------

// Each radio button shows the picture of its row's unit type; the engineers borrow the
// first type of a generation's picture.
TEST_F(RecruitWindows, TheArmorysButtonsShowTheirRowsUnitTypes) {
    auto* armory = Panel<TArmoryView>(kArmory);
    ASSERT_NE(armory, nullptr);
    for (std::int16_t k = 0; k < 8; ++k) {
        const std::int16_t type = city->Order(static_cast<std::int16_t>(25 + k))->Product();
        auto* radio = dynamic_cast<TPicture*>(Sub(armory, MakeId("civ0") + k));
        ASSERT_NE(radio, nullptr);
        // The chosen button shows its pressed picture, the next number.
        EXPECT_EQ(radio->GetPictureId() - radio->GetValue(), 7520 + 2 * (type == 24 ? 8 : type)) << "row " << k;
        EXPECT_EQ(radio->GetValue(), k == 0 ? 1 : 0);
    }
    EXPECT_EQ(armory->SelectedRow(), 0);
    EXPECT_EQ(Selected(armory), MakeId("civ0"));
    EXPECT_EQ(Text(armory, "unit"), String(10007, static_cast<std::int16_t>(city->Order(25)->Product() + 1)));
}

// A unit of two materials shows the second one's own amount; one of one material hides it.
TEST_F(RecruitWindows, TheArmoryShowsEachMaterialsAmount) {
    auto* armory = Panel<TArmoryView>(kArmory);
    ASSERT_NE(armory, nullptr);
    for (std::int16_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        auto* order = dynamic_cast<TUnitOrder*>(city->Order(static_cast<std::int16_t>(25 + k)));
        ASSERT_NE(order, nullptr);
        armory->ShowRow(k);
        const bool second = IsCommodity(order->fInput2);
        EXPECT_EQ(Number(armory, "cos1"), order->fAmount1);
        EXPECT_EQ(Sub(armory, MakeId("cos2"))->IsShown(), second);
        EXPECT_EQ(Sub(armory, MakeId("ava2"))->IsShown(), second);
        if (second) {
            EXPECT_EQ(Number(armory, "cos2"), order->fAmount2);
        }
        EXPECT_EQ(Text(armory, "cos3"), FormatMoney(order->fCashCost));
        EXPECT_EQ(Text(armory, "sta3"), String(10012, kUnitTypes[static_cast<std::size_t>(order->Product())].foot ? 35 : 34));
    }
}

// Each figure under "Available" says what it counts: the workers free for the order and each
// material by name, in a label right above it in its column, inside the plaque, that touches
// no other text of the plaque; a material the unit does not take has neither figure nor label. The figures stood
// bare ("Available 2 6").
TEST_F(RecruitWindows, TheArmorysStockFiguresAreLabelled) {
    auto* armory = Panel<TArmoryView>(kArmory);
    ASSERT_NE(armory, nullptr);
    TView* plaque = Sub(armory, MakeId("plaq"));
    ASSERT_NE(plaque, nullptr);
    const auto frameOf = [](TView* view) {
        const Point at = view->GetLocation(), size = view->GetSize();
        return Rect{at.h, at.v, static_cast<std::int16_t>(at.h + size.h), static_cast<std::int16_t>(at.v + size.v)};
    };
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    for (std::int16_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        auto* order = dynamic_cast<TUnitOrder*>(city->Order(static_cast<std::int16_t>(25 + k)));
        ASSERT_NE(order, nullptr);
        armory->ShowRow(k);
        const struct {
            const char* figure;
            std::string name; // "" when the unit takes nothing of it
        } columns[] = {
            {"ava0", String(10012, 1)},
            {"ava1", IsCommodity(order->fInput1) ? GetCommodityName(order->fInput1) : ""},
            {"ava2", IsCommodity(order->fInput2) ? GetCommodityName(order->fInput2) : ""},
        };
        EXPECT_EQ(columns[0].name, "Workers");
        for (std::int16_t c = 0; c < 3; ++c) {
            auto* label = dynamic_cast<TStaticText*>(Sub(plaque, MakeId("avl0") + c));
            ASSERT_NE(label, nullptr) << columns[c].figure;
            TView* figure = Sub(plaque, IdOf(columns[c].figure));
            ASSERT_NE(figure, nullptr);
            EXPECT_EQ(label->IsShown(), !columns[c].name.empty()) << columns[c].figure;
            if (columns[c].name.empty()) continue;
            EXPECT_EQ(label->Text(), columns[c].name) << columns[c].figure;
            const Rect l = frameOf(label), f = frameOf(figure);
            EXPECT_TRUE(l.left < f.right && f.left < l.right && l.bottom <= f.top && f.top - l.bottom <= 4)
                << columns[c].figure << ": the label stands right above its figure";
            EXPECT_TRUE(l.left >= 0 && l.right <= plaque->GetSize().h) << columns[c].figure << ": the label crosses the plaque's edge";
            for (const char* other : {"avai", "ava3", "ava0", "ava1", "ava2", "cos0", "cos1", "cos2", "cos3"}) {
                TView* view = Sub(plaque, IdOf(other));
                if (view && view->IsShown()) {
                    EXPECT_FALSE(overlap(l, frameOf(view))) << columns[c].figure << "'s label over " << other;
                }
            }
        }
    }
}

// What the city has of each cost is marked short only below it: a stock equal to the
// amount, cash equal to the price and one free worker are enough.
TEST_F(RecruitWindows, TheArmoryMarksOnlyWhatIsBelowTheCost) {
    auto* first = dynamic_cast<TUnitOrder*>(city->Order(25)); // one arms, 200, an untrained worker
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->fAmount1, 1);
    const struct {
        std::int16_t arms;
        std::int32_t cash;
        std::int16_t workers;
        bool armsShort, cashShort, workersShort;
    } cases[] = {
        {1, first->fCashCost, 1, false, false, false},
        {0, first->fCashCost - 1, 0, true, true, true},
    };
    auto* armory = Panel<TArmoryView>(kArmory);
    ASSERT_NE(armory, nullptr);
    for (const auto& c : cases) {
        Stock({{kArms, c.arms}});
        power->SetCash(c.cash);
        Workers(c.workers, 0, 0);
        armory->Refresh();
        EXPECT_EQ(Number(armory, "ava1"), c.arms);
        EXPECT_EQ(Number(armory, "ava0"), c.workers);
        EXPECT_EQ(Text(armory, "ava3"), FormatMoney(c.cash));
        EXPECT_EQ(Short(armory, "ava1"), c.armsShort);
        EXPECT_EQ(Short(armory, "ava3"), c.cashShort);
        EXPECT_EQ(Short(armory, "ava0"), c.workersShort);
    }
}

// The first click on another row's plus selects that row and adds one unit to its order.
TEST_F(RecruitWindows, TheArmorysFirstPlusSelectsTheRowAndAddsAUnit) {
    Stock({{kArms, 5}, {kHorses, 5}});
    power->SetCash(5000);
    Workers(4, 4, 0);
    auto* armory = Panel<TArmoryView>(kArmory);
    ASSERT_NE(armory, nullptr);
    TProductionOrder* row3 = city->Order(28);
    ClickStep(armory, MakeId("clu3"), "plus");
    EXPECT_EQ(armory->SelectedRow(), 3);
    EXPECT_EQ(Selected(armory), MakeId("civ3"));
    EXPECT_EQ(Text(armory, "unit"), String(10007, static_cast<std::int16_t>(row3->Product() + 1)));
    EXPECT_EQ(row3->Quantity(), 1);
    EXPECT_EQ(Count(Sub(armory, MakeId("num3"))), 1);
    ClickStep(armory, MakeId("clu3"), "minu");
    EXPECT_EQ(row3->Quantity(), 0);
    EXPECT_EQ(Count(Sub(armory, MakeId("num3"))), 0);
    EXPECT_EQ(power->Cash(), 5000);

    // A click on a row's button only shows the row.
    ClickOn(Sub(armory, MakeId("civ5")));
    EXPECT_EQ(armory->SelectedRow(), 5);
    EXPECT_EQ(Selected(armory), MakeId("civ5"));
    EXPECT_EQ(Text(armory, "unit"), String(10007, static_cast<std::int16_t>(city->Order(30)->Product() + 1)));
    EXPECT_EQ(city->Order(30)->Quantity(), 0);
}

// Each row shows the description of the unit type it names: the text opens with the type's
// name, for the rows of this city and for every other type the armory can be given.
TEST_F(RecruitWindows, TheArmoryDescribesTheUnitItNames) {
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    const auto opensWith = [&](const std::string& description, const std::string& name) {
        const std::string d = lower(description), n = lower(name);
        return !n.empty() && (d.rfind(n, 0) == 0 || d.rfind("a " + n, 0) == 0);
    };
    auto* armory = Panel<TArmoryView>(kArmory);
    ASSERT_NE(armory, nullptr);
    for (std::int16_t k = 0; k < 8; ++k) {
        armory->ShowRow(k);
        EXPECT_TRUE(opensWith(Text(armory, "desc"), Text(armory, "unit")))
            << "row " << k << ": " << Text(armory, "unit") << " / " << Text(armory, "desc");
    }
    for (std::int16_t type = 0; type < kUnitTypeCount; ++type) {
        const std::string name = String(10007, static_cast<std::int16_t>(type + 1));
        const std::string description = String(10064, static_cast<std::int16_t>(type + 1));
        EXPECT_TRUE(opensWith(description, name)) << "type " << type << ": " << name << " / " << description;
    }
}

// --- the university ----------------------------------------------------------------------

// A row is there only when the power may train that kind: at the start miners,
// prospectors, farmers and engineers (the developer's row 7 is not in the window).
TEST_F(RecruitWindows, TheUniversityShowsTheKindsThePowerMayTrain) {
    auto* university = Panel<TUniversityView>(kUniversity);
    ASSERT_NE(university, nullptr);
    for (const std::int16_t k : {0, 1, 2, 3, 4, 5, 8}) {
        const bool open = fTech.PowerHasCivKind(power->Id(), k);
        for (const std::int32_t tag : {MakeId("civ0") + k, MakeId("clu0") + k}) {
            TView* view = Sub(university, tag);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->IsShown(), open) << "row " << k;
            EXPECT_EQ(view->IsEnabled(), open) << "row " << k;
        }
    }
    EXPECT_TRUE(Sub(university, MakeId("civ0"))->IsShown());
    EXPECT_FALSE(Sub(university, MakeId("civ3"))->IsShown());
    EXPECT_EQ(university->SelectedRow(), 0);
    EXPECT_EQ(Text(university, "unit"), String(10008, 1));
    EXPECT_EQ(Number(university, "cpap"), 2);
    ClickOn(Sub(university, MakeId("civ2")));
    EXPECT_EQ(university->SelectedRow(), 2);
    EXPECT_EQ(Text(university, "unit"), String(10008, 3));
    EXPECT_EQ(Text(university, "desc"), String(10065, 3));
}

// The chosen civilian is shown as the map shows the unit: its cell of the strip the map
// draws units from (it was a cell of the terrain strip, a mountain for miner and farmer).
TEST_F(RecruitWindows, TheUniversityShowsTheUnitAsTheMapDrawsIt) {
    TMacViewMgr sprites;
    // Terrain cells all of one colour; the unit strip's cells each of their own.
    const Rect terrain{0, 0, 48 * 64, 64}, units{0, 0, 38 * 64, 64};
    NewGWorld(&sprites.fTileArtWorld, 8, &terrain, nullptr, nullptr, 0);
    NewGWorld(&sprites.fTileArtWorld2, 8, &units, nullptr, nullptr, 0);
    ASSERT_NE(sprites.fTileArtWorld, nullptr);
    ASSERT_NE(sprites.fTileArtWorld2, nullptr);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < terrain.right; ++x) *sprites.fTileArtWorld->dib->PixelAddress(x, y) = 30;
        for (int x = 0; x < units.right; ++x) *sprites.fTileArtWorld2->dib->PixelAddress(x, y) = static_cast<std::uint8_t>(60 + x / 64);
    }
    TMacViewMgr* previous = gMacViewMgr;
    gMacViewMgr = &sprites;
    ASSERT_NE(gMapMgr, nullptr);
    auto* university = Panel<TUniversityView>(kUniversity);
    ASSERT_NE(university, nullptr);
    const Point window = university->GetWindow()->GetLocation();
    for (const std::int16_t row : {0, 2}) { // the miner, the farmer
        SCOPED_TRACE(row);
        if (row != university->SelectedRow()) ClickOn(Sub(university, MakeId("civ0") + row));
        ASSERT_EQ(university->SelectedRow(), row);
        university->ForceRedraw();
        h.headless.drain();
        const int cell = gMapMgr->UnitSpriteOffset(row, false, false) / 64;
        Point at{156, 124}; // the middle of the unit's square
        university->LocalToGlobal(at);
        EXPECT_EQ(Pixel(window.h + at.h, window.v + at.v), 60 + cell);
    }
    university->GetWindow()->CloseAndFree();
    h.headless.drain();
    gMacViewMgr = previous;
}

// A refused training says why: no expert free, else too little paper, else the treasury.
// A minus at zero says nothing; an accepted one shows the new count.
TEST_F(RecruitWindows, TheUniversityExplainsARefusedTraining) {
    const std::int32_t price = kCivilianCosts[0].cash;
    const struct {
        std::int16_t experts;
        std::int16_t paper;
        std::int32_t cash;
        std::int16_t entry; // of list 10060; 0 for none
    } cases[] = {
        {0, 2, price, 28}, {1, 1, price, 29}, {1, 2, price - 1 - power->Credit() / 100, 30}, {1, 2, price, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        h.services.log.clear();
        Workers(0, 0, c.experts);
        Stock({{kPaper, c.paper}});
        power->SetCash(c.cash);
        auto* university = Panel<TUniversityView>(kUniversity);
        ASSERT_NE(university, nullptr);
        ClickStep(university, MakeId("clu0"), "plus");
        const std::vector<std::string> notices = Notices();
        if (c.entry == 0) {
            EXPECT_TRUE(notices.empty());
            EXPECT_EQ(city->Order(kFirstCivilianOrder)->Quantity(), 1);
            EXPECT_EQ(Count(Sub(university, MakeId("num0"))), 1);
            ClickStep(university, MakeId("clu0"), "minu");
            EXPECT_EQ(city->Order(kFirstCivilianOrder)->Quantity(), 0);
        } else {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_FALSE(String(10060, c.entry + 1).empty()) << "the notice has a text";
            EXPECT_EQ(notices[0], "ShowNotice 5 \"" + String(10060, 28) + "\" \"" + String(10060, c.entry + 1) + "\"");
            EXPECT_EQ(city->Order(kFirstCivilianOrder)->Quantity(), 0);
        }
        h.services.log.clear();
        ClickStep(university, MakeId("clu0"), "minu");
        EXPECT_TRUE(Notices().empty()) << "a minus at zero is no refused training";
        university->GetWindow()->CloseAndFree();
    }
}

// What the city has for one training: paper, a free expert and the treasury, each marked
// only when it falls short.
TEST_F(RecruitWindows, TheUniversityMarksWhatTheCityLacks) {
    const std::int32_t price = kCivilianCosts[0].cash;
    Workers(0, 0, 1);
    Stock({{kPaper, 2}});
    power->SetCash(price);
    auto* university = Panel<TUniversityView>(kUniversity);
    ASSERT_NE(university, nullptr);
    EXPECT_EQ(Number(university, "apap"), 2);
    EXPECT_EQ(Number(university, "aexp"), 1);
    EXPECT_FALSE(Short(university, "apap"));
    EXPECT_FALSE(Short(university, "aexp"));
    EXPECT_FALSE(Short(university, "trea"));
    Workers(0, 0, 0);
    Stock({{kPaper, 1}});
    power->SetCash(price - 1);
    university->Refresh();
    EXPECT_TRUE(Short(university, "apap"));
    EXPECT_TRUE(Short(university, "aexp"));
    EXPECT_TRUE(Short(university, "trea"));
    EXPECT_EQ(Text(university, "trea"), FormatMoney(price - 1));
}

// The output table under the chosen civilian lists one column per development level the
// power may reach: a second technology level for the mines adds the second column.
TEST_F(RecruitWindows, TheUniversitysOutputTableHasAColumnPerLevelReached) {
    auto* university = Panel<TUniversityView>(kUniversity);
    ASSERT_NE(university, nullptr);
    ASSERT_EQ(university->SelectedRow(), 0) << "the miner, whose goods are mined";
    const Point window = university->GetWindow()->GetLocation();
    // Pixels of the text colour in the first row's column of level `level`.
    const auto inColumn = [&](int level) {
        university->ForceRedraw();
        h.headless.drain();
        const auto index = static_cast<std::uint8_t>(ColorCodeValue(4) & 0xFF);
        int n = 0;
        for (int x = 79 + 40 * (level - 1); x < 79 + 40 * level - 8; ++x)
            for (int y = 278; y < 291; ++y) n += Pixel(window.h + x, window.v + y) == index ? 1 : 0;
        return n;
    };
    ASSERT_EQ(fTech.DevLimit(power->Id(), kCoal), 1);
    const int secondBefore = inColumn(2);
    EXPECT_GT(inColumn(1), secondBefore) << "level 1 has its number";
    fTech.ApplyTech(5, power->Id()); // the mines reach level 2
    ASSERT_EQ(fTech.DevLimit(power->Id(), kCoal), 2);
    EXPECT_GT(inColumn(2), secondBefore) << "level 2 has its number now";
}

// Each level column's heading says it is a level ("Level 1"), written across its column and
// not into the next: the heading was a bare "1" over the figures.
TEST_F(RecruitWindows, TheUniversitysLevelHeadingsNameTheLevel) {
    auto* university = Panel<TUniversityView>(kUniversity);
    ASSERT_NE(university, nullptr);
    ASSERT_EQ(fTech.DevLimit(power->Id(), kCoal), 1) << "one level column";
    university->ForceRedraw();
    h.headless.drain();
    const Point window = university->GetWindow()->GetLocation();
    const auto ink = static_cast<std::uint8_t>(ColorCodeValue(4) & 0xFF);
    const auto inkIn = [&](int x0, int x1) {
        int n = 0;
        for (int y = 263; y < 276; ++y)
            for (int x = x0; x < x1; ++x) n += Pixel(window.h + x, window.v + y) == ink ? 1 : 0;
        return n;
    };
    EXPECT_GT(inkIn(81, 89), 0) << "the heading starts at its column";
    EXPECT_GT(inkIn(95, 117), 0) << "the heading is more than its figure";
    EXPECT_EQ(inkIn(119, 200), 0) << "the heading stays in its column";
}

// The output table's caption ends left of the level columns: the column headings, written
// just under it from x 81, would run into a longer caption.
TEST_F(RecruitWindows, TheUniversitysOutputCaptionEndsBeforeTheLevelColumns) {
    auto* university = Panel<TUniversityView>(kUniversity);
    ASSERT_NE(university, nullptr);
    university->ForceRedraw();
    h.headless.drain();
    const Point window = university->GetWindow()->GetLocation();
    const auto ink = static_cast<std::uint8_t>(ColorCodeValue(4) & 0xFF);
    // The caption's line down to where the level headings' capitals begin (their baseline
    // is 274).
    int left = 0, over = 0;
    for (int y = 254; y < 263; ++y) {
        for (int x = 15; x < 76; ++x) left += Pixel(window.h + x, window.v + y) == ink ? 1 : 0;
        for (int x = 76; x < 200; ++x) over += Pixel(window.h + x, window.v + y) == ink ? 1 : 0;
    }
    EXPECT_GT(left, 0) << "the caption is written";
    EXPECT_EQ(over, 0) << "the caption reaches over the level columns";
}

} // namespace
} // namespace city_screen_test
