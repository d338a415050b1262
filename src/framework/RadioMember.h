#pragma once
// The events of a picture radio member (TRadioPictureButton, TOnOffRadioButton): 12, its
// own click, turns an off member on and goes on up the chain; 31 and 32 from the cluster
// turn it on and off and stop there. Answers whether the member still passes the event
// to its base class.

#include <cstdint>

#include "framework/Command.h"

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
