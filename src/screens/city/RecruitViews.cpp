// The three building windows that recruit units rather than make goods: the shipyard
// (ships, order kinds 43..50), the armory (land units, 25..32) and the university
// (civilians, 34..42). Each row has a radio button that shows the kind in the detail
// area and a count between minus and plus; the count changes only through the order's
// SetQuantity, so the order decides what the city can pay for.

#include <algorithm>
#include <array>
#include <string>

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "economy/TechMgr.h"
#include "framework/Cluster.h"
#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/WorldMaker.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "map/MapMgr.h"
#include "port/plat/Failure.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityLink.h"
#include "screens/city/CityScreenLink.h"
#include "screens/city/CityProductionView.h"
#include "screens/toolbar/BarDrawing.h"
#include "services/Services.h"
#include "services/Text.h"

namespace {

constexpr std::int32_t kRadioEvent = 12;
constexpr std::int32_t kStepEvent = 10;
constexpr std::int16_t kNormalCode = 4;
constexpr std::int16_t kShortCode = 2;

// String `index` of a list as the resource manager counts it (id list * 100 + index).
std::string IndString(std::int16_t list, std::int16_t index) { return CityListText(list, static_cast<std::int16_t>(index - 1)); }

// Relies on the last character of a tag being its lowest byte: "clu0" + 3 is "clu3". The array
// reference admits only bases of exactly four characters.
std::int32_t RowTag(const char (&base)[5], std::int16_t row) { return MakeId(base) + row; }

// The row k of a tag "xxx0" + k among `rows` rows; -1 for another tag.
std::int16_t RowOfTag(std::int32_t tag, const char (&base)[5], std::int16_t rows) {
    // With 8 rows, "civ4" gives 4, while "civ9" gives 9 and is turned away as outside the rows.
    const std::int32_t k = tag - MakeId(base);
    return k >= 0 && k < rows ? static_cast<std::int16_t>(k) : std::int16_t{-1};
}

// The row whose "clu" cluster holds the minus or plus button that sent an event, with the
// step it asks for (+1 or -1); row -1 for another source.
std::int16_t SteppedRow(TEventHandler* source, std::int16_t rows, std::int16_t& step) {
    auto* button = dynamic_cast<TView*>(source);
    if (!button || !button->GetSuperView()) return -1;
    // The step is written before the row is known, so callers may use it only when the answer is a
    // valid row.
    if (button->GetId() == MakeId("plus")) step = 1;
    else if (button->GetId() == MakeId("minu")) step = -1;
    else return -1;
    // The buttons carry the same two tags in every row, so only the cluster around them tells the
    // rows apart.
    return RowOfTag(button->GetSuperView()->GetId(), "clu0", rows);
}

std::int16_t RadioRow(TEventHandler* source, const char (&base)[5], std::int16_t rows) {
    auto* button = dynamic_cast<TView*>(source);
    return button ? RowOfTag(button->GetId(), base, rows) : std::int16_t{-1};
}

void Style(TView* view, std::int16_t size, std::int16_t colourCode, bool redraw) {
    // Null or a view of another class is passed over, so callers can hand in the result of
    // FindSubView unchecked.
    if (auto* text = dynamic_cast<TStaticText*>(view)) text->SetTextStyle(MakeTextStyle(0, size, colourCode), redraw);
}

void Caption(TView* view, std::int16_t size, std::int16_t colourCode, const std::string& text) {
    SetStaticText(view, 0, size, colourCode, 0, text.c_str());
}

TNumberText* CountIn(TView* row) {
    return row ? dynamic_cast<TNumberText*>(row->FindSubView(MakeId("numb"))) : nullptr;
}

// A number and its shortage colour, redrawn only when either changes.
void ShowAmount(TBuildingView& panel, TView* view, std::int32_t value, bool shortage) {
    auto* number = dynamic_cast<TNumberText*>(view);
    if (!number) return;
    // The style is set without redrawing, and the value call after it asks for the redraw.
    Style(number, 12, shortage ? kShortCode : kNormalCode, false);
    panel.SetControlValue(number, value, true);
}

// A money text and its shortage colour.
void ShowMoney(TBuildingView& panel, TView* view, std::int32_t amount, bool shortage) {
    if (!view) return;
    Style(view, 12, shortage ? kShortCode : kNormalCode, false);
    panel.SetControlText(view, FormatMoney(amount));
}

void UpdateCityPlacards(TView* parent) {
    auto* screen = dynamic_cast<TCityProductionView*>(parent);
    // A panel whose parent is not the city view uses the registered one. With no city screen at
    // all nothing is updated.
    if (!screen) screen = CurrentCityView();
    if (screen) screen->UpdatePlacards();
}

// One step of an order's quantity; true when the order took it. The row's count shows
// the quantity the order holds.
bool StepOrder(TBuildingView& panel, TProductionOrder* order, std::int16_t step, TView* countRow) {
    if (!order) return false;
    // The new quantity is not checked here. Going below 0 or past the city's means is left to the
    // order to refuse, and a refusal leaves the count as shown.
    const bool accepted = order->SetQuantity(static_cast<std::int16_t>(order->Quantity() + step));
    if (accepted) panel.SetControlValue(CountIn(countRow), order->Quantity(), true);
    return accepted;
}

// The workers of the grade an order needs who are free to join it: untrained workers
// (grade 1) up to the labour points left, trained ones (2) up to half, experts (4) up to
// a quarter.
std::int16_t FreeWorkersOfGrade(const TCity* city, std::int16_t grade) {
    const TPopulationMgr* population = city ? city->Population() : nullptr;
    if (!population) return 0;
    // Labour below 0 counts as none. With 10 points left and 5 free experts, grade 4 gives the
    // smaller of 10 / 4 = 2 and 5, so 2.
    const std::int16_t labor = std::max<std::int16_t>(population->fLabor, 0);
    switch (grade) {
    case 1: return std::min(labor, population->fAvailable.fUntrained);
    case 2: return std::min(static_cast<std::int16_t>(labor / 2), population->fAvailable.fTrained);
    case 4: return std::min(static_cast<std::int16_t>(labor / 4), population->fAvailable.fExpert);
    default: return 0;
    }
}

std::int16_t PowerOf(const TCity* city) {
    // The -1 stands for no power, when the city is null or belongs to none.
    return city && city->Power() ? city->Power()->Id() : std::int16_t{-1};
}

// The panels' figures and labels in the shared text style of their size and colour, as
// every other text of the building panels.
void DrawNumber(std::int32_t value, std::int16_t x, std::int16_t y, std::int16_t size, std::int16_t colourCode) {
    UseTextStyle(0, size, colourCode);
    // QuickDraw draws text from the pen position along the baseline, so y is the foot of the
    // figures, not their top.
    MoveTo(x, y);
    DrawString(std::to_string(value));
}

void DrawLabel(const std::string& text, std::int16_t x, std::int16_t y, std::int16_t size) {
    UseTextStyle(0, size, kNormalCode);
    MoveTo(x, y);
    DrawString(text);
}

// Picture `picture` drawn with its key colour left out into the view's rectangle.
void DrawKeyedPicture(TView& view, std::int16_t picture, const Rect& source, const Rect& local) {
    // The picture is loaded and released within the call, so nothing is kept between draws. A
    // picture that yields no world draws nothing.
    GWorldPtr world = NewGWorldFromPicture(picture);
    if (!world) return;
    CopyWorldPart(view, world, source, local, true);
    DisposeGWorld(world);
}

} // namespace

