#pragma once
// Copies between offscreen worlds address their pixels by memory rows. The worlds are
// bottom-up bitmaps, so a rectangle of a world's image (rows counted from its top) is given
// to such a copy mirrored within the world's height: top becomes height - bottom, bottom
// becomes height - top.

#include "gfx/QDTypes.h"

class TView;

// The image rectangle as a copy addresses `world`: mirrored when its bitmap is bottom-up,
// as it is unchanged for a top-down one (or no world).
Rect WorldRowsRect(const Rect& rect, GWorldPtr world);

// Where `view`'s own extent lands when the view, while it draws, copies into `port`: on the
// screen port the copy adds the port origin (the view's global origin then), so its extent;
// in a world, its global extent in the world's rows.
Rect ViewCopyDestination(TView& view, GWorldPtr port);

// Copies the image rectangle `source` of `world` onto `destination` of the current port
// (the view's coordinates on the screen, the world's rows in a world). An opaque copy onto
// the screen reads the world by image rows, a copy between worlds by memory rows.
void CopyToView(TView& view, GWorldPtr world, const Rect& source, const Rect& destination);
