#pragma once
// The events of a picture radio member (TRadioPictureButton, TOnOffRadioButton): 12, its
// own click, turns an off member on and goes on up the chain; 31 and 32 from the cluster
// turn it on and off and stop there. Answers whether the member still passes the event
// to its base class.
//
// RadioMemberTrack follows a press on a member. A member that was on when pressed stays on
// when the pointer is dragged off it, and when the press is released outside: the cluster
// still counts it chosen, so its look must not say "off". (The control's own tracking shows
// every control released while the pointer is outside.)

#include <cstdint>

#include "framework/Command.h"
#include "gfx/QDTypes.h"

template <class Member>
bool RadioMemberEvent(Member& member, std::int32_t eventNumber, bool redraw) {
    switch (eventNumber) {
    case kEventRadio:
        if (member.GetValue() == 0) member.SetOnIfEnabled(1, redraw);
        return true;
    case kEventTurnOn: member.SetOnIfEnabled(1, redraw); return false;
    case kEventTurnOff: member.SetOnIfEnabled(0, redraw); return false;
    default: return true;
    }
}

// `baseTrack` runs the base class's TrackMouse; `valueAtPress` is the member's own record of
// its value when the press began.
template <class Member, class BaseTrack>
void RadioMemberTrack(Member& member, std::int32_t& valueAtPress, std::int32_t phase, Point current,
                      BaseTrack&& baseTrack) {
    if (phase == 0) valueAtPress = member.GetValue();
    const bool releasedInside = phase == 2 && member.ContainsPoint(current);
    baseTrack();
    // A release inside announced the click, and what answered it may have freed the member.
    if (releasedInside) return;
    if (valueAtPress != 0 && member.GetValue() == 0) member.SetValue(valueAtPress, true);
}
