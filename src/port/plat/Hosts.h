#pragma once
// Hosts: the windows of the program inside its one 640 x 480 canvas.
//
// There is one real program window, showing the canvas. The game view fills the canvas
// and lies below everything (kMainHost, always there, always visible). Every other
// window of the program (panels, notices, dialogs, floating tool windows) is a host: a
// rectangle of the canvas with an id, a visibility, a place in the z-order and a
// decoration. The host manager keeps them and does what a window system would:
//
// - Geometry. A host is made with its client area in canvas coordinates and the insets
//   of its decoration (caption, borders); its frame is the client area grown by the
//   insets. The manager records the window kind but draws nothing: the sink paints the
//   decoration as well as the client area.
// - Z-order. Hosts stand back to front in two classes: ordinary hosts, then always-on-top
//   hosts, which stay in front of every ordinary one. A new host goes to the front of its
//   class; bringToTop moves it there again.
// - Painting. invalidate() adds to a host's update region (kept in canvas coordinates,
//   cut to its frame) and asks the loop for one paint of the host (EventLoop::invalidate).
//   When the paint comes, the sink gets the update region cut to what of the host is not
//   covered by visible hosts in front of it, and the region is emptied. A hidden host
//   does not paint; showing a host invalidates its whole frame, and hiding, moving or
//   destroying one invalidates what it uncovers on the hosts behind it. update() paints
//   at once what is pending.
// - Input. The manager is the loop's input sink. Backends deliver mouse events at canvas
//   coordinates; the manager gives each to one sink, with the coordinates made relative
//   to that host's client area (negative or beyond its size over the decoration) and
//   `host` set to its id:
//     mouse events go to the capture host when one holds the capture, else to the
//     front-most visible host under the point, else to the game view; while a modal host
//     is set, mouse events for any other host are dropped (a capture still gets them);
//     a mouse press makes its host the focus host;
//     keys and text go to the modal host when one is set, else to the focus host;
//     a close request goes to the host it names.
//   The focus host is the one shown, brought to the top or pressed last; when it is
//   hidden or destroyed the focus passes to the front-most visible host (the game view
//   when there is none).
// - Lifetime. destroy() is idempotent: the second call for an id (and any call for an
//   unknown id) does nothing and answers false. Ids are never reused. The sink is told
//   once, after the host is gone (onHostDestroyed), so it may not reach it any more.
//
// Sinks are not owned; a sink must destroy its host before it goes away.

#include "port/pixel/Geometry.h"
#include "port/pixel/Region.h"
#include "port/plat/Canvas.h"
#include "port/plat/EventLoop.h"
#include "port/plat/Input.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

// The game view: the whole canvas, behind every host.
inline constexpr HostId kMainHost = 0;
// No host (no capture, no modal host).
inline constexpr HostId kNoHost = 0xFFFFFFFFu;

// The thickness of a host's decoration on each side of its client area.
struct FrameInsets {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const FrameInsets&, const FrameInsets&) = default;
};

// What a host reports to its owner.
class HostSink {
public:
    virtual ~HostSink() = default;
    // An input event for this host (see the top of this file for the coordinates).
    virtual void onHostInput(const InputEvent& event) = 0;
    // Paint the part of the host in `clip` (canvas coordinates; inside the host's frame and
    // not covered by hosts in front of it): the decoration and the client area.
    virtual void onHostPaint(HostId host, const pixel::Region& clip) = 0;
    // The host was destroyed (once per host; the id is no longer known).
    virtual void onHostDestroyed(HostId host) { (void)host; }
};

struct HostOptions {
    pixel::Rect client;      // the client area in canvas coordinates
    FrameInsets insets;      // the decoration around it
    std::int32_t kind = 0;   // the window kind, kept for the sink
    bool alwaysOnTop = false;
    HostSink* sink = nullptr;
};

class HostManager : public InputSink {
public:
    // Works with this loop.
    explicit HostManager(EventLoop& loop);
    HostManager(const HostManager&) = delete;
    HostManager& operator=(const HostManager&) = delete;
    // Forgets every host without telling the sinks and withdraws their paints.
    ~HostManager() override;

