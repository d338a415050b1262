#pragma once
// The developer's set-up dialogs.
//
// TGameSetupDialog: a row "GP0 ".."GP6 " per great power with the number fields "play"
// (the player type), "inte", "fore" and "defe" (the ministers' personalities, counted from
// 1 as the items of a menu), and the boxes "mult" (a network game) and "edit" (the fixed
// map). Closing hands the record to the simulation manager; a row or field that is
// missing keeps what the simulation manager has. An unticked "edit" never clears a fixed
// map chosen before.
//
// TAutomatedPlayDialog: the number field "num " is the count of turns played without
// stopping; a count above 0 starts play at once.
//
// Neither changes anything in a network game.

#include <cstdint>

#include "engine/SimMgr.h"
#include "framework/DialogView.h"

class TGameSetupDialog : public TDialogView {
    KV_DECLARE_CLASS(TGameSetupDialog)

public:
    TGameSetupDialog() = default;
    TGameSetupDialog(const TGameSetupDialog& other) = default;
    // Shows the simulation manager's set-up in the fields.
    virtual void Fill();
    // The set-up the fields give, over the simulation manager's.
    GameSetup ReadSetup();
    void Close() override;
};

class TAutomatedPlayDialog : public TDialogView {
    KV_DECLARE_CLASS(TAutomatedPlayDialog)

public:
    TAutomatedPlayDialog() = default;
    TAutomatedPlayDialog(const TAutomatedPlayDialog& other) = default;
    void Close() override;
};
