#pragma once
// The view operations every screen uses (the text styles and colour codes, and the
// offscreen world drawn from a picture, are the framework's): a screen sets
// the fonts, colours and texts of its views through these rather than through the
// framework directly, so that all of them look alike. Also the look-up of a view of the
// current screen by its tag, hover help, an offscreen world drawn from a picture, the key
// state, a busy wait and the fatal error report.
//
// The first value of the functions that take an "ignored" one has no effect.

#include <cstdint>
#include <string>
#include <utility>

#include "framework/TextStyles.h"
#include "framework/WorldMaker.h"
#include "gfx/QDTypes.h"

class TView;
namespace pixel {
class Font;
}

// A static text's standard style, its justification and, when one is given, its text;
// each without an immediate redraw. Nothing when the view is not a static text.
void SetStaticText(TView* view, std::int32_t ignored, std::int16_t size, std::int16_t colourCode,
                   std::int16_t justification, const char* text);
// The same with entry `entry` of string list `list`, counted from 0 (id list * 100 + entry
// + 1), as the lists' entries are counted everywhere else.
void SetStaticTextFromList(TView* view, std::int32_t ignored, std::int16_t size, std::int16_t colourCode,
                           std::int16_t justification, std::int16_t list, std::int16_t entry);

// The view with that tag in the display manager's main window; null when there is none
// (callers must not use it then).
TView* FindMainSubview(std::int32_t tag);
void SetMainSubviewStaticText(std::int32_t tag, std::int32_t ignored, std::int16_t size, std::int16_t colourCode,
                              std::int16_t justification, const char* text);

// A drop-shadow text: the standard style in the text colour, its shadow (the view's
// drop-shadow behaviour, attached when it has none) in the shadow colour.
void SetDropShadowTextStyle(TView* view, std::int32_t ignored, std::int16_t size, std::int16_t shadowCode,
                            std::int16_t textCode);
// The same for a number view.
void SetDropShadowNumberStyle(TView* view, std::int32_t ignored, std::int16_t size, std::int16_t shadowCode,
                              std::int16_t textCode);

// The view's hover help text (the info bar shows it while the cursor is over the view).
void SetViewHelpText(const std::string& text, TView* view);
// Entry `entry` of string list `list` (counted as the resource manager counts) as help.
void SetViewHelpFromList(std::int16_t list, std::int16_t entry, TView* view);
void SetMainSubviewHelpText(const std::string& text, std::int32_t tag);
void SetMainSubviewHelpFromList(std::int16_t list, std::int16_t entry, std::int32_t tag);

// True while the key (a virtual-key code) is held.
bool IsKeyDown(std::int16_t virtualKey);
// Waits that many ticks without handling any event.
void WaitTicks(std::int32_t ticks);
// Called where a consistency check fails; does nothing.
void Debugger();

// The text of the fatal error report: "ERROR (code, message, line)", two line breaks,
// "Please record this information:", a line break, then the file in single quotes, its
// line and the build's date and time.
std::string FatalErrorText(std::int16_t code, std::int32_t message, const char* file, int line);
// Shows that text through the view manager's message window, then the standard failure
// box, and raises the failure.
[[noreturn]] void ReportFatalError(std::int16_t code, std::int32_t message, const char* file, int line);

// The rows of a line of the text in that font that its ink covers, from the line's top:
// the first and one past the last (equal when it has none).
std::pair<int, int> InkRows(const pixel::Font& font, const std::string& text);
