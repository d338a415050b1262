#pragma once
// Small picture widgets of the city and map screens that show a count or a unit.
//
// TPlacard: a workforce or goods picture with its count at the bottom centre, hidden while
// the count is 0. TCivilianButton: a radio member that draws a civilian's 64 x 64 figure
// over its picture. THQButton: a radio-style picture button with four pictures (normal,
// on, and two states) and a state that can also disable it.

#include <cstdint>

#include "framework/Picture.h"
#include "framework/UpDownPictureButton.h"

class TCivUnit;

class TPlacard : public TPicture {
    KV_DECLARE_CLASS(TPlacard)

public:
    TPlacard() = default;
    TPlacard(const TPlacard& other) = default;

    // Shown exactly when the count is not 0.
    void FinishCreate(std::int32_t context) override;
    // The picture, then the count over its shadow at the bottom centre.
    void Draw(const Rect& area) override;
    // Nothing when unchanged; 0 hides the placard, a count after 0 shows it; with redraw
    // the number's area is invalidated.
    virtual void SetCount(std::int16_t count, bool redraw);

    std::int16_t GetCount() const { return fCount; }
    // Where the count starts for a placard `width` wide: width / 2 - 2 below 10, - 6 below
    // 100, else - 10.
    static std::int16_t CountLeft(std::int16_t count, std::int16_t width);
    // The area of the number in a placard of that size.
    static Rect NumberArea(Point size);

private:
    std::int16_t fCount = 0;
};

class TCivilianButton : public TRadioPictureButton {
    KV_DECLARE_CLASS(TCivilianButton)

public:
    static constexpr int kFigureSize = 64;

    TCivilianButton() = default;
    TCivilianButton(const TCivilianButton& other) = default;

    // The picture while enabled, then the unit's figure.
    void Draw(const Rect& area) override;
    // The unit shown (not owned); null hides the button, a unit shows and enables it.
    virtual void SetUnit(TCivUnit* unit);

    TCivUnit* GetUnit() const { return fUnit; }
    std::int16_t GetSpriteOffset() const { return fSpriteOffset; }

private:
    std::int16_t fSpriteOffset = 0;
    TCivUnit* fUnit = nullptr;
};

class THQButton : public TPicture {
    KV_DECLARE_CLASS(THQButton)

public:
    THQButton() = default;
    THQButton(const THQButton& other) = default;

    // 12 turns it on (while enabled) and tells the cluster; 31 on, 32 off.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // The four pictures from the template's picture p: p, p + 1, p + 2, p + 3.
    void FinishCreate(std::int32_t context) override;
    // On shows picture p + 1, off the picture of the state.
    void SetValue(std::int32_t value, bool redraw) override;
    virtual void SetOnIfEnabled(std::int32_t value, bool redraw);
    // The state (0, 1 or 2): off, the state's picture, disabled in state 2.
    virtual void SetState(std::int16_t state);

    std::int16_t GetState() const { return fState; }

private:
    std::int16_t StatePicture() const;

    std::int16_t fPictures[4] = {-1, -1, -1, -1};
    std::int16_t fState = 0;
};
