/*
 * Lets the local player choose the capital's tile on the map and confirm it in a dialog, then
 * founds the city and posts the next phase. TViewMgr::SetUpCapitalSite readies the map view in
 * order: it masks the map, hands over the town, computes the scroll limits and only then moves the
 * map, since DoScrollTo clamps to those limits. Hovering marks tiles by the map's order mask,
 * while a click tests the tile itself with IsCapitalSite. ClickTile and the dialog share the town:
 * it gets its tile and name before PoseCityWindow, whose dialog works out the goods to show from
 * it.
 */
#include "screens/tech/CitySite.h"

#include <algorithm>
#include <array>
#include <string>

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "framework/EditText.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "host/DisplayMgr.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Town.h"
#include "port/plat/Failure.h"
#include "port/plat/Platform.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "screens/map/MapScreenLink.h"
#include "screens/map/MapUberPicture.h"
#include "screens/toolbar/IconBar.h"
#include "services/GameObjects.h"
#include "services/Names.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TCitySiteView, TMapDialog)
KV_IMPLEMENT_CLASS(TPlaceCityDialog, TPicture)

namespace {

// These are entry numbers in the kRefusalList texts, so they must keep the order of that list.
constexpr std::int16_t kRefuseLand = 0;
constexpr std::int16_t kRefuseSite = 1;
constexpr std::int16_t kRefuseShore = 2;
constexpr std::int16_t kRefuseSea = 3;

// Without a turn engine this is -1, and callers treat a negative power as owning nothing.
std::int16_t LocalPlayer() { return TurnEngine() ? TurnEngine()->LocalPlayerPower() : std::int16_t{-1}; }

// Open, forest, desert and farmland carry a capital.
bool CapitalTerrain(std::uint8_t terrain) {
    return terrain == kTerrainOpen || terrain == kTerrainForest || terrain == kTerrainDesert ||
           terrain == kTerrainFarmland;
}

// A site the capital may take: the power's own tile of a capital's terrain, touching sea
// that no other country's land borders.
bool IsCapitalSite(std::int16_t tile, std::int16_t power) {
    // A missing map manager or tile record refuses the tile before any field is read. The sign
    // test keeps the -1 of LocalPlayer from being compared with an owner, so without a local
    // player no tile is a site.
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    return rec && power >= 0 && rec->fOwner == power && CapitalTerrain(rec->fTerrain) && gMapMgr->HasOwnSeaAccess(tile);
}

void Refuse(std::int16_t entry) {
    plat::Beep();
    if (gDisplayMgr) gDisplayMgr->ShowMessage(GetGameString(TCitySiteView::kRefusalList, entry), 0);
}

} // namespace

// --- TCitySiteView --------------------------------------------------------------------------

void TCitySiteView::FinishCreate(std::int32_t context) {
    TMapDialog::FinishCreate(context);
    // The nearest enclosing TMapUberPicture gets the city-site mode, and the search stops there.
    // If there is none, the view still works out its limits.
    for (TView* up = GetSuperView(); up; up = up->GetSuperView()) {
        if (auto* screen = dynamic_cast<TMapUberPicture*>(up)) {
            screen->SetMode(kMapModeCitySite);
            break;
        }
    }
    ComputeScrollLimits();
}

void TCitySiteView::ComputeScrollLimits() {
    const std::int16_t local = LocalPlayer();
    // The bounds start inverted, so the first own tile sets all four. A highColumn still at -1
    // after the loop means that no own tile was found.
    int lowColumn = HexGrid::kColumns;
    int highColumn = -1;
    int lowRow = HexGrid::kRows;
    int highRow = -1;
    if (gMapMgr) {
        for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
            const TileRec* rec = gMapMgr->GetTile(tile);
            if (!rec || local < 0 || rec->fOwner != local) continue;
            // Tiles are numbered row by row, so the remainder by kColumns is the column and the
            // quotient is the row.
            lowColumn = std::min(lowColumn, tile % HexGrid::kColumns);
            highColumn = std::max(highColumn, tile % HexGrid::kColumns);
            lowRow = std::min(lowRow, tile / HexGrid::kColumns);
            highRow = std::max(highRow, tile / HexGrid::kColumns);
        }
    }
    if (highColumn < 0) {
        // No land of its own: the map scrolls as everywhere.
        fLowColumn = 0;
        fHighColumn = HexGrid::kColumns - 1;
        fLowRow = 0;
        fHighRow = kMaxTopRow;
        return;
    }
    // The limits apply to the view's top-left tile, not to the land itself. Land in columns 20 to
    // 40 and rows 10 to 25 gives columns 19 to 34 and rows 9 to 20. A small country can get a high
    // limit below its low one, which DoScrollTo resolves.
    fLowColumn = lowColumn - 1;
    fHighColumn = highColumn - 6;
    fLowRow = lowRow - 1;
    fHighRow = highRow - 5;
}

