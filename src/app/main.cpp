// Entry point of the program.
//
//   kalvenor [--headless] [--screenshot FILE] [program parameters]
//
// The program runs in a window (SDL). With --headless (or KV_HEADLESS=1 in the
// environment) it runs without one, on a virtual clock, for tests and scripted runs: it
// starts, lets one second of virtual time pass (the splash window goes and the first screen
// comes) and ends; message boxes are answered with their first button and written to
// standard error. --screenshot writes the canvas as a PNG file when the run ends, before
// shut-down.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MainFrame.h"
#include "app/NorlaApp.h"
#include "app/Screenshot.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Failure.h"
#include "port/plat/Platform.h"
#include "port/plat/NetTransport.h"
#include "port/plat/enet/EnetLink.h"
#include "port/plat/headless/HeadlessBackend.h"
#include "port/plat/sdl/SdlPlatform.h"

namespace {

void TakeScreenshot(const std::string& path) {
    if (path.empty()) return;
    const plat::Display& display = plat::Current().display();
    if (!WritePng(path, display.canvas(), display.colourTable()))
        std::fprintf(stderr, "kalvenor: could not write %s\n", path.c_str());
}

// The platform of the run: a window, or headless for one second of virtual time with every
// message box answered by its first button and written to stderr. `beside` is started once
// the platform is far enough on that work may run beside the rest of its opening.
std::unique_ptr<plat::Platform> CreatePlatform(bool headless, const std::function<void()>& beside,
                                               std::string& error) {
    if (headless) {
        beside();
        plat::HeadlessOptions options;
        options.runMs = 1000;
        options.echoBoxes = true;
        return std::make_unique<plat::Platform>(std::make_unique<plat::HeadlessBackend>(options));
    }
    plat::SdlOptions options;
    options.title = "Kalvenor";
    options.videoStarted = beside;
    return plat::CreateSdlPlatform(options, error);
}

} // namespace

int main(int argc, char** argv) {
    // Network games run over ENet.
    plat::SetNetLinkFactory([] { return plat::MakeEnetLink(); });
    const char* headlessVariable = std::getenv("KV_HEADLESS");
    bool headless = headlessVariable && std::strcmp(headlessVariable, "1") == 0;
    std::string screenshot;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            args.push_back(arg);
        }
    }

    plat::DebugLogStage("program started");
    CNorlaApp app;
    std::string error;
    std::unique_ptr<plat::Platform> platform;
    {
        // The language's big packs are read on a thread of their own while the window
        // opens, so that its first picture is the splash and comes as soon as both are done.
        // Nothing else touches the application until the thread has ended.
        // The thread starts once SDL's video is up, not before: SDL's start may spawn a
        // helper process, which must not be forked while the reading thread holds a lock.
        std::jthread readAhead;
        plat::DebugLogStage("opening the window");
        platform = CreatePlatform(
            headless, [&] { readAhead = std::jthread([&app, &args] { app.ReadPacksAhead(args); }); }, error);
    }
    if (!platform) {
        std::fprintf(stderr, "kalvenor: %s\n", error.c_str());
        return kStartUpRefusedExitCode;
    }
    plat::DebugLogStage("window open");
    plat::Install(platform.get());

    int exitCode = 0;
    try {
        if (app.InitInstance(args)) {
            exitCode = platform->run();
        } else {
            exitCode = app.StartUpExitCode();
        }
    } catch (const TFailure& failure) {
        // Raised outside the frame's messages (start-up, input, timers, idle) and caught by
        // nothing: its box has been shown, and what it interrupted is half done.
        ReportEndingFailure(failure);
        exitCode = kFailureExitCode;
    }
    TakeScreenshot(screenshot);
    exitCode = app.ExitInstance(exitCode);
    plat::Install(nullptr);
    return exitCode;
}