// --- the overlay radio button --------------------------------------------------------------

void TOverlayRadioButton::Draw(const Rect& area) {
    TRadioPictureButton::Draw(area);
    // Comes after the base class so that the ship lies over the button's own picture.
    if (fWorld) CopyWorldPart(*this, fWorld, fSource, fDestination, true);
}

void TOverlayRadioButton::SetOverlay(GWorldPtr world, const Rect& source, const Rect& destination) {
    // The button only borrows the world, which all ship buttons share. Whoever disposes of it must
    // first clear it here, as TShipyardView::Free does.
    fWorld = world;
    fSource = source;
    fDestination = destination;
}

// --- the shipyard --------------------------------------------------------------------------

namespace {

constexpr std::int16_t kShipyardRows = 8;
constexpr std::int16_t kShipStrip = 9807;
constexpr std::int16_t kShipPictures = 9834;
constexpr std::int16_t kShipyardTexts = 10038;
constexpr std::int16_t kShipNames = 10006;
constexpr std::int16_t kShipDescriptions = 10066;
constexpr std::int16_t kShipCell = 80;
// The ship in each row's button, from its left edge.
constexpr std::array<std::int16_t, kShipyardRows> kShipOverlayX = {4, 4, 3, 2, 4, 4, 3, 2};
// The goods a ship is built of, in the order the window lists them.
constexpr std::array<std::int16_t, 6> kShipMaterialOrder = {kFabric, kLumber, kArms, kSteel, kCoal, kFuel};
// The labels of the class statistics: entries of the shipyard's list (the guns' label is
// entry 22, since entry 16 is the "In stock" caption), at their places.
constexpr std::array<std::int16_t, 6> kShipStatLabels = {22, 17, 18, 19, 20, 21};
// Labels, places and the values in TShipyardView::Draw go together by index: the first three form
// the left column, the last three the right one.
constexpr std::array<std::int16_t, 6> kShipStatX = {28, 28, 28, 120, 120, 120};
constexpr std::array<std::int16_t, 6> kShipStatY = {86, 102, 118, 86, 102, 118};
// Draw indexes this by the slots of fMaterials, so it needs at least as many entries as that
// array.
constexpr std::array<std::int16_t, 4> kMaterialX = {26, 66, 106, 146};

TShipOrder* ShipOrder(TCity* city, std::int16_t row) {
    // Ship orders follow one another from kFirstShipOrder in row order. Null without a city or
    // when the order is of another class.
    return city ? dynamic_cast<TShipOrder*>(city->Order(static_cast<std::int16_t>(kFirstShipOrder + row))) : nullptr;
}

std::int16_t ShipMaterialAmount(std::int16_t commodity, std::int16_t shipClass) {
    // The class picks the column of the table, so it is checked before use. A class outside it
    // needs no goods, and neither does a commodity without a row.
    if (shipClass < 0 || shipClass >= kShipMaterialColumns) return 0;
    for (std::size_t row = 0; row < kShipMaterialGoods.size(); ++row)
        if (kShipMaterialGoods[row] == commodity) return kShipMaterials[row][static_cast<std::size_t>(shipClass)];
    return 0;
}

} // namespace

