/*
 * Keeps one choice among a cluster's text lines and draws the chosen or held line on a coloured
 * band. A line's event reaches the cluster, which passes the line's tag to SetSelection; that
 * stores the tag and updates the lines' flags. On painting, BandColor turns flag, pressed state
 * and cluster colours into one answer for both Draw and DrawContents. Tag and flags record the
 * same choice, so change them together through SetSelection.
 */
#include "screens/setup/RadioText.h"

#include <algorithm>

#include "screens/ViewMgr.h"
#include "framework/Behaviors.h"
#include "framework/TextStyles.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"

KV_IMPLEMENT_CLASS(TRadioTextCluster, TCluster)
KV_IMPLEMENT_CLASS(TRadioText, TDropShadowText)

namespace {

constexpr std::int16_t kWhiteCode = 0;
constexpr std::int16_t kInkCode = 6;

// Whether the palette entry is a dark colour; false while the game palette is not known.
bool IsDarkIndex(std::int16_t index) {
    // The top byte 1 asks for a palette index, as in a Win32 COLORREF; an answer without the top
    // byte 2 counts as unresolved.
    const std::uint32_t rgb = PaletteIndexToRGB(0x01000000u | static_cast<std::uint8_t>(index));
    if ((rgb & 0xFF000000u) != 0x02000000u) return false;
    const std::uint32_t red = rgb & 0xFFu, green = rgb >> 8 & 0xFFu, blue = rgb >> 16 & 0xFFu;
    // Weighted brightness, with the weights summing to 1000 so that the test stays in integers.
    // Full red gives 255 * 299 = 76245, below 128000 and so dark; full green gives 149685 and is
    // light.
    return red * 299 + green * 587 + blue * 114 < 128 * 1000;
}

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
        // Only direct children count. The selection changes before the base class handles the
        // event, so anything that runs from there already finds the new one.
        if (line && line->GetSuperView() == this) SetSelection(line->GetId(), true);
    }
    TCluster::DoEvent(eventNumber, source, data);
}

void TRadioTextCluster::SetSelection(std::int32_t tag, bool redraw) {
    if (tag == fSelection) return;
    if (tag != kNoSelection) {
        bool found = false;
        ForEachLine(*this, [&](TRadioText& line) { found = found || line.GetId() == tag; });
        // An unknown tag leaves the old selection standing instead of clearing it.
        if (!found) return;
    }
    // Stored before the second pass, which compares each line with it.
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
            // Takes the lowest bottom edge, so subview order does not matter: a line at 0 with
            // height 16 puts the next at 18.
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

std::int16_t TRadioText::BandColor() {
    // Pressed wins over selected, so a selected line held down shows the pressed band. Outside a
    // radio cluster the fallbacks equal the cluster's default colours.
    const bool pressed = GetValue() == 1;
    if (!pressed && !fSelected) return -1;
    auto* cluster = dynamic_cast<TRadioTextCluster*>(GetSuperView());
    if (!cluster) return pressed ? 0 : 19;
    return pressed ? cluster->GetPressedColor() : cluster->GetSelectedColor();
}

void TRadioText::Draw(const Rect& area) {
    const std::int16_t colour = BandColor();
    if (colour >= 0) {
        TViewMgr::UseNationColor(colour, true);
        // The band fills the whole line, not just the area to be repainted.
        const Rect band{0, 0, GetSize().h, GetSize().v};
        PaintRect(&band);
        RGBForeColor(0x000000);
    }
    TDropShadowText::Draw(area);
}

void TRadioText::DrawContents(const Rect& area, CDC* dc) {
    const std::int16_t band = BandColor();
    if (band < 0 || !IsDarkIndex(TViewMgr::NationColorIndex(band))) {
        TDropShadowText::DrawContents(area, dc);
        return;
    }
    auto* behaviour = dynamic_cast<TDropShadowTextBehavior*>(GetBehavior());
    // Saved because the line's own fields are changed for one drawing call; an early return added
    // before the restore would leave the band colours in place. The behaviour has its own shadow
    // colour, so it is swapped and restored too.
    const std::uint32_t text = fTextStyle.colour, shadow = fShadowColor;
    const std::uint32_t upper = behaviour ? behaviour->fShadowColor : 0;
    // The colour drawn first lies one pixel below and right of the one drawn last.
    fTextStyle.colour = ColorCodeValue(kInkCode);
    fShadowColor = ColorCodeValue(kWhiteCode);
    if (behaviour) behaviour->fShadowColor = ColorCodeValue(kWhiteCode);
    TDropShadowText::DrawContents(area, dc);
    fTextStyle.colour = text;
    fShadowColor = shadow;
    if (behaviour) behaviour->fShadowColor = upper;
}

void TRadioText::RedrawNow() {
    // The line must be marked for redraw first, or Update would have nothing of it to paint.
    ForceRedraw();
    Update();
}
