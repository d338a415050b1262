// The civilian panel of the map screen and the card that describes a civilian type.

#include <string>

#include "economy/Country.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "engine/SimMgr.h"
#include "framework/Command.h"
#include "framework/Ids.h"
#include "framework/TextStyles.h"
#include "gfx/QuickDraw.h"
#include "map/CivMgr.h"
#include "map/MapMgr.h"
#include "map/Unit.h"
#include "map/WorldHooks.h"
#include "port/plat/Failure.h"
#include "screens/MacViewMgr.h"
#include "screens/map/MapScreenLink.h"
#include "screens/toolbar/BarDrawing.h"
#include "screens/toolbar/UnitButtons.h"
#include "screens/toolbar/UnitToolbars.h"
#include "services/MapScreen.h"

namespace {

constexpr std::int16_t kTitleList = 10008;
constexpr std::int16_t kCardTextList = 10029;
constexpr std::int16_t kFirstPortrait = 1080;
constexpr int kTerrainWorld = 3; // picture 803 among the mac view manager's picture worlds
constexpr int kTerrainCell = 20;
constexpr int kCommodityCellWidth = 20;
constexpr int kCommodityCellHeight = 24;
constexpr int kIconWidth = 38;
constexpr int kIconHeight = 26;
constexpr std::int16_t kProspectingTech = 19;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// What the card shows of each civilian type: the terrains worked (-1 ends the list), the
// commodities yielded (-1 ends the list) and the cell of its icon in the icon strip (-1 none).
struct CardData {
    std::array<std::int8_t, 4> terrains;
    std::array<std::int8_t, 4> commodities;
    std::int16_t iconX;
};

constexpr std::array<CardData, 9> kCards{{
    {{kTerrainHills, kTerrainMountains, -1, -1}, {kCoal, kIron, kGems, kGold}, 228},
    {{kTerrainHills, kTerrainMountains, kTerrainSwamp, kTerrainDesert}, {-1, -1, -1, -1}, -1},
    {{kTerrainOpen, kTerrainFarmland, -1, -1}, {kCotton, kGrain, kProduce, -1}, 0},
    {{kTerrainForest, -1, -1, -1}, {kTimber, -1, -1, -1}, 114},
    {{-1, -1, -1, -1}, {-1, -1, -1, -1}, -1},
    {{kTerrainHills, -1, -1, -1}, {kWool, kLivestock, -1, -1}, 798},
    {{kTerrainSea, -1, -1, -1}, {kFish, -1, -1, -1}, 912},
    {{-1, -1, -1, -1}, {-1, -1, -1, -1}, 1064},
    {{kTerrainDesert, kTerrainSwamp, -1, -1}, {kOil, -1, -1, -1}, 684},
}};

const CardData* CardOf(std::int16_t type) {
    return type >= 0 && type < static_cast<int>(kCards.size()) ? &kCards[static_cast<std::size_t>(type)] : nullptr;
}

// Types whose card counts tiles when shown.
bool CountsTiles(std::int16_t type) { return type >= 0 && type <= 8 && type != kEngineerKind && type != kFishermanKind; }

std::string CardText(std::int16_t list, std::int16_t entry) {
    std::string text;
    if (gSimMgr) gSimMgr->GetString(list, entry, text);
    return text;
}

void TextAt(std::string_view text, int x, int y) {
    MoveTo(static_cast<short>(x), static_cast<short>(y));
    DrawString(text);
}

Rect MakeRect(int left, int top, int right, int bottom) {
    return Rect{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
                static_cast<std::int16_t>(bottom)};
}

GWorldPtr TerrainStrip() { return gMacViewMgr ? gMacViewMgr->fPictureWorlds[kTerrainWorld] : nullptr; }
GWorldPtr CommodityStrip() { return gMacViewMgr ? gMacViewMgr->fSmallIconStrip : nullptr; }
GWorldPtr IconStrip() { return gMacViewMgr ? gMacViewMgr->fIconStrip : nullptr; }

// Calls `visit(tile)` for every tile of `owner`'s provinces, in province-list and tile
// order, whose order-mask word is 0.
template <class Visit> void ForEachOpenTile(std::int16_t owner, Visit&& visit) {
    const TCountry* country = Country(owner);
    if (!country || !gMapMgr) return;
    const TLongList& provinces = country->Provinces();
    for (std::int32_t n = 1; n <= provinces.Count(); ++n) {
        const ProvinceRec* province = gMapMgr->GetProvince(provinces.At(n));
        if (!province) continue;
        const int tiles = province->fTileCount < kProvinceTileSlots ? province->fTileCount : kProvinceTileSlots;
        for (int i = 0; i < tiles; ++i) {
            const std::int16_t tile = province->fTiles[i];
            const TileRec* record = gMapMgr->GetTile(tile);
            if (record && record->fOrderMask == 0) visit(tile, *record);
        }
    }
}

} // namespace