void TShipyardView::Free() {
    if (fShipWorld) {
        // The buttons must let go of the shared world before it is disposed of, and must still
        // exist to be found, so this runs ahead of the base class's Free.
        for (std::int16_t k = 0; k < kShipyardRows; ++k)
            if (auto* button = dynamic_cast<TOverlayRadioButton*>(FindSubView(RowTag("but0", k))))
                button->SetOverlay(nullptr, Rect{0, 0, 0, 0}, Rect{0, 0, 0, 0});
        DisposeGWorld(fShipWorld);
        fShipWorld = nullptr;
    }
    TBuildingView::Free();
}

void TShipyardView::BuildContents() {
    fSelectedRow = 0;
    fRecordRow = 0;
    // Made only once, so building the contents again does not leak the earlier world.
    if (!fShipWorld) fShipWorld = NewGWorldFromPicture(kShipStrip);
    // Class 0 marks an empty slot. Rows that are skipped or hidden below keep it.
    fRowClass.fill(0);
    for (std::int16_t k = 0; k < kShipyardRows; ++k) {
        auto* button = dynamic_cast<TOverlayRadioButton*>(FindSubView(RowTag("but0", k)));
        TView* row = FindSubView(RowTag("clu0", k));
        if (!button || !row) {
            ReportNilPointer(__FILE__, __LINE__);
            continue;
        }
        TShipOrder* order = ShipOrder(fCity, k);
        // Both a missing order and an order without a class give 0, which hides and disables the
        // button and its counter together.
        const std::int16_t shipClass = order ? order->ShipClass() : std::int16_t{0};
        const bool shown = shipClass > 0;
        button->SetShown(shown, false);
        button->SetEnable(shown, false);
        row->SetShown(shown, false);
        row->SetEnable(shown, false);
        if (!shown) continue;
        fRowClass[static_cast<std::size_t>(k)] = shipClass;
        const std::int16_t x = kShipOverlayX[static_cast<std::size_t>(k)];
        // Each class has one cell of 80 by 45 in the strip, counted from class 1: class 3 is
        // copied from x 160 to 240. The destination has the same size, so nothing is scaled.
        button->SetOverlay(fShipWorld, Rect{kShipCell * (shipClass - 1), 0, kShipCell * shipClass, 45},
                           Rect{x, 12, x + kShipCell, 57});
        SetControlValue(CountIn(row), order->Quantity(), false);
    }
    Caption(FindSubView(MakeId("titl")), 24, kNormalCode, CityListText(kShipyardTexts, 14));
    Caption(FindSubView(MakeId("fix0")), 12, kNormalCode, CityListText(kShipyardTexts, 15));
    Caption(FindSubView(MakeId("fix1")), 12, kNormalCode, CityListText(kShipyardTexts, 16));
    Style(FindSubView(MakeId("snam")), 12, kNormalCode, false);
    Style(FindSubView(MakeId("desc")), 9, kNormalCode, false);
    // The first row is shown even when its slot is empty; ShowClass then clears the details.
    ShowClass(fRowClass[0]);
    if (auto* select = dynamic_cast<TCluster*>(FindSubView(MakeId("sele")))) select->SelectById(MakeId("but0"));
    Refresh();
}

void TShipyardView::ShowClass(std::int16_t shipClass) {
    // No class (an empty first slot) has no picture.
    if (auto* picture = dynamic_cast<TPicture*>(FindSubView(MakeId("spic")))) {
        // Pictures are numbered from class 1, so class 3 takes 9837.
        if (shipClass > 0) picture->SetPicture(static_cast<std::int16_t>(kShipPictures + shipClass), true);
        if (picture->IsShown() != (shipClass > 0)) picture->SetShown(shipClass > 0, true);
    }
    // The two lists are offset against each other: class 3 is entry 4 of the names but entry 3 of
    // the descriptions, both counted from 1.
    SetControlText(FindSubView(MakeId("snam")), shipClass > 0 ? IndString(kShipNames, static_cast<std::int16_t>(shipClass + 1)) : std::string());
    SetControlText(FindSubView(MakeId("desc")), shipClass > 0 ? IndString(kShipDescriptions, shipClass) : std::string());
    // Cleared first, since a class with fewer goods than the last one would otherwise leave old
    // slots for Draw to paint.
    fMaterials.fill(-1);
    fMaterialAmounts.fill(0);
    std::size_t n = 0;
    for (const std::int16_t commodity : kShipMaterialOrder) {
        const std::int16_t amount = ShipMaterialAmount(commodity, shipClass);
        // Goods that are not needed take no slot, so the used slots stand together at the left in
        // the order of kShipMaterialOrder. Once the slots are full, further goods are left out.
        if (amount == 0 || n == fMaterials.size()) continue;
        fMaterials[n] = commodity;
        fMaterialAmounts[n] = amount;
        ++n;
    }
    const Rect details{25, 75, 196, 230};
    // Draw paints the icons and figures of this area itself, not through subviews, so it has to be
    // marked by hand.
    InvalidateRect(&details);
}

