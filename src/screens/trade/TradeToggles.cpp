/*
 * Links the toggles of one dialog by looking views up by tag through the parent or the window, so
 * no pointers between them are kept. A policy toggle going off and a boycott button going on both
 * end in the same clearing of the window's "clus". The two-picture button stores no flag: its
 * state is which of two numbers is shown and which lies in the user value.
 */
#include "screens/trade/TradeToggles.h"

#include "framework/Ids.h"
#include "framework/Window.h"
#include "port/plat/Failure.h"

KV_IMPLEMENT_CLASS(TDipDlgCluster, TUberCluster)
KV_IMPLEMENT_CLASS(TTradePolicyCluster, TUberCluster)
KV_IMPLEMENT_CLASS(TBoycottButton, TToggleButton)
KV_IMPLEMENT_CLASS(T2PictToggleButton, TToggleButton)

namespace {

constexpr std::int32_t kToggleTurnedOff = 103;

// The dialog's "clus" turned all off; a missing one is reported.
void ClearDialogCluster(TView& view) {
    TWindow* window = view.GetWindow();
    auto* cluster = window ? dynamic_cast<TCluster*>(window->FindSubView(MakeId("clus"))) : nullptr;
    if (!cluster) {
        ReportNilPointer(__FILE__, __LINE__);
        return;
    }
    cluster->SelectById(kBlankId);
}

bool ToggleOn(TView* above, std::int32_t tag) {
    auto* toggle = above ? dynamic_cast<TToggleButton*>(above->FindSubView(tag)) : nullptr;
    return toggle && toggle->IsOn();
}

} // namespace

bool TDipDlgCluster::CanTurnOn() {
    TView* above = GetSuperView();
    // "subs" must exist, while a missing "sanc" just counts as off.
    if (!above || !above->FindSubView(MakeId("subs"))) {
        ReportNilPointer(__FILE__, __LINE__);
        return false;
    }
    return ToggleOn(above, MakeId("subs")) || ToggleOn(above, MakeId("sanc"));
}

void TTradePolicyCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kToggleTurnedOff) {
        SelectById(kBlankId);
        ClearDialogCluster(*this);
        return;
    }
    TUberCluster::DoEvent(eventNumber, source, data);
}

void TBoycottButton::SetOn(bool on, bool redraw) {
    // Cleared before the button's own switch, so that the clearing cannot undo it.
    if (on) ClearDialogCluster(*this);
    TToggleButton::SetOn(on, redraw);
}

bool T2PictToggleButton::IsOn() { return GetPictureId() >= static_cast<std::int16_t>(fRefCon); }

void T2PictToggleButton::SetOn(bool on, bool) {
    const std::int16_t shown = GetPictureId();
    const auto other = static_cast<std::int16_t>(fRefCon);
    // With 5 shown and 4 kept the button is on; turning it off shows 4 and keeps 5. Equal numbers
    // count as on and are not swapped.
    if ((!on && shown > other) || (on && shown < other)) {
        SetPicture(other, false);
        fRefCon = shown;
    }
    if (Focus()) Redraw(nullptr);
}
