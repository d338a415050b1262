/*
 * Saves, loads, queues and shows the messages a great power gets at the start of a turn.
 * AddTurnStartEvent takes ownership of an event and either queues it or, for a power played on
 * another machine, sends its fields there and frees it. FireTurnStartEvents later empties the
 * queue, fires the events in order and frees them. Loading, whether through ReadFrom or
 * ReadTurnStartEvent, and firing share one test, IsGoodLandSale.
 */
#include "economy/TurnStartEvent.h"

#include <memory>

#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/RecordIo.h"
#include "services/Countries.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "framework/Stream.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/WorldHooks.h"

KV_IMPLEMENT_CLASS(TTurnStartEvent, TObject)
KV_IMPLEMENT_CLASS(TLandSaleEvent, TTurnStartEvent)

// ---------------------------------------------------------------------------------------
// TTurnStartEvent

void TTurnStartEvent::WriteTo(TStream& stream) { stream.WriteLong(fKind); }

void TTurnStartEvent::ReadFrom(TStream& stream) {
    // An older record holds no kind, so nothing is read and fKind keeps its present value.
    if (RecordHasField(kTurnStartEventFieldsVersion)) fKind = stream.ReadLong();
}

// ---------------------------------------------------------------------------------------
// TLandSaleEvent

bool IsGoodLandSale(int16_t tile, int16_t winner) {
    return TileOnMap(tile) && winner >= 0 && winner < kGreatPowerCount;
}

// The order kind, tile, winner is what both ReadFrom and ReadTurnStartEvent expect; change all
// three together.
void TLandSaleEvent::WriteTo(TStream& stream) {
    TTurnStartEvent::WriteTo(stream);
    stream.WriteShort(fTile);
    stream.WriteShort(fWinner);
}

void TLandSaleEvent::ReadFrom(TStream& stream) {
    // The fields stay as they were. In a new event the winner is -1, which fails IsGoodLandSale,
    // so Fire shows nothing.
    if (!RecordHasField(kTurnStartEventFieldsVersion)) return; // stored as its class alone
    const int32_t kind = stream.ReadLong();
    const int16_t tile = stream.ReadShort();
    const int16_t winner = stream.ReadShort();
    CheckRecord(kind == kLandSaleEventKind && IsGoodLandSale(tile, winner));
    Init(tile, winner);
}

void TLandSaleEvent::Init(int16_t tile, int16_t winner) {
    fTile = tile;
    fWinner = winner;
    fKind = kLandSaleEventKind;
}

std::string LandSaleMessage(const std::string& seller, const std::string& winner) {
    return seller + " has decided to sell this land to " + winner + ".  Our money has been refunded.";
}

void TLandSaleEvent::Fire() {
    if (!IsGoodLandSale(fTile, fWinner)) return;
    const TileRec* tile = gMapMgr != nullptr ? gMapMgr->GetTile(fTile) : nullptr;
    // The seller is not stored: it is whoever owns the tile when the event fires.
    const TCountry* seller = tile != nullptr && tile->fOwner < kCountryCount ? Country(tile->fOwner) : nullptr;
    const TCountry* winner = Country(fWinner);
    if (seller == nullptr || winner == nullptr) return;

    TWorldHooks& hooks = WorldHooks();
    // This comes before the auto-advance test, so an open map view moves even when no message
    // follows.
    if (hooks.MapViewOpen()) hooks.CentreMapView(fTile);
    if (ShouldAutoAdvance()) return;
    if (IViewMgr* view = Services().viewMgr) view->ShowMessage(LandSaleMessage(seller->GetName(), winner->GetName()));
}

// ---------------------------------------------------------------------------------------
// The great power's saved list

TTurnStartEvent* ReadTurnStartEvent(TStream& stream) {
    const int32_t kind = stream.ReadLong();
    if (kind != kLandSaleEventKind) return nullptr; // a plain event: its kind is all it holds
    const int16_t tile = stream.ReadShort();
    const int16_t winner = stream.ReadShort();
    // Both fields have already been read, so a dropped event still leaves the stream at the next
    // one.
    if (!IsGoodLandSale(tile, winner)) return nullptr;
    auto* event = new TLandSaleEvent();
    event->Init(tile, winner);
    return event;
}

// ---------------------------------------------------------------------------------------
// The great power's list

void TGreatPower::AddTurnStartEvent(TTurnStartEvent* event) {
    if (event == nullptr) return;
    if (IsRemote()) {
        // The event is shown at the machine that plays the power.
        const auto* sale = dynamic_cast<const TLandSaleEvent*>(event);
        if (IMultiplayerMgr* multiplayer = Services().multiplayerMgr) {
            // An event that is not a land sale sends -1 for tile and winner.
            multiplayer->SendTurnStartEvent(fId, event->fKind, sale != nullptr ? sale->fTile : int16_t{-1},
                                            sale != nullptr ? sale->fWinner : int16_t{-1});
        }
        // Freed even without a multiplayer manager, since the caller has given the event up.
        event->Free();
        return;
    }
    fTurnStartEvents.AddTail(event);
}

void TGreatPower::FireTurnStartEvents() {
    // The events leave the list before they fire, so none can fire twice.
    TList waiting;
    while (TObject* event = fTurnStartEvents.RemoveHead()) waiting.AddTail(event);
    TListIterator it(&waiting);
    for (TObject* event = it.First(); it.More(); event = it.Next()) static_cast<TTurnStartEvent*>(event)->Fire();
    // Freed only after the loop, because the iterator still walks this list. An event added while
    // these fire lands in fTurnStartEvents and waits for the next call.
    waiting.FreeAll();
}
