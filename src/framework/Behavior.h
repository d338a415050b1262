#pragma once
// TBehavior: a small object attached to one event handler that adds conduct to it without
// subclassing. The handler owns its behaviour (it frees it when it goes) and makes itself
// the behaviour's owner on AddBehavior. The behaviours that draw or run dialogs derive
// from this base (framework/Behaviors.h). A view calls its behaviour's Draw with the same
// rectangle right after its own Draw.

#include <cstdint>

#include "framework/EventHandler.h"
#include "framework/Object.h"
#include "gfx/QDTypes.h"

class TBehavior : public TObject {
    KV_DECLARE_CLASS(TBehavior)

public:
    TBehavior() = default;

    virtual void SetOwner(TEventHandler* owner) { fOwner = owner; }
    virtual bool IsEnabled() const { return fEnabled != 0; }
    virtual void SetEnabled(bool enabled) { fEnabled = enabled ? 1 : 0; }
    // Draws after the owner view, in its local coordinates; empty here.
    virtual void Draw(const Rect& area) { (void)area; }

    TEventHandler* GetOwner() const { return fOwner; }
    std::int32_t GetId() const { return fId; }
    void SetId(std::int32_t id) { fId = id; }

protected:
    std::int32_t fId = kBlankId;
    TEventHandler* fOwner = nullptr;
    std::int32_t fEnabled = 1;
};
