#pragma once
// Routes of the automated person through the city (support/Playthrough.h): the city screen,
// the window of every building a click on the city picture opens, orders placed with the
// windows' arrows, a factory built on its empty lot and one expanded when the treasury allows;
// and the start of a game at a difficulty that lets the player name the world (the text
// query) and choose the capital's site on a map of its own.
//
// Each city route starts and ends on the map waiting for orders, so the turn loop can call it
// on any turn.

#include <cstdint>
#include <string>
#include <vector>

#include "support/Playthrough.h"
#include "support/ScreenPlayer.h"

class TBuildingView;

// What a click on a building brought.
enum class BuildingClick : std::uint8_t {
    kNothing,      // no window came (a lot the power cannot build on yet)
    kWindow,       // the building's window
    kConstruction, // the construction dialog of an empty lot
};

// One order placed with a row's arrows: the number the row showed before and after.
struct PlacedOrder {
    std::int16_t building = -1;
    std::int32_t row = 0; // the row's view id
    int presses = 0;
    std::int32_t before = 0;
    std::int32_t after = 0;
};

struct CityRouteLog {
    std::vector<std::pair<std::int16_t, BuildingClick>> clicks; // per building, in the order clicked
    std::vector<std::int16_t> windows;                         // the window templates that opened
    std::vector<PlacedOrder> orders;
    std::int16_t built = -1;    // the factory ordered on its empty lot (okay of 9220)
    std::int16_t expanded = -1; // the factory whose expansion was ordered (okay of 9221)
    std::vector<std::int16_t> unaffordable; // construction or expansion dialogs that said "not enough"
};

// The city screen from the map; a click on every building of the city picture in a seeded
// order. A building's window has one of its raising arrows ("rght" of a row, "plus" of a
// slot), chosen seeded among those that take clicks, pressed a seeded one to three times, and
// is closed by its close box; the construction dialog of an empty lot is answered with its "okay" for the first lot
// the treasury allows (else its cancel). Back to the map.
void VisitCityBuildings(ScreenPlayer& player, PlayChoices& choices, CityRouteLog& log);

// The city screen from the map; the window of a standing factory, chosen seeded among those
// whose "expand" takes clicks, and its expansion dialog answered with "okay" when the treasury
// allows (else cancel). Back to the map.
void ExpandAFactory(ScreenPlayer& player, PlayChoices& choices, CityRouteLog& log);

// On the city screen: a click on the building where the city picture shows it; its window,
// or null when none came (an empty lot's dialog is cancelled).
TBuildingView* OpenBuildingWindow(ScreenPlayer& player, std::int16_t building);
// The building's window closed by its close box.
void CloseBuildingWindow(ScreenPlayer& player, TBuildingView* panel);

struct CapitalRouteLog {
    std::string world;         // the name typed into the text query
    std::int16_t difficulty = -1;
    Point site{-1, -1};        // the canvas point clicked on the site map
    std::int16_t tile = -1;    // the tile drawn there
    int siteAttempts = 0;      // clicks on the site map until the dialog came
    std::string capitalName;   // the name the place-city dialog gives the capital
    std::string help;          // the info bar with the pointer over the site map
    std::string refusal;       // the notice a tile that cannot carry the capital brought
    bool placed = false;       // the place-city dialog's okay ended the screen
};

// From the title: a new world, its name asked for by the "plan" button (the text query
// window) and typed, the difficulty `difficulty` (2 or above: the capital is chosen), the
// power the screen offers; then ChooseTheCapitalsSite.
// `hands` holds Shift down through the globe's click.
void StartNewGameChoosingTheCapital(ScreenPlayer& player, PlayerHands& hands, PlayChoices& choices, int difficulty,
                                    CapitalRouteLog& log);
// The capital-site screen of difficulty 2 and above, from its notice: the info bar read with
// the pointer over the map, a tile in view that cannot carry the capital clicked and its
// refusal read and answered, and a click on one of the power's own coastal tiles (read off
// the site map where it draws them) until the place-city dialog comes: the capital's name
// read off it, then its "okay". Ends when the game has begun (any screen but the new world
// and the site map).
void ChooseTheCapitalsSite(ScreenPlayer& player, PlayChoices& choices, CapitalRouteLog& log);
