#pragma once
// The building windows of the city screen: the content view ("DLOG") of template 9200 +
// building. TBuildingView is the protocol every one follows: Setup binds it to the city
// and the building, fills its texts once (BuildContents) and brings its numbers and marks
// up to date (Refresh, which the city screen calls whenever it refreshes). Quantities are
// changed only through the city's production orders, which decide what is possible.
//
//   TIndustryView       the factories, the power plant, the cannery, the railyard, housing
//   TTradeSchoolView    the trade school
//   TWarehouseView      the warehouse's stock
//   TShipyardView, TArmoryView, TUniversityView   the windows that recruit units
//   TBuildingConstructionView, TBuildingExpansionView   the two modal dialogs that build
//                       a building on its lot or raise its capacity

#include <array>
#include <cstdint>
#include <string>

#include "framework/Picture.h"
#include "framework/PictureViews.h"
#include "framework/UpDownPictureButton.h"
#include "gfx/QDTypes.h"

class TCity;
class TProductionOrder;
class TUnitOrder;
class TCityProductionView;

inline constexpr std::int16_t kBuildingWindowBase = 9200;
inline constexpr std::int16_t kConstructionWindow = 9220;
inline constexpr std::int16_t kExpansionWindow = 9221;
// The user value every building window carries.
inline constexpr std::int32_t kBuildingWindowMark = 101;

class TBuildingView : public TNoHilitePicture {
    KV_DECLARE_CLASS(TBuildingView)

public:
    TBuildingView() = default;
    TBuildingView(const TBuildingView& other) = default;

    // Opened from the city screen: clears the screen's entry for this building (only while
    // it names this panel); else the view manager forgets the panel. Then the framework's.
    void Close() override;
    // The same forgetting, then the framework's.
    void Free() override;

    // Stores the four, marks the window as a building window, then BuildContents and
    // Refresh.
    virtual void Setup(TCity* city, bool openedByParent, TView* parent, std::int16_t building);
    virtual void BuildContents() {}
    virtual void Refresh() {}
    // A number view's value, its frame redrawn.
    virtual void SetControlValue(TView* view, std::int32_t value, bool redraw);
    // A text view's text, its frame redrawn.
    virtual void SetControlText(TView* view, const std::string& text);

    TCity* GetCity() const { return fCity; }
    std::int16_t GetBuilding() const { return fBuilding; }
    TView* GetParentView() const { return fParentView; }
    // The view that opened the window is going away: the window no longer reports to it.
    void ForgetParentView() {
        fParentView = nullptr;
        fOpenedByParent = 0;
    }

protected:
    // The screen or view manager that opened the panel forgets it; the panel forgets them.
    void LeaveWhoOpenedIt();
    // A subview shown or hidden, redrawn, only when that changes.
    void ShowMarker(std::int32_t tag, bool shown);
    std::int32_t Cash() const;

    TCity* fCity = nullptr;
    TView* fParentView = nullptr;
    std::int32_t fOpenedByParent = 0;
    std::int16_t fBuilding = 0;
};

class TIndustryView : public TBuildingView {
    KV_DECLARE_CLASS(TIndustryView)

public:
    TIndustryView() = default;
    TIndustryView(const TIndustryView& other) = default;

    // 10 from "expa": the expansion dialog of this building.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void BuildContents() override;
    // The marks of lacking inputs and labour, "flag" while an expansion is ordered, and the
    // rows (each moves its mark).
    void Refresh() override;

    // The commodity a building's factory makes (-1 for none).
    static std::int16_t OutputOfBuilding(std::int16_t building);

protected:
    std::int16_t fReserved = 0;
    std::int16_t fOutput = -1;
};

class TTradeSchoolView : public TIndustryView {
    KV_DECLARE_CLASS(TTradeSchoolView)

public:
    TTradeSchoolView() = default;
    TTradeSchoolView(const TTradeSchoolView& other) = default;

    void BuildContents() override;
    void Refresh() override;
};

class TWarehouseView : public TBuildingView {
    KV_DECLARE_CLASS(TWarehouseView)

public:
    TWarehouseView() = default;
    TWarehouseView(const TWarehouseView& other) = default;

    // With Alt and the right Windows key held, adds to every stock and the treasury.
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    // The 23 stock numbers, the labour and the power; with oil, the taller picture with
    // oil, fuel and power shown.
    void BuildContents() override;
    void Refresh() override;

protected:
    std::array<TView*, 25> fNumbers{};
};

