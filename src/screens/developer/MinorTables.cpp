/*
 * Fills the developer's grids of minor nations from the live game objects and, for relations,
 * writes edits back. Each Fill walks the minors, finds a row by a computed four-character tag and
 * then finds number cells inside that row by column tag, so the window layout and the code meet
 * only through those tags. The stockpile and trade-bid grids share the price row, while the
 * relation and treaty grids share one grid template and the name headers. Of the grids, the
 * relation one alone overrides Close, to read its cells back before the base class closes.
 */
#include "screens/developer/MinorTables.h"

#include <string>

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/TradeMgr.h"
#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "port/plat/Failure.h"
#include "screens/developer/DiplomacyTables.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TMinorStockpileDialog, TDialogView)
KV_IMPLEMENT_CLASS(TMinorTradeBidsDialog, TDialogView)
KV_IMPLEMENT_CLASS(TMinorRelationshipDialog, TDialogView)
KV_IMPLEMENT_CLASS(TMinorTreatyDialog, TDialogView)
KV_IMPLEMENT_CLASS(TEnemyClientDipDialog, TPicture)

namespace {

// Packs the first four characters into one integer, first character highest, and pads short text
// with spaces: "m7" gives 0x6D372020. The unsigned cast keeps a character above 127 from setting
// the bits of those before it.
std::int32_t TagOf(const std::string& text) {
    std::int32_t tag = 0;
    for (std::size_t i = 0; i < 4; ++i)
        tag = (tag << 8) | static_cast<unsigned char>(i < text.size() ? text[i] : ' ');
    return tag;
}

// Null for a null row, for a missing cell and for a view that is not a TNumberText, so callers
// need just one test.
TNumberText* NumberIn(TView* row, std::int32_t tag) {
    return row ? dynamic_cast<TNumberText*>(row->FindSubView(tag)) : nullptr;
}

// A missing row is reported here but still comes back as null, so each caller must test the result
// before using it.
TView* Row(TView& table, std::int32_t tag) {
    TView* row = table.FindSubView(tag);
    if (!row) KV_NIL_POINTER();
    return row;
}

// Without a trade manager the cells show 0 instead of keeping the template's figures.
void FillPrices(TView& table) {
    TView* cost = Row(table, MakeId("Cost"));
    for (std::int16_t c = 0; cost && c < kTableCommodities; ++c)
        if (TNumberText* cell = NumberIn(cost, CommodityColumnTag(c)))
            cell->SetValue(TradeMgr() ? TradeMgr()->GetPrice(c) : 0, 0);
}

// Each existing great power g against each existing minor m: `value` (g, m), editable or not.
template <class Value> void FillMinorGrid(TView& table, bool editable, Value value) {
    for (std::int16_t m = kFirstTableMinor; m <= kLastTableMinor; ++m) {
        // Tested before the row lookup, so a layout without a row for a nonexistent minor raises
        // no report.
        if (!Country(m)) continue;
        TView* row = Row(table, MinorRowTag(m));
        for (std::int16_t g = 0; row && g < kTableGreatPowers; ++g) {
            // `value` is called only when both countries exist; a skipped cell keeps its contents
            // and its enabled state.
            if (!Country(g)) continue;
            if (TNumberText* cell = NumberIn(row, GreatPowerColumnTag(g))) {
                cell->SetValue(value(g, m), 0);
                cell->SetEnable(editable, false);
            }
        }
    }
}

// The names of the great powers over both blocks, and of the minors down their sides.
void FillMinorHeaders(TView& table) {
    // Two blocks of 8 must cover the whole table range, 22 - 7 + 1 = 16 minors; a change of the
    // range needs a change here too.
    constexpr std::int16_t kBlockMinors = 8;
    FillNameHeader(table, MakeId("row1"), 0, kTableGreatPowers);
    FillNameHeader(table, MakeId("row2"), 0, kTableGreatPowers);
    FillNameHeader(table, MakeId("col1"), kFirstTableMinor, kBlockMinors);
    FillNameHeader(table, MakeId("col2"), static_cast<std::int16_t>(kFirstTableMinor + kBlockMinors), kBlockMinors);
}

} // namespace

std::int32_t MinorRowTag(std::int16_t minor) { return TagOf("m" + std::to_string(minor)); }

