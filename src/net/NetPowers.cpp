/*
 * Ties the great powers' ordinary turn logic to the network: an override runs the base class and
 * then sends a message, sends a message in its place, or fails because the work belongs to the
 * host. The multiplayer manager is looked up afresh on each call, and without one the sending is
 * skipped. The only state kept here is a flag that silences money messages while a proxy books a
 * deal. GameOver on the host's two classes hands the power to the computer and destroys the
 * object, so nothing may use it afterwards.
 */
#include "net/NetPowers.h"

#include "economy/TurnStartEvent.h"
#include "framework/Failure.h"
#include "net/MultiplayerMgr.h"
#include "net/NetAdmission.h"
#include "services/GameObjects.h"
#include "services/Services.h"

KV_IMPLEMENT_CLASS(TProxyGreatPower, TGreatPower)
KV_IMPLEMENT_CLASS(THostGreatPower, TGreatPower)
KV_IMPLEMENT_CLASS(TClientGreatPower, TGreatPower)
KV_IMPLEMENT_CLASS(TRemoteGreatPower, TGreatPower)
KV_IMPLEMENT_CLASS(TRemoteMinor, TMinor)

namespace {

// Null both when no manager is set and when the one set is not a TMultiplayerMgr, so callers test
// the result before sending.
TMultiplayerMgr* Net() { return dynamic_cast<TMultiplayerMgr*>(Services().multiplayerMgr); }

// A host-only operation reached a power seen from a client.
[[noreturn]] void HostOnly(int line) { Failure(0, 0, "Cross/UMultiCountry", line); }

// The code the current screen's main view takes as "every offer has been answered": the
// diplomacy desk shows its offers afresh.
constexpr int16_t kAnswersDoneCode = 666;

void AnswersDone(int16_t slot) {
    // Without a view manager there is no screen to refresh, and the answers stand all the same.
    if (IViewMgr* views = Services().viewMgr) {
        views->ShowNextProposal(slot, slot, kAnswersDoneCode);
    }
}

constexpr const char* kHostBeatenText =
    "You have been eliminated from the game.  As the game's host, it is your duty to allow the game to continue, "
    "albeit solely as a spectator, for the continued enjoyment of the other players.";

// Set while a proxy books its side of a deal: its cash changes without a money message.
bool gBookingDeal = false;

} // namespace

// Has to run before the game factory is asked for one of these classes by name. A further power
// class needs its record in this list as well as a KV_IMPLEMENT_CLASS line above.
void RegisterNetworkCountryClasses() {
    for (const TClassRecord* record : {&TProxyGreatPower::kClassRecord, &THostGreatPower::kClassRecord,
                                       &TClientGreatPower::kClassRecord, &TRemoteGreatPower::kClassRecord,
                                       &TRemoteMinor::kClassRecord}) {
        RegisterClassRecord(record);
    }
}

// --- the host's side of a person elsewhere -------------------------------------------------

int32_t TProxyGreatPower::AddCash(int32_t amount) {
    const int32_t cash = TGreatPower::AddCash(amount);
    // The message carries the change, not the new total: AddCash(-200) sends -200, while the total
    // goes back to the caller alone.
    if (TMultiplayerMgr* net = Net(); net != nullptr && !gBookingDeal) {
        net->SendMoneyGram(Id(), amount);
    }
    return cash;
}

void TProxyGreatPower::PurchaseItem(int16_t commodity, int16_t units, int32_t price) {
    // The base booking changes the cash through the virtual AddCash, which lands in the override
    // above. The flag must cover the whole base call: the player's machine books the deal itself,
    // so with a money message as well a purchase of 300 would cost it 600.
    gBookingDeal = true;
    TGreatPower::PurchaseItem(commodity, units, price);
    gBookingDeal = false;
}

// A result of 1 means the offer has been passed on, not that it was accepted: the player's answer
// is not known when this returns.
int16_t TProxyGreatPower::ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity) {
    if (StillBuyingItem(commodity) == 0) {
        AddTradeNotice(kTradeNoticeBought, seller, 0, commodity, 0);
        return 0;
    }
    if (TMultiplayerMgr* net = Net()) {
        // The price travels as a signed 16-bit value, so it arrives unchanged only up to 32767.
        net->SendTradeOffer(Id(), seller, units, static_cast<int16_t>(price), commodity);
    }
    return 1;
}

