// The information panel's trade key: a great power's finished goods sold in the last trade;
// a minor's undeveloped deposits of the seven raw materials, largest first, at most four,
// none for a deposit-less minor; oil only once the oil technology is known.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "../city/CityScreenFixture.h"
#include "economy/Minor.h"
#include "economy/Tables.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "screens/diplomacy/DiplomacyPanels.h"
#include "services/GameObjects.h"
#include "services/ResourceStringSource.h"
#include "services/StringSource.h"

namespace info_panel_test {

namespace {

constexpr std::int16_t kMinor = 9;
constexpr int kFirstTile = 3000;

class InfoPanelTradeKey : public city_screen_test::CityScreenFixture {
protected:
    InfoPanelTradeKey() {
        fMinor = new TMinor();
        fMinor->InitMinor(kMinor);
        FreeCountryObject(kMinor);
        SetCountryObject(kMinor, fMinor);
        fPanel = new TInfoPanelView();
        fPanel->IView(0, nullptr, Point{0, 0}, Point{100, 100});
        fSaved.assign(world.fMap.fTiles.begin() + kFirstTile, world.fMap.fTiles.begin() + kFirstTile + 32);
    }
    ~InfoPanelTradeKey() override {
        fPanel->Free();
        Restore();
        SetCountryObject(kMinor, nullptr);
        FreeObject(fMinor);
    }
    void Restore() {
        std::copy(fSaved.begin(), fSaved.end(), world.fMap.fTiles.begin() + kFirstTile);
        fTiles = 0;
    }
    // Tiles of the minor, each with one undeveloped deposit, `count` of each commodity.
    void Deposits(const std::vector<std::pair<std::int16_t, int>>& deposits) {
        for (const auto& [commodity, count] : deposits)
            for (int n = 0; n < count; ++n) {
                TileRec& tile = world.fMap.fTiles.at(static_cast<std::size_t>(kFirstTile + fTiles++));
                tile.fOwner = static_cast<std::uint8_t>(kMinor);
                tile.fSpecials[0] = static_cast<std::uint8_t>(commodity);
                tile.fClaim = static_cast<std::uint8_t>(kOwnerNone);
            }
        fMinor->PrepareTradeOffers();
    }

    TMinor* fMinor = nullptr;
    TInfoPanelView* fPanel = nullptr;
    int fTiles = 0;
    std::vector<TileRec> fSaved;
};

TEST_F(InfoPanelTradeKey, AMinorsDepositsLargestFirstAtMostFour) {
    const struct {
        const char* name;
        std::vector<std::pair<std::int16_t, int>> deposits;
        std::array<std::int16_t, 4> icons;
    } cases[] = {
        {"no deposit: no icon", {}, {-1, -1, -1, -1}},
        {"largest first, equal counts in commodity order",
         {{kWool, 1}, {kIron, 3}, {kCotton, 1}},
         {kIron, kCotton, kWool, -1}},
        {"only four of six",
         {{kCotton, 1}, {kWool, 2}, {kTimber, 3}, {kCoal, 4}, {kIron, 5}, {kHorses, 6}},
         {kHorses, kIron, kCoal, kTimber}},
        {"oil counts nothing before its technology", {{kOil, 5}, {kCoal, 1}}, {kCoal, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Deposits(c.deposits);
        fPanel->SetCountry(kMinor);
        EXPECT_EQ(fPanel->Icons(), c.icons);
        // The next case starts from a minor without tiles.
        Restore();
    }
    // A great power without exports has no icons: the list left by a minor is cleared.
    Deposits({{kCotton, 2}});
    fPanel->SetCountry(kMinor);
    ASSERT_EQ(fPanel->Icons()[0], kCotton);
    fPanel->SetCountry(0);
    EXPECT_EQ(fPanel->Icons(), (std::array<std::int16_t, 4>{-1, -1, -1, -1}));
}

// A great power's key shows the finished goods it sold in the last trade, in commodity
// order; other goods it sold, and goods it bought, are not shown.
TEST_F(InfoPanelTradeKey, AGreatPowersFinishedGoodsSoldInTheLastTrade) {
    city_screen_test::ScopedMarket trading;
    fPanel->SetCountry(0);
    EXPECT_EQ(fPanel->Icons(), (std::array<std::int16_t, 4>{-1, -1, -1, -1})) << "no trade yet";
    power->AddTradeNotice(kTradeNoticeSold, kMinor, 3, kArms, 900);
    power->AddTradeNotice(kTradeNoticeSold, 2, 1, kClothing, 900);
    power->AddTradeNotice(kTradeNoticeSold, 2, 8, kSteel, 300);
    power->AddTradeNotice(kTradeNoticeBought, 2, 4, kFurniture, 900);
    trading.market.RebuildExportFigures();
    fPanel->SetCountry(0);
    EXPECT_EQ(fPanel->Icons(), (std::array<std::int16_t, 4>{kClothing, kArms, -1, -1}));
}

} // namespace

namespace {

// The political key writes the seven great powers' names and, on its last line beside the
// minors' fill, the line for the minor nations: a line of its own, not the key's title again.
class PoliticalKeyLines : public city_screen_test::CityScreenFixture {
protected:
    PoliticalKeyLines() : fPrevious(GetStringSource()) { SetStringSource(&fStrings); }
    ~PoliticalKeyLines() override { SetStringSource(fPrevious); }
    TResourceStringSource fStrings{&fResources};
    IStringSource* fPrevious;
};

TEST_F(PoliticalKeyLines, TheLastLineNamesTheMinorsNotTheTitle) {
    const std::string minors = GetGameString(TDiplomacyMapView::kPanelTextList, 5);
    const std::string title = GetGameString(TDiplomacyMapView::kPanelTextList, 30);
    EXPECT_FALSE(minors.empty());
    EXPECT_NE(minors, title);
}

} // namespace

} // namespace info_panel_test