void TShipyardView::Draw(const Rect& area) {
    TBuildingView::Draw(area);
    for (std::size_t i = 0; i < fMaterials.size(); ++i) {
        const std::int16_t commodity = fMaterials[i];
        if (commodity < 0) continue;
        const std::int16_t x = kMaterialX[i];
        const Rect icon{0, 0, 32, 24};
        // The same icon appears twice: above the amount one ship needs, and above the stock. Each
        // figure has its baseline 2 below its icon, at 178 and 230.
        for (const std::int32_t y : {152, 204})
            DrawKeyedPicture(*this, static_cast<std::int16_t>(700 + commodity), icon, Rect{x, y, x + 32, y + 24});
        const std::int16_t need = fMaterialAmounts[i];
        // Read at each draw, so invalidating the area is enough to bring the figure up to date.
        const std::int16_t stock = fCity ? fCity->Stock(commodity) : std::int16_t{0};
        DrawNumber(need, static_cast<std::int16_t>(x + 32), 178, 12, kNormalCode);
        // Marks a stock too small for a single ship. A stock equal to the need keeps the normal
        // colour.
        DrawNumber(stock, static_cast<std::int16_t>(x + 32), 230, 12, stock < need ? kShortCode : kNormalCode);
    }
    const std::int16_t shipClass =
        fSelectedRow >= 0 && fSelectedRow < kShipyardRows ? fRowClass[static_cast<std::size_t>(fSelectedRow)] : std::int16_t{0};
    if (shipClass <= 0) return;
    // In the order of kShipStatLabels. Gun power and hull are shown in whole hundreds, so 450
    // appears as 4. Vulnerability is turned round to make more mean better: 60 gives (100 - 60) /
    // 5 = 8.
    const std::array<std::int32_t, 6> values = {
        ShipClassGunPower(shipClass) / 100, ShipClassRange(shipClass),     (100 - ShipClassVulnerability(shipClass)) / 5,
        ShipClassMaxHull(shipClass) / 100,  ShipClassCargo(shipClass),     ShipClassSpeed(shipClass)};
    for (std::size_t i = 0; i < values.size(); ++i) {
        DrawLabel(CityListText(kShipyardTexts, kShipStatLabels[i]), kShipStatX[i], kShipStatY[i], 12);
        DrawNumber(values[i], static_cast<std::int16_t>(kShipStatX[i] + 60), kShipStatY[i], 12, kNormalCode);
    }
}

void TShipyardView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    std::int16_t step = 0;
    if (eventNumber == kRadioEvent) {
        const std::int16_t row = RadioRow(source, "but0", kShipyardRows);
        if (row >= 0) {
            fSelectedRow = row;
            ShowClass(fRowClass[static_cast<std::size_t>(row)]);
        }
    } else if (const std::int16_t row = eventNumber == kStepEvent ? SteppedRow(source, kShipyardRows, step) : -1;
               row >= 0) {
        const std::int16_t shipClass = fRowClass[static_cast<std::size_t>(row)];
        ShowClass(shipClass);
        fSelectedRow = row;
        if (auto* select = dynamic_cast<TCluster*>(FindSubView(MakeId("sele")))) select->SelectById(RowTag("but0", row));
        // Shown once more after an accepted step, to have the stock figures painted again with
        // what the order left. A refused step changes no stock.
        if (StepOrder(*this, ShipOrder(fCity, row), step, FindSubView(RowTag("clu0", row)))) ShowClass(shipClass);
    }
    // The base class hears every event, including those handled above.
    TBuildingView::DoEvent(eventNumber, source, data);
}

// The stock figures are read while drawing, so only the city's placards need a push here.
void TShipyardView::Refresh() { UpdateCityPlacards(fParentView); }

// --- the armory ----------------------------------------------------------------------------

