#pragma once
// The game's application object. It starts the managers that live as long as the program
// (the word table, the simulation manager, the asset, display, sprite-strip and
// multiplayer managers), turns cursor positions near the edge of the map and battle
// screens into scrolling, and carries the language code into the saved game (its record
// is the first of a saved game: the code as 4 bytes; files before version 42 hold 2 bytes,
// which are read and replaced by 'eus').

#include <cstdint>
#include <string_view>

#include "framework/Application.h"

class TWindow;

// Language codes: the three letters in the low three bytes, the first most significant.
constexpr int32_t MakeLanguageCode(char a, char b, char c) {
    return (int32_t{static_cast<unsigned char>(a)} << 16) | (int32_t{static_cast<unsigned char>(b)} << 8) |
           int32_t{static_cast<unsigned char>(c)};
}
inline constexpr int32_t kLanguageFrench = MakeLanguageCode('f', 'r', 'a');
inline constexpr int32_t kLanguageGerman = MakeLanguageCode('d', 'e', 'u');
inline constexpr int32_t kLanguageDefault = MakeLanguageCode('e', 'u', 's');
// The language library's own language name: string list 2000, entry 0 as the game counts.
inline constexpr int16_t kLanguageNameList = 2000;
// Saved games before this version hold a 2-byte language code.
inline constexpr int32_t kFullLanguageCodeVersion = 42;

// "French" gives 'fra', "German" 'deu', any other name 'eus'.
int32_t LanguageCodeForName(std::string_view name);

// Edge scrolling: the directions a scroll target is told to move in.
enum EdgeScrollFlag : int32_t {
    kEdgeScrollUp = 1,
    kEdgeScrollDown = 2,
    kEdgeScrollRight = 4,
    kEdgeScrollLeft = 8,
};
inline constexpr int32_t kEdgeScrollMargin = 12;
// A cursor further outside the root view than this scrolls nothing.
inline constexpr int32_t kEdgeScrollReach = 20;

// The view that scrolls while the cursor is near the screen edge (the map and battle
// screens set it).
class IEdgeScrollTarget {
public:
    virtual ~IEdgeScrollTarget() = default;
    virtual void EdgeScroll(int32_t flags) = 0;
};

// The root view of the game's window.
class IRootViewGeometry {
public:
    virtual ~IRootViewGeometry() = default;
    // Converts a window point to the root view's coordinates and gives its size; false
    // when there is no root view.
    virtual bool ToRootView(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const = 0;
};

class TNorlaApplication : public TApplication {
    KV_DECLARE_CLASS(TNorlaApplication)

public:
    IEdgeScrollTarget* fScrollTarget = nullptr;
    int32_t fLanguageCode = kLanguageDefault;

    // Becomes gNorlaApplication (and gApplication).
    TNorlaApplication();
    ~TNorlaApplication() override;

    // Run once at start-up: the language code from the language library, the word table
    // (made when there is none, loaded for the code), the simulation manager (reset, so it
    // reads the preferences), the asset manager (given the code), the display manager,
    // the sprite-strip manager, a new multiplayer manager, then the view manager. The
    // phase machine reaches the simulation manager's steps from then on.
    void StartManagers();

    void WriteTo(TStream& stream) override;
    // 4 bytes from version 42 on (gStreamVersion), else 2 bytes and the code 'eus'.
    void ReadFrom(TStream& stream) override;
    // Frees the word table, the sprite-strip manager, the simulation manager (with the
    // game), the asset, display and multiplayer managers, then itself.
    void Free() override;

    // The cursor at window point (x, y): on the map (2013), country introduction (952) and
    // battle screens (3800, 3900) with a scroll target and no modal window, a point within
    // 12 pixels of an edge of the root view (and no more than 20 outside it) scrolls that
    // way, two directions in a corner. Otherwise the base MouseMoved hook runs. True when
    // it scrolled.
    virtual bool EdgeScrollFlags(int32_t x, int32_t y, int32_t flags);
    // The edges of the root view window point (x, y) lies near, as scroll directions: within
    // 12 pixels of an edge and no more than 20 outside the root view; 0 elsewhere and without
    // a root view. On any screen.
    int32_t EdgeDirections(int32_t x, int32_t y) const;
    // Asks the window to close and free itself (nothing for none).
    virtual void CloseWindow(TWindow* window);

    // The root view the edge scrolling measures (not owned; null: none).
    void SetRootView(const IRootViewGeometry* root) { fRootView = root; }

private:
    const IRootViewGeometry* fRootView = nullptr;
};

extern TNorlaApplication* gNorlaApplication;
