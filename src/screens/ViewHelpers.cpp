/*
 * Gives views of the current screen their text style, text, drop shadow and help through free
 * functions that keep no state of their own. The functions that take a tag look the view up with
 * FindMainSubview and pass the result, which may be null, to the function that takes a view. Those
 * check for null or for the wrong class and then do nothing, so a screen that lacks a view needs
 * no special case. The rest wraps the key state, a wait, the fatal error report and the measuring
 * of a text's inked rows.
 */
#include "screens/ViewHelpers.h"

#include <algorithm>
#include <string>

#include "services/Services.h"
#include "services/StringSource.h"
#include "framework/Behaviors.h"
#include "framework/Failure.h"
#include "framework/StaticText.h"
#include "framework/Timing.h"
#include "framework/View.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "host/DisplayMgr.h"
#include "port/pixel/Draw.h"
#include "port/pixel/Font.h"
#include "port/pixel/Surface.h"
#include "port/plat/Platform.h"

namespace {

// Hands the entry number on unchanged, while SetStaticTextFromList goes through GetGameString,
// which counts from 0; the same number can mean different entries in the two. Without a resource
// manager the text is empty.
std::string ListEntry(std::int16_t list, std::int16_t entry) {
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, entry);
    return text;
}

void SetShadowedStyle(TView* view, std::int16_t size, std::int16_t shadowCode, std::int16_t textCode) {
    auto* text = dynamic_cast<TStaticText*>(view);
    if (!text) return;
    text->SetTextStyle(MakeTextStyle(0, size, textCode), false);
    auto* shadow = dynamic_cast<TDropShadowTextBehavior*>(text->GetBehavior());
    if (!shadow) {
        // Created only when the view's behaviour is not a drop shadow yet, so styling the same
        // text again changes the shadow's colour instead of adding a second shadow.
        shadow = new TDropShadowTextBehavior();
        text->AddBehavior(shadow);
    }
    shadow->SetShadowColor(ColorCodeValue(shadowCode));
}

} // namespace

void SetStaticText(TView* view, std::int32_t, std::int16_t size, std::int16_t colourCode,
                   std::int16_t justification, const char* text) {
    auto* staticText = dynamic_cast<TStaticText*>(view);
    if (!staticText) return;
    staticText->SetTextStyle(MakeTextStyle(0, size, colourCode), false);
    staticText->SetJustification(justification, false);
    // A null text restyles the view and keeps its words; an empty string replaces them.
    if (text) staticText->SetText(text, false);
}

void SetStaticTextFromList(TView* view, std::int32_t, std::int16_t size, std::int16_t colourCode,
                           std::int16_t justification, std::int16_t list, std::int16_t entry) {
    // The entry is counted from 0, as the lists' entries are everywhere else.
    const std::string text = GetGameString(list, entry);
    SetStaticText(view, 0, size, colourCode, justification, text.c_str());
}

TView* FindMainSubview(std::int32_t tag) {
    TWindow* main = gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr;
    return main ? main->FindSubView(tag) : nullptr;
}

void SetMainSubviewStaticText(std::int32_t tag, std::int32_t, std::int16_t size, std::int16_t colourCode,
                              std::int16_t justification, const char* text) {
    SetStaticText(FindMainSubview(tag), 0, size, colourCode, justification, text);
}

void SetDropShadowTextStyle(TView* view, std::int32_t, std::int16_t size, std::int16_t shadowCode,
                            std::int16_t textCode) {
    SetShadowedStyle(view, size, shadowCode, textCode);
}

void SetDropShadowNumberStyle(TView* view, std::int32_t, std::int16_t size, std::int16_t shadowCode,
                              std::int16_t textCode) {
    SetShadowedStyle(view, size, shadowCode, textCode);
}

void SetViewHelpText(const std::string& text, TView* view) {
    if (view) view->SetHelpText(text);
}

void SetViewHelpFromList(std::int16_t list, std::int16_t entry, TView* view) {
    SetViewHelpText(ListEntry(list, entry), view);
}

void SetMainSubviewHelpText(const std::string& text, std::int32_t tag) { SetViewHelpText(text, FindMainSubview(tag)); }

void SetMainSubviewHelpFromList(std::int16_t list, std::int16_t entry, std::int32_t tag) {
    SetViewHelpFromList(list, entry, FindMainSubview(tag));
}

bool IsKeyDown(std::int16_t virtualKey) { return plat::IsKeyDown(static_cast<plat::VirtualKey>(virtualKey)); }

void WaitTicks(std::int32_t ticks) { Delay(ticks, nullptr); }

void Debugger() {}

std::string FatalErrorText(std::int16_t code, std::int32_t message, const char* file, int line) {
    return "ERROR (" + std::to_string(code) + ", " + std::to_string(message) + ", " + std::to_string(line) +
           ")\n\nPlease record this information:\n'" + std::string(file ? file : "") + "' (line " +
           std::to_string(line) + ") compiled " + __DATE__ + " at " + __TIME__;
}

void ReportFatalError(std::int16_t code, std::int32_t message, const char* file, int line) {
    // The message has to come first because Failure does not return.
    if (IViewMgr* view = Services().viewMgr) view->ShowMessage(FatalErrorText(code, message, file, line));
    Failure(code, message, file, line);
}

std::pair<int, int> InkRows(const pixel::Font& font, const std::string& text) {
    // Four spare pixels on either side leave room for glyphs that reach beyond their advance
    // width, and the minimum of 1 keeps the surface from having no rows or columns when a measure
    // is 0.
    pixel::SurfaceBuffer scratch(std::max(1, font.textWidth(text)) + 8, std::max(1, font.height()), 8, true);
    font.drawRun(pixel::DrawContext(scratch.surface()), 4, font.ascent(), text, 1);
    int first = -1, last = -1;
    for (int y = 0; y < scratch.surface().height(); ++y)
        for (int x = 0; x < scratch.surface().width(); ++x)
            if (scratch.surface().pixel(x, y) != 0) {
                // The first inked row is kept and the last is overwritten as the scan goes down,
                // so ink in rows 3 to 11 gives 3 and 12.
                if (first < 0) first = y;
                last = y;
            }
    return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
}
