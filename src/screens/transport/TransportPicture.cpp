/*
 * Draws one transport row and turns its stepper events into changes of the local great power's
 * allotments. A step reads the row's amount and supply from the power, writes the new amount back
 * and asks for a redraw; fAmount is the copy that gets displayed. Drawing runs the base picture
 * first, then DrawRow, which paints from fAmount and fMaximum. An ordinary row afterwards compares
 * the power's capacity in use with the figure held by the "tota" row under the same superview, and
 * has that row redrawn when the two differ.
 */
#include "screens/transport/TransportPicture.h"

#include <algorithm>
#include <string>

#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "framework/Ids.h"
#include "framework/StaticText.h"
#include "gfx/QuickDraw.h"
#include "port/plat/Failure.h"
#include "screens/ViewMgr.h"
#include "screens/city/Arrows.h"
#include "screens/city/CityLink.h"
#include "services/Text.h"

KV_IMPLEMENT_CLASS(TTransportPicture, TPicture)

namespace {

constexpr std::int16_t kGoldRowValue = 200;
constexpr std::int16_t kGemsRowValue = 500;
constexpr std::int16_t kRightColumnFrom = 200;
constexpr std::uint32_t kBlackIndex = 0x010000FF; // palette index 255

// The array reference accepts four-character tags alone, the fifth element being the terminator.
// The result can be null after the report, so callers test it.
TStaticText* RowText(TView& row, const char (&tag)[5]) {
    auto* text = dynamic_cast<TStaticText*>(row.FindSubView(MakeId(tag)));
    if (!text) KV_NIL_POINTER();
    return text;
}

void PaintInNationColour(std::int16_t colourId, std::int16_t left, std::int16_t top, std::int16_t right,
                         std::int16_t bottom) {
    if (right <= left) return;
    TViewMgr::SetForeColorFor(colourId);
    const Rect area{left, top, right, bottom};
    PaintRect(&area);
}

// Sums of two 16-bit amounts are limited rather than wrapped: 20000 + 20000 gives 32767, not a
// negative number.
std::int16_t Short(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
}

// Without a trade manager every price is 0, so cotton and wool tie in StoreAmount and wool is
// filled first.
std::int16_t Price(std::int16_t commodity) {
    const TTradeMgr* trade = TradeMgr();
    return trade ? trade->GetPrice(commodity) : std::int16_t{0};
}

} // namespace

bool TTransportPicture::IsTotalRow() const { return GetId() == MakeId("tota"); }

std::int16_t TTransportPicture::BandWidth(std::int16_t amount, std::int16_t maximum) {
    // Also keeps the division below from meeting a zero maximum.
    if (maximum <= 0 || amount <= 0) return 0;
    // For a maximum of 10, perUnit is 11 and wider is 3: 4 units give 3 * 12 + 11 = 47 pixels, and
    // 10 give 36 + 77 = 113. For a maximum of 200, perUnit is 0 and wider is 113, so 50 units give
    // 50 pixels and 113 or more fill the well.
    const std::int32_t perUnit = kBarWidth / maximum;
    const std::int32_t wider = kBarWidth - perUnit * maximum;
    const std::int32_t band = amount <= wider ? amount * (perUnit + 1) : wider * (perUnit + 1) + (amount - wider) * perUnit;
    // An amount above the maximum would overrun the well: 12 of 10 comes to 135 and is cut to 113.
    return static_cast<std::int16_t>(std::min<std::int32_t>(band, kBarWidth));
}

std::int16_t TTransportPicture::BarLeft() const {
    return GetLocation().h > kRightColumnFrom ? kRightColumnBarX : kLeftColumnBarX;
}

std::int16_t TTransportPicture::CurrentAmount(const TGreatPower& power) const {
    if (fKind == kCotton) return Short(power.GetTransport(kCotton) + power.GetTransport(kWool));
    if (fKind == kFish) return Short(power.GetTransport(kFish) + power.GetTransport(kLivestock));
    return power.GetTransport(fKind);
}

std::int16_t TTransportPicture::CurrentSupply(const TGreatPower& power) const {
    if (fKind == kCotton) return Short(power.Supply(kCotton) + power.Supply(kWool));
    if (fKind == kFish) return Short(power.Supply(kFish) + power.Supply(kLivestock));
    return power.Supply(fKind);
}

