/*
 * Binds a city's figures and a window's closing to views looked up by four-letter tag. ShowCity
 * fills a strip's number views from the city and its population, the production cluster checks for
 * its value view before passing events to its base, and the closing picture ends its window's run
 * after the normal release handling. Views that are looked up may be absent, so each is tested
 * before use.
 */
#include "screens/city/CityBars.h"

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "framework/Window.h"
#include "port/plat/Failure.h"

KV_IMPLEMENT_CLASS(TCityBarCluster, TUberCluster)
KV_IMPLEMENT_CLASS(TProductionCluster, TUberCluster)
KV_IMPLEMENT_CLASS(TClosePicture, TPictureButton)

void TCityBarCluster::ShowCity(TCity* city) {
    if (auto* treasury = dynamic_cast<TNumberText*>(FindSubView(MakeId("trea")))) {
        if (city && city->Power()) treasury->SetValue(city->Power()->Cash(), 1);
        treasury->SetShown(false, true);
    }
    // A null city or population puts 0 in the three counts, while the treasury keeps its old
    // value.
    const TPopulationMgr* population = city ? city->Population() : nullptr;
    const struct {
        std::int32_t tag;
        std::int16_t grade;
    } counts[] = {{MakeId("untr"), 1}, {MakeId("trai"), 2}, {MakeId("prof"), 4}};
    for (const auto& count : counts) {
        auto* number = dynamic_cast<TNumberText*>(FindSubView(count.tag));
        if (!number) {
            ReportNilPointer(__FILE__, __LINE__);
            continue;
        }
        number->SetValue(population ? population->fTotal.Count(count.grade) : 0, 1);
    }
}

void TProductionCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (!FindSubView(MakeId("valu"))) ReportNilPointer(__FILE__, __LINE__);
    TUberCluster::DoEvent(eventNumber, source, data);
}

bool TClosePicture::HandleMouseUp(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    const bool handled = TPictureButton::HandleMouseUp(point, event, a, b);
    // Dismiss gets this picture's id as the result.
    if (TWindow* window = GetWindow()) window->Dismiss(GetId(), 1);
    return handled;
}
