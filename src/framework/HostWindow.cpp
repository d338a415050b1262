/*
 * Passes a window's calls on to the platform's host manager under fHostId, the one state its
 * methods share. AttachMainHost sets that id, HasHandle guards the calls that invalidate,
 * validate, update or capture, and DestroyHost clears it. Paints come the other way: the manager
 * calls onHostPaint, which turns the canvas into a drawing context for OnPaint.
 */
#include "framework/HostWindow.h"

#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"

CHostWindow::~CHostWindow() {
    if (fHostId == plat::kMainHost) {
        // Another sink may have taken over the canvas; its registration must then stay.
        if (plat::Hosts().mainSink() == this) plat::Hosts().setMainSink(nullptr);
        return;
    }
    DestroyHost();
}

void CHostWindow::AttachMainHost() {
    fHostId = plat::kMainHost;
    plat::Hosts().setMainSink(this);
}

void CHostWindow::DestroyHost() {
    const plat::HostId id = fHostId;
    if (id == plat::kNoHost || id == plat::kMainHost) return;
    // Forgotten before the destroy call, so a call that comes back here meanwhile finds no host to
    // destroy twice.
    fHostId = plat::kNoHost;
    plat::Hosts().destroy(id);
}

bool CHostWindow::HasHandle() const { return fHostId != plat::kNoHost && plat::Hosts().exists(fHostId); }

Rect CHostWindow::GetClientRect() const { return plat::Hosts().clientRect(fHostId); }

void CHostWindow::InvalidateRect(const Rect& rect) {
    if (HasHandle()) plat::Hosts().invalidate(fHostId, rect);
}

void CHostWindow::InvalidateRegion(const pixel::Region& region) {
    if (!HasHandle()) return;
    for (const Rect& r : region.rects()) plat::Hosts().invalidate(fHostId, r);
}

void CHostWindow::ValidateRect(const Rect& rect) {
    if (HasHandle()) plat::Hosts().validate(fHostId, rect);
}

void CHostWindow::UpdateWindow() {
    if (HasHandle()) plat::Hosts().update(fHostId);
}

void CHostWindow::SetCapture() {
    if (HasHandle()) plat::Hosts().setCapture(fHostId);
}

void CHostWindow::ReleaseCapture() {
    if (plat::Hosts().capture() == fHostId) plat::Hosts().releaseCapture();
}

void CHostWindow::SendMessage(std::uint32_t, std::uintptr_t, std::intptr_t) {}

void CHostWindow::onHostPaint(plat::HostId, const pixel::Region& clip) {
    const Rect client = GetClientRect();
    CDC dc(GetScreenSurface(), pixel::Point{client.left, client.top});
    pixel::Region local(clip);
    // With the client area at (100, 50), a clip starting at (110, 70) becomes (10, 20).
    local.offset(-client.left, -client.top);
    dc.SelectClipRgn(&local);
    OnPaint(dc, local.bounds());
}