    // The game view's sink (null: its events and paints are dropped).
    void setMainSink(HostSink* sink);
    HostSink* mainSink() const;

    // --- lifetime and geometry ------------------------------------------------------
    // A new host, hidden, at the front of its class. Its id is never 0 or kNoHost.
    HostId create(const HostOptions& options);
    // Destroys the host (see the top of this file). False when there is no such host;
    // the game view cannot be destroyed.
    bool destroy(HostId id);
    bool exists(HostId id) const;

    void show(HostId id, bool visible);
    bool isVisible(HostId id) const;
    // To the front of its class; takes the focus.
    void bringToTop(HostId id);
    void setAlwaysOnTop(HostId id, bool onTop);
    bool isAlwaysOnTop(HostId id) const;
    // Moves or resizes the client area (canvas coordinates); the insets stay.
    void setClientRect(HostId id, const pixel::Rect& client);

    // Empty rectangles and kind 0 for an unknown id. The game view's frame and client
    // area are the whole canvas.
    pixel::Rect frame(HostId id) const;
    pixel::Rect clientRect(HostId id) const;
    FrameInsets insets(HostId id) const;
    std::int32_t kind(HostId id) const;
    // Every host (visible or not) from back to front; the game view is not listed.
    std::vector<HostId> zOrder() const;
    // The front-most visible host whose frame holds the canvas point; the game view when
    // none does.
    HostId hitTest(pixel::Point canvas) const;
    // What of the host's frame lies on the canvas and is not covered by visible hosts in
    // front of it (canvas coordinates); empty for a hidden or unknown host.
    pixel::Region visibleRegion(HostId id) const;

    // --- painting -------------------------------------------------------------------
    // Adds the rectangle (client coordinates) to the update region; nothing for a hidden
    // or unknown host.
    void invalidate(HostId id, const pixel::Rect& client);
    // The whole frame, decoration included.
    void invalidateFrame(HostId id);
    // Takes the rectangle (client coordinates) out of the update region.
    void validate(HostId id, const pixel::Rect& client);
    // Paints now what is pending for the host, instead of waiting for the loop.
    void update(HostId id);
    // The update region in canvas coordinates (empty when nothing is pending).
    pixel::Region updateRegion(HostId id) const;

    // --- input ----------------------------------------------------------------------
    void onInput(const InputEvent& event) override;
    // Every mouse event goes to this host until releaseCapture (or until it is destroyed).
    void setCapture(HostId id);
    void releaseCapture();
    HostId capture() const { return capture_; }
    void setFocus(HostId id);
    HostId focus() const { return focus_; }
    // Modal hosts nest: the last one begun and not yet ended is the modal host. While it is
    // modal a host stands in front of every host, the always-on-top ones too; when it ends
    // it goes back to the front of its own class.
    void beginModal(HostId id);
    void endModal(HostId id);
    // kNoHost when none.
    HostId modal() const;

private:
    struct Host;
    class MainPaint;

    Host* find(HostId id) const;
    void paint(Host& host);
    void addToUpdate(Host& host, const pixel::Region& canvasArea);
    void exposeBehind(const Host* host, const pixel::Rect& area);
    void placeAtFront(Host* host);
    void removeFromOrder(const Host* host);
    void refocusIfGone(HostId gone);
    HostId frontMostVisible() const;
    void deliver(HostId id, InputEvent event);

    EventLoop& loop_;
    std::unique_ptr<Host> main_;
    std::vector<std::unique_ptr<Host>> hosts_;
    std::vector<Host*> order_; // back to front
    HostId nextId_ = 1;
    HostId capture_ = kNoHost;
    HostId focus_ = kMainHost;
    std::vector<HostId> modal_;
};

// The manager in use: the one installed, else the current platform's (Platform.h).
HostManager& Hosts();
// Makes `manager` the one in use (not owned; null goes back to the current platform's).
// Returns the one installed before.
HostManager* InstallHosts(HostManager* manager);

} // namespace plat