namespace {

constexpr std::int16_t kArmoryRows = 8;
constexpr std::int16_t kArmoryTexts = 10012;
constexpr std::int16_t kUnitNames = 10007;
constexpr std::int16_t kUnitDescriptions = 10064;
constexpr std::int16_t kRecruitButtons = 7520;
constexpr std::int16_t kUnitPlaques = 7580;
// Indexed by unit type, like the categories below. ShowRow checks the type with IsUnitType before
// it reads either table.
constexpr std::array<std::int16_t, kUnitTypeCount> kArmoryValue = {
    50, 50, 100, 125, 112, 225, 70, 100, 75, 100, 150, 175, 150, 300, 100,
    160, 100, 150, 225, 250, 337, 900, 160, 200, 25, 40, 60, 0, 0, 0};
constexpr std::array<std::int16_t, kUnitTypeCount> kArmoryCategory = {
    1, 2, 1, 1, 3, 2, 2, 1, 1, 2, 1, 1, 3, 2, 2, 1, 1, 2, 1, 1, 3, 3, 2, 1, 1, 2, 3, 2, 2, 2};

TUnitOrder* UnitOrder(TCity* city, std::int16_t kind) {
    return city ? dynamic_cast<TUnitOrder*>(city->Order(kind)) : nullptr;
}

// The recruiting button's picture of a unit type: the engineers share the buttons of
// the generations' first types.
std::int16_t RecruitButton(std::int16_t type) {
    const std::int16_t p = type == 24 ? 8 : type == 25 ? 16 : type == 26 ? 24 : type;
    // Two picture numbers per type: type 5 gives 7530. Type 24 shares the button of type 8, which
    // is 7536.
    return static_cast<std::int16_t>(kRecruitButtons + 2 * p);
}

// The stock's figures under "Available" each say what they count (the workers free for the
// order, then the materials it takes): a line of 9 points right above each, flush right as
// the figure is, within the plaque's frame; the last stops short of the cash beside it.
constexpr std::int16_t kWorkersEntry = 0;
constexpr std::array<Rect, 3> kStockLabels = {Rect{3, 149, 46, 163}, Rect{48, 149, 91, 163}, Rect{92, 149, 125, 163}};

std::int32_t StockLabelTag(std::int16_t column) { return MakeId("avl0") + column; }

void AddStockLabels(TView* plaque) {
    if (!plaque) return;
    for (std::int16_t k = 0; k < static_cast<std::int16_t>(kStockLabels.size()); ++k) {
        // A label already there is kept, so building the contents twice does not lay a second one
        // over it.
        if (plaque->FindSubView(StockLabelTag(k))) continue;
        const Rect& frame = kStockLabels[static_cast<std::size_t>(k)];
        auto* label = new TStaticText();
        label->IStaticText(plaque, Point{frame.left, frame.top}, Point{frame.width(), frame.height()}, 0, 0, -1, 0);
        // The tag is how ShowRow finds the label again; no pointer to it is kept.
        label->SetId(StockLabelTag(k));
        // Starts without text. ShowRow fills it, and hides it when it has nothing to name.
        SetStaticText(label, 0, 9, kNormalCode, -1, "");
    }
}

} // namespace

void TArmoryView::BuildContents() {
    fSelectedRow = -1;
    // Cleared so that ShowRow(0) below takes the first order for a new one and fills the details.
    fOrder = nullptr;
    for (std::int16_t k = 0; k < kArmoryRows; ++k) {
        TUnitOrder* order = UnitOrder(fCity, static_cast<std::int16_t>(25 + k));
        // A row without an order or with an unknown unit type keeps the picture and count of the
        // template.
        if (!order || !IsUnitType(order->Product())) continue;
        if (auto* radio = dynamic_cast<TPicture*>(FindSubView(RowTag("civ0", k))))
            radio->SetPicture(RecruitButton(order->Product()), false);
        SetControlValue(CountIn(FindSubView(RowTag("num0", k))), order->Quantity(), false);
    }
    Caption(FindSubView(MakeId("titl")), 24, kNormalCode, CityListText(kArmoryTexts, 32));
    Caption(FindSubView(MakeId("stat")), 12, kNormalCode, CityListText(kArmoryTexts, 29));
    Caption(FindSubView(MakeId("cost")), 12, kNormalCode, CityListText(kArmoryTexts, 30));
    Caption(FindSubView(MakeId("avai")), 12, kNormalCode, CityListText(kArmoryTexts, 31));
    Style(FindSubView(MakeId("unit")), 12, kNormalCode, false);
    // Each base tag stands for four fields, numbered 0 to 3.
    for (const std::int32_t base : {MakeId("ava0"), MakeId("cos0"), MakeId("sta0")})
        for (std::int16_t i = 0; i < 4; ++i) Style(FindSubView(base + i), 12, kNormalCode, false);
    Style(FindSubView(MakeId("desc")), 9, kNormalCode, false);
    // Has to come before ShowRow(0), which writes the names into these labels.
    AddStockLabels(FindSubView(MakeId("plaq")));
    if (auto* select = dynamic_cast<TCluster*>(FindSubView(MakeId("sele")))) select->SelectById(MakeId("civ0"));
    ShowRow(0);
}

