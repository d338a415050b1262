#pragma once
// The city screen's view ("main" of template 2011): the picture of the local power's city
// with its sixteen buildings, each at its stage, smoke over the working factories and a
// clock face. Hovering a building names it in the info bar; a click opens its window
// (template 9200 + building), or on the empty lot of a factory not yet built the
// construction dialog (9220). The open windows are remembered per building; leaving the
// screen closes them and the city keeps where they stood, so that they reopen there.
//
// Buildings are numbered as in the city: 0 textile mill .. 6 oil refinery (the expandable
// factories, with 11 the power plant), 7 shipyard, 8 armory, 9 trade school, 10
// university, 12 cannery, 13 warehouse, 14 railyard, 15 housing.

#include <array>
#include <cstdint>
#include <functional>

#include "economy/Tables.h"
#include "framework/PictureViews.h"
#include "gfx/QDTypes.h"

class TCity;
class TWindow;
class TBuildingView;
class TTransFocusAnimation;

// The local time as hours (0..23) and minutes.
struct CityClockTime {
    int hours = 0;
    int minutes = 0;
};

class TCityProductionView : public TNoHilitePicture {
    KV_DECLARE_CLASS(TCityProductionView)

public:
    static constexpr std::int32_t kConstructionEventBase = 10000;

    TCityProductionView() = default;
    TCityProductionView(const TCityProductionView& other) = default;

    void Free() override;
    // 10000 + building: the construction dialog of that building.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void HandleCursor(Point point, RgnHandle region) override;
    // The clickable outline of every building and the smoke of the working factories.
    void FinishCreate(std::int32_t context) override;
    void Draw(const Rect& area) override;
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;

    // Composes one picture into the offscreen world of the city, keyed, at (x, y).
    virtual void DrawBuildingPicture(GWorldPtr world, std::int16_t y, std::int16_t x, std::int16_t picture);
    virtual void DrawClock();
    // Binds the view to the city, reopens the windows the city remembers and sets the
    // placards' help.
    virtual void SetUp(TCity* city, TView* screen);
    virtual void UpdatePlacards();
    // The info bar, while it shows the text of the building last under the pointer, shows it
    // anew: an order changed in a building's window changes the capacity the text tells.
    void RefreshHoverText();
    // Placards, open windows and smoke.
    virtual void Refresh();
    // Closes every open window; the city remembers which were open and where.
    virtual void ClosePanels();
    virtual void RedrawCity();

    // The window of a building closed: its entry is cleared when it still names `panel`.
    void ForgetPanel(std::int16_t building, const TBuildingView* panel);
    TBuildingView* OpenPanel(std::int16_t building) const { return fPanels[static_cast<std::size_t>(building)]; }
    // The building whose outline holds the point (front to back), -1 for none.
    std::int16_t BuildingAt(Point point) const;
    std::int16_t FramedBuilding() const { return fFramedBuilding; }
    // Whether the smoke of animated building j (0..7) is running; false without smoke.
    bool SmokeRunning(std::int16_t j, std::int16_t k) const;
    bool HasSmoke(std::int16_t j, std::int16_t k) const;
    TCity* GetCity() const { return fCity; }
    std::int16_t ClockHourIndex() const { return fClockHour; }
    std::int16_t ClockMinuteIndex() const { return fClockMinute; }

    // The clock's source of the local time (the machine's by default), for tests.
    using ClockSource = std::function<CityClockTime()>;
    static ClockSource SetClockSource(ClockSource source);
    // The clock indexes (minute / 5 and the hour on a 12-hour face) of a time.
    static void ClockIndexes(CityClockTime time, std::int16_t& hour, std::int16_t& minute);

    // The fixed tables of the screen.
    static Point BuildingAnchor(std::int16_t building);
    static std::int16_t ClickSound(std::int16_t building);
    static const std::array<std::int16_t, kBuildingCount>& DrawOrder();
    // The picture a building is drawn with now; 0 when it is not drawn.
    static std::int16_t BuildingPicture(TCity& city, std::int16_t building);
    // The smoke rectangle (on the screen) and frame count of entry k of animated building j
    // at stage 1; false when there is none.
    static bool SmokeEntry(std::int16_t j, std::int16_t k, Rect& rect, std::int16_t& frames);

    // The info bar's text for a building (its name, and for a factory its capacity or
    // construction).
    std::string HoverText(std::int16_t building) const;

protected:
    bool CanBuildOn(std::int16_t building) const;
    // The area of the screen a building's hover text stands for.
    Rect HoverArea(std::int16_t building);
    void FrameBuilding(std::int16_t building);
    void OpenBuildingPanel(std::int16_t building);
    void ComposeCity();
    void ReleaseRegions();
    void ReleaseSmoke();

    TCity* fCity = nullptr;
    TView* fScreen = nullptr;
    std::int16_t fFramedBuilding = -1;
    // The building whose text the info bar was given last; -1 none.
    std::int16_t fHoverBuilding = -1;
    std::int32_t fNeedsFullRedraw = 1;
    std::int16_t fClockHour = -1;
    std::int16_t fClockMinute = -1;
    std::array<TBuildingView*, kBuildingCount> fPanels{};
    std::array<RgnHandle, kBuildingCount> fRegions{};
    std::array<std::array<TTransFocusAnimation*, 2>, 8> fSmoke{};
    GWorldPtr fCityWorld = nullptr;
};
