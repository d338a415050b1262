#pragma once
// Around the battlefield: the battle's tool bar, the frame picture of the battle screen
// and the window that closes a battle.
//
// TTacticalToolbar holds the battle's buttons ("auto", "done", "retr", "targ" go to the
// battle, "help" opens the screen's briefing) and two unit pictures: "curr" the current
// unit, "tpic" the unit under the cursor. Each shows the unit's cell of the unit sheet that
// the battle view lends it, and is hidden when there is no such unit.
//
// TTacMapUberPicture is the frame of the battle screen: it keeps its battle view "DLOG"
// and passes the edge scroll to it.
//
// TTacticalAdiosPicture is the content of the end-of-battle window: the outcome picture,
// the heading "titl", the place "loca", the casualties "info" and "okay".

#include <cstdint>

#include "framework/Cluster.h"
#include "framework/Picture.h"
#include "military/TacticalView.h"
#include "screens/map/MapUberPicture.h"

class TTacticalBattle;
class TTacticalBattleView;
class TTacticalUnit;

class TTacticalToolbar : public TCluster {
    KV_DECLARE_CLASS(TTacticalToolbar)

public:
    // The list and entries of the buttons' hover texts.
    static constexpr std::int16_t kHelpList = 10045;

    TTacticalToolbar() = default;
    TTacticalToolbar(const TTacticalToolbar& other) = default;

    // The buttons' hover texts; the tool bar and its holder have none.
    void FinishCreate(std::int32_t context) override;
    // A button's click (event 10): "auto", "done", "retr", "targ" to the battle, "help" to
    // the briefing; then as a cluster.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // As a cluster, then the units' cells over "curr" and "tpic" while they are shown.
    void DrawContents(const Rect& area, CDC* dc) override;

    // The battle and the unit sheet of the battle view (not owned).
    void SetBattle(TTacticalBattle* battle, GWorldPtr unitSheet);
    virtual void SetCurrentUnit(const TTacticalUnit* unit);
    virtual void SetTargetUnit(const TTacticalUnit* unit);

    TTacticalBattle* Battle() const { return fBattle; }
    const TTacticalUnit* CurrentUnit() const { return fCurrent; }
    const TTacticalUnit* TargetUnit() const { return fTarget; }

private:
    void ShowUnitIn(std::int32_t tag, const TTacticalUnit* unit);

    TTacticalBattle* fBattle = nullptr;
    const TTacticalUnit* fCurrent = nullptr;
    GWorldPtr fUnitSheet = nullptr;
    const TTacticalUnit* fTarget = nullptr;
};

class TTacMapUberPicture : public TMapUberUberPicture {
    KV_DECLARE_CLASS(TTacMapUberPicture)

public:
    TTacMapUberPicture() = default;
    TTacMapUberPicture(const TTacMapUberPicture& other) = default;

    // The frame's set-up, then it keeps "DLOG".
    void FinishCreate(std::int32_t context) override;
    // To the battle view's scroll step; nothing without one.
    void EdgeScroll(std::int32_t flags) override;

    TTacticalBattleView* BattleView() const { return fBattleView; }

private:
    TTacticalBattleView* fBattleView = nullptr;
};

class TTacticalAdiosPicture : public TPicture {
    KV_DECLARE_CLASS(TTacticalAdiosPicture)

public:
    TTacticalAdiosPicture() = default;
    TTacticalAdiosPicture(const TTacticalAdiosPicture& other) = default;

    // The three texts' styles, centred.
    void FinishCreate(std::int32_t context) override;
    // "okay" dismisses the window with "okay".
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    // The outcome picture and the three texts.
    void Fill(const TBattleEndTexts& texts);
};
