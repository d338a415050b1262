// The developer's tables of the minor nations: prices, stocks and cash, trade orders,
// relations (written back only in developer mode), treaties, and the enemy client notice.

#include <gtest/gtest.h>

#include "../framework/ViewTestSupport.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "screens/developer/DiplomacyTables.h"
#include "screens/developer/MinorTables.h"
#include "services/GameObjects.h"
#include "services/TurnEngine.h"

namespace {

constexpr std::int16_t kMinor = 12; // the one minor that exists; 7 does not

class MinorTablesTest : public ViewFixture {
protected:
    MinorTablesTest() {
        SetGameManager(GameManagerKind::kDiplomacy, fDiplomacy);
        for (std::int16_t id : {0, 1}) {
            auto* power = new TGreatPower();
            power->Init(id, 0);
            power->SetName(id == 0 ? "Westria" : "Ostland");
            SetCountryObject(id, power);
        }
        auto* minor = new TMinor();
        minor->InitMinor(kMinor);
        minor->SetName("Lowmark");
        minor->SetCash(4321);
        minor->SetStock(4, 17);  // iron: "rs4 "
        minor->SetStock(14, 3);  // furniture: "gd1 "
        SetCountryObject(kMinor, minor);
        fDiplomacy->SetRelation(1, kMinor, 30);
    }
    ~MinorTablesTest() override {
        gDeveloperMode = false;
        for (std::int16_t id : {std::int16_t{0}, std::int16_t{1}, kMinor}) FreeCountryObject(id);
        ReplaceGameManager(GameManagerKind::kDiplomacy, nullptr);
    }

    // A table with a row per minor 7..22 and a price row, each with every column.
    template <class Table> Table* MakeTable() {
        auto* table = new Table();
        table->IView(0, nullptr, Point{0, 0}, Point{600, 500});
        auto row = [table](std::int32_t tag) {
            auto* line = new TView();
            line->IView(0, table, Point{0, 0}, Point{600, 20});
            line->SetId(tag);
            auto cell = [line](std::int32_t cellTag) {
                auto* number = new TNumberText();
                number->INumberText(line, Point{0, 0}, Point{30, 18}, -5, 0, 30000);
                number->SetId(cellTag);
            };
            for (std::int16_t c = 0; c < kTableCommodities; ++c) cell(CommodityColumnTag(c));
            for (std::int16_t g = 0; g < kTableGreatPowers; ++g) cell(GreatPowerColumnTag(g));
            cell(MakeId("trea"));
        };
        row(MakeId("Cost"));
        for (std::int16_t m = kFirstTableMinor; m <= kLastTableMinor; ++m) row(MinorRowTag(m));
        return table;
    }
    static TNumberText* Cell(TView* table, std::int32_t row, std::int32_t column) {
        return dynamic_cast<TNumberText*>(table->FindSubView(row)->FindSubView(column));
    }

    TDiplomacyMgr* fDiplomacy = new TDiplomacyMgr();
};

TEST(MinorTableTags, RowsAndColumnsAreNamedAsTheirCodeFindsThem) {
    EXPECT_EQ(MinorRowTag(7), MakeId("m7  "));
    EXPECT_EQ(MinorRowTag(22), MakeId("m22 "));
    EXPECT_EQ(CommodityColumnTag(0), MakeId("rs0 "));
    EXPECT_EQ(CommodityColumnTag(6), MakeId("rs6 "));
    EXPECT_EQ(CommodityColumnTag(7), MakeId("ma0 "));
    EXPECT_EQ(CommodityColumnTag(12), MakeId("ma5 "));
    EXPECT_EQ(CommodityColumnTag(13), MakeId("gd0 "));
    EXPECT_EQ(CommodityColumnTag(16), MakeId("gd3 "));
}

TEST_F(MinorTablesTest, TheStockpilesShowCashAndStocksOfTheMinorsThatExist) {
    auto* table = MakeTable<TMinorStockpileDialog>();
    table->Fill();
    EXPECT_EQ(Cell(table, MinorRowTag(kMinor), MakeId("trea"))->GetValue(), 4321);
    EXPECT_EQ(Cell(table, MinorRowTag(kMinor), MakeId("rs4 "))->GetValue(), 17);
    EXPECT_EQ(Cell(table, MinorRowTag(kMinor), MakeId("gd1 "))->GetValue(), 3);
    EXPECT_EQ(Cell(table, MinorRowTag(7), MakeId("trea"))->GetValue(), -5) << "no minor 7: left alone";
    table->Free();
}

TEST_F(MinorTablesTest, TheBidsAreShownNotEditableAndMayReadMinusOne) {
    auto* table = MakeTable<TMinorTradeBidsDialog>();
    table->Fill();
    TNumberText* cell = Cell(table, MinorRowTag(kMinor), MakeId("rs4 "));
    EXPECT_FALSE(cell->IsEnabled());
    EXPECT_EQ(cell->GetMinimum(), -1);
    EXPECT_EQ(cell->GetValue(), Country(kMinor)->GetTradeOrder(4));
    EXPECT_EQ(Cell(table, MinorRowTag(kMinor), MakeId("trea"))->GetValue(), -5) << "no treasury here";
    table->Free();
}

TEST_F(MinorTablesTest, TheRelationsAreWrittenBackOnlyInDeveloperMode) {
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        gDeveloperMode = developer;
        fDiplomacy->SetRelation(1, kMinor, 30);
        const std::int16_t before = fDiplomacy->Relation(1, kMinor);
        auto* table = MakeTable<TMinorRelationshipDialog>();
        table->Fill();
        TNumberText* cell = Cell(table, MinorRowTag(kMinor), GreatPowerColumnTag(1));
        EXPECT_EQ(cell->GetValue(), before);
        EXPECT_EQ(cell->IsEnabled(), developer);
        cell->SetValue(90, 0);
        table->Close();
        table->Free();
        const std::int16_t after = fDiplomacy->Relation(1, kMinor);
        if (developer) {
            EXPECT_NE(after, before);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(MinorTablesTest, TheTreatiesShowTheStatusAndAreNeverWritten) {
    gDeveloperMode = true;
    auto* table = MakeTable<TMinorTreatyDialog>();
    table->Fill();
    TNumberText* cell = Cell(table, MinorRowTag(kMinor), GreatPowerColumnTag(0));
    EXPECT_EQ(cell->GetValue(), fDiplomacy->GetStatus(0, kMinor));
    EXPECT_FALSE(cell->IsEnabled());
    const std::int16_t relation = fDiplomacy->Relation(0, kMinor);
    cell->SetValue(1, 0);
    table->Close();
    table->Free();
    EXPECT_EQ(fDiplomacy->Relation(0, kMinor), relation);
}

TEST_F(MinorTablesTest, TheEnemyClientNoticeNamesTheClientAndItsMaster) {
    auto* notice = new TEnemyClientDipDialog();
    notice->IView(0, nullptr, Point{0, 0}, Point{300, 200});
    auto* text = new TStaticText();
    text->IStaticText(notice, Point{0, 0}, Point{300, 40}, 0, 0, -1, 0);
    text->SetId(MakeId("text"));
    notice->SetCountries(1, kMinor);
    EXPECT_EQ(text->Text(), "Lowmark is a client state of the Great Power of Ostland.");
    notice->Free();
}

} // namespace
