#pragma once
// Radio text lists: a column of text lines of which one (or none) is the selection. The
// selected line is drawn on a band of the cluster's selected colour, a line held down by
// the mouse on a band of its pressed colour (both colour ids of the view manager's nation
// colours). A click released inside a line selects it; one released outside changes
// nothing.
//
// The cluster keeps the selection as the tag of the selected line ("nada" for none); its
// base's selected-member field is not used. The screens read a line's user value (fRefCon):
// the difficulty level, the provider number.

#include <cstdint>
#include <string>

#include "framework/Cluster.h"
#include "framework/Ids.h"
#include "framework/StyledText.h"

class TRadioText;

class TRadioTextCluster : public TCluster {
    KV_DECLARE_CLASS(TRadioTextCluster)

public:
    static constexpr std::int32_t kNoSelection = MakeId("nada");
    // The gap between the lines that AddRadioText stacks.
    static constexpr std::int16_t kLineGap = 2;

    TRadioTextCluster() = default;
    TRadioTextCluster(const TRadioTextCluster& other) = default;

    // As a cluster, then no selection.
    void FinishCreate(std::int32_t context) override;
    // Event 13 from one of its lines selects that line (redrawn); then as a cluster.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    // Makes the line with that tag the selection: nothing when it already is, or when no
    // line has the tag and it is not kNoSelection. Each line whose flag changes is redrawn
    // at once when `redraw` is set.
    void SetSelection(std::int32_t tag, bool redraw);
    // A new line of the cluster's width at (0, top), enabled, with the tag, user value and
    // text; a top of -1 puts it kLineGap below the lowest line (0 in an empty cluster).
    TRadioText* AddRadioText(std::int32_t tag, std::int32_t userValue, const std::string& text, std::int16_t height,
                             std::int16_t top);
    // The selected line, null for none.
    TRadioText* SelectedLine();

    std::int32_t GetSelection() const { return fSelection; }
    std::int16_t GetPressedColor() const { return fPressedColor; }
    std::int16_t GetSelectedColor() const { return fSelectedColor; }
    void SetBandColors(std::int16_t pressed, std::int16_t selected) {
        fPressedColor = pressed;
        fSelectedColor = selected;
    }

private:
    std::int32_t fSelection = kNoSelection;
    std::int16_t fPressedColor = 0;
    std::int16_t fSelectedColor = 19;
};

class TRadioText : public TDropShadowText {
    KV_DECLARE_CLASS(TRadioText)

public:
    TRadioText() = default;
    TRadioText(const TRadioText& other) = default;

    // The band (pressed or selected) behind the text, then the text with its shadow.
    void Draw(const Rect& area) override;
    // On a dark band the letters are drawn light over a dark shadow, whatever colours the
    // screen chose for the line on its own ground; those colours come back afterwards.
    void DrawContents(const Rect& area, CDC* dc) override;
    // Asks for a redraw of the line and paints its window at once.
    virtual void RedrawNow();

    bool IsSelected() const { return fSelected; }
    void SetSelected(bool selected) { fSelected = selected; }

private:
    // The colour id of the band behind the line, or -1 when it stands on none.
    std::int16_t BandColor();

    bool fSelected = false;
};