void TArmoryView::ShowRow(std::int16_t row) {
    if (row < 0 || row >= kArmoryRows) return;
    TUnitOrder* order = UnitOrder(fCity, static_cast<std::int16_t>(25 + row));
    fSelectedRow = row;
    // The details on show already belong to this order. Figures that change with the stock are
    // brought up to date by Refresh instead.
    if (order == fOrder) return;
    fOrder = order;
    // The order is remembered even when it cannot be shown; the texts of the former row then stay
    // in place.
    if (!order || !IsUnitType(order->Product())) return;
    const std::int16_t type = order->Product();
    if (auto* plaque = dynamic_cast<TPicture*>(FindSubView(MakeId("plaq"))))
        plaque->SetPicture(static_cast<std::int16_t>(kUnitPlaques + type), true);
    SetControlText(FindSubView(MakeId("unit")), IndString(kUnitNames, static_cast<std::int16_t>(type + 1)));
    // One unit takes one worker whatever its type; only the grade differs, and Refresh uses that
    // for the free workers.
    SetControlValue(FindSubView(MakeId("cos0")), 1, true);
    SetControlValue(FindSubView(MakeId("cos1")), order->fAmount1, true);
    // A second material counts only when it is a real commodity and some of it is needed.
    // Otherwise its cost, its stock and its label are all hidden.
    const bool second = IsCommodity(order->fInput2) && order->fAmount2 > 0;
    for (const std::int32_t tag : {MakeId("cos2"), MakeId("ava2")})
        if (TView* view = FindSubView(tag); view && view->IsShown() != second) view->SetShown(second, true);
    if (second) SetControlValue(FindSubView(MakeId("cos2")), order->fAmount2, true);
    SetControlText(FindSubView(MakeId("cos3")), FormatMoney(order->fCashCost));
    // The names follow the label columns: workers, first material, second material. An empty name
    // hides its label.
    const std::string stockNames[] = {CityListText(kArmoryTexts, kWorkersEntry),
                                      IsCommodity(order->fInput1) ? GetCommodityName(order->fInput1) : std::string(),
                                      second ? GetCommodityName(order->fInput2) : std::string()};
    for (std::int16_t k = 0; k < 3; ++k)
        if (TView* label = FindSubView(StockLabelTag(k))) {
            SetControlText(label, stockNames[k]);
            // Shown or hidden only on a change, which spares a redraw when the state is already
            // right.
            if (label->IsShown() != !stockNames[k].empty()) label->SetShown(!stockNames[k].empty(), true);
        }
    SetControlValue(FindSubView(MakeId("sta0")), kArmoryValue[static_cast<std::size_t>(type)], true);
    SetControlValue(FindSubView(MakeId("sta1")), kArmoryCategory[static_cast<std::size_t>(type)], true);
    SetControlValue(FindSubView(MakeId("sta2")), 1, true);
    // Entry 33, or 34 for a type whose `foot` is set.
    SetControlText(FindSubView(MakeId("sta3")),
                   CityListText(kArmoryTexts, static_cast<std::int16_t>(33 + (kUnitTypes[static_cast<std::size_t>(type)].foot ? 1 : 0))));
    SetControlText(FindSubView(MakeId("desc")), IndString(kUnitDescriptions, static_cast<std::int16_t>(type + 1)));
    Refresh();
}

void TArmoryView::Refresh() {
    if (fOrder) {
        // Answers 0 without a city or for an input that is no commodity, so fCity->Stock gets only
        // valid goods.
        const auto stock = [this](std::int16_t commodity) {
            return fCity && IsCommodity(commodity) ? fCity->Stock(commodity) : std::int16_t{0};
        };
        ShowAmount(*this, FindSubView(MakeId("ava1")), stock(fOrder->fInput1), stock(fOrder->fInput1) < fOrder->fAmount1);
        if (IsCommodity(fOrder->fInput2))
            ShowAmount(*this, FindSubView(MakeId("ava2")), stock(fOrder->fInput2), stock(fOrder->fInput2) < fOrder->fAmount2);
        ShowMoney(*this, FindSubView(MakeId("ava3")), Cash(), Cash() < fOrder->fCashCost);
        // Workers fall short only when none is free, since a unit takes one. The goods and the
        // cash are compared with the order's own amounts.
        const std::int16_t workers = FreeWorkersOfGrade(fCity, fOrder->fLaborGrade);
        ShowAmount(*this, FindSubView(MakeId("ava0")), workers, workers <= 0);
    }
    UpdateCityPlacards(fParentView);
}

void TArmoryView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    std::int16_t step = 0;
    if (eventNumber == kRadioEvent) {
        if (const std::int16_t row = RadioRow(source, "civ0", kArmoryRows); row >= 0) ShowRow(row);
    } else if (const std::int16_t row = eventNumber == kStepEvent ? SteppedRow(source, kArmoryRows, step) : -1;
               row >= 0) {
        // The row must be shown first, because the step below goes to fOrder. Without this, a
        // button in another row would change the order selected before.
        if (row != fSelectedRow) {
            ShowRow(row);
            if (auto* select = dynamic_cast<TCluster*>(FindSubView(MakeId("sele")))) select->SelectById(RowTag("civ0", row));
        }
        // Refresh reads stock, cash and workers again, which an accepted step may have changed. A
        // refusal leaves the panel as it is.
        if (StepOrder(*this, fOrder, step, FindSubView(RowTag("num0", row)))) Refresh();
    }
    TBuildingView::DoEvent(eventNumber, source, data);
}

// --- the university ------------------------------------------------------------------------