// --- the civilian tool bar --------------------------------------------------------------------

void TCivToolbar::SetUnit(const TCivUnit* unit) {
    auto* portrait = dynamic_cast<TPicture*>(FindSubView(MakeId("unit")));
    if (unit) {
        fUnitType = unit->Kind();
        if (portrait) {
            portrait->SetPicture(static_cast<std::int16_t>(kFirstPortrait + fUnitType), true);
            portrait->SetShown(true, true);
        }
    } else if (portrait) {
        portrait->SetShown(false, true);
    }
    if (auto* card = dynamic_cast<TCivDescription*>(FindSubView(MakeId("back")))) card->SetUnit(unit);
}

void TCivToolbar::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    const std::int32_t tag = source ? source->GetId() : 0;
    TCivMgr* civ = CivMgr();
    if (civ && eventNumber == kEventRadio && (tag >> 8) == (MakeId("stk0") >> 8)) {
        if (auto* button = dynamic_cast<TCivilianButton*>(source)) civ->SelectUnit(button->GetUnit(), false);
    } else if (civ && eventNumber == kEventPicture) {
        std::int32_t order = -1;
        switch (tag) {
        case MakeId("dfnd"): order = kCivHoldOrder; break;
        case MakeId("latr"): order = kCivLaterOrder; break;
        case MakeId("done"): order = kCivDoneOrder; break;
        case MakeId("garr"): civ->DisbandSelected(); break;
        default: break;
        }
        if (order >= 0) {
            civ->SetSelectedOrder(order);
            // The ordered civilian is done with for now: as on the army's and the navy's tool
            // bars, the map goes on to the next unit awaiting orders.
            MapScreenOf(*this).SelectNextUnit();
        }
    }
    TCluster::DoEvent(eventNumber, source, data);
}

void TCivToolbar::ShowStack(std::int16_t tile) {
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    TCivUnit* unit = record ? record->fCivilians : nullptr;
    const bool any = unit != nullptr;
    for (int i = 0; i < kStackButtons; ++i) {
        auto* button = dynamic_cast<TCivilianButton*>(FindSubView(MakeId("stk0") + i));
        if (!button) {
            KV_NIL_POINTER();
            return;
        }
        button->SetUnit(unit);
        if (unit) {
            button->SetEnable(unit->IsSelectable(), true);
            unit = unit->NextOnTile();
        }
    }
    TCivMgr* civ = CivMgr();
    const TCivUnit* selected = civ ? civ->Selected() : nullptr;
    std::int32_t chosen = MakeId("nada");
    for (int i = 0; i < kStackButtons && selected; ++i) {
        auto* button = dynamic_cast<TCivilianButton*>(FindSubView(MakeId("stk0") + i));
        if (button && button->GetUnit() == selected) chosen = MakeId("stk0") + i;
    }
    SelectById(chosen);
    for (const std::int32_t tag : {MakeId("dfnd"), MakeId("latr"), MakeId("done")}) {
        TView* button = FindSubView(tag);
        if (!button) {
            KV_NIL_POINTER();
            return;
        }
        button->SetEnable(any, true);
    }
}

// --- the card -----------------------------------------------------------------------------------

void TCivDescription::SetUnit(const TCivUnit* unit) {
    if (!unit) {
        fUnitType = -1;
        return;
    }
    if (unit->Kind() == fUnitType) return;
    fUnitType = unit->Kind();
    if (CountsTiles(fUnitType)) {
        fLaidOut = 0;
        CountTiles(*unit);
    }
    ForceRedraw();
}

void TCivDescription::CountTiles(const TCivUnit& unit) {
    const TileRec* here = gMapMgr ? gMapMgr->GetTile(unit.Location()) : nullptr;
    fOwner = here ? static_cast<std::int16_t>(here->fOwner) : std::int16_t{-1};
    fTileCounts.fill(0);
    const CardData* card = CardOf(unit.Kind());
    if (!card) return;
    ForEachOpenTile(fOwner, [&](std::int16_t, const TileRec& record) {
        for (std::size_t i = 0; i < card->terrains.size(); ++i)
            if (card->terrains[i] >= 0 && record.fTerrain == card->terrains[i]) ++fTileCounts[i];
    });
}

