/*
 * Implements picture toggles whose on state is simply their visibility, and a radio variant that a
 * click can only turn on. A click passes the enabled test and the cluster's veto, changes the
 * state through the virtual SetOn, and is then announced to the superview. Turn-off events arrive
 * through DoEvent and use the same SetOn, so a subclass can block or extend both paths there.
 */
#include "framework/ToggleButton.h"

#include <algorithm>
#include <array>

#include "framework/Command.h"
#include "framework/Ids.h"
#include "gfx/Dib.h"

KV_IMPLEMENT_CLASS(TUberCluster, TCluster)
KV_IMPLEMENT_CLASS(TToggleButton, TPicture)
KV_IMPLEMENT_CLASS(TPictureRadioButton, TToggleButton)

namespace {

// Toggles whose cluster hears of it when they are turned off while on.
constexpr std::array kTellClusterIds{MakeId("alli"), MakeId("empi"), MakeId("fGP0"), MakeId("fGP1"),
                                     MakeId("fGP2"), MakeId("fGP3"), MakeId("fGP4"), MakeId("fGP5"),
                                     MakeId("fGP6"), MakeId("nonA"), MakeId("rela"), MakeId("tpol"),
                                     MakeId("war ")};
// Toggles of the cluster 'uClu' that also hide when turned off.
constexpr std::array kHideIds{MakeId("dfnd"), MakeId("done"), MakeId("latr"), MakeId("move"), MakeId("opt1"),
                              MakeId("opt2"), MakeId("opt3"), MakeId("opt4"), MakeId("opt5")};

template <std::size_t N> bool IsOneOf(std::int32_t id, const std::array<std::int32_t, N>& ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// Asked before a click turns a toggle on; an override returning false vetoes it.
bool TUberCluster::CanTurnOn() { return true; }

// --- TToggleButton ------------------------------------------------------------------------

TUberCluster* TToggleButton::Cluster() const { return dynamic_cast<TUberCluster*>(GetSuperView()); }

// There is no separate flag, so hiding or showing the view by other means also changes its state.
bool TToggleButton::IsOn() { return IsVisible(); }

void TToggleButton::SetOn(bool on, bool redraw) {
    SetShown(on, redraw);
    if (on) {
        // The cluster is told only when a toggle goes on, and after it is shown.
        if (TUberCluster* cluster = Cluster()) cluster->SelectById(GetId());
    }
    if (Focus()) Redraw(nullptr);
}

bool TToggleButton::HandleMouseDown(Point, InputEventRecord*, std::int32_t, std::int32_t) {
    if (!IsEnabled()) return false;
    TUberCluster* cluster = Cluster();
    // Taken before SetOn changes it, since the event sent below depends on the old state.
    const bool on = IsOn();
    // A vetoed click still counts as handled, but changes nothing and sends no event.
    if (!on && cluster && !cluster->CanTurnOn()) return true;
    SetOn(!on, true);
    if (TView* superview = GetSuperView()) superview->HandleEvent(on ? kEventToggleOff : kEventToggleOn, this, nullptr);
    return true;
}

void TToggleButton::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    switch (eventNumber) {
    case kEventTurnOff: {
        TView* superview = GetSuperView();
        // Must precede SetOn, after which IsOn would be false and the superview would never be
        // told.
        if (superview && IsOn() && IsOneOf(GetId(), kTellClusterIds)) superview->HandleEvent(kEventTurnOff, this, nullptr);
        SetOn(false, true);
        // SetOn is virtual and a disabled radio button ignores it; calling SetShown directly hides
        // such a toggle all the same.
        if (superview && superview->GetId() == MakeId("uClu") && IsOneOf(GetId(), kHideIds)) SetShown(false, true);
        break;
    }
    // Consumed here without effect, so the base class does not see it.
    case kEventTurnOn: break;
    default: TPicture::DoEvent(eventNumber, source, data); break;
    }
}

// --- TPictureRadioButton ------------------------------------------------------------------

void TPictureRadioButton::SetEnable(bool enabled, bool redraw) {
    // A nonzero fRefCon holds the picture for the other enabled state. With picture 100 and
    // fRefCon 200, disabling shows 200 and keeps 100; enabling swaps them back. Repeating the same
    // state must not swap, hence the comparison.
    if (enabled != IsEnabled() && fRefCon != 0) {
        const std::int16_t previous = fPictureId;
        SetPicture(static_cast<std::int16_t>(fRefCon), false);
        fRefCon = previous;
        FitToPicture(true);
        // The picture is visible while disabled and hidden once enabled. SetShown is used because
        // SetOn would be ignored while disabled and would inform the cluster.
        SetShown(!enabled, redraw);
    }
    // Comes last because the test above needs the old enabled state.
    TToggleButton::SetEnable(enabled, redraw);
}

bool TPictureRadioButton::HandleMouseDown(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    // A button already on reports the click as not handled, so a click never turns it off.
    if (IsOn() || !IsEnabled()) return false;
    return TToggleButton::HandleMouseDown(point, event, a, b);
}

void TPictureRadioButton::SetOn(bool on, bool redraw) {
    if (!IsEnabled()) return;
    TToggleButton::SetOn(on, redraw);
}

void TPictureRadioButton::FitToPicture(bool redraw) {
    // Without a loaded picture the frame stays as it is; otherwise the top left corner is kept and
    // only the size follows the picture.
    if (!fPicture) return;
    const Rect frame = Rect::FromSize(fLocation.h, fLocation.v, fPicture->Width(), fPicture->Height());
    SetFrame(frame, redraw);
}
