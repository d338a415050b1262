#pragma once
// CMainFrame: the program's top-level window. It owns the game view, keeps the game palette
// on the display and the background tile around the canvas, and receives the program's
// window messages:
//   kWmCommand 100, and 0x464         one phase step
//   kWmCommand <id>                   a command: the frame's, then the game view's, the
//                                     document's and the application's (CNorlaApp::OnCommand)
//   kShowScreenRequest 0x2420         the view manager shows screen wParam (sign-extended)
//                                     for the local power
//   kOpenNamedDocumentMessage 0x465   the saved game named on the command line is opened
//                                     (CNorlaApp::OpenNamedDocument)
//   kWmClose                          the program ends
// A failure (TFailure) raised while the frame handles a message and caught by no step on
// the way ends the program: after the failure's box its text goes to standard error and
// the event loop quits with kFailureExitCode.
// Deferred framework commands (0xBC0) are delivered by the framework to its own receiver,
// which runs only commands it still holds; the frame takes no command pointer from a
// message.
//
// The frame is created off-screen: nothing of the game view is shown until it goes on
// screen (GoFullScreen), which the splash window does when it goes, and which creation
// does at once when no splash window is shown.

#include <cstdint>
#include <memory>

#include "port/plat/EventLoop.h"

class CIncludeView;
class CNorlaApp;
class CNorlaDocument;

inline constexpr std::uint32_t kPhaseStepMessage = 0x464;
inline constexpr std::uint32_t kOpenNamedDocumentMessage = 0x465;
// The exit code of a program ended by a failure.
inline constexpr int kFailureExitCode = 3;

class TFailure;
// Writes the text of a failure that nothing caught to standard error, as the program ends.
void ReportEndingFailure(const TFailure& failure);

class CMainFrame : public plat::MessageTarget {
public:
    CMainFrame(CNorlaApp& app, CNorlaDocument& document);
    // Withdraws its messages and targets, then destroys the game view (freeing its tree).
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Creation: the frame becomes the main window, the phase-step target and the receiver
    // of the framework's menu commands; the splash window opens (or, without one, the frame
    // goes on screen); the game palette goes to the display with the background tile; the
    // game view is made and its heartbeat started.
    void Create();

    // On screen for good: the game view shows its tree from now on.
    void GoFullScreen();
    bool IsOnScreen() const { return fOnScreen; }

    // Puts the game palette on the display; 1 when it changed the colours shown, else 0
    // (also without a game palette).
    int RealizeGamePalette();

    CIncludeView* GetActiveView() const { return fView.get(); }

    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    void OnCommand(std::uintptr_t command);
    bool OnFrameCommand(std::uintptr_t command);
    void OnWarp();
    void OnPickNation();
    void ShowBackground();

    CNorlaApp& fApp;
    CNorlaDocument& fDocument;
    std::unique_ptr<CIncludeView> fView;
    bool fOnScreen = false;
};

// The main frame while it exists.
extern CMainFrame* gMainFrame;
