#pragma once
// Views that record what reaches them, and a fixture with a headless platform, a host
// manager taking the loop's input and a 640 x 480 canvas as the drawing layer's screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/McWindow.h"
#include "framework/Ids.h"
#include "framework/MouseTracker.h"
#include "framework/View.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "port/pixel/Surface.h"
#include "port/plat/Hosts.h"
#include "support/plat/ScopedHeadless.h"
#include "support/plat/ScopedHosts.h"

using Log = std::vector<std::string>;

// The id of the first four letters of the name, padded with blanks.
inline std::int32_t IdOf(const std::string& name) {
    std::uint32_t id = 0;
    for (std::size_t i = 0; i < 4; ++i) id = (id << 8) | static_cast<unsigned char>(i < name.size() ? name[i] : ' ');
    return static_cast<std::int32_t>(id);
}

inline std::string At(Point p) { return std::to_string(p.h) + "," + std::to_string(p.v); }

// One tracking call: the phase, the two points and the virtual time.
struct TrackCall {
    std::int32_t phase;
    Point previous;
    Point current;
    std::uint64_t ms;
};

// A view that logs its drawing and mouse calls as "<what>:<name>", fills its extent with
// its colour when it draws (palette index; 0 draws nothing) and records tracking calls.
class TProbeView : public TView {
public:
    TProbeView(Log* log, std::string name, std::uint8_t colour = 0) : fLog(log), fName(std::move(name)), fColour(colour) {}

    void Draw(const Rect& area) override {
        fDrawn.push_back(area);
        if (fLog) fLog->push_back("draw:" + fName);
        if (fColour != 0) {
            RGBForeColor(0x01000000u | fColour);
            Rect extent;
            GetExtent(extent);
            PaintRect(&extent);
        }
    }
    void DoMouseCommand(Point p, InputEventRecord*, std::int32_t, std::int32_t) override {
        if (fLog) fLog->push_back("down:" + fName + "@" + At(p));
        if (fTrack) BeginTracking(p, this);
    }
    void DoMouseUp(Point p, InputEventRecord*, std::int32_t, std::int32_t) override {
        if (fLog) fLog->push_back("up:" + fName + "@" + At(p));
        // As a control announces a completed click.
        if (fClickSends) HandleEvent(fEventNumber, this, nullptr);
    }
    void TrackMouse(std::int32_t phase, TMouseTracker*, Point previous, Point current, bool) override {
        fTracks.push_back({phase, previous, current, plat::NowMs()});
    }
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override {
        if (fLog) fLog->push_back("event:" + fName + ":" + std::to_string(eventNumber));
        TView::DoEvent(eventNumber, source, data);
    }
    std::int32_t GetEventNumber() override { return fEventNumber; }

    Log* fLog;
    std::string fName;
    std::uint8_t fColour;
    bool fTrack = false;
    bool fClickSends = false;
    std::int32_t fEventNumber = 0;
    std::vector<Rect> fDrawn;
    std::vector<TrackCall> fTracks;
};

// A window that counts how often it is freed (through the shared counter, which outlives
// it) and logs the events that reach its DoEvent.
class TCountedWindow : public TWindow {
public:
    explicit TCountedWindow(int* frees = nullptr, Log* log = nullptr) : fFrees(frees), fLog(log) {}
    void Free() override {
        if (fFrees) ++*fFrees;
        TWindow::Free();
    }
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override {
        if (fLog) fLog->push_back("window:" + std::to_string(eventNumber));
        TWindow::DoEvent(eventNumber, source, data);
    }

    int* fFrees;
    Log* fLog;
};

// A view of the given place, added at the front (or the back) of its superview.
template <class V, class... Args>
V* MakeView(TView* superview, Point location, Point size, std::int32_t front, Args&&... args) {
    auto* view = new V(std::forward<Args>(args)...);
    view->IView(0, superview, location, size, 0, 0, front);
    return view;
}

inline TProbeView* Probe(TView* superview, Log* log, const std::string& name, Point location, Point size,
                         std::uint8_t colour = 0, std::int32_t front = 1) {
    auto* view = MakeView<TProbeView>(superview, location, size, front, log, name, colour);
    view->SetId(IdOf(name));
    return view;
}

class ViewFixture : public ::testing::Test {
protected:
    ViewFixture() : fCanvas(plat::kCanvasWidth, plat::kCanvasHeight, 8, true) {
        SetScreenSurface(fCanvas.surface());
        gDrawingEnabled = 1;
        EnableGameInput(true);
    }
    ~ViewFixture() override {
        gMouseTracker.Forget(gMouseTracker.GetTrackedControl());
        while (!gWindowList.empty()) gWindowList.front()->Free();
        SetScreenSurface(pixel::Surface{});
        gDrawingEnabled = 1;
        EnableGameInput(true);
    }

    // A window of that place, kind 2 (no decoration) unless asked otherwise.
    template <class W = TWindow, class... Args>
    W* MakeWindow(Point location, Point size, std::int16_t kind = 2, Args&&... args) {
        auto* window = new W(std::forward<Args>(args)...);
        window->IView(0, nullptr, location, size, 0, 0, 1);
        window->SetTemplateWindow(kind, 0, 0);
        return window;
    }

    void Push(plat::InputEvent e) { fHeadless.backend().pushInput(std::move(e)); }
    void Click(std::int32_t x, std::int32_t y) {
        Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, x, y));
        Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, x, y));
    }
    void Key(plat::VirtualKey key) { Push(plat::InputEvent::Key(plat::InputKind::KeyDown, key)); }
    std::uint8_t Pixel(int x, int y) const { return fCanvas.surface().pixel(x, y); }

    plat::ScopedHeadless fHeadless;
    plat::ScopedHosts fHosts{fHeadless.loop()};
    pixel::SurfaceBuffer fCanvas;
};
