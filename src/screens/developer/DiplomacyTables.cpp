/*
 * Moves diplomatic data between the game and grids of tagged views. The two great-power tables
 * share one triangle filler, which takes the source of the numbers as a callable; only the
 * relations table writes its cells back, on closing and in developer mode. The client panel works
 * in two steps that must agree: SetCountries stores the pair, fills the rows and records how each
 * toggle stands, and Close goes through the same rows and turns the differences into trade
 * policies. Views that a template lacks are skipped.
 */
#include "screens/developer/DiplomacyTables.h"

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "framework/ToggleButton.h"
#include "port/plat/Failure.h"
#include "screens/MacViewMgr.h"
#include "screens/map/GWorldPartView.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TRelationshipDialog, TDialogView)
KV_IMPLEMENT_CLASS(TGPTreatyDialog, TDialogView)
KV_IMPLEMENT_CLASS(TClientDiplomacyDialog, TPicture)

namespace {

bool Exists(std::int16_t country) { return Country(country) != nullptr; }

constexpr std::int16_t kFirstPowerFlag = 8700;
constexpr std::int16_t kFirstClientFlag = 8760;
constexpr std::int16_t kFlaggedCountries = 23;
constexpr std::int16_t kFirstBlot = 8610;
constexpr std::int16_t kRelationBlots = 18;
constexpr std::int32_t kFlagWidth = 32;
constexpr std::int32_t kFlagHeight = 24;

// The country's cell of the flag strip.
Rect FlagCell(std::int16_t country) { return Rect{country * kFlagWidth, 0, (country + 1) * kFlagWidth, kFlagHeight}; }

// Looks up in two steps because the column tags repeat in each row: the row view is found first,
// then the cell inside it. A row or cell that is absent, or a cell of another class, is reported
// and gives null, so callers must test the result.
TNumberText* Cell(TView& grid, std::int16_t row, std::int16_t column) {
    TView* line = grid.FindSubView(GreatPowerRowTag(row));
    if (!line) {
        KV_NIL_POINTER();
        return nullptr;
    }
    auto* cell = dynamic_cast<TNumberText*>(line->FindSubView(GreatPowerColumnTag(column)));
    if (!cell) KV_NIL_POINTER();
    return cell;
}

// Fills the lower triangle with `value` (c, r), hides the upper one.
template <class Value> void FillTriangle(TView& grid, bool editable, Value value) {
    for (std::int16_t r = 0; r < kTableGreatPowers; ++r) {
        if (!Exists(r)) continue;
        for (std::int16_t c = 0; c < kTableGreatPowers; ++c) {
            if (!Exists(c)) continue;
            TNumberText* cell = Cell(grid, r, c);
            if (!cell) continue;
            // Each pair appears once, with the lower country as column: row 4, column 2 shows
            // value(2, 4), while row 2, column 4 is hidden. The diagonal fails the test too, so a
            // power has no cell against itself.
            if (c < r) {
                cell->SetValue(value(c, r), false);
                cell->SetEnable(editable, false);
            } else {
                cell->SetShown(false, true);
            }
        }
    }
}

// The names of the great powers over the columns and down the rows.
void FillPowerHeaders(TView& grid) {
    FillNameHeader(grid, MakeId("hori"), 0, kTableGreatPowers);
    FillNameHeader(grid, MakeId("vert"), 0, kTableGreatPowers);
}

} // namespace

void FillNameHeader(TView& grid, std::int32_t header, std::int16_t first, std::int16_t count) {
    TView* names = grid.FindSubView(header);
    if (!names) {
        KV_NIL_POINTER();
        return;
    }
    for (std::int16_t i = 0; i < count; ++i) {
        const TCountry* country = Country(static_cast<std::int16_t>(first + i));
        if (!country) continue;
        // The tag counts from the start of the header, not from country 0: with first = 7 and i =
        // 2, "nam2" gets the name of country 9.
        if (auto* name = dynamic_cast<TStaticText*>(names->FindSubView(MakeId("nam0") + i)))
            name->SetText(country->GetName(), false);
        else
            KV_NIL_POINTER();
    }
}

// --- the great powers' relations and treaties ---------------------------------------------

void TRelationshipDialog::Fill() {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    // The cells can be edited under the same flag that Close tests before writing, so outside
    // developer mode the table only shows.
    FillTriangle(*this, gDeveloperMode,
                 [diplomacy](std::int16_t c, std::int16_t r) { return diplomacy ? diplomacy->Relation(c, r) : 0; });
    FillPowerHeaders(*this);
}

void TRelationshipDialog::Close() {
    if (TDiplomacyMgr* diplomacy = DiplomacyMgr(); diplomacy && gDeveloperMode) {
        for (std::int16_t r = 0; r < kTableGreatPowers; ++r) {
            if (!Exists(r)) continue;
            // Walks just the pairs FillTriangle left visible, c below r, and passes them in the
            // same (c, r) order. The hidden cells were given no value and must not be written
            // back.
            for (std::int16_t c = 0; c < r; ++c) {
                if (!Exists(c)) continue;
                if (TNumberText* cell = Cell(*this, r, c))
                    diplomacy->SetRelation(c, r, static_cast<std::int16_t>(cell->GetValue()));
            }
        }
    }
    // Comes last, since the loop above still reads the cells.
    TDialogView::Close();
}