std::int16_t TCivDescription::NextTileOfTerrain(int terrain) {
    if (terrain < 0 || terrain >= kTerrainCodes) return -1;
    std::int16_t& counter = gCardClickCounters[static_cast<std::size_t>(terrain)];
    int seen = 0;
    std::int16_t found = -1;
    ForEachOpenTile(fOwner, [&](std::int16_t tile, const TileRec& record) {
        if (record.fTerrain != terrain) return;
        if (seen == counter && found < 0) found = tile;
        ++seen;
    });
    if (found >= 0) {
        ++counter;
        return found;
    }
    if (seen > 0) counter = static_cast<std::int16_t>(counter % seen);
    return -1;
}

void TCivDescription::DoMouseCommand(Point point, InputEventRecord*, std::int32_t, std::int32_t) {
    for (int terrain = 0; terrain < kTerrainCodes; ++terrain) {
        const Rect& hot = fHotRects[static_cast<std::size_t>(terrain)];
        if (!hot.contains(pixel::Point{point.h, point.v})) continue;
        const std::int16_t tile = NextTileOfTerrain(terrain);
        if (tile >= 0) {
            MapScreenService().ScrollToTile(tile);
            return;
        }
    }
}

int TCivDescription::ProspectorRows() {
    const TTechMgr* tech = TechMgr();
    const std::int16_t power = LocalGreatPower();
    return tech && power >= 0 && tech->State(kProspectingTech, power) == kTechInEffect ? 4 : 2;
}

int TCivDescription::CommodityAmount(std::int16_t commodity) {
    if (!IsCommodity(commodity)) return 0;
    const TTechMgr* tech = TechMgr();
    const std::int16_t power = LocalGreatPower();
    int level = tech && power >= 0 ? tech->DevLimit(power, commodity) : 0;
    if (level < 0 || level >= kDevelopmentLevelCount) level = 0;
    return kOutputByLevel[static_cast<std::size_t>(commodity)][static_cast<std::size_t>(level)];
}

void TCivDescription::RecordHotRect(int terrain, const Rect& rect) {
    if (fLaidOut != 0 || terrain < 0 || terrain >= kTerrainCodes) return;
    fHotRects[static_cast<std::size_t>(terrain)] = rect;
    SetEnable(true, false);
}

void TCivDescription::DrawTerrainCell(int terrain, const Rect& local) {
    RGBBackColor(kWhite);
    RGBForeColor(kBlack);
    const int x = kTerrainCell * terrain;
    CopyWorldPart(*this, TerrainStrip(), MakeRect(x, 0, x + kTerrainCell, kTerrainCell), local, false);
}

void TCivDescription::Draw(const Rect& area) {
    if (fLaidOut == 0) {
        fHotRects.fill(Rect{});
        gCardClickCounters.fill(0);
        SetEnable(false, false);
    }
    if (fUnitType == kProspectorKind) {
        DrawProspectorCard(area);
    } else if (fUnitType == kEngineerKind) {
        DrawEngineerCard(area);
    } else if (fUnitType != -1) {
        DrawWorkerCard(area);
    }
    fLaidOut = 1;
    if (fUnitType == -1) return;
    UseTextStyle(0, 12, 1);
    const std::string title = CardText(kTitleList, fUnitType);
    const int x = fSize.h / 2 - StringWidth(title) / 2;
    DrawShadowedText(title, Point{static_cast<std::int16_t>(x + 1), 71}, 0, Point{static_cast<std::int16_t>(x), 70}, 5);
}

void TCivDescription::DrawWorkerCard(const Rect&) {
    const CardData* card = CardOf(fUnitType);
    if (!card || card->iconX < 0) return;
    UseTextStyle(0, 9, 5);
    TextAt(CardText(kCardTextList, 0), 11, 96);
    TextAt(CardText(kCardTextList, 1), 11, 106);
    const int middle = fSize.h / 2;
    CopyWorldPart(*this, IconStrip(), MakeRect(card->iconX, 0, card->iconX + kIconWidth, kIconHeight),
                  MakeRect(middle - 19, 116, middle + 19, 142), true);
    RGBBackColor(kWhite);
    UseTextStyle(0, 9, 5);
    TextAt(CardText(kCardTextList, 2), 11, 150);
    TextAt(CardText(kCardTextList, 3), 11, 160);

    static constexpr std::array<Point, 4> kAmounts{Point{53, 179}, Point{107, 179}, Point{53, 203}, Point{107, 203}};
    for (std::size_t i = 0; i < card->commodities.size(); ++i) {
        const int c = card->commodities[i];
        if (c < 0) break;
        const Point at = kAmounts[i];
        // The icon stands left of its amount, its foot on the amount's baseline.
        CopyWorldPart(*this, CommodityStrip(),
                      MakeRect(kCommodityCellWidth * c, 0, kCommodityCellWidth * (c + 1), kCommodityCellHeight),
                      MakeRect(at.h - 22, at.v - 18, at.h - 2, at.v + 6), true);
        RGBBackColor(kWhite);
        UseTextStyle(0, 12, 5);
        TextAt(std::to_string(CommodityAmount(static_cast<std::int16_t>(c))), at.h, at.v);
    }
    UseTextStyle(0, 9, 5);
    TextAt(CardText(kCardTextList, 4), 11, 228);
    const TCountry* owner = Country(fOwner);
    TextAt(owner ? owner->GetName() : std::string(), 11, 238);
    static constexpr std::array<Point, 2> kTerrainPlaces{Point{9, 239}, Point{67, 239}};
    for (std::size_t i = 0; i < kTerrainPlaces.size(); ++i) {
        const int terrain = card->terrains[i];
        if (terrain < 0) break;
        const Point at = kTerrainPlaces[i];
        const Rect local = MakeRect(at.h, at.v, at.h + kTerrainCell, at.v + kTerrainCell);
        DrawTerrainCell(terrain, local);
        RecordHotRect(terrain, local);
        UseTextStyle(0, 9, 5);
        TextAt(std::to_string(fTileCounts[i]), at.h + 30, 256);
    }
}

