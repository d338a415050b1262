#pragma once
// The wait cursor: while at least one wait is running the pointer shows the platform's
// wait cursor; when the last one ends it goes back to the arrow. Waits nest.

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

void BeginWaitCursor();
// Nothing when no wait is running.
void EndWaitCursor();
// Shows the wait cursor again while a wait runs (something else may have set another).
void RestoreWaitCursor();
// How many waits are running.
int WaitCursorDepth();
