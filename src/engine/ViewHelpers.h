#pragma once
// The few text styles, colour codes and view operations every screen uses: a screen sets
// the fonts, colours and texts of its views through these rather than through the
// framework directly, so that all of them look alike. Also the look-up of a view of the
// current screen by its tag, hover help, an offscreen world drawn from a picture, the key
// state, a busy wait and the fatal error report.
//
// The first value of the functions that take an "ignored" one has no effect.

#include <cstdint>
#include <string>

#include "gfx/QDTypes.h"

class TView;

// Colour codes 0..6 stand for the palette indexes 0x00, 0x13, 0xCB, 0x5C, 0xD2, 0x28 and
// 0x01; any other code is the palette index itself. The colour value is the palette-index
// form (0x01000000 + index).
void ColorCodeToIndex(std::int16_t code, std::uint32_t& colour);
std::uint32_t ColorCodeValue(std::int16_t code);

// The standard style: 12 points or more gives "Belwe" at that size, a smaller size
// "Lightwe" at 12 points; plain face; the code's colour.
TextStyle MakeTextStyle(std::int32_t ignored, std::int16_t size, std::int16_t colourCode);
// A style with exactly these values.
void SetTextStyleFull(TextStyle& style, std::int16_t face, std::int16_t size, std::int16_t colourCode,
                      FontNumber font);
// The style made current in the drawing port: face, size, font, then fore colour.
void UseTextStyle(std::int32_t ignored, std::int16_t size, std::int16_t colourCode);
void UseTextStyleFull(std::int16_t face, std::int16_t size, std::int16_t colourCode, FontNumber font);

// A static text's standard style, its justification and, when one is given, its text;
// each without an immediate redraw. Nothing when the view is not a static text.
void SetStaticText(TView* view, std::int32_t ignored, std::int16_t size, std::int16_t colourCode,
                   std::int16_t justification, const char* text);
// The same with entry `entry` of string list `list`, counted as the resource manager
// counts (id list * 100 + entry).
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

// A depth-8 world of the picture's size (made by the display manager) with the picture
// drawn into it; null, and no world made, when the picture is missing.
GWorldPtr NewGWorldFromPicture(std::int16_t pictureId);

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
