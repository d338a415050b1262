#pragma once
// CHostWindow: what a view tree draws into and takes input from: one host of the
// platform's host manager (port/plat/Hosts.h): a framework window's own host
// (CMcWindow), or the game view, which is the canvas itself (plat::kMainHost).
//
// Coordinates given to a host window are those of its client area, which is the global
// space of the tree it hosts. A paint of the host becomes a drawing context on the
// canvas (the drawing layer's screen surface) with its origin at the client area's
// top-left and clipped to what may be painted, handed to OnPaint with the clip box.

#include <cstdint>
#include <string>

#include "gfx/QDTypes.h"
#include "port/pixel/Region.h"
#include "port/plat/Hosts.h"

class CDC;

class CHostWindow : public plat::HostSink {
public:
    CHostWindow() = default;
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;
    // Destroys the platform host when it still has one (the game view's is never destroyed).
    ~CHostWindow() override;

    plat::HostId GetHostId() const { return fHostId; }
    // True while the platform host exists.
    bool HasHandle() const;
    // The client area in canvas coordinates.
    Rect GetClientRect() const;

    // Client coordinates.
    void InvalidateRect(const Rect& rect);
    void InvalidateRegion(const pixel::Region& region);
    void ValidateRect(const Rect& rect);
    // Paints now what is pending.
    void UpdateWindow();
    void SetCapture();
    void ReleaseCapture();
    // A window message for the host (a framework window's commands, the include view's
    // notice kIncludeViewMessage); a plain host ignores them.
    virtual void SendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    // HostSink: a paint becomes OnPaint (see the top of this file).
    void onHostPaint(plat::HostId host, const pixel::Region& clip) override;

protected:
    // Draws the host: `clipBox` is the bounding box of the clip, client coordinates.
    virtual void OnPaint(CDC& dc, const Rect& clipBox) = 0;

    // The game view makes itself the sink of the canvas; a window makes a host.
    void AttachMainHost();
    void AttachHost(plat::HostId id) { fHostId = id; }
    // Destroys the platform host (idempotent) and forgets it.
    void DestroyHost();

private:
    plat::HostId fHostId = plat::kNoHost;
};

// Windows key state of a mouse event: MK_LBUTTON, MK_SHIFT, MK_CONTROL bits.
inline constexpr std::int32_t kMkLButton = 0x0001;
inline constexpr std::int32_t kMkShift = 0x0004;
inline constexpr std::int32_t kMkControl = 0x0008;
