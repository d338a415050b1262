/*
 * Builds a scrolling-down list of trade notices as child views of the dialog. Fill reads the Shift
 * key and hands over to FillBook, which sets the title and then walks the commodities, gathering
 * each one's notices from the great powers the book covers. NoticeLine turns a single notice into
 * a sentence and touches no dialog state. A running y carries the layout from one block to the
 * next, so views must be added in reading order.
 */
#include "screens/developer/DealBookDialog.h"

#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "framework/Picture.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "port/plat/Failure.h"
#include "port/plat/Keys.h"
#include "port/plat/Platform.h"
#include "services/Text.h"

KV_IMPLEMENT_CLASS(TDealBookDialog, TDialogView)

namespace {

constexpr std::int16_t kListedCommodities = 17; // 0..16
constexpr std::int16_t kGreatPowers = 7;
// Icon pictures are numbered in commodity order: commodity 0 uses 700 and commodity 16 uses 716.
constexpr std::int16_t kFirstIconPicture = 700;
// The notices are written in the dark ink: the window's plain ground is light, and white
// (code 0) would not show on it.
constexpr std::int16_t kInkCode = 6;

// A country that can't be found yields an empty name, so a sentence is still built around it.
std::string NameOf(std::int16_t country) {
    const TCountry* c = Country(country);
    return c ? c->GetName() : std::string();
}

TStaticText* AddLine(TView* book, Point at, Point size) {
    auto* line = new TStaticText();
    line->IStaticText(book, at, size, 0, 0, -1, 0);
    return line;
}

} // namespace

std::string TDealBookDialog::NoticeLine(std::int16_t power, std::int16_t commodity, std::int16_t kind,
                                        std::int16_t units, std::int16_t partner, std::int16_t price, bool world) {
    const std::string goods = GetCommodityName(commodity);
    // Zero units marks an offer, so kind and price are ignored here. The partner is the one
    // offering, and the book's power is named only in the world's book.
    if (units == 0) {
        return NameOf(partner) + " offered " + goods + (world ? " to " + NameOf(power) + "." : std::string("."));
    }
    // Any kind other than kTradeNoticeBought reads as a sale.
    const bool bought = kind == kTradeNoticeBought;
    const std::string line = std::string(bought ? "Bought" : "Sold") + " " + std::to_string(units) + " " + goods + " " +
                             (bought ? "from" : "to") + " " + NameOf(partner) + " at $" + std::to_string(price) +
                             " per unit.";
    return world ? NameOf(power) + " " + line : line;
}

void TDealBookDialog::Fill(std::int16_t country) { FillBook(country, plat::IsKeyDown(plat::kVkShift)); }

// Views are only added, never removed, so a second call on the same dialog would lay new lines
// over the old ones.
void TDealBookDialog::FillBook(std::int16_t country, bool world) {
    if (auto* title = dynamic_cast<TStaticText*>(FindSubView(MakeId("name")))) {
        title->SetText(world ? std::string("World Deal Book") : "Deal Book of " + NameOf(country), false);
    } else {
        KV_NIL_POINTER();
    }
    std::int32_t y = 30;
    for (std::int16_t c = 0; c < kListedCommodities; ++c) {
        std::int32_t count = 0;
        // Counting comes first so that a commodity without notices takes no space and gets no
        // heading.
        for (std::int16_t p = 0; p < kGreatPowers; ++p) {
            const TGreatPower* power = GreatPowerCountry(p);
            if (power && (world || p == country)) count += power->TradeNoticeCount(c);
        }
        if (count == 0) continue;
        // With y at 30, the first heading stands at 55 and its notices at 80 and 105. That leaves
        // y at 130, and this step puts the next heading at 155, with 130 as the empty line.
        y += kLineHeight;
        auto* icon = new TPicture();
        icon->IPicture(this, Point{2, y}, Point{32, 24}, 0, 0, static_cast<std::int16_t>(kFirstIconPicture + c));
        const std::int16_t price = TradeMgr() ? TradeMgr()->GetPrice(c) : std::int16_t{0};
        AddLine(this, Point{45, y}, Point{300, 20})->SetText(GetCommodityName(c) + " (" + FormatMoney(price) + "):",
                                                             false);
        y += kLineHeight;
        for (std::int16_t p = 0; p < kGreatPowers; ++p) {
            const TGreatPower* power = GreatPowerCountry(p);
            if (!power || (!world && p != country)) continue;
            const std::int16_t notices = power->TradeNoticeCount(c);
            // Notices are numbered from 1, so the last index equals the count.
            for (std::int32_t i = 1; i <= notices; ++i) {
                std::int16_t kind = 0, units = 0, partner = 0, unitPrice = 0;
                // A notice that can't be read is skipped before y moves, so it leaves no gap.
                if (!power->GetTradeNotice(c, i, kind, units, partner, unitPrice)) continue;
                TStaticText* line = AddLine(this, Point{10, y}, Point{480, 25});
                line->SetTextStyle(MakeTextStyle(0, 12, kInkCode), false);
                y += kLineHeight;
                line->SetText(NoticeLine(p, c, kind, units, partner, unitPrice, world), false);
            }
        }
    }
}
