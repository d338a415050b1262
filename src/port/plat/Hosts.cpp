/*
 * Keeps the program's windows as a stack of rectangles on one canvas, and does their painting, hit
 * testing and input routing. hosts_ owns the Host objects and order_ holds plain pointers to the
 * same ones, back to front; the game view is main_ and stands in neither list. A change to a host
 * marks areas through addToUpdate, which queues the Host itself with the loop, and its onPaint
 * leads back to paint. Since order_ and the loop know a host by plain pointer, it must be
 * withdrawn from both before it is freed. Input goes from onInput, by way of capture_, modal_ and
 * focus_, to deliver.
 */
#include "port/plat/Hosts.h"

#include "port/plat/Platform.h"

#include <algorithm>

namespace plat {

namespace {

constexpr pixel::Rect kCanvas{0, 0, kCanvasWidth, kCanvasHeight};

// The insets push every edge outwards: a client area of {100, 100, 200, 150} with insets of 3
// left, 20 top, 3 right and 3 bottom gives the frame {97, 80, 203, 153}.
pixel::Rect Grow(const pixel::Rect& r, const FrameInsets& in) {
    return pixel::Rect{r.left - in.left, r.top - in.top, r.right + in.right, r.bottom + in.bottom};
}

} // namespace

// One host, and its own paint request in the loop.
struct HostManager::Host : PaintTarget {
    Host(HostManager& owner, HostId id) : owner(owner), id(id) {}
    void onPaint() override { owner.paint(*this); }

    // Worked out on each call, so a new client rectangle can never leave an old frame behind.
    pixel::Rect frame() const { return Grow(client, insets); }

