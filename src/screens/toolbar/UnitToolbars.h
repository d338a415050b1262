#pragma once
// The map screen's unit panels and their small widgets, as the screen's template places
// them: the army panel "uarm" (TArmyToolbar) with its placards (TArmyPlacard) and numbered
// arrows (TNumberedArrowButton), the civilian panel "uciv" (TCivToolbar) with its
// description card (TCivDescription). For now each is its base class under its own name:
// the panels pass their members' events on as their bases do, the card and the placards
// draw nothing of their own.

#include "framework/Cluster.h"
#include "framework/Control.h"
#include "framework/Picture.h"
#include "framework/View.h"
#include "screens/toolbar/ToolBarCluster.h"

class TArmyToolbar : public TUnitToolbarCluster {
    KV_DECLARE_CLASS(TArmyToolbar)

public:
    TArmyToolbar() = default;
    TArmyToolbar(const TArmyToolbar& other) = default;
};

class TCivToolbar : public TCluster {
    KV_DECLARE_CLASS(TCivToolbar)

public:
    TCivToolbar() = default;
    TCivToolbar(const TCivToolbar& other) = default;
};

class TCivDescription : public TView {
    KV_DECLARE_CLASS(TCivDescription)

public:
    TCivDescription() = default;
    TCivDescription(const TCivDescription& other) = default;
};

class TArmyPlacard : public TPicture {
    KV_DECLARE_CLASS(TArmyPlacard)

public:
    TArmyPlacard() = default;
    TArmyPlacard(const TArmyPlacard& other) = default;
};

class TNumberedArrowButton : public TControl {
    KV_DECLARE_CLASS(TNumberedArrowButton)

public:
    TNumberedArrowButton() = default;
    TNumberedArrowButton(const TNumberedArrowButton& other) = default;
};
