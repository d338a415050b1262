#pragma once
// The tool bars of the game screens and the two buttons that close things.
//
// TToolBarCluster is every tool bar: the wide one at the right of the map screen, the strip
// with the screen buttons at the top of the economy screens, the bar with the season and
// the treasury, and the small help bar in a corner. It does not know which screen it sits
// on: a click (event 10) from one of its buttons first goes up the chain as a cluster's
// event would, then the tool bar acts on the button's tag ("DONE", "end ", "Flag", "quer",
// the screen buttons, the minister and book buttons, and the map's order buttons, which it
// hands to the close-up map "DLOG"). Clicks that arrive while a modal window is posed are
// ignored. SetUpTexts gives its buttons their hover help and its texts their styles;
// ShowDateAndTreasury writes the season, the year and a great power's cash.
//
// TUnitToolbarCluster is the base of the map screen's unit tool bars: the clicks and
// selections of its members also go to the map picture "main" of its window, and a
// selection made from code tells the close-up map "DLOG" as a click would.
//
// TCloseButton closes the current screen when pressed; TCloseParentButton closes its own
// window on its event.

#include <cstdint>

#include "framework/Cluster.h"
#include "framework/Control.h"
#include "framework/PictureButton.h"
#include "framework/ToggleButton.h"
#include "screens/ViewMgr.h"

class TToolBarCluster : public TCluster, public IToolBar {
    KV_DECLARE_CLASS(TToolBarCluster)

public:
    // String lists of the hover help and the cursor hint.
    static constexpr std::int16_t kHelpList = 10032;
    static constexpr std::int16_t kHintList = 10029;
    static constexpr std::int16_t kHintEntry = 11;

    TToolBarCluster() = default;
    TToolBarCluster(const TToolBarCluster& other) = default;

    // The cluster's handling first; then a click from one of the buttons above acts.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // A tool bar holding "civi" shows the hint of the civilian panel's cells in the info
    // bar (cleared elsewhere); then the framework's handling.
    void HandleCursor(Point point, RgnHandle region) override;

    // Hover help of the buttons and texts, and the styles of the texts.
    virtual void SetUpTexts();
    // The great power's cash in "trea", the season and year in "seas".
    virtual void ShowDateAndTreasury(std::int16_t power);
    // Nothing.
    virtual void RefreshAux(std::int32_t value);

    // IToolBar, as the view manager's set-ups call it.
    void ShowTreasuryAndDate(std::int16_t country) override { ShowDateAndTreasury(country); }
    void SetHelpTexts() override { SetUpTexts(); }

    // The hint cell of a point in the tool bar: 0..5, or -1 outside every cell.
    static int HintCell(Point point);
    // The help entry of list kHelpList the "end " button has on the screen.
    static std::int16_t EndButtonHelpEntry(std::int16_t screen);

private:
    // The tool bar's action for a click of its button `source` (tag `tag`).
    void Act(std::int32_t tag, TEventHandler* source, TEvent* data);
    TView* Part(std::int32_t tag) { return FindSubView(tag); }
};

class TUnitToolbarCluster : public TUberCluster {
    KV_DECLARE_CLASS(TUnitToolbarCluster)

public:
    TUnitToolbarCluster() = default;
    TUnitToolbarCluster(const TUnitToolbarCluster& other) = default;

    // The cluster's handling, then events 10, 12 and 103 also go to "main" of the window;
    // a "main" that holds the tool bar hears them through the cluster's handling only.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // Members with the tag turn on, the others off; the tag becomes the selection; the
    // first member with it is then announced to "DLOG" of the window with event 12.
    void SelectById(std::int32_t id) override;
    bool CanTurnOn() override { return true; }
};

class TCloseButton : public TPictureButton {
    KV_DECLARE_CLASS(TCloseButton)

public:
    TCloseButton() = default;
    TCloseButton(const TCloseButton& other) = default;

    // The framework's handling, then the current screen closes (screen 0); handled.
    bool HandleMouseDown(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
};

class TCloseParentButton : public TButton {
    KV_DECLARE_CLASS(TCloseParentButton)

public:
    TCloseParentButton() = default;
    TCloseParentButton(const TCloseParentButton& other) = default;

    // Its own event number while enabled closes its window; no event goes on.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
};