std::int16_t TCitySiteView::NearestSite(std::int16_t from) const {
    const std::int16_t local = LocalPlayer();
    std::int16_t nearest = -1;
    int best = 0;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        if (!IsCapitalSite(static_cast<std::int16_t>(tile), local)) continue;
        // The comparison is strict, so of several sites at equal distance the lowest tile number
        // wins. The value in best counts only once nearest has been set.
        const int distance = HexDistance(from, tile);
        if (nearest < 0 || distance < best) {
            nearest = static_cast<std::int16_t>(tile);
            best = distance;
        }
    }
    return nearest;
}

bool TCitySiteView::ShowsSite() {
    const std::int16_t local = LocalPlayer();
    const Rect view{0, 0, fSize.h, fSize.v};
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        if (!IsCapitalSite(static_cast<std::int16_t>(tile), local)) continue;
        const Rect square = TileSquare(static_cast<std::int16_t>(tile));
        // Clipping leaves a square unchanged only when it lies entirely inside the view, so a site
        // cut by the edge does not count.
        if (square.intersect(view) == square) return true;
    }
    return false;
}

void TCitySiteView::DoScrollTo(std::int16_t column, std::int16_t row, std::int16_t flag) {
    std::int32_t c = column;
    std::int32_t r = row;
    // Lower bounds first, so the upper ones win: a country narrower or shorter than the view
    // stands in its lower right, with its margin of one tile on that side.
    if (c < fLowColumn) c = fLowColumn;
    // For a country in columns 20 to 22 the limits are 19 and 16: whatever column is asked for is
    // first raised to at least 19, then lowered to 16.
    if (c > fHighColumn) c = fHighColumn;
    if (r < fLowRow) r = fLowRow;
    if (r > fHighRow) r = fHighRow;
    TMapDialog::DoScrollTo(static_cast<std::int16_t>(c), static_cast<std::int16_t>(r), flag);
}

void TCitySiteView::MarkTargets() {
    const std::int16_t tile = fHoverTile;
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    // An empty order mask marks an open tile. This is the mask's verdict, and ClickTile does not
    // rely on it.
    const bool open = rec != nullptr && rec->fOrderMask == 0;
    std::array<std::int16_t, 6> tiles{-1, -1, -1, -1, -1, -1};
    if (open) {
        const std::int16_t local = LocalPlayer();
        tiles = HexNeighbours(tile);
        for (std::int16_t& n : tiles) {
            const TileRec* near = gMapMgr->GetTile(n);
            // Neighbours that are neither own land nor sea become -1, as do those without a tile
            // record, and the slots keep their positions for the outline.
            if (near == nullptr || (near->fOwner != local && near->fTerrain != kTerrainSea)) n = -1;
        }
    }
    // Erase the previous frame and outline.
    const auto restore = [this](std::int16_t t) {
        if (TileOnMap(t)) CopyWorldToScreen(TileSquare(t));
    };
    // Old marks go before new ones are drawn. The old and new squares may overlap when the pointer
    // moves to an adjacent tile, so restoring later would wipe part of the fresh frame.
    restore(fLastTile);
    for (const std::int16_t t : fOutline) restore(t);
    if (open) {
        FrameOnScreen(TileSquare(tile), static_cast<std::uint8_t>(TViewMgr::NationColorIndex(kFrameColour)));
        DrawServiceOutline(tiles);
        fOutline = tiles;
    } else {
        // Emptying the stored outline keeps the next call from restoring squares that are already
        // restored.
        fOutline.fill(-1);
    }
}