namespace {

constexpr std::int16_t kUniversityRows = 9;
constexpr std::int16_t kUniversityTexts = 10019;
constexpr std::int16_t kLevelHeadingEntry = 15;
constexpr std::int16_t kCivilianNames = 10008;
constexpr std::int16_t kCivilianDescriptions = 10065;
constexpr std::int16_t kNoticeTexts = 10060;
constexpr std::int16_t kResourceIcons = 750;
// The strip holds one icon per commodity at this spacing, so commodity 3 is copied from x 60 to
// 80.
constexpr std::int16_t kResourceIconWidth = 20;
// These two areas are painted by Draw and not by subviews. ShowRow invalidates them when the kind
// changes.
constexpr Rect kUnitPictureArea{124, 92, 188, 156};
constexpr Rect kOutputArea{0, 260, 200, 390};

// The goods each civilian kind's work raises, -1 after the last.
constexpr std::array<std::array<std::int16_t, 4>, kUniversityRows> kWorkedGoods = {{
    {kCoal, kIron, kGems, kGold},
    {-1, -1, -1, -1},
    {kCotton, kGrain, kProduce, -1},
    {kTimber, -1, -1, -1},
    {-1, -1, -1, -1},
    {kWool, kLivestock, -1, -1},
    {kFish, -1, -1, -1},
    {-1, -1, -1, -1},
    {kOil, -1, -1, -1},
}};

// The gap at 6 and 7 keeps the row equal to the civilian kind, which indexes kWorkedGoods, the
// orders and the texts. It also turns away -1, so a source that names no row can be passed
// straight in.
bool HasUniversityRow(std::int16_t row) { return row >= 0 && row < kUniversityRows && row != 6 && row != 7; }

// The university's notice of a refused training.
void ShowTrainingNotice(std::int16_t textEntry) {
    const std::string title = CityListText(kNoticeTexts, 27);
    const std::string text = CityListText(kNoticeTexts, textEntry);
    IViewMgr* viewMgr = Services().viewMgr;
    // A manager that is no TViewMgr shows the same title and text through the interface. With no
    // manager there is no notice.
    if (auto* manager = dynamic_cast<TViewMgr*>(viewMgr)) manager->ShowNoticeText(3, title, text, 5, false);
    else if (viewMgr) viewMgr->ShowNotice(5, title, text);
}

} // namespace

void TUniversityView::BuildContents() {
    fSelectedRow = -1;
    fOrder = nullptr;
    const TTechMgr* techs = TechMgr();
    for (std::int16_t k = 0; k < kUniversityRows; ++k) {
        if (!HasUniversityRow(k)) continue;
        // Without a tech manager every kind counts as closed. A closed kind loses both its radio
        // button and its counter.
        const bool open = techs && techs->PowerHasCivKind(PowerOf(fCity), k);
        for (const std::int32_t base : {MakeId("civ0"), MakeId("clu0")}) {
            if (TView* view = FindSubView(base + k)) {
                view->SetShown(open, false);
                view->SetEnable(open, false);
            }
        }
        if (TUnitOrder* order = UnitOrder(fCity, static_cast<std::int16_t>(kFirstCivilianOrder + k)))
            SetControlValue(CountIn(FindSubView(RowTag("num0", k))), order->Quantity(), false);
    }
    // The captions come from one list of texts; only the last of them is set in the smaller size.
    Caption(FindSubView(MakeId("titl")), 24, kNormalCode, CityListText(kUniversityTexts, 10));
    Caption(FindSubView(MakeId("fix0")), 12, kNormalCode, CityListText(kUniversityTexts, 11));
    Caption(FindSubView(MakeId("fix1")), 12, kNormalCode, CityListText(kUniversityTexts, 12));
    Caption(FindSubView(MakeId("fix2")), 9, kNormalCode, CityListText(kUniversityTexts, 13));
    for (const std::int32_t tag : {MakeId("unit"), MakeId("cash"), MakeId("trea"), MakeId("apap"), MakeId("cpap"),
                                   MakeId("aexp"), MakeId("cexp")})
        Style(FindSubView(tag), 12, kNormalCode, false);
    Style(FindSubView(MakeId("desc")), 9, kNormalCode, false);
    AddStockLabels(FindSubView(MakeId("plaq")));
    if (auto* select = dynamic_cast<TCluster*>(FindSubView(MakeId("sele")))) select->SelectById(MakeId("civ0"));
    // Runs last, since it refreshes the panel and needs the labels and styles set above.
    ShowRow(0);
}

void TUniversityView::ShowRow(std::int16_t row) {
    if (!HasUniversityRow(row)) return;
    TUnitOrder* order = UnitOrder(fCity, static_cast<std::int16_t>(kFirstCivilianOrder + row));
    fSelectedRow = row;
    // The row is noted even when the order is the same, for Draw and DoEvent work from
    // fSelectedRow.
    if (order == fOrder) return;
    fOrder = order;
    SetControlText(FindSubView(MakeId("unit")), IndString(kCivilianNames, static_cast<std::int16_t>(row + 1)));
    // A kind without an order shows 0 paper and no cost, in place of the figures of the kind shown
    // before.
    SetControlValue(FindSubView(MakeId("cpap")), order ? order->fAmount1 : 0, true);
    SetControlText(FindSubView(MakeId("cash")), FormatMoney(order ? order->fCashCost : 0));
    SetControlText(FindSubView(MakeId("desc")), IndString(kCivilianDescriptions, static_cast<std::int16_t>(row + 1)));
    Refresh();
    // The texts above redraw themselves, but the unit's picture and the output table are painted
    // only in Draw.
    InvalidateRect(&kUnitPictureArea);
    InvalidateRect(&kOutputArea);
}

