/*
 * Keeps one nesting count shared by the scope object and the free functions; only the outermost
 * end restores the arrow.
 */
#include "app/WaitCursor.h"

#include "port/plat/Platform.h"

namespace {

int gWaitDepth = 0;

} // namespace

CWaitCursor::CWaitCursor() { BeginWaitCursor(); }

CWaitCursor::~CWaitCursor() { EndWaitCursor(); }

void BeginWaitCursor() {
    ++gWaitDepth;
    plat::Current().cursors().set(plat::kWaitCursor);
}

void EndWaitCursor() {
    // An unmatched end must not make the count negative.
    if (gWaitDepth == 0) return;
    if (--gWaitDepth == 0) plat::Current().cursors().set(plat::kArrowCursor);
}

void RestoreWaitCursor() {
    if (gWaitDepth > 0) plat::Current().cursors().set(plat::kWaitCursor);
}

int WaitCursorDepth() { return gWaitDepth; }