void TProxyGreatPower::ReceiveOffer(int16_t from, int16_t code) {
    // The host's copy takes the offer first, so it is already in place when the player's answer
    // comes back.
    TGreatPower::ReceiveOffer(from, code);
    if (TMultiplayerMgr* net = Net()) {
        // Code and sender change places compared with this method's parameters. Both are int16_t,
        // so the compiler would not notice a mix-up.
        net->SendDiplomacyOffer(Id(), code, from);
    }
}

void TProxyGreatPower::AddTurnStartEvent(TTurnStartEvent* event) {
    if (TMultiplayerMgr* net = Net(); net != nullptr && event != nullptr) {
        NetStreamObject object;
        object.subKind = kStreamStar;
        // The stream object only borrows the event, so SendStream must be finished with it before
        // it is freed below.
        object.event = event;
        net->SendStream(kMsgStreamObject, Id(), object);
    }
    // Outside the condition, because this method owns the event even when there is no manager to
    // send it.
    FreeObject(event);
}

void TProxyGreatPower::GameOver() {
    // Read before Dehumanize destroys this object; no member may be used after that call.
    const int16_t slot = Id();
    if (TMultiplayerMgr* net = Net()) {
        net->Dehumanize(slot); // frees this power
    }
}

// --- the host's own ----------------------------------------------------------------------

int16_t THostGreatPower::ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity) {
    // The base class puts the deal to the host's player, and any result but 1 sends nothing.
    // Unlike the proxy's message, the one below therefore tells of a deal already taken.
    if (TGreatPower::ConsiderDeal(seller, units, price, commodity) != 1) {
        return 0;
    }
    if (TMultiplayerMgr* net = Net()) {
        net->SendTradeOffer(Id(), seller, units, static_cast<int16_t>(price), commodity);
    }
    return 1;
}

void THostGreatPower::AnswerOffers() {
    TGreatPower::AnswerOffers();
    if (TMultiplayerMgr* net = Net()) {
        // Comes after the base call, since a report sent earlier would count the host as finished
        // while its offers were still open.
        net->ReportPowersRunHere();
    }
    AnswersDone(Id());
}

void THostGreatPower::GameOver() {
    const int16_t slot = Id();
    if (IViewMgr* views = Services().viewMgr) {
        views->ShowMessage(kHostBeatenText);
    }
    // The computer plays the power on (this object is freed) and the host watches: no new
    // game here, and the other machines' games go on.
    if (TMultiplayerMgr* net = Net()) {
        net->Dehumanize(slot);
    }
}

// --- a client's own ----------------------------------------------------------------------

void TClientGreatPower::AcceptOffer(int32_t index) {
    // The base class is not called, so this machine's copy changes nothing by itself. The index
    // alone tells the host which offer is meant, so both machines must number the offers alike.
    if (TMultiplayerMgr* net = Net()) {
        net->SendDiplomacyResponse(Id(), true, static_cast<int16_t>(index));
    }
}

void TClientGreatPower::RejectOffer(int32_t index) {
    // A refusal is sent just as an acceptance is, with false in place of true, because the host
    // carries out both.
    if (TMultiplayerMgr* net = Net()) {
        net->SendDiplomacyResponse(Id(), false, static_cast<int16_t>(index));
    }
}

void TClientGreatPower::AnswerOffers() {
    // AcceptOffer and RejectOffer send their messages during this call, so the answers leave
    // before the report that closes the phase.
    TGreatPower::AnswerOffers();
    if (TMultiplayerMgr* net = Net()) {
        net->SendReport(Id());
    }
    AnswersDone(Id());
}

void TClientGreatPower::GameOver() {
    // The base class's GameOver is not run: the host settles what becomes of the power, and this
    // object stays in place meanwhile.
    if (TMultiplayerMgr* net = Net()) {
        net->SendGameControl(kCtlLose, Id(), -1);
    }
}

// --- another power, seen from a client ------------------------------------------------------

void TRemoteGreatPower::GameOver() {
    if (TMultiplayerMgr* net = Net()) {
        // Id() is the beaten power's slot, not that of this machine's own power, so the host can
        // tell which one lost.
        net->SendGameControl(kCtlLose, Id(), -1);
    }
}