// A radio picture button that also shows a part of a world over its picture.
class TOverlayRadioButton : public TRadioPictureButton {
    KV_DECLARE_CLASS(TOverlayRadioButton)

public:
    TOverlayRadioButton() = default;
    TOverlayRadioButton(const TOverlayRadioButton& other) = default;

    void Draw(const Rect& area) override;
    void SetOverlay(GWorldPtr world, const Rect& source, const Rect& destination);

protected:
    GWorldPtr fWorld = nullptr;
    Rect fSource{0, 0, 0, 0};
    Rect fDestination{0, 0, 0, 0};
};

class TShipyardView : public TBuildingView {
    KV_DECLARE_CLASS(TShipyardView)

public:
    TShipyardView() = default;
    TShipyardView(const TShipyardView& other) = default;

    void Free() override;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void Draw(const Rect& area) override;
    void BuildContents() override;
    void Refresh() override;
    // The class's picture, name, description and materials.
    virtual void ShowClass(std::int16_t shipClass);

    std::int16_t SelectedRow() const { return fSelectedRow; }
    std::int16_t RowClass(std::int16_t row) const { return fRowClass[static_cast<std::size_t>(row)]; }
    const std::array<std::int16_t, 4>& Materials() const { return fMaterials; }
    const std::array<std::int16_t, 4>& MaterialAmounts() const { return fMaterialAmounts; }

protected:
    std::int16_t fSelectedRow = 0;
    std::int16_t fRecordRow = 0;
    std::array<std::int16_t, 8> fRowClass{};
    GWorldPtr fShipWorld = nullptr;
    std::array<std::int16_t, 4> fMaterials{-1, -1, -1, -1};
    std::array<std::int16_t, 4> fMaterialAmounts{};
};

class TArmoryView : public TBuildingView {
    KV_DECLARE_CLASS(TArmoryView)

public:
    TArmoryView() = default;
    TArmoryView(const TArmoryView& other) = default;

    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void BuildContents() override;
    void Refresh() override;
    virtual void ShowRow(std::int16_t row);

    std::int16_t SelectedRow() const { return fSelectedRow; }

protected:
    std::int16_t fSelectedRow = -1;
    TUnitOrder* fOrder = nullptr;
};

class TUniversityView : public TBuildingView {
    KV_DECLARE_CLASS(TUniversityView)

public:
    TUniversityView() = default;
    TUniversityView(const TUniversityView& other) = default;

    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void Draw(const Rect& area) override;
    void BuildContents() override;
    void Refresh() override;
    virtual void ShowRow(std::int16_t row);

    std::int16_t SelectedRow() const { return fSelectedRow; }

protected:
    std::int16_t fSelectedRow = -1;
    TUnitOrder* fOrder = nullptr;
};

class TBuildingConstructionView : public TPicture {
    KV_DECLARE_CLASS(TBuildingConstructionView)

public:
    TBuildingConstructionView() = default;
    TBuildingConstructionView(const TBuildingConstructionView& other) = default;

    virtual void Setup(std::int16_t building, TCity* city, TView* cityView);
    // "okay" builds (or buys the power plant); anything else leaves nothing ordered.
    virtual void Finish(std::int32_t result);
    // The picture, then under its "Cost" plate the materials (or the price) the building
    // takes.
    void Draw(const Rect& area) override;

    bool IsAffordable() const { return fAffordable; }

protected:
    TCity* fCity = nullptr;
    std::int16_t fBuilding = 0;
    TView* fCityView = nullptr;
    std::int16_t fMaterialsPerStep = 0;
    bool fAffordable = false;
};

class TBuildingExpansionView : public TPicture {
    KV_DECLARE_CLASS(TBuildingExpansionView)

public:
    TBuildingExpansionView() = default;
    TBuildingExpansionView(const TBuildingExpansionView& other) = default;

    virtual void Setup(std::int16_t building, TCity* city, TView* cityView);
    virtual void Finish(std::int32_t result);
    // The picture, then under its "Cost" plate the materials the next capacity takes.
    void Draw(const Rect& area) override;

    bool IsAffordable() const { return fAffordable; }

protected:
    TCity* fCity = nullptr;
    std::int16_t fBuilding = 0;
    TView* fCityView = nullptr;
    bool fAffordable = false;
};
