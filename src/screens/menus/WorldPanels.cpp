/*
 * Fills two report views from the live great-power objects. The exports view creates its own child
 * views, once, and takes the icons of each line from ExportsOf; the country view writes into child
 * views that already exist, so it can be set up again for another power. Both find a power through
 * Power, whose null result leaves out a line in the first and empties the texts in the second.
 */
#include "screens/menus/WorldPanels.h"

#include <string>

#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TradeMgr.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "services/GameObjects.h"
#include "services/Text.h"

KV_IMPLEMENT_CLASS(TWorldExportsPicture, TPicture)
KV_IMPLEMENT_CLASS(TCountryPanelPicture, TPicture)

namespace {

// The range is tested before the lookup, so GreatPowerObject is asked for 0 to 6 and nothing else.
// An object of another class also gives null.
TGreatPower* Power(std::int32_t power) {
    return power >= 0 && power < 7 ? dynamic_cast<TGreatPower*>(GreatPowerObject(static_cast<int>(power))) : nullptr;
}

void AddText(TView* superview, const std::string& text, Point at, Point size) {
    auto* view = new TStaticText();
    view->IStaticText(superview, at, size, 0, 0, -1, 1);
    view->SetText(text, false);
}

void SetText(TView* view, const std::string& text) {
    if (auto* label = dynamic_cast<TStaticText*>(view)) label->SetText(text, true);
}

} // namespace

// --- the world's exports -------------------------------------------------------------------

std::vector<std::int16_t> TWorldExportsPicture::ExportsOf(std::int16_t country) {
    std::vector<std::int16_t> exports;
    const TTradeMgr* market = TradeMgr();
    if (!market) return exports;
    // Counting upwards keeps the result in commodity order, and a figure counts when it is not
    // zero. Without a market the result is empty.
    for (std::int16_t commodity = 0; commodity < kTradedCommodityCount; ++commodity)
        if (market->ExportFigure(commodity, country) != 0) exports.push_back(commodity);
    return exports;
}

void TWorldExportsPicture::Activate() {
    if (fFilled) return;
    // Set before the first child view is made, so a further call cannot add a second set on top.
    fFilled = true;
    if (TWindow* window = GetWindow()) window->SetTitle("World Exports");
    AddText(this, "World Exports", Point{100, 30}, Point{300, 40});
    std::int16_t v = 70;
    for (std::int16_t power = 0; power < 7; ++power) {
        TGreatPower* country = Power(power);
        // A missing power takes up no line, because v moves on only after a drawn one: without
        // power 2, power 3 stands at 70 + 2 * 40 = 150.
        if (!country) continue;
        AddText(this, country->GetName() + ": ", Point{20, v}, Point{70, 40});
        std::int16_t h = 80;
        for (const std::int16_t commodity : ExportsOf(power)) {
            auto* icon = new TPicture();
            // Commodity 5 uses picture 705. The icons of a line start at 80 and stand 40 apart:
            // 80, 120, 160.
            icon->IPicture(this, Point{h, v}, Point{32, 24}, 0, 0, static_cast<std::int16_t>(kFirstIcon + commodity));
            h = static_cast<std::int16_t>(h + 40);
        }
        v = static_cast<std::int16_t>(v + 40);
    }
    ForceRedraw();
}

// --- one great power -----------------------------------------------------------------------

void TCountryPanelPicture::SetUpWith(std::int32_t power) {
    TGreatPower* country = Power(power);
    auto* arms = dynamic_cast<TPicture*>(FindSubView(MakeId("arms")));
    if (arms) {
        // Power 3 uses picture 9503. Without a country the old picture stays in the view, which is
        // then hidden.
        if (country) arms->SetPicture(static_cast<std::int16_t>(kFirstArms + power), false);
        arms->SetShown(country != nullptr, false);
    }
    SetText(FindSubView(MakeId("name")), country ? country->GetName() : std::string());
    SetText(FindSubView(MakeId("cash")), country ? FormatMoney(country->Cash()) : std::string());
    SetText(FindSubView(MakeId("rail")), country ? std::to_string(country->TransportCapacity()) : std::string());
    SetText(FindSubView(MakeId("guns")), country ? std::to_string(country->GetStock(kArms)) : std::string());
    SetText(FindSubView(MakeId("ship")), country ? std::to_string(country->CargoTotal()) : std::string());
    ForceRedraw();
}
