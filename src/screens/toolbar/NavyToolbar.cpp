/*
 * Turns clicks on the navy panel into orders for the task force selected on the ocean, which is
 * looked up again at each event and never stored here. A warship line keeps its own maximum and
 * picked count, and passes each accepted arrow step to the force as one ship more or fewer.
 * SetCounts is the way new totals reach a line; it also decides whether the line's picture and
 * arrows can be seen.
 */
#include "screens/toolbar/NavyToolbar.h"

#include <string>

#include "framework/Command.h"
#include "framework/Ids.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "map/Ocean.h"
#include "military/Ship.h"
#include "military/TaskForce.h"
#include "screens/map/MapScreenLink.h"
#include "screens/toolbar/BarDrawing.h"
#include "screens/toolbar/UnitToolbars.h"
#include "services/Services.h"

KV_IMPLEMENT_CLASS(TNavyToolbarCluster, TUberCluster)
KV_IMPLEMENT_CLASS(TShipFractionCluster, TCluster)
KV_IMPLEMENT_CLASS(TDisappearingButton, TPicture)

namespace {

TTaskForce* SelectedTaskForce() { return gOcean ? gOcean->fSelectedTaskForce : nullptr; }

} // namespace

// ---- the navy tool bar ---------------------------------------------------------------------------

void TNavyToolbarCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // An event without a source gets tag 0, which matches none of the commands and falls through
    // to the inherited handling.
    const std::int32_t tag = source ? source->GetId() : 0;
    if (eventNumber == kEventRadio && (tag == MakeId("agr0") || tag == MakeId("agr1") || tag == MakeId("agr2"))) {
        // The last character of the tag is the level: "agr2" ends in '2', so its low byte less '0'
        // gives 2.
        if (TTaskForce* force = SelectedTaskForce()) force->SetAggression((tag & 0xFF) - '0');
    } else if (eventNumber == kEventPicture && tag == MakeId("bomb")) {
        if (IViewMgr* views = Services().viewMgr) views->ShowNavyRoster();
    } else if (eventNumber == kEventPicture && (tag == MakeId("done") || tag == MakeId("dfnd"))) {
        // The ships are marked before the next unit is selected, since the order is meant for the
        // force selected at the time of the click. "done" passes true, "dfnd" false.
        if (TTaskForce* force = SelectedTaskForce()) force->MarkSelectedShips(tag == MakeId("done"));
        MapScreenOf(*this).SelectNextUnit();
    } else if (eventNumber == kEventPicture && tag == MakeId("next")) {
        MapScreenOf(*this).SelectNextUnit();
    }
    // Runs for handled commands too, so the cluster still sees every click.
    TUberCluster::DoEvent(eventNumber, source, data);
}

void TNavyToolbarCluster::SelectById(std::int32_t id) {
    TUberCluster::SelectById(id);
    TView* member = FindSubView(id);
    // FindSubView can also find a view nested deeper; only a direct member of this cluster is
    // announced to the overview.
    if (member == nullptr || member->GetSuperView() != this) return;
    TWindow* window = GetWindow();
    if (TView* overview = window ? window->FindSubView(MakeId("DOOG")) : nullptr)
        overview->DoEvent(kEventRadio, member, nullptr);
}

// ---- a warship line -------------------------------------------------------------------------------

int TShipFractionCluster::Line() const { return fId - MakeId("cls0"); }

void TShipFractionCluster::FinishCreate(std::int32_t context) {
    TCluster::FinishCreate(context);
    TWindow* window = GetWindow();
    fMain = window ? window->FindSubView(MakeId("main")) : nullptr;
    fArrows = dynamic_cast<TNumberedArrowButton*>(FindSubView(MakeId("arro")));
    const int line = Line();
    // The range check keeps a cluster whose tag is not "cls0".."cls3" from asking for a line that
    // does not exist; it is treated as having no class and gets hidden.
    const std::int16_t shipClass = line >= 0 && line < 4 ? NewestShipClassOfLine(static_cast<std::int16_t>(line)) : 0;
    if (auto* ship = dynamic_cast<TPicture*>(FindSubView(MakeId("ship"))); ship && shipClass > 0)
        ship->SetPicture(static_cast<std::int16_t>(kFirstShipPicture + shipClass), false);
    SetShown(shipClass > 0, false);
    fMaximum = 1;
    SetCounts(0, -1);
}

void TShipFractionCluster::SetCounts(std::int16_t maximum, std::int16_t count) {
    // Only a crossing between zero and positive touches visibility: going from 0 to 3 shows the
    // two parts, going from 3 to 5 leaves them alone.
    if ((fMaximum > 0) != (maximum > 0)) {
        for (const std::int32_t tag : {MakeId("ship"), MakeId("arro")})
            if (TView* view = FindSubView(tag)) view->SetShown(maximum > 0, true);
    }
    fMaximum = maximum;
    fCount = maximum;
    // A negative count means all ships are picked: (4, -1) gives 4 of 4, while (4, 2) gives 2 of
    // 4.
    if (count >= 0) fCount = count;
    if (fMaximum > 0) ShowCount();
    ForceRedraw();
}

void TShipFractionCluster::ShowCount() {
    if (fArrows) fArrows->SetNumber(fCount, true);
}

void TShipFractionCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    const bool more = eventNumber == kArrowUpEvent;
    if (!more && eventNumber != kArrowDownEvent) {
        TCluster::DoEvent(eventNumber, source, data);
        return;
    }
    // A step past either end is swallowed, so neither the count nor the task force changes and the
    // two stay in step.
    if (more ? fCount >= fMaximum : fCount <= 0) return;
    fCount = static_cast<std::int16_t>(fCount + (more ? 1 : -1));
    ShowCount();
    if (TTaskForce* force = SelectedTaskForce()) force->SelectOneOfLine(Line(), more);
}

void TShipFractionCluster::DrawMaximum() {
    if (fMaximum < 1) return;
    UseTextStyle(0, 12, 5);
    const std::string text = std::to_string(fMaximum);
    // Centres the number on x = 80: a text 12 pixels wide starts at 74.
    const auto x = static_cast<std::int16_t>(80 - StringWidth(text) / 2);
    constexpr std::int16_t kBaseline = 46;
    DrawShadowedText(text, Point{x + 1, kBaseline + 1}, 0, Point{x, kBaseline}, 5);
}

void TShipFractionCluster::Draw(const Rect&) { DrawMaximum(); }

void TShipFractionCluster::DrawContents(const Rect& area, CDC* dc) {
    TCluster::DrawContents(area, dc);
    // The ship's picture covers the cluster: the number goes over it once more.
    if (!gDrawingEnabled || !IsVisible() || fMaximum < 1 || !Focus()) return;
    if (BeginDrawing(dc)) {
        DrawMaximum();
        EndDrawing(dc);
    }
}

// ---- the disappearing button ----------------------------------------------------------------------

void TDisappearingButton::SetValue(std::int32_t value, bool redraw) {
    if (value == fValue) return;
    fValue = value;
    // Shown without a redraw here, because the repaint below has to go through the superview.
    SetShown(value == 0, false);
    if (!redraw || GetSuperView() == nullptr) return;
    Rect frame;
    GetFrame(frame);
    // The superview is invalidated rather than the picture, because once the picture is hidden it
    // is the background behind it that must be painted.
    GetSuperView()->InvalidateRect(&frame);
    TView* root = this;
    while (root->GetSuperView() != nullptr) root = root->GetSuperView();
    // Updating from the topmost view paints the change now instead of at some later update.
    root->Update();
}