void TCivDescription::DrawProspectorCard(const Rect&) {
    const CardData& card = kCards[kProspectorKind];
    UseTextStyleFull(0, 10, 5, 3);
    TextAt(CardText(kCardTextList, 5), 5, 96);
    RGBBackColor(kWhite);
    // The commodity icons of each row.
    static constexpr std::array<std::array<std::int8_t, 4>, 4> kRowIcons{{
        {kCoal, kIron, -1, -1}, {kCoal, kIron, kGold, kGems}, {kOil, -1, -1, -1}, {kOil, -1, -1, -1}}};
    const int rows = ProspectorRows();
    int y = 108;
    for (int r = 0; r < rows; ++r) {
        const int terrain = card.terrains[static_cast<std::size_t>(r)];
        const int top = r == 1 ? y + 12 : y;
        const Rect picture = MakeRect(12, top, 32, top + kTerrainCell);
        DrawTerrainCell(terrain, picture);
        RecordHotRect(terrain, picture);
        RGBForeColor(ColorCodeValue(5));
        TextAt(std::to_string(fTileCounts[static_cast<std::size_t>(r)]), picture.right + 2, picture.bottom);
        const std::array<Rect, 4> places{MakeRect(40, y - 4, 60, y + 20), MakeRect(70, y - 4, 90, y + 20),
                                         MakeRect(40, y + 24, 60, y + 48), MakeRect(72, y + 24, 92, y + 48)};
        RGBForeColor(kBlack);
        for (std::size_t i = 0; i < places.size(); ++i) {
            const int c = kRowIcons[static_cast<std::size_t>(r)][i];
            if (c < 0) break;
            CopyWorldPart(*this, CommodityStrip(),
                          MakeRect(kCommodityCellWidth * c, 0, kCommodityCellWidth * (c + 1), kCommodityCellHeight),
                          places[i], true);
        }
        y += 32;
        if (r == 1) y += 24;
    }
    RGBBackColor(kWhite);
}

void TCivDescription::DrawEngineerCard(const Rect&) {
    UseTextStyleFull(0, 10, 5, 3);
    TextAt(CardText(kCardTextList, 6), 12, 96);
    static constexpr struct {
        std::int16_t entry;
        std::int32_t price;
        int y;
        int cellX;
    } kLines[] = {{7, 2000, 120, 187}, {8, 3000, 144, 214}, {9, 5000, 168, 160}};
    for (const auto& line : kLines) {
        TextAt(CardText(kCardTextList, line.entry), 40, line.y);
        std::string money = std::to_string(line.price);
        if (gSimMgr) gSimMgr->FormatMoney(line.price, money);
        TextAt(money, 84, line.y);
        CopyWorldPart(*this, TerrainStrip(), MakeRect(line.cellX, 0, line.cellX + 27, kTerrainCell),
                      MakeRect(10, line.y - 10, 37, line.y + 10), true);
    }
    TextAt(CardText(kCardTextList, 10), 12, 212);
    // The terrains that take rails for the local power.
    const TTechMgr* tech = TechMgr();
    const std::int16_t power = LocalGreatPower();
    const auto owned = [&](std::int16_t id) { return tech && power >= 0 && tech->State(id, power) != kTechNotOwned; };
    const bool rails[8] = {true, true, owned(12), owned(23), owned(6), false, true, true};
    int n = 0;
    for (int terrain = 0; terrain < 8; ++terrain) {
        if (!rails[terrain]) continue;
        const int x = 10 + 28 * (n % 4);
        const int y = 216 + 22 * (n / 4);
        DrawTerrainCell(terrain, MakeRect(x, y, x + kTerrainCell, y + kTerrainCell));
        ++n;
    }
}