    HostManager& owner;
    HostId id;
    pixel::Rect client;
    FrameInsets insets;
    std::int32_t kind = 0;
    bool onTop = false;
    bool visible = false;
    // May be null: paint and deliver then drop what they would have passed on.
    HostSink* sink = nullptr;
    pixel::Region update; // canvas coordinates
};

HostManager::HostManager(EventLoop& loop) : loop_(loop), main_(std::make_unique<Host>(*this, kMainHost)) {
    main_->client = kCanvas;
    main_->visible = true;
}

// The loop may still hold these hosts as paint targets, so each request is withdrawn before the
// members free them.
HostManager::~HostManager() {
    loop_.cancelPaint(main_.get());
    for (const auto& h : hosts_) loop_.cancelPaint(h.get());
}

void HostManager::setMainSink(HostSink* sink) { main_->sink = sink; }

HostSink* HostManager::mainSink() const { return main_->sink; }

HostManager::Host* HostManager::find(HostId id) const {
    if (id == kMainHost) return main_.get();
    for (const auto& h : hosts_) {
        if (h->id == id) return h.get();
    }
    return nullptr;
}

// --- lifetime and geometry ---------------------------------------------------------------

HostId HostManager::create(const HostOptions& options) {
    // The host starts hidden, so nothing is invalidated here and the focus stays where it is.
    auto host = std::make_unique<Host>(*this, nextId_++);
    if (nextId_ == kNoHost) nextId_ = 1; // after four thousand million hosts
    host->client = options.client;
    host->insets = options.insets;
    host->kind = options.kind;
    host->onTop = options.alwaysOnTop;
    host->sink = options.sink;
    // order_ keeps this pointer. It stays good when hosts_ grows or shrinks, because the vector
    // moves the unique_ptrs and not the hosts themselves.
    Host* raw = host.get();
    hosts_.push_back(std::move(host));
    placeAtFront(raw);
    return raw->id;
}

bool HostManager::destroy(HostId id) {
    if (id == kMainHost) return false;
    auto it = std::find_if(hosts_.begin(), hosts_.end(), [id](const auto& h) { return h->id == id; });
    if (it == hosts_.end()) return false;
    // Ownership moves to a local first: from here find no longer knows the id, yet the object
    // lives on for the clean-up steps below.
    std::unique_ptr<Host> host = std::move(*it);
    hosts_.erase(it);
    loop_.cancelPaint(host.get());
    // Must come before removeFromOrder, since exposeBehind walks order_ and stops at this host;
    // with the host already gone from the list, the hosts in front of it would be marked too.
    if (host->visible) exposeBehind(host.get(), host->frame());
    removeFromOrder(host.get());
    if (capture_ == id) capture_ = kNoHost;
    // A host may have been made modal more than once, so all of its entries go.
    std::erase(modal_, id);
    // Runs after removeFromOrder, so that frontMostVisible cannot pick the dying host again.
    refocusIfGone(id);
    // The sink pointer is saved because the host is freed before the call. The call comes last,
    // when the manager's state is settled, so the sink can call back into the manager from it.
    HostSink* sink = host->sink;
    host.reset();
    if (sink) sink->onHostDestroyed(id);
    return true;
}

bool HostManager::exists(HostId id) const { return find(id) != nullptr; }

void HostManager::show(HostId id, bool visible) {
    Host* host = find(id);
    if (!host || id == kMainHost || host->visible == visible) return;
    // Set before the calls below, which depend on it: addToUpdate ignores a hidden host, and
    // frontMostVisible must skip this one once it is hidden.
    host->visible = visible;
    if (visible) {
        focus_ = id;
        invalidateFrame(id);
    } else {
        // Nothing stays pending while a host is hidden; showing it again marks the whole frame
        // anyway.
        host->update.setEmpty();
        loop_.cancelPaint(host);
        exposeBehind(host, host->frame());
        refocusIfGone(id);
    }
}

bool HostManager::isVisible(HostId id) const {
    const Host* host = find(id);
    return host && host->visible;
}

void HostManager::bringToTop(HostId id) {
    Host* host = find(id);
    if (!host || id == kMainHost) return;
    removeFromOrder(host);
    placeAtFront(host);
    if (host->visible) {
        focus_ = id;
        invalidateFrame(id);
    }
}

void HostManager::setAlwaysOnTop(HostId id, bool onTop) {
    Host* host = find(id);
    if (!host || id == kMainHost || host->onTop == onTop) return;
    const bool wasVisible = host->visible;
    // Done while the host still has its old place. When it drops out of the always-on-top class,
    // the hosts that come to stand in front of it were behind it until now, and this marks them
    // for repainting.
    if (wasVisible) exposeBehind(host, host->frame());
    host->onTop = onTop;
    removeFromOrder(host);
    placeAtFront(host);
    if (wasVisible) invalidateFrame(id);
}

bool HostManager::isAlwaysOnTop(HostId id) const {
    const Host* host = find(id);
    return host && host->onTop;
}

void HostManager::setClientRect(HostId id, const pixel::Rect& client) {
    Host* host = find(id);
    if (!host || id == kMainHost || host->client == client) return;
    // Uses the old frame, so it must run before client is replaced. The new position is handled by
    // invalidateFrame below.
    if (host->visible) exposeBehind(host, host->frame());
    // The pending update moves with the host.
    host->update.offset(client.left - host->client.left, client.top - host->client.top);
    host->client = client;
    if (host->visible) invalidateFrame(id);
}

pixel::Rect HostManager::frame(HostId id) const {
    const Host* host = find(id);
    return host ? host->frame() : pixel::Rect{};
}

pixel::Rect HostManager::clientRect(HostId id) const {
    const Host* host = find(id);
    return host ? host->client : pixel::Rect{};
}

FrameInsets HostManager::insets(HostId id) const {
    const Host* host = find(id);
    return host ? host->insets : FrameInsets{};
}

std::int32_t HostManager::kind(HostId id) const {
    const Host* host = find(id);
    return host ? host->kind : 0;
}

std::vector<HostId> HostManager::zOrder() const {
    std::vector<HostId> ids;
    ids.reserve(order_.size());
    for (const Host* h : order_) ids.push_back(h->id);
    return ids;
}

HostId HostManager::hitTest(pixel::Point canvas) const {
    // Walks from the front backwards, so the first match is the host seen at that point. The
    // decoration counts as part of the host, because the frame is tested and not the client area.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        if ((*it)->visible && (*it)->frame().contains(canvas)) return (*it)->id;
    }
    return kMainHost;
}