void TCitySiteView::ClickTile(std::int16_t tile, std::int16_t) {
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (rec == nullptr) return;
    const std::int16_t local = LocalPlayer();
    if (local < 0 || rec->fOwner != local) {
        // Sea gets its own message. Any other tile that is not the local player's, or any land
        // when there is no local player, is refused as foreign land.
        Refuse(rec->fTerrain == kTerrainSea ? kRefuseSea : kRefuseLand);
        return;
    }
    const bool terrain = CapitalTerrain(rec->fTerrain);
    if (IsCapitalSite(tile, local)) {
        // With no town to place, a click on a valid site does nothing and gives no message.
        if (!fTown) return;
        // The tile and name must be set before the dialog is posed, because its Setup computes the
        // town's totals and shows them as what this site would yield.
        fTown->SetTile(tile);
        std::string name;
        gMapMgr->GetProvinceName(rec->fProvince, name);
        fTown->SetName(name.c_str());
        auto* views = dynamic_cast<TViewMgr*>(Services().viewMgr);
        if (views && views->PoseCityWindow(fTown)) {
            gMapMgr->FoundCapitalCity(tile, local);
            // The power's capital is where the city now stands.
            if (TCountry* country = Country(local)) country->SetCapitalTile(tile);
            if (ITurnEngine* engine = TurnEngine()) engine->PostNextPhase();
        } else {
            // Reached on cancel, and also when there is no view manager or the window cannot be
            // built. Tile 0 takes back the placement made above.
            fTown->SetTile(0);
        }
        return;
    }
    // The tile is the player's own but no site. If its terrain would do and it touches sea, the
    // fault lies in whose land borders that sea, so the shore message fits; unsuitable terrain
    // gives the site message even on a coast.
    Refuse(terrain && gMapMgr->HasSeaAccess(tile) ? kRefuseShore : kRefuseSite);
}

// --- TPlaceCityDialog -----------------------------------------------------------------------

std::int32_t WorkersFed(std::int32_t grain, std::int32_t produce, std::int32_t fish, std::int32_t livestock) {
    // The number of turns is fixed here, before the loop uses up the food. Grain 4, produce 1,
    // fish 1 and livestock 0 give six turns: grain, produce, grain, fish and grain feed five, and
    // the sixth finds no produce left, so the result is 5.
    const std::int32_t total = grain + produce + fish + livestock;
    std::int32_t fed = 0;
    for (std::int32_t i = 0; i < total; ++i) {
        std::int32_t* food = nullptr;
        switch (i % 4) {
        case 0:
        case 2: food = &grain; break;
        case 1: food = &produce; break;
        // Fish is used up before livestock. With both at zero this points at an empty count and
        // the worker goes unfed.
        default: food = fish > 0 ? &fish : &livestock; break;
        }
        if (*food > 0) {
            --*food;
            ++fed;
        }
    }
    return fed;
}

