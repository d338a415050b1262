/*
 * Keeps one member of a group chosen, by two ways in: a radio event arriving in DoEvent, or a call
 * of SelectById. Both walk the subviews and end by storing fSelectedId.
 */
#include "framework/Cluster.h"

KV_IMPLEMENT_CLASS(TCluster, TControl)

TCluster::TCluster() { fEventNumber = kEventCluster; }

TObject* TCluster::Clone() const { return ShallowClone(); }

void TCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kEventRadio) {
        auto* member = dynamic_cast<TView*>(source);
        // Only a direct member counts; event 12 from a deeper view leaves the selection alone but
        // still goes up.
        if (member && member->GetSuperView() == this) {
            TSubViewIterator it(this);
            for (TView* sub = it.First(); it.More(); sub = it.Next()) {
                if (sub != member) sub->HandleEvent(kEventTurnOff, this, nullptr);
            }
            // Stored before the event travels on, so a handler further up reads the new id.
            fSelectedId = member->GetId();
        }
    }
    // The cluster's own value answers 31, 32 and 33; 12 and the rest go up the chain.
    TControl::DoEvent(eventNumber, source, data);
}

std::int32_t TCluster::GetSelectedId() { return fSelectedId; }

void TCluster::SelectById(std::int32_t id) {
    TSubViewIterator it(this);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) {
        sub->DoEvent(sub->GetId() == id ? kEventTurnOn : kEventTurnOff, this, nullptr);
    }
    fSelectedId = id;
}