pixel::Region HostManager::visibleRegion(HostId id) const {
    const Host* host = find(id);
    if (!host || !host->visible) return pixel::Region();
    pixel::Region region(host->frame().intersect(kCanvas));
    if (region.isEmpty()) return region;
    // Everything in front of it: for the game view, every host.
    auto it = id == kMainHost ? order_.begin() : std::find(order_.begin(), order_.end(), host) + 1;
    for (; it != order_.end(); ++it) {
        if ((*it)->visible) region.subtract(pixel::Region((*it)->frame()));
    }
    return region;
}

void HostManager::placeAtFront(Host* host) {
    // Ordinary hosts stand before the first always-on-top one; always-on-top ones at the end.
    auto pos = order_.end();
    if (!host->onTop) {
        pos = std::find_if(order_.begin(), order_.end(), [](const Host* h) { return h->onTop; });
    }
    // With ordinary hosts A, B and always-on-top T in the list, a new ordinary host C lands before
    // T: A, B, C, T. The host must not be in the list already, so callers that move one use
    // removeFromOrder first.
    order_.insert(pos, host);
}

void HostManager::removeFromOrder(const Host* host) { std::erase(order_, host); }

// --- painting ----------------------------------------------------------------------------

void HostManager::addToUpdate(Host& host, const pixel::Region& canvasArea) {
    // The one place where update regions grow. Refusing hidden hosts here means that callers need
    // not check visibility themselves.
    if (!host.visible) return;
    pixel::Region area(canvasArea);
    // The cut to the frame lets exposeBehind offer the same area to host after host: those it does
    // not touch end up empty and ask for no paint.
    area.intersect(host.frame());
    if (area.isEmpty()) return;
    host.update.unite(area);
    loop_.invalidate(&host);
}

// Marks the area on the game view and on the hosts behind the given one. Hosts in front are left
// alone, as their pixels did not change. Parts still covered by other hosts may be marked too;
// paint cuts them away.
void HostManager::exposeBehind(const Host* host, const pixel::Rect& area) {
    const pixel::Region uncovered(area);
    addToUpdate(*main_, uncovered);
    for (Host* h : order_) {
        if (h == host) break;
        addToUpdate(*h, uncovered);
    }
}

void HostManager::invalidate(HostId id, const pixel::Rect& client) {
    Host* host = find(id);
    if (!host) return;
    // For a client area at (100, 50), the client rectangle {0, 0, 10, 10} becomes {100, 50, 110,
    // 60} on the canvas.
    addToUpdate(*host, pixel::Region(client.offset(host->client.left, host->client.top)));
}

void HostManager::invalidateFrame(HostId id) {
    Host* host = find(id);
    if (host) addToUpdate(*host, pixel::Region(host->frame()));
}

void HostManager::validate(HostId id, const pixel::Rect& client) {
    Host* host = find(id);
    if (!host) return;
    host->update.subtract(pixel::Region(client.offset(host->client.left, host->client.top)));
    // The queued request goes only when nothing is left to paint; a partly validated host keeps
    // it.
    if (host->update.isEmpty()) loop_.cancelPaint(host);
}

void HostManager::update(HostId id) {
    Host* host = find(id);
    if (!host || host->update.isEmpty()) return;
    // Withdrawn before painting, because the sink may destroy the host during paint and the
    // pointer would then be dead.
    loop_.cancelPaint(host);
    paint(*host);
}

pixel::Region HostManager::updateRegion(HostId id) const {
    const Host* host = find(id);
    return host ? host->update : pixel::Region();
}

void HostManager::paint(Host& host) {
    // The region is taken out and emptied before the sink is called, so an invalidate made while
    // painting starts a fresh region and a new request instead of being wiped afterwards.
    pixel::Region clip = std::move(host.update);
    host.update.setEmpty();
    // Covered parts are dropped and not kept for later: when the covering host is hidden, moved or
    // destroyed, exposeBehind marks them again.
    clip.intersect(visibleRegion(host.id));
    // The sink may destroy the host: nothing of it is touched after the call.
    if (!clip.isEmpty() && host.sink) host.sink->onHostPaint(host.id, clip);
}

// --- input -------------------------------------------------------------------------------

HostId HostManager::modal() const {
    for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
        if (exists(*it)) return *it;
    }
    return kNoHost;
}