// HostOnly is declared as never returning, which is why the methods with a result type need no
// return statement. Each stub passes its own __LINE__, so the failure report tells which operation
// was called; keep one stub to a line.
int16_t TRemoteGreatPower::StillBuyingItem(int16_t) { HostOnly(__LINE__); }
int16_t TRemoteGreatPower::ConsiderDeal(int16_t, int16_t, int32_t, int16_t) { HostOnly(__LINE__); }
void TRemoteGreatPower::ReceiveOffer(int16_t, int16_t) { HostOnly(__LINE__); }
void TRemoteGreatPower::UpdateCityAndRewards() { HostOnly(__LINE__); }
void TRemoteGreatPower::SetUpStartingCity() { HostOnly(__LINE__); }
void TRemoteGreatPower::SetSupply(int16_t, int16_t) { HostOnly(__LINE__); }
void TRemoteGreatPower::SetTransport(int16_t, int16_t) { HostOnly(__LINE__); }
int16_t TRemoteGreatPower::GetTransport(int16_t) const { HostOnly(__LINE__); }
void TRemoteGreatPower::ComputeTransportSupply() { HostOnly(__LINE__); }
void TRemoteGreatPower::PrepareTradeOrders() { HostOnly(__LINE__); }
void TRemoteGreatPower::ClearTradeNotices() { HostOnly(__LINE__); }
void TRemoteGreatPower::AddToLedger(int32_t, int16_t, int16_t) { HostOnly(__LINE__); }
void TRemoteGreatPower::SetTradeOrders() { HostOnly(__LINE__); }
void TRemoteGreatPower::ChooseTradePartners() { HostOnly(__LINE__); }
void TRemoteGreatPower::SetStock(int16_t, int16_t) { HostOnly(__LINE__); }
void TRemoteGreatPower::PostTradeNews(int16_t, int16_t) { HostOnly(__LINE__); }
bool TRemoteGreatPower::AllGoodsOffersSold() { HostOnly(__LINE__); }
void TRemoteGreatPower::SetBuyBid(int16_t, int16_t) { HostOnly(__LINE__); }
void TRemoteGreatPower::SaveTradeOrders() { HostOnly(__LINE__); }
void TRemoteGreatPower::ResetTurnPolicies() { HostOnly(__LINE__); }
bool TRemoteGreatPower::Grant(int16_t, int16_t) { HostOnly(__LINE__); }
void TRemoteGreatPower::Give(int16_t) { HostOnly(__LINE__); }
bool TRemoteGreatPower::CanAffordGrant(int16_t, int16_t) const { HostOnly(__LINE__); }
void TRemoteGreatPower::ImproveTradePolicyTo(int16_t) { HostOnly(__LINE__); }
bool TRemoteGreatPower::CanAfford(int32_t) const { HostOnly(__LINE__); }
void TRemoteGreatPower::AcceptOffer(int32_t) { HostOnly(__LINE__); }
void TRemoteGreatPower::RejectOffer(int32_t) { HostOnly(__LINE__); }
bool TRemoteGreatPower::OfferFitsStatus(int16_t, int16_t) const { HostOnly(__LINE__); }
void TRemoteGreatPower::ShowNewsScreen() { HostOnly(__LINE__); }
bool TRemoteGreatPower::HasWarTarget(int16_t) const { HostOnly(__LINE__); }
void TRemoteGreatPower::SetWarTarget(int16_t) { HostOnly(__LINE__); }
bool TRemoteGreatPower::ConsiderAllianceOfferFrom(int16_t) { HostOnly(__LINE__); }
void TRemoteGreatPower::ConsiderWarOfIntervention(int16_t, int16_t) { HostOnly(__LINE__); }
void TRemoteGreatPower::ConsiderWarOfAlliance(int16_t, int16_t, int16_t) { HostOnly(__LINE__); }
void TRemoteGreatPower::DeclareWarOn(int16_t, int16_t, int16_t) { HostOnly(__LINE__); }
void TRemoteGreatPower::DependentsJoinWar(int16_t) { HostOnly(__LINE__); }
int32_t TRemoteGreatPower::MaterialsOutput() const { HostOnly(__LINE__); }
