#pragma once
// The splash window: picture 950 in a window of its own size, centred over the canvas and
// in front of everything, while the program starts. It goes 750 ms after it was made, or
// at the first key or mouse-button press (which then goes on to its normal handling). The
// wait cursor shows while it is up. When it goes, the picture is given back, the main
// frame goes on screen and the game view is painted.
//
// No splash window is made while the splash is disabled ("nologo"), when one is up already,
// or when there is no picture 950.

#include <cstdint>
#include <memory>

#include "app/WaitCursor.h"
#include "port/plat/EventLoop.h"
#include "port/plat/Hosts.h"

class CDib;
class CMainFrame;

inline constexpr std::int16_t kSplashPicture = 950;
inline constexpr std::uint32_t kSplashTimerId = 1;
inline constexpr std::uint32_t kSplashMs = 750;

class CSplashWnd : public plat::HostSink, public plat::TimerTarget {
public:
    static void EnableSplashScreen(bool enable);
    // Opens the splash window for the frame (see the top of this file). True when a splash
    // window is up afterwards: then the frame goes on screen when it goes.
    static bool ShowSplash(CMainFrame* frame);
    // Called for every input event before it is handled: a key press or a mouse-button
    // press closes the splash. True when it closed it.
    static bool CloseSplashOnInput(const plat::InputEvent& event);
    // Closes the splash window now (nothing without one).
    static void HideSplash();

    ~CSplashWnd() override;

    plat::HostId GetHostId() const { return fHost; }

    void onHostInput(const plat::InputEvent& event) override;
    void onHostPaint(plat::HostId host, const pixel::Region& clip) override;
    void onTimer(std::uint32_t id) override;

private:
    CSplashWnd(CMainFrame* frame, CDib* picture);
    // Destroys the window, then what goes with it (the object included).
    void Destroy();

    CMainFrame* fFrame;
    CDib* fPicture;
    plat::HostId fHost = plat::kNoHost;
};

// The splash window while it is up.
extern CSplashWnd* gSplashWnd;
extern bool gSplashEnabled;