// Each group counts from 0 again: commodity 6 is "rs6 ", 9 is "ma2 " and 15 is "gd2 ".
std::int32_t CommodityColumnTag(std::int16_t commodity) {
    if (commodity < 7) return TagOf("rs" + std::to_string(commodity));
    if (commodity < 13) return TagOf("ma" + std::to_string(commodity - 7));
    return TagOf("gd" + std::to_string(commodity - 13));
}

void TMinorStockpileDialog::Fill() {
    FillPrices(*this);
    for (std::int16_t m = kFirstTableMinor; m <= kLastTableMinor; ++m) {
        TCountry* minor = Country(m);
        if (!minor) continue;
        TView* row = Row(*this, MinorRowTag(m));
        if (!row) continue;
        if (TNumberText* cash = NumberIn(row, MakeId("trea"))) cash->SetValue(minor->Cash(), 0);
        for (std::int16_t c = 0; c < kTableCommodities; ++c)
            if (TNumberText* cell = NumberIn(row, CommodityColumnTag(c))) cell->SetValue(minor->GetStock(c), 0);
    }
}

void TMinorTradeBidsDialog::Fill() {
    FillPrices(*this);
    for (std::int16_t m = kFirstTableMinor; m <= kLastTableMinor; ++m) {
        TCountry* minor = Country(m);
        if (!minor) continue;
        TView* row = Row(*this, MinorRowTag(m));
        for (std::int16_t c = 0; row && c < kTableCommodities; ++c) {
            TNumberText* cell = NumberIn(row, CommodityColumnTag(c));
            if (!cell) continue;
            cell->SetEnable(false, false);
            // The minimum is lowered before the value is set, so that an order of -1 already lies
            // within the cell's range when it arrives.
            cell->SetMinimum(-1);
            cell->SetValue(minor->GetTradeOrder(c), 0);
        }
    }
}

void TMinorRelationshipDialog::Fill() {
    // May be null; the grid then shows 0 for each pair.
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    FillMinorGrid(*this, gDeveloperMode,
                  [diplomacy](std::int16_t g, std::int16_t m) { return diplomacy ? diplomacy->Relation(g, m) : 0; });
    FillMinorHeaders(*this);
}

// Copies the cells back while the subviews are still there, hence before the base Close. It
// applies the same country tests as Fill, so a cell that Fill skipped is never written as a
// relation.
void TMinorRelationshipDialog::Close() {
    if (TDiplomacyMgr* diplomacy = DiplomacyMgr(); diplomacy && gDeveloperMode) {
        for (std::int16_t m = kFirstTableMinor; m <= kLastTableMinor; ++m) {
            if (!Country(m)) continue;
            // Uses FindSubView directly, so a row missing at this point is passed over without the
            // report that Row gives.
            TView* row = FindSubView(MinorRowTag(m));
            for (std::int16_t g = 0; row && g < kTableGreatPowers; ++g)
                if (TNumberText* cell = NumberIn(row, GreatPowerColumnTag(g)); cell && Country(g))
                    diplomacy->SetRelation(g, m, static_cast<std::int16_t>(cell->GetValue()));
        }
    }
    TDialogView::Close();
}

void TMinorTreatyDialog::Fill() {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    // The cells are disabled whatever the developer mode, and this class has no Close of its own
    // that would write them back.
    FillMinorGrid(*this, false,
                  [diplomacy](std::int16_t g, std::int16_t m) { return diplomacy ? diplomacy->GetStatus(g, m) : 0; });
    FillMinorHeaders(*this);
}

void TEnemyClientDipDialog::SetCountries(std::int16_t greatPower, std::int16_t client) {
    const TCountry* power = Country(greatPower);
    const TCountry* minor = Country(client);
    // A country that does not exist gives an empty name; the sentence is still set.
    const std::string powerName = power ? power->GetName() : std::string();
    const std::string clientName = minor ? minor->GetName() : std::string();
    ShowClientHeading(*this, greatPower, client);
    if (auto* text = dynamic_cast<TStaticText*>(FindSubView(MakeId("text"))))
        text->SetText(clientName + " is a client state of the Great Power of " + powerName + ".", false);
}
