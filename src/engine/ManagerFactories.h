#pragma once
// Where the simulation manager and the application get their managers and countries.
//
// The game factory makes each per-game manager (created and initialised as a new game
// needs it), each program-wide manager, the countries by class name, and a new game's
// world. The one in use is installed with SetGameFactory; a test installs a spy. The
// default one makes the real classes that exist (the map manager, the ocean, the diplomacy
// manager, the world market, the newspaper, the view manager, the help manager, the asset and
// display managers, the animator) and, for a
// manager whose class is not yet part of the program, an empty stand-in (TStandInManager)
// that saves and loads nothing.
// Countries are made through the class registry by the class names of Countries.h; a
// class that is not registered makes no country (it stays absent).

#include <cstdint>
#include <string>
#include <string_view>

#include "services/GameObjects.h"
#include "framework/Object.h"

class TMapMgr;

// An empty manager: it keeps its kind and nothing else, and its saved record is empty.
class TStandInManager : public TObject {
    KV_DECLARE_CLASS(TStandInManager)

public:
    TStandInManager() = default;
    explicit TStandInManager(int32_t kind) : fKind(kind) {}
    int32_t Kind() const { return fKind; }

private:
    int32_t fKind = -1;
};

class TGameFactory {
public:
    virtual ~TGameFactory() = default;

    // A new per-game manager of the kind, initialised: the map manager after its Init, an
    // empty ocean with the sea-zone globals reset, the diplomacy, army and view managers
    // after their Init, the animator installed as an idle cohandler, the help manager with
    // its topics built, the others as stand-ins.
    virtual TObject* CreateManager(GameManagerKind kind);
    // A new program-wide manager, initialised: the asset manager with the language code, the
    // display and sprite-strip managers after their Init, the multiplayer manager after its
    // Initialize, the others as stand-ins.
    virtual TObject* CreateProgramManager(ProgramManagerKind kind, int32_t languageCode);
    // A new, uninitialised country of the named class; null when the class is not there.
    virtual TObject* CreateCountry(std::string_view className);
    // Builds a new game's world on a new map manager (TMapMgr::NewWorld): a world generated
    // from the name, or the fixed political map when the set-up asks for it.
    virtual void BuildWorld(TMapMgr& map, const std::string& worldName);
};

// The view manager and the sprite-strip manager, initialised: their classes are views, so
// they are made among the screens (screens/ScreenManagers.cpp), where the default factory
// gets them.
TObject* NewViewMgr();
TObject* NewMacViewMgr();

// The factory in use (a default one until another is installed).
TGameFactory& GameFactory();
// Installs a factory (not owned); null puts the default back. Returns the one before.
TGameFactory* SetGameFactory(TGameFactory* factory);
