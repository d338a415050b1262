#pragma once
// Toggles of the trade-policy and diplomacy dialogs. They switch toggle buttons on and off
// among themselves and change no game data; the dialog that holds them reads the toggles.
//
// TDipDlgCluster lets a member turn on only while the dialog's "subs" (or, when there is
// one, "sanc") is on. TTradePolicyCluster turns all its members and those of the dialog's
// "clus" off when one of its toggles is clicked off. TBoycottButton turning on first turns
// every member of "clus" off. T2PictToggleButton shows one of two pictures (the other is
// kept in its user value) and is on while the shown number is not below the other.

#include <cstdint>

#include "framework/ToggleButton.h"

class TDipDlgCluster : public TUberCluster {
    KV_DECLARE_CLASS(TDipDlgCluster)

public:
    TDipDlgCluster() = default;
    TDipDlgCluster(const TDipDlgCluster& other) = default;
    bool CanTurnOn() override;
};

class TTradePolicyCluster : public TUberCluster {
    KV_DECLARE_CLASS(TTradePolicyCluster)

public:
    TTradePolicyCluster() = default;
    TTradePolicyCluster(const TTradePolicyCluster& other) = default;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
};

class TBoycottButton : public TToggleButton {
    KV_DECLARE_CLASS(TBoycottButton)

public:
    TBoycottButton() = default;
    TBoycottButton(const TBoycottButton& other) = default;
    void SetOn(bool on, bool redraw) override;
};

class T2PictToggleButton : public TToggleButton {
    KV_DECLARE_CLASS(T2PictToggleButton)

public:
    T2PictToggleButton() = default;
    T2PictToggleButton(const T2PictToggleButton& other) = default;
    bool IsOn() override;
    // Swaps the pictures when the state asked differs; always invalidates the view. It is
    // neither hidden nor shown, and its cluster does not select it.
    void SetOn(bool on, bool redraw) override;
};
