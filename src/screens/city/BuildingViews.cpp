#include "screens/city/BuildingViews.h"

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "screens/city/CityLink.h"
#include "screens/city/CityProductionView.h"
#include "screens/city/CityScreenLink.h"

KV_IMPLEMENT_CLASS(TBuildingView, TNoHilitePicture)
KV_IMPLEMENT_CLASS(TIndustryView, TBuildingView)
KV_IMPLEMENT_CLASS(TTradeSchoolView, TIndustryView)
KV_IMPLEMENT_CLASS(TWarehouseView, TBuildingView)
KV_IMPLEMENT_CLASS(TOverlayRadioButton, TRadioPictureButton)
KV_IMPLEMENT_CLASS(TShipyardView, TBuildingView)
KV_IMPLEMENT_CLASS(TArmoryView, TBuildingView)
KV_IMPLEMENT_CLASS(TUniversityView, TBuildingView)
KV_IMPLEMENT_CLASS(TBuildingConstructionView, TPicture)
KV_IMPLEMENT_CLASS(TBuildingExpansionView, TPicture)

// --- the protocol ---------------------------------------------------------------------------

void TBuildingView::Setup(TCity* city, bool openedByParent, TView* parent, std::int16_t building) {
    fCity = city;
    fOpenedByParent = openedByParent ? 1 : 0;
    fParentView = parent;
    fBuilding = building;
    if (TWindow* window = GetWindow()) window->fRefCon = kBuildingWindowMark;
    BuildContents();
    Refresh();
}

void TBuildingView::Close() {
    if (fOpenedByParent) {
        if (auto* screen = dynamic_cast<TCityProductionView*>(fParentView)) screen->ForgetPanel(fBuilding, this);
    } else {
        ForgetCityPanel(fBuilding, this);
    }
    fOpenedByParent = 0;
    fParentView = nullptr;
    TNoHilitePicture::Close();
}

void TBuildingView::SetControlValue(TView* view, std::int32_t value, bool redraw) {
    auto* number = dynamic_cast<TNumberText*>(view);
    if (!number) return;
    number->SetValue(value, 0);
    if (redraw) number->ForceRedraw();
}

void TBuildingView::SetControlText(TView* view, const std::string& text) {
    auto* shown = dynamic_cast<TStaticText*>(view);
    if (!shown) return;
    shown->SetText(text, false);
    shown->ForceRedraw();
}

void TBuildingView::ShowMarker(std::int32_t tag, bool shown) {
    TView* marker = FindSubView(tag);
    if (marker && marker->IsShown() != shown) marker->SetShown(shown, true);
}

std::int32_t TBuildingView::Cash() const { return fCity && fCity->Power() ? fCity->Power()->Cash() : 0; }

// --- the industry windows -------------------------------------------------------------------

std::int16_t TIndustryView::OutputOfBuilding(std::int16_t building) {
    static constexpr std::int16_t kOutputs[] = {8, 13, 11, 15, 9, 14, 12};
    return building >= 0 && building < 7 ? kOutputs[building] : std::int16_t{-1};
}

void TIndustryView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    TBuildingView::DoEvent(eventNumber, source, data);
}
void TIndustryView::BuildContents() {}
void TIndustryView::Refresh() {}
void TTradeSchoolView::BuildContents() {}
void TTradeSchoolView::Refresh() {}
void TWarehouseView::DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    TBuildingView::DoMouseCommand(point, event, a, b);
}
void TWarehouseView::BuildContents() {}
void TWarehouseView::Refresh() {}
void TOverlayRadioButton::Draw(const Rect& area) { TRadioPictureButton::Draw(area); }
void TOverlayRadioButton::SetOverlay(GWorldPtr world, const Rect& source, const Rect& destination) {
    fWorld = world;
    fSource = source;
    fDestination = destination;
}
void TShipyardView::Free() { TBuildingView::Free(); }
void TShipyardView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    TBuildingView::DoEvent(eventNumber, source, data);
}
void TShipyardView::Draw(const Rect& area) { TBuildingView::Draw(area); }
void TShipyardView::BuildContents() {}
void TShipyardView::Refresh() {}
void TShipyardView::ShowClass(std::int16_t) {}
void TArmoryView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    TBuildingView::DoEvent(eventNumber, source, data);
}
void TArmoryView::BuildContents() {}
void TArmoryView::Refresh() {}
void TArmoryView::ShowRow(std::int16_t) {}
void TUniversityView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    TBuildingView::DoEvent(eventNumber, source, data);
}
void TUniversityView::Draw(const Rect& area) { TBuildingView::Draw(area); }
void TUniversityView::BuildContents() {}
void TUniversityView::Refresh() {}
void TUniversityView::ShowRow(std::int16_t) {}
void TBuildingConstructionView::Setup(std::int16_t building, TCity* city, TView* cityView) {
    fBuilding = building;
    fCity = city;
    fCityView = cityView;
}
void TBuildingConstructionView::Finish(std::int32_t) {}
void TBuildingExpansionView::Setup(std::int16_t building, TCity* city, TView* cityView) {
    fBuilding = building;
    fCity = city;
    fCityView = cityView;
}
void TBuildingExpansionView::Finish(std::int32_t) {}
