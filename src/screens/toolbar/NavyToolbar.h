#pragma once
// The navy panel "unav" of the map screen and its small parts.
//
// TNavyToolbarCluster carries the commands for the task force selected on the map (the
// ocean's selection): the aggression radio buttons "agr0".."agr2", the roster button
// "bomb", "done" and "dfnd" (mark the picked ships done or defending, then go on to the
// next unit) and "next".
//
// TShipFractionCluster ("cls0".."cls3") is one warship line: the picture "ship" of the
// newest class of the line (picture 1510 + class), the arrows "arro" and the count of
// ships of the line in the task force. The arrows pick one ship more or fewer for the
// next order. A line without an available class stays hidden.
//
// TDisappearingButton is a picture shown while its value is 0 and hidden otherwise.

#include <cstdint>

#include "framework/Cluster.h"
#include "framework/Picture.h"
#include "framework/ToggleButton.h"

class TNumberedArrowButton;
class TTaskForce;

class TNavyToolbarCluster : public TUberCluster {
    KV_DECLARE_CLASS(TNavyToolbarCluster)

public:
    TNavyToolbarCluster() = default;
    TNavyToolbarCluster(const TNavyToolbarCluster& other) = default;

    // The members' commands, then the inherited handling.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // As the cluster's; then, when a member has the id, the window's overview map "DOOG"
    // gets event 12 from that member.
    void SelectById(std::int32_t id) override;
    bool CanTurnOn() override { return true; }
};

class TShipFractionCluster : public TCluster {
    KV_DECLARE_CLASS(TShipFractionCluster)

public:
    static constexpr std::int16_t kFirstShipPicture = 1510;

    TShipFractionCluster() = default;
    TShipFractionCluster(const TShipFractionCluster& other) = default;

    // Finds "main", "ship" and "arro"; shows the newest class of the line (the cluster is
    // hidden when the line has none) and hides the picture and arrows until a task force
    // is shown.
    void FinishCreate(std::int32_t context) override;
    // 100 picks one more ship of the line (up to the maximum), 101 one fewer (down to 0);
    // other events as the cluster.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // The maximum as a number at (80, 46), over the ship's picture.
    void Draw(const Rect& area) override;
    void DrawContents(const Rect& area, CDC* dc) override;

    // The row's ships (maximum) and those picked (count): when the maximum crosses between
    // 0 and positive, the picture "ship" and the arrows "arro" are shown (positive) or
    // hidden; maximum and count take the maximum, then the count when it is 0 or more;
    // with a positive maximum the arrows show the count.
    virtual void SetCounts(std::int16_t maximum, std::int16_t count);

    // The warship line 0..3: the tag after "cls".
    int Line() const;
    std::int16_t GetMaximum() const { return fMaximum; }
    std::int16_t GetCount() const { return fCount; }

private:
    void ShowCount();
    void DrawMaximum();

    TView* fMain = nullptr;
    TNumberedArrowButton* fArrows = nullptr;
    // One until the first SetCounts, so that (0, -1) hides the row's picture and arrows.
    std::int16_t fMaximum = 1;
    std::int16_t fCount = 0;
};

class TDisappearingButton : public TPicture {
    KV_DECLARE_CLASS(TDisappearingButton)

public:
    TDisappearingButton() = default;
    TDisappearingButton(const TDisappearingButton& other) = default;

    // Nothing when unchanged; else stores the value, hides the picture while it is non-zero
    // and shows it while it is 0; with redraw, the place is repainted at once.
    void SetValue(std::int32_t value, bool redraw) override;
};
