/*
 * Keeps picture widgets in step with a count, a civilian or a state that is pushed into them. Each
 * setter stores the value and settles at once what follows from it: visibility, enabling or the
 * picture number. Drawing later works from the stored fields, so a widget shows a change in the
 * game after its setter has been called again.
 */
#include "screens/toolbar/UnitButtons.h"

#include <string>

#include "framework/Command.h"
#include "framework/Ids.h"
#include "framework/TextStyles.h"
#include "gfx/QuickDraw.h"
#include "map/MapMgr.h"
#include "map/Unit.h"
#include "screens/MacViewMgr.h"
#include "screens/toolbar/BarDrawing.h"

KV_IMPLEMENT_CLASS(TPlacard, TPicture)
KV_IMPLEMENT_CLASS(TCivilianButton, TRadioPictureButton)
KV_IMPLEMENT_CLASS(THQButton, TPicture)

// --- the placard --------------------------------------------------------------------------------

std::int16_t TPlacard::CountLeft(std::int16_t count, std::int16_t width) {
    // The start moves left as digits are added, which keeps the number near the middle: in a
    // placard 40 wide, 7 starts at 18, 42 at 14 and 100 at 10.
    const int middle = width / 2;
    return static_cast<std::int16_t>(count < 10 ? middle - 2 : count < 100 ? middle - 6 : middle - 10);
}

Rect TPlacard::NumberArea(Point size) {
    // A band 20 wide and 11 high around the middle: a placard of 40 by 50 gives 10..30 across and
    // 38..49 down.
    const auto left = static_cast<std::int16_t>(size.h / 2 - 10);
    return Rect{left, static_cast<std::int16_t>(size.v - 12), static_cast<std::int16_t>(left + 20),
                static_cast<std::int16_t>(size.v - 1)};
}

void TPlacard::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    SetShown(fCount != 0, true);
}

void TPlacard::SetCount(std::int16_t count, bool redraw) {
    if (count == fCount) return;
    if (count == 0) {
        SetShown(false, true);
    } else if (fCount == 0) {
        SetShown(true, redraw);
    }
    // Stored after the tests above, which need the old count to tell a first appearance from a
    // mere change.
    fCount = count;
    if (redraw) {
        const Rect area = NumberArea(fSize);
        InvalidateRect(&area);
    }
}

void TPlacard::Draw(const Rect& area) {
    TPicture::Draw(area);
    UseTextStyle(0, 9, 5);
    const std::string text = std::to_string(fCount);
    const std::int16_t x = CountLeft(fCount, fSize.h);
    const auto y = static_cast<std::int16_t>(fSize.v - 2);
    DrawShadowedText(text, Point{static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 1)}, 0, Point{x, y}, 5);
    RGBForeColor(0x000000);
}

// --- the civilian button -------------------------------------------------------------------------

void TCivilianButton::SetUnit(TCivUnit* unit) {
    SetEventNumber(kEventRadio);
    fUnit = unit;
    if (!unit) {
        SetShown(false, true);
        return;
    }
    SetShown(true, false);
    SetEnable(true, false);
    // Draw uses this cached offset and does not ask the unit, so a unit whose figure changes has
    // to be set again.
    fSpriteOffset = gMapMgr ? static_cast<std::int16_t>(gMapMgr->UnitSpriteOffsetOf(*unit)) : std::int16_t{0};
}

void TCivilianButton::Draw(const Rect& area) {
    if (IsEnabled()) TRadioPictureButton::Draw(area);
    GWorldPtr strip = gMacViewMgr ? gMacViewMgr->fTileArtWorld2 : nullptr; // the map's unit cells
    const Rect source{fSpriteOffset, 0, static_cast<std::int16_t>(fSpriteOffset + kFigureSize), kFigureSize};
    CopyWorldPart(*this, strip, source, Rect{0, 2, kFigureSize, kFigureSize + 2}, true);
    SetBackColorValue(PmBackColor(kBarBackIndex));
}

// --- the HQ button ---------------------------------------------------------------------------------

void THQButton::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    const std::int16_t p = fPictureId;
    // With template picture 500 the set is 500..503: 501 is on, and off is 500 in state 0, 502 in
    // state 1 and 503 in any other state.
    for (int i = 0; i < 4; ++i) fPictures[i] = static_cast<std::int16_t>(p + i);
    fState = 0;
    SetEventNumber(kEventRadio);
}

std::int16_t THQButton::StatePicture() const {
    switch (fState) {
    case 0: return fPictures[0];
    case 1: return fPictures[2];
    default: return fPictures[3];
    }
}

void THQButton::SetValue(std::int32_t value, bool redraw) {
    if (value == fValue) return;
    fValue = value;
    SetPicture(value != 0 ? fPictures[1] : StatePicture(), true);
    if (redraw) Update();
}

void THQButton::SetOnIfEnabled(std::int32_t value, bool redraw) {
    if (IsEnabled()) SetValue(value, redraw);
}

void THQButton::SetState(std::int16_t state) {
    fState = state;
    // Written directly because SetValue returns early when the button is already off, and the new
    // state's picture must be set in that case too.
    fValue = 0;
    SetPicture(StatePicture(), true);
    SetEnable(state != 2, false);
}

void THQButton::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    switch (eventNumber) {
    case kEventRadio:
        // A disabled button stays off here, yet the event is still passed on below. The turn-on
        // and turn-off events skip the enabled test.
        if (fValue == 0) SetOnIfEnabled(1, true);
        TPicture::DoEvent(eventNumber, source, data);
        break;
    case kEventTurnOn: SetValue(1, true); break;
    case kEventTurnOff: SetValue(0, true); break;
    default: TPicture::DoEvent(eventNumber, source, data); break;
    }
}
