#pragma once
// The developer's bitmap peek (command 32792): a number chosen in the "Pick-a-Peek" dialog
// names a bitmap, which is shown in a window of its own.
//
// A number 0..19999 is a picture of the picture library (one reference is taken while it is
// shown and released afterwards); a number of kFirstDibIdentity (20000) or more is the
// identity of a world's bitmap that lives now (gfx/DibRegistry.h). Any other number, a
// picture the library lacks and an identity that names no living bitmap show the message
// "You Fool!" captioned "That's No Dib" and nothing else.
//
// "Detect edges" marks the edges of a 1-bit mask (CDib::MarkMaskEdges) on a copy, which is
// what the window shows: the library's picture and a world's bitmap stay as they are. An
// 8-bit picture has no mask edges; its copy is shown unchanged.

#include <functional>
#include <string>

#include "app/dialogs/DeveloperDialogs.h"
#include "app/dialogs/Dialogs.h"

class CDib;

// The caption of the window that shows the bitmap.
inline constexpr const char* kPeekDibCaption = "The DIB you requested";

// Shows a bitmap with its caption and options (the program: ShowDibPeekDialog).
using DibPeekShower = std::function<void(CDib* dib, const std::string& caption, const DibPeekOptions& options)>;

// Shows the bitmap the request names through `show`; false (after the message) when the
// number names none.
bool PeekDib(const PeekDibRequest& request, const DibPeekShower& show);
