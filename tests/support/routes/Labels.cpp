/*
 * Reads button labels from the text the program draws, so that a click can first be checked
 * against a table of expected labels. A reader hooked into text drawing collects what a forced
 * redraw writes on the display canvas, and a test of each text's box, supplied by the caller,
 * decides which texts count. Clicking by label looks up the expected words, reads the drawn ones
 * and clicks only when one matches exactly.
 */
#include "Labels.h"

#include <algorithm>
#include <functional>

#include "framework/View.h"
#include "framework/Window.h"
#include "gfx/PortDC.h"
#include "port/plat/Platform.h"
#include "support/ButtonLabels.h"

namespace {

button_labels::Box BoxOf(const Rect& r) { return button_labels::Box{r.left, r.top, r.right, r.bottom}; }

std::string Quoted(const std::vector<std::string>& texts) {
    if (texts.empty()) return "nothing";
    std::string out;
    for (const std::string& text : texts) out += (out.empty() ? "\"" : ", \"") + text + "\"";
    return out;
}

} // namespace

// The first row matching both number and tag wins; an empty result means no row was found, which
// ClickLabelled turns into a failure.
std::string TemplateLabel(int templateNumber, const char* tag) {
    for (const button_labels::Row& row : button_labels::Table())
        if (row.templateNumber == templateNumber && std::string(row.tag) == tag) return row.label;
    return {};
}

namespace {

// The texts the program writes on the canvas when the window is drawn again, each once, in
// the order written, those whose box `wanted` takes; waits for the drawing.
std::vector<std::string> TextsDrawn(ScreenPlayer& player, TWindow* window, const std::function<bool(const Rect&)>& wanted) {
    const std::uint8_t* canvas = plat::Current().display().canvas().bits();
    // The reader runs on the program's loop while the person waits, so the two never touch
    // the list at once.
    std::vector<std::string> texts;
    bool drawn = false;
    const TextDrawnReader previous = SetTextDrawnReader([&](const pixel::Surface& surface, std::string_view text, const Rect& box) {
        // Text drawn on any other surface is ignored, so its boxes are not mistaken for places on
        // the screen.
        if (surface.bits() != canvas) return;
        // Set before the text is tested, so a view with no label of its own ends the wait with an
        // empty list.
        drawn = true;
        const std::string written(text);
        if (!written.empty() && wanted(box) && std::find(texts.begin(), texts.end(), written) == texts.end())
            texts.push_back(written);
    });
    window->ForceRedraw();
    player.WaitUntil("the window drawn again", [&] { return drawn; });
    // The wait ends at the first text; the reader stays in place a little longer to collect the
    // rest.
    player.Pass(2);
    // The reader holds references to locals of this call, so it must be replaced before they go.
    SetTextDrawnReader(previous);
    return texts;
}

} // namespace

std::vector<std::string> LabelsOn(ScreenPlayer& player, TView* view) {
    TWindow* window = view ? view->GetWindow() : nullptr;
    // A null view ends here too.
    if (!window) player.Fail("the button to read is in no window");
    // The button alone, and each pair it makes with a button beside it (a text centred under
    // a pair labels both).
    std::vector<button_labels::Box> boxes{BoxOf(ScreenPlayer::CanvasRect(view))};
    if (TView* above = view->GetSuperView()) {
        TSubViewIterator each(above);
        for (TView* other = each.First(); each.More(); other = each.Next()) {
            if (other == view || !other->IsShown()) continue;
            const button_labels::Box next = BoxOf(ScreenPlayer::CanvasRect(other));
            button_labels::Box both;
            // Tried both ways round, since the neighbour may be either half of the pair.
            if (button_labels::Pair(boxes.front(), next, both) || button_labels::Pair(next, boxes.front(), both))
                boxes.push_back(both);
        }
    }
    return TextsDrawn(player, window, [&](const Rect& box) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const button_labels::Box& b) { return button_labels::Labels(BoxOf(box), b); });
    });
}

std::vector<std::string> TextsWithin(ScreenPlayer& player, TView* view) {
    TWindow* window = view ? view->GetWindow() : nullptr;
    if (!window) player.Fail("the view to read is in no window");
    const button_labels::Box within = BoxOf(ScreenPlayer::CanvasRect(view));
    return TextsDrawn(player, window, [&](const Rect& box) {
        const button_labels::Box text = BoxOf(box);
        // The text's centre decides, so a text may stick out: with edges 100 and 200, a centre at
        // 100 counts and one at 200 does not.
        return text.CentreH() >= within.left && text.CentreH() < within.right && text.CentreV() >= within.top &&
               text.CentreV() < within.bottom;
    });
}

void ClickLabelled(ScreenPlayer& player, TView* view, int templateNumber, const char* tag) {
    const std::string wanted = TemplateLabel(templateNumber, tag);
    if (wanted.empty()) player.Fail(std::string("no label is known for \"") + tag + "\" of " + std::to_string(templateNumber));
    const std::vector<std::string> read = LabelsOn(player, view);
    if (std::find(read.begin(), read.end(), wanted) == read.end())
        player.Fail(std::string("the button \"") + tag + "\" of " + std::to_string(templateNumber) + " is to say \"" + wanted +
                    "\" and says " + Quoted(read));
    const Point size = view->GetSize();
    player.ClickAt(view, Point{static_cast<std::int16_t>(size.h / 2), static_cast<std::int16_t>(size.v / 2)});
}