void TPlaceCityDialog::Setup(TTown* town) {
    fTown = town;
    if (!town) return;
    // The totals must be computed before Total is read below, for the row count as well as for the
    // items.
    town->ComputeMaximumTotals();
    std::int32_t count = 0;
    for (std::int16_t c = 0; c < kCommodityCount; ++c)
        if (town->Total(c) != 0) ++count;
    const std::int32_t width = GetSize().h;
    // Estimates the rows of items and the height they add. At width 332 with 10 goods, 440 / 300 +
    // 1 gives 2 rows, or 64 pixels. The width test prevents a division by zero or by a negative
    // number, and even no goods at all add one row.
    const std::int32_t grow = width > 32 ? ((count * kItemSize.h) / (width - 32) + 1) * kItemSize.v : kItemSize.v;
    if (TWindow* window = GetWindow()) {
        const Point size = window->GetSize();
        window->SetSize(Point{size.h, size.v + grow}, false);
    }
    SetSize(Point{GetSize().h, GetSize().v + grow}, false);
    // Both buttons move down by the same growth as the window and dialog, which keeps them below
    // the added rows.
    for (const std::int32_t tag : {MakeId("cncl"), MakeId("okay")}) {
        if (TView* button = FindSubView(tag)) {
            const Point at = button->GetLocation();
            button->SetLocation(Point{at.h, at.v + grow}, false);
        } else {
            KV_NIL_POINTER();
        }
    }
    Point at{16, 112};
    for (std::int16_t c = 0; c < kCommodityCount; ++c) {
        if (town->Total(c) == 0) continue;
        // At width 332 the seventh item starts at 280; the eighth would start at 324, past 316,
        // and so opens the next row at 16.
        if (at.h > width - 16) at = Point{16, at.v + kItemSize.v};
        auto* item = new TNumberedItem();
        item->INumberedItem(this, at, kItemSize, c, town->Total(c));
        item->SetNumberCode(kCountTextCode);
        at.h += kItemSize.h;
    }
    const std::int32_t grain = town->Total(kGrain);
    const std::int32_t produce = town->Total(kProduce);
    const std::int32_t fish = town->Total(kFish);
    const std::int32_t livestock = town->Total(kLivestock);
    if (auto* sustenance = dynamic_cast<TStaticText*>(FindSubView(MakeId("sust")))) {
        const std::string fed = std::to_string(WorkersFed(grain, produce, fish, livestock));
        const std::string total = std::to_string(grain + produce + fish + livestock);
        sustenance->SetText(
            ExpandTextTemplate(GetGameString(kSustenanceList, kSustenanceEntry), {fed, total}), false);
    } else {
        KV_NIL_POINTER();
    }
    // The name field holds the name the capital carries from the game's start, as the map
    // and the reports then show it. That name follows from the power's own, so the field
    // takes no typing.
    auto* name = dynamic_cast<TEditText*>(FindSubView(MakeId("name")));
    if (const TCountry* owner = Country(town->Owner()); name && owner) {
        name->SetEditText(CapitalProvinceName(town->Owner(), owner->GetName()), false);
        name->SetEnabled(false);
    }
}

// --- the view manager's part ----------------------------------------------------------------

bool TViewMgr::PoseCityWindow(TTown* town) {
    TWindow* window = BuildWindow(kCitySiteWindow, true);
    if (!window) {
        KV_NIL_POINTER();
        return false;
    }
    if (auto* dialog = dynamic_cast<TPlaceCityDialog*>(window->FindSubView(MakeId("DLOG")))) {
        dialog->Setup(town);
    } else {
        KV_NIL_POINTER();
    }
    // Centred once the dialog has grown to fit the site's goods.
    Centre(window);
    // Any way of closing the window other than the cancel button counts as consent. A window that
    // could not be built returned false earlier, so the caller treats it as a cancel.
    return PoseAndFree(window, true) != MakeId("cncl");
}

void TViewMgr::SetUpCapitalSite(std::int16_t country) {
    auto* site = dynamic_cast<TCitySiteView*>(FindMainSubview(MakeId("DLOG")));
    if (!site) return;
    // The mask comes first because MarkTargets reads it to decide which tiles to frame.
    if (gMapMgr) gMapMgr->MaskCitySites(country);
    const auto* power = dynamic_cast<const TGreatPower*>(Country(country));
    // A country that is no great power, or has no city, leaves the view without a town, and
    // ClickTile then ignores clicks on sites.
    site->SetTown(power && power->City() ? power->City()->CapitalTown() : nullptr);
    site->ComputeScrollLimits();
    if (gMapMgr) {
        const auto centre = static_cast<std::int16_t>(gMapMgr->GetCountryCenterTile(country));
        site->ScrollToTile(centre);
        // A view of inland provinces alone would offer nothing to click: it opens on the
        // site nearest the country's centre instead.
        const std::int16_t nearest = site->NearestSite(centre);
        // NearestSite returns -1 when the local power has no site at all, and the view then stays
        // on the country's centre.
        if (nearest >= 0 && !site->ShowsSite()) site->CenterOnTile(nearest);
    }
    if (auto* screen = dynamic_cast<TMapUberPicture*>(FindMainSubview(kMainViewId))) screen->ShowMiniMap();
    UseScreenInfoBar();
    SetViewHelpText(GetGameString(TCitySiteView::kSiteHelpList, TCitySiteView::kSiteHelpEntry), site);
    site->ForceRedraw();
}