void TTransportPicture::StoreAmount(TGreatPower& power, std::int16_t amount) const {
    // The first of a pair takes what it can of the amount, the second the rest.
    const auto share = [&](std::int16_t first, std::int16_t second) {
        // With 5 to store and a supply of 3 for the first commodity, the first gets 3 and the
        // second 2. The rest is not compared with the second's supply here; DoEvent raises a row
        // only while it is below the joint supply.
        const std::int16_t taken = std::min(amount, power.Supply(first));
        power.SetTransport(first, taken);
        power.SetTransport(second, static_cast<std::int16_t>(amount - taken));
    };
    if (fKind == kCotton) {
        // The dearer of the two fibres goes first; wool when they cost the same.
        if (Price(kCotton) > Price(kWool)) share(kCotton, kWool);
        else share(kWool, kCotton);
    } else if (fKind == kFish) {
        share(kFish, kLivestock);
    } else {
        power.SetTransport(fKind, amount);
    }
}

void TTransportPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Other events, and steps sent to the total row, leave power null and go straight to the base
    // class.
    TGreatPower* power = (eventNumber == kStepUpEvent || eventNumber == kStepDownEvent) && !IsTotalRow()
                             ? LocalGreatPowerObject()
                             : nullptr;
    if (power) {
        const std::int16_t current = CurrentAmount(*power);
        const std::int16_t supply = CurrentSupply(*power);
        bool changed = false;
        if (eventNumber == kStepUpEvent) {
            // Only while capacity is left: a power already using more than its capacity
            // (its capacity fell since) cannot raise any row.
            if (current < supply && power->TransportUsed() < power->TransportCapacity()) {
                fAmount = static_cast<std::int16_t>(current + 1);
                changed = true;
            }
        } else if (current > 0) {
            fAmount = static_cast<std::int16_t>(current - 1);
            changed = true;
        }
        if (changed) {
            // The power must hold the new amount before the row draws, because DrawRow takes the
            // total from TransportUsed.
            StoreAmount(*power, fAmount);
            ForceRedraw();
        }
    }
    TPicture::DoEvent(eventNumber, source, data);
}

void TTransportPicture::Draw(const Rect& area) {
    TPicture::Draw(area);
    DrawRow();
}

void TTransportPicture::DrawRow() {
    const std::int16_t x0 = BarLeft();
    const std::int16_t band = BandWidth(fAmount, fMaximum);
    {
        TTempRgn saved;
        GetClip(saved);
        const std::int16_t colour =
            IsTotalRow() ? (fAmount == fMaximum ? kFullColour : kPartColour) : fColor;
        // The well's empty part starts where the band ends, so the two never overlap. At a band of
        // 0 or 113 one of the rectangles has no width and PaintInNationColour skips it.
        PaintInNationColour(kWellColour, static_cast<std::int16_t>(x0 + band), 13,
                            static_cast<std::int16_t>(x0 + kBarWidth), 17);
        PaintInNationColour(colour, x0, 13, static_cast<std::int16_t>(x0 + band), 17);
        // A negative mark, the default, means the row has no mark strip.
        if (fMark >= 0)
            PaintInNationColour(fAmount >= fMark ? kFullColour : kPartColour, x0, 18,
                                static_cast<std::int16_t>(x0 + kBarWidth), 20);
        RGBForeColor(kBlackIndex);
        SetClip(saved);
    }
    if (TStaticText* text = RowText(*this, "text"))
        text->SetText(std::to_string(fAmount) + "  /  " + std::to_string(fMaximum), true);
    // A row with 3 units shows 600 for gold and 1500 for gems.
    if (fKind == kGold || fKind == kGems) {
        if (TStaticText* value = RowText(*this, "valu"))
            value->SetText(FormatMoney(std::int32_t{fAmount} * (fKind == kGold ? kGoldRowValue : kGemsRowValue)), true);
    }
    if (IsTotalRow()) return;
    TView* super = GetSuperView();
    auto* total = super ? dynamic_cast<TTransportPicture*>(super->FindSubView(MakeId("tota"))) : nullptr;
    if (!total) {
        KV_NIL_POINTER();
        return;
    }
    const TGreatPower* power = LocalGreatPowerObject();
    const std::int16_t used = power ? power->TransportUsed() : std::int16_t{0};
    // Comparing first spares the total a redraw for each row drawn while its figure is already
    // right.
    if (total->fAmount != used) {
        total->fAmount = used;
        total->ForceRedraw();
    }
    Focus();
}
