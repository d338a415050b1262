#pragma once
// How the rest of the program reaches the city screen and its windows: the set-up of
// screen 2011, leaving it, and the building windows and dialogs opened from it.

#include <cstdint>

#include "gfx/QDTypes.h"

class TCity;
class TView;
class TWindow;
class TBuildingView;

// The screen's main view gets the local power's city and the screen (after the view
// manager made the screen current).
void SetUpCityScreen(TView* screenRoot);
// Leaving the screen closes its building windows (their places kept in the city).
void LeaveCityScreen();
// The city screen's view while the screen exists (registered by the view), else null.
class TCityProductionView* CurrentCityView();
void SetCurrentCityView(class TCityProductionView* view);
// A building window closed that the screen did not open itself: the screen forgets it when
// its entry still names that window.
void ForgetCityPanel(std::int16_t building, const TBuildingView* panel);

// Builds template 9200 + building, sets its content view up with the city and opens the
// window (not modal); with `modal` poses it and frees it afterwards (null answered then).
// The window is moved to `location` first when one is given. Null when the template has
// no "DLOG" building view ("Nil Pointer").
TBuildingView* ShowBuildingWindow(std::int16_t building, TCity* city, bool modal, TView* parent,
                                  bool openedByParent);
TBuildingView* ShowBuildingWindowAt(std::int16_t building, TCity* city, bool modal, TView* parent,
                                    bool openedByParent, Point location);
// The construction dialog (9220) of a building, posed modally; its "DLOG" hears the
// result. Answers the tag that dismissed it.
std::int32_t PoseConstructionWindow(std::int16_t building, TCity* city, TView* cityView);
// The expansion dialog (9221), centred, posed modally, the same way.
std::int32_t PoseExpansionWindow(std::int16_t building, TCity* city, TView* cityView);