void HostManager::beginModal(HostId id) {
    // The game view can be modal too, but it has no place in order_, so the null pointer skips the
    // reordering below.
    Host* host = id == kMainHost ? nullptr : find(id);
    if (!exists(id)) return;
    modal_.push_back(id);
    // A press begun on another host cannot be released there any more: its capture would
    // send every click to that host, and the modal host would wait for a click forever.
    if (capture_ != kNoHost && capture_ != id) capture_ = kNoHost;
    // The modal host takes every click: it stands in front of every host, the always-on-top
    // ones too, so that none of it is hidden behind a floating window it cannot get past.
    if (host) {
        removeFromOrder(host);
        order_.push_back(host);
        invalidateFrame(id);
    }
}

void HostManager::endModal(HostId id) {
    auto it = std::find(modal_.rbegin(), modal_.rend(), id);
    if (it == modal_.rend()) return;
    // Turns the reverse iterator into a forward one for the same element. Only the latest entry
    // goes: ending 5 in {5, 7, 5} leaves {5, 7}.
    modal_.erase(std::next(it).base());
    // Back to the front of its own class, behind the always-on-top hosts it covered.
    Host* host = id == kMainHost ? nullptr : find(id);
    // A host that still has an outer modal entry keeps its place in front, and an always-on-top
    // one is not moved.
    if (!host || host->onTop || std::find(modal_.begin(), modal_.end(), id) != modal_.end()) return;
    removeFromOrder(host);
    placeAtFront(host);
    if (!host->visible) return;
    // These hosts are now in front of the former modal host where they overlap, so they must paint
    // the parts it had covered.
    for (Host* other : order_)
        if (other->onTop && other->visible && !other->frame().intersect(host->frame()).isEmpty()) invalidateFrame(other->id);
}

void HostManager::setCapture(HostId id) {
    if (exists(id)) capture_ = id;
}

void HostManager::releaseCapture() { capture_ = kNoHost; }

void HostManager::setFocus(HostId id) {
    if (exists(id)) focus_ = id;
}

HostId HostManager::frontMostVisible() const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        if ((*it)->visible) return (*it)->id;
    }
    return kMainHost;
}

void HostManager::refocusIfGone(HostId gone) {
    // Callers hide the host or take it out of order_ first, or it could be chosen again.
    if (focus_ == gone) focus_ = frontMostVisible();
}

// Takes the event by value, so the host id can be set without changing the caller's copy. The host
// is not used after the sink call, which may destroy it.
void HostManager::deliver(HostId id, InputEvent event) {
    Host* host = find(id);
    if (!host || !host->sink) return;
    event.host = id;
    host->sink->onHostInput(event);
}

void HostManager::onInput(const InputEvent& event) {
    switch (event.kind) {
    case InputKind::MouseDown:
    case InputKind::MouseUp:
    case InputKind::MouseMove: {
        // A capture skips both the hit test and the modal check, so a drag goes on reaching its
        // host when the pointer leaves the frame.
        HostId target = capture_;
        if (target == kNoHost) {
            target = hitTest(pixel::Point{event.x, event.y});
            const HostId modalHost = modal();
            if (modalHost != kNoHost && target != modalHost) return;
        }
        const Host* host = find(target);
        if (!host) return;
        if (event.kind == InputKind::MouseDown) focus_ = target;
        InputEvent local = event;
        // With the client area at (100, 80), a press at canvas (110, 60) arrives as (10, -20),
        // which is above the client area.
        local.x -= host->client.left;
        local.y -= host->client.top;
        deliver(target, std::move(local));
        return;
    }
    case InputKind::KeyDown:
    case InputKind::KeyUp:
    case InputKind::Text: {
        const HostId modalHost = modal();
        deliver(modalHost != kNoHost ? modalHost : focus_, event);
        return;
    }
    case InputKind::CloseRequest: deliver(event.host, event); return;
    }
}

// --- the manager in use ------------------------------------------------------------------

namespace {
HostManager* gInstalled = nullptr;
} // namespace

HostManager& Hosts() { return gInstalled ? *gInstalled : Current().hosts(); }

HostManager* InstallHosts(HostManager* manager) {
    // The earlier manager is handed back so that a caller can put it in place again when done.
    HostManager* previous = gInstalled;
    gInstalled = manager;
    return previous;
}

} // namespace plat
