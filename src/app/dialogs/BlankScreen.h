#pragma once
// CBlankScreenDialog: a pause that blanks the whole display until the player presses a key
// or the left or right mouse button; moving the mouse does not end it. It is made off the
// screen, then covers the display (0, 0, 2000 by 2000) and shows cursor 228 while the
// pointer is over it; its modal run answers 0 (-1 when the program quits first).
//
// RunClickToContinuePause is the drawing layer's click-to-continue pause
// (ClickToContinuePause) of the program: the blank screen, then the phase's wait cursor
// comes back and the mouse capture is released.

#include "port/plat/Hosts.h"

class CBlankScreenDialog : public plat::HostSink {
public:
    static constexpr std::int16_t kCursor = 228;

    CBlankScreenDialog() = default;
    CBlankScreenDialog(const CBlankScreenDialog&) = delete;
    CBlankScreenDialog& operator=(const CBlankScreenDialog&) = delete;
    ~CBlankScreenDialog() override;

    int DoModal();
    bool IsUp() const { return fHost != plat::kNoHost; }

    void onHostInput(const plat::InputEvent& event) override;
    // Black over everything.
    void onHostPaint(plat::HostId host, const pixel::Region& clip) override;

private:
    void ShowCursor();

    plat::HostId fHost = plat::kNoHost;
    bool fEnded = false;
};

void RunClickToContinuePause();
