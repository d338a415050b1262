#pragma once
// TCluster: a group of controls (usually radio picture buttons) of which one is on.
//
// A member that is chosen (a completed click on a radio member turns it on, then it sends
// event 12 up to its superview) makes the cluster turn every other member off (event 32)
// and record the member's id as the selected one; event 12 then travels on up the chain to
// the screen, which reads the selected id. SelectById does the same from code.

#include <cstdint>

#include "framework/Control.h"

class TCluster : public TControl {
    KV_DECLARE_CLASS(TCluster)

public:
    // Selected id four blanks; event number 5.
    TCluster();
    TCluster(const TCluster& other) = default;

    // A copy of the view and control fields (without the members).
    TObject* Clone() const override;
    // Event 12 from a member: the other members get 32, the member's id becomes the
    // selected id, and 12 goes on up the chain. 31, 32 and 33 set the cluster's own value
    // (redrawn) and stop; other events go on up the chain.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    virtual std::int32_t GetSelectedId();
    // Every member's DoEvent gets 31 when its id is the id, else 32 (source: the cluster);
    // the id becomes the selected id, whether a member has it or not.
    virtual void SelectById(std::int32_t id);

protected:
    std::int32_t fSelectedId = kBlankId;
};