void TUniversityView::Refresh() {
    if (fOrder) {
        const std::int16_t paper = fCity ? fCity->Stock(kPaper) : std::int16_t{0};
        ShowAmount(*this, FindSubView(MakeId("apap")), paper, paper < fOrder->fAmount1);
        // Grade 4 is fixed here, as each civilian is trained from an expert. Four labour points
        // must be left for each one: 7 points free only 1 expert.
        const std::int16_t experts = FreeWorkersOfGrade(fCity, 4);
        ShowAmount(*this, FindSubView(MakeId("aexp")), experts, experts <= 0);
        ShowMoney(*this, FindSubView(MakeId("trea")), Cash(), Cash() < fOrder->fCashCost);
    }
    UpdateCityPlacards(fParentView);
}

void TUniversityView::Draw(const Rect& area) {
    TBuildingView::Draw(area);
    // Holds until a row has been selected, and keeps the table lookups below within their bounds.
    if (!HasUniversityRow(fSelectedRow)) return;
    if (gMacViewMgr && gMapMgr) {
        // The offset is the left edge of a 64 by 64 cell, the same size as kUnitPictureArea, so
        // the unit is copied unscaled.
        const int cell = gMapMgr->UnitSpriteOffset(fSelectedRow, false, false);
        // The unit as the map shows it, from the strip the map draws units from.
        CopyWorldPart(*this, gMacViewMgr->fTileArtWorld2, Rect{cell, 0, cell + 64, 64}, kUnitPictureArea, true);
    }
    const TTechMgr* techs = TechMgr();
    std::int16_t most = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::int16_t commodity = kWorkedGoods[static_cast<std::size_t>(fSelectedRow)][i];
        // The goods of a kind stand at the front of its entry, so the first -1 ends the list.
        if (commodity < 0) break;
        const auto y = static_cast<std::int32_t>(302 + 25 * i);
        const std::int32_t x = kResourceIconWidth * commodity;
        DrawKeyedPicture(*this, kResourceIcons, Rect{x, 0, x + kResourceIconWidth, 24}, Rect{25, y - 28, 45, y - 4});
        const std::int16_t limit = techs ? techs->DevLimit(PowerOf(fCity), commodity) : std::int16_t{0};
        // The upper bound keeps `level` inside the rows of kOutputByLevel. After the loop this
        // holds the highest limit among the kind's goods.
        most = std::clamp<std::int16_t>(std::max(most, limit), 0, kDevelopmentLevelCount - 1);
        // Level 0 is not listed. Level 1 stands at x 79 and each further level 40 to the right.
        for (std::int16_t level = 1; level <= most; ++level)
            DrawNumber(kOutputByLevel[static_cast<std::size_t>(commodity)][static_cast<std::size_t>(level)],
                       static_cast<std::int16_t>(79 + 40 * (level - 1)), static_cast<std::int16_t>(289 + 25 * i), 12,
                       kNormalCode);
    }
    // Each column's heading names its development level ("Level 2"), not a bare figure.
    for (std::int16_t j = 0; j < most; ++j) {
        // Kept in a named string because the string_view passed below only points into it.
        const std::string level = std::to_string(j + 1);
        DrawLabel(ExpandTextTemplate(CityListText(kUniversityTexts, kLevelHeadingEntry), {std::string_view(level)}),
                  static_cast<std::int16_t>(81 + 40 * j), 274, 9);
    }
}

void TUniversityView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    std::int16_t step = 0;
    if (eventNumber == kRadioEvent) {
        if (const std::int16_t row = RadioRow(source, "civ0", kUniversityRows); row >= 0) ShowRow(row);
    } else if (const std::int16_t row = eventNumber == kStepEvent ? SteppedRow(source, kUniversityRows, step) : -1;
               HasUniversityRow(row)) {
        // As in the armory, the step goes to fOrder, so the row of the button has to become the
        // selected one first.
        if (row != fSelectedRow) {
            ShowRow(row);
            if (auto* select = dynamic_cast<TCluster*>(FindSubView(MakeId("sele")))) select->SelectById(RowTag("civ0", row));
        }
        if (StepOrder(*this, fOrder, step, FindSubView(RowTag("num0", row)))) {
            // Only a refused step up is explained. A refused step down, such as at 0, passes
            // without a notice.
            Refresh();
        } else if (step > 0 && fOrder) {
            // Why the city cannot train one more: no expert free, too little paper, else
            // the treasury.
            const std::int16_t paper = fCity ? fCity->Stock(kPaper) : std::int16_t{0};
            // The first reason that applies is named, so a city short of both experts and paper
            // hears about the experts. The last entry takes whatever remains, without a look at
            // the cash.
            ShowTrainingNotice(FreeWorkersOfGrade(fCity, 4) < 1 ? 28 : paper < fOrder->fAmount1 ? 29 : 30);
        }
    }
    TBuildingView::DoEvent(eventNumber, source, data);
}