void TGPTreatyDialog::Fill() {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    FillTriangle(*this, false,
                 [diplomacy](std::int16_t c, std::int16_t r) { return diplomacy ? diplomacy->GetStatus(c, r) : 0; });
    FillPowerHeaders(*this);
}

// --- the client-state panel ---------------------------------------------------------------

std::int16_t TClientDiplomacyDialog::RowPower(std::int16_t row) const {
    std::int16_t seen = 0;
    for (std::int16_t g = 0; g < kTableGreatPowers; ++g) {
        if (g == fGreatPower) continue;
        // Counts the powers while leaving out the panel's own: with fGreatPower = 2, rows 0 and 1
        // are powers 0 and 1, row 2 is power 3 and row 5 is power 6.
        if (seen++ == row) return g;
    }
    return -1;
}

void ShowClientHeading(TView& panel, std::int16_t greatPower, std::int16_t client) {
    const TCountry* clientCountry = Country(client);
    if (auto* name = dynamic_cast<TStaticText*>(panel.FindSubView(MakeId("cnam"))); name && clientCountry)
        name->SetText(clientCountry->GetName(), false);
    if (auto* left = dynamic_cast<TPicture*>(panel.FindSubView(MakeId("lfla")));
        left && greatPower >= 0 && greatPower < kTableGreatPowers)
        left->SetPicture(static_cast<std::int16_t>(kFirstPowerFlag + greatPower), false);
    if (auto* right = dynamic_cast<TPicture*>(panel.FindSubView(MakeId("rfla"))); right && client >= 0 && client < kFlaggedCountries)
        right->SetPicture(static_cast<std::int16_t>(kFirstClientFlag + client), false);
}

void TClientDiplomacyDialog::SetCountries(std::int16_t greatPower, std::int16_t client) {
    const TCountry* clientCountry = Country(client);
    ShowClientHeading(*this, greatPower, client);
    if (auto* blot = dynamic_cast<TPicture*>(FindSubView(MakeId("blot"))); blot && DiplomacyMgr() && clientCountry) {
        const std::int16_t level = DiplomacyMgr()->RelationLevel(greatPower, client);
        // Levels 0 to 17 choose pictures 8610 to 8627; a level outside that range leaves the blot
        // as it is.
        if (level >= 0 && level < kRelationBlots) blot->SetPicture(static_cast<std::int16_t>(kFirstBlot + level), false);
    }
    fClient = client;
    // Must be set before the loop, because RowPower leaves out fGreatPower when it matches rows to
    // powers.
    fGreatPower = greatPower;
    for (std::int16_t i = 0; i < kRows; ++i) {
        const std::int16_t g = RowPower(i);
        TView* row = FindSubView(GreatPowerRowTag(i));
        if (!row) {
            KV_NIL_POINTER();
            continue;
        }
        auto* toggle = dynamic_cast<TToggleButton*>(row->FindSubView(MakeId("boy ")));
        // Recorded before the early exits below, so each row that is found has a starting state
        // for Close to compare with.
        fWasBoycott[static_cast<std::size_t>(i)] = toggle && toggle->IsOn();
        const TCountry* power = g >= 0 ? Country(g) : nullptr;
        if (!power) continue;
        // The client can itself be one of the powers listed. Its row is hidden, and Close passes
        // over hidden rows, so no policy of a country towards itself is set.
        if (g == client) {
            row->SetShown(false, true);
            continue;
        }
        if (auto* name = dynamic_cast<TStaticText*>(row->FindSubView(MakeId("name"))))
            name->SetText(power->GetName(), false);
        // The strip holds one cell per country, 32 wide: power 3 takes the part from 96 to 128.
        // Without a view manager the part gets a null strip.
        if (auto* flag = dynamic_cast<TGWorldPartView*>(row->FindSubView(MakeId("flag"))))
            flag->SetWorldPart(gMacViewMgr ? gMacViewMgr->fFlagStrip2 : nullptr, FlagCell(g));
        if (toggle && clientCountry && clientCountry->TradePolicyTo(g) == kBoycott) {
            toggle->SetOn(true, false);
            // The starting state follows the toggle just switched on here; otherwise Close would
            // take this for the player's change.
            fWasBoycott[static_cast<std::size_t>(i)] = true;
        }
    }
}

void TClientDiplomacyDialog::Close() {
    TCountry* client = Country(fClient);
    for (std::int16_t i = 0; client && i < kRows; ++i) {
        const std::int16_t g = RowPower(i);
        TView* row = FindSubView(GreatPowerRowTag(i));
        // Uses the same row-to-power mapping as SetCountries, so fGreatPower must not change in
        // between.
        if (g < 0 || !Country(g) || !row || !row->IsShown()) continue;
        auto* toggle = dynamic_cast<TToggleButton*>(row->FindSubView(MakeId("boy ")));
        if (!toggle) continue;
        // Only what the player changed: a row left alone keeps whatever policy it has.
        const bool on = toggle->IsOn();
        if (on == fWasBoycott[static_cast<std::size_t>(i)]) continue;
        // The policy is the client's towards the row's power, the same direction TradePolicyTo was
        // read in.
        client->SetTradePolicyOf(g, on ? kBoycott : kOpenPolicy);
    }
    TPicture::Close();
}
