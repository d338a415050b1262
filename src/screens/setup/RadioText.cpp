#include "screens/setup/RadioText.h"

#include <algorithm>

#include "screens/ViewMgr.h"
#include "gfx/QuickDraw.h"

KV_IMPLEMENT_CLASS(TRadioTextCluster, TCluster)
KV_IMPLEMENT_CLASS(TRadioText, TDropShadowText)

namespace {

// The lines of the cluster, in subview order.
template <typename Visit>
void ForEachLine(TView& cluster, Visit visit) {
    TSubViewIterator it(&cluster);
    for (TView* sub = it.First(); it.More(); sub = it.Next())
        if (auto* line = dynamic_cast<TRadioText*>(sub)) visit(*line);
}

} // namespace

// --- TRadioTextCluster ---------------------------------------------------------------------

void TRadioTextCluster::FinishCreate(std::int32_t context) {
    TCluster::FinishCreate(context);
    fSelection = kNoSelection;
}

void TRadioTextCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kEventStaticText) {
        auto* line = dynamic_cast<TRadioText*>(source);
        if (line && line->GetSuperView() == this) SetSelection(line->GetId(), true);
    }
    TCluster::DoEvent(eventNumber, source, data);
}

void TRadioTextCluster::SetSelection(std::int32_t tag, bool redraw) {
    if (tag == fSelection) return;
    if (tag != kNoSelection) {
        bool found = false;
        ForEachLine(*this, [&](TRadioText& line) { found = found || line.GetId() == tag; });
        if (!found) return;
    }
    fSelection = tag;
    ForEachLine(*this, [&](TRadioText& line) {
        const bool selected = line.GetId() == fSelection;
        if (selected == line.IsSelected()) return;
        line.SetSelected(selected);
        if (redraw) line.RedrawNow();
    });
}

TRadioText* TRadioTextCluster::AddRadioText(std::int32_t tag, std::int32_t userValue, const std::string& text,
                                            std::int16_t height, std::int16_t top) {
    std::int32_t at = top;
    if (top == -1) {
        at = 0;
        ForEachLine(*this, [&](TRadioText& line) {
            at = std::max<std::int32_t>(at, line.GetLocation().v + line.GetSize().v + kLineGap);
        });
    }
    auto* line = new TRadioText();
    line->IStaticText(this, Point{0, static_cast<std::int16_t>(at)}, Point{GetSize().h, height}, 5, 5, -1, 1);
    line->SetId(tag);
    line->fRefCon = userValue;
    line->SetText(text, true);
    line->SetEnable(true, false);
    return line;
}

TRadioText* TRadioTextCluster::SelectedLine() {
    TRadioText* selected = nullptr;
    ForEachLine(*this, [&](TRadioText& line) {
        if (!selected && line.GetId() == fSelection) selected = &line;
    });
    return selected;
}

// --- TRadioText ------------------------------------------------------------------------------

void TRadioText::Draw(const Rect& area) {
    const bool pressed = GetValue() == 1;
    if (pressed || fSelected) {
        auto* cluster = dynamic_cast<TRadioTextCluster*>(GetSuperView());
        const std::int16_t colour = !cluster ? (pressed ? 0 : 19)
                                    : pressed ? cluster->GetPressedColor()
                                              : cluster->GetSelectedColor();
        TViewMgr::UseNationColor(colour, true);
        const Rect band{0, 0, GetSize().h, GetSize().v};
        PaintRect(&band);
        RGBForeColor(0x000000);
    }
    TDropShadowText::Draw(area);
}

void TRadioText::RedrawNow() {
    ForceRedraw();
    Update();
}
