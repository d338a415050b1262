#pragma once
// The great powers and minor nations of a network game. Every machine holds all 23
// countries, but only the host decides what happens to them:
//   on the host:  THostGreatPower   the host's own power
//                 TProxyGreatPower  a power a person plays at a client
//   on a client:  TClientGreatPower this machine's own power
//                 TRemoteGreatPower every other power
//                 TRemoteMinor      every minor nation
// Each only overrides operations of the great power or minor nation; none adds data. A
// host-only operation called on a TRemoteGreatPower is a programming error and a failure
// report.

#include <cstdint>

#include "economy/GreatPower.h"
#include "economy/Minor.h"

class TProxyGreatPower : public TGreatPower {
    KV_DECLARE_CLASS(TProxyGreatPower)

public:
    // Adds here, then tells the power's player.
    int32_t AddCash(int32_t amount) override;
    // A deal's side is booked here without a money message: the deal itself reaches the
    // player's machine, which books it there.
    void PurchaseItem(int16_t commodity, int16_t units, int32_t price) override;
    // Offered to the player when the power still buys the commodity; otherwise refused at
    // once with a spurned notice and nothing sent.
    int16_t ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity) override;
    void ReceiveOffer(int16_t from, int16_t code) override;
    bool IsNetworkClient() const override { return true; }
    bool IsRemote() const override { return true; }
    // Goes to the power's player and is freed: the host keeps nothing.
    void AddTurnStartEvent(TTurnStartEvent* event) override;
    // The player's own machine does this work.
    void EndOfTurnEconomy() override {}
    void ShowNewsScreen() override {}
    void AnswerOffers() override {}
    void DoMoneyLenders() override {}
    // The person's power is beaten: the computer plays it on (this object is freed; the
    // caller must not touch it afterwards) and the person's machine starts a new game.
    void GameOver() override;
};

class THostGreatPower : public TGreatPower {
    KV_DECLARE_CLASS(THostGreatPower)

public:
    bool IsNetworkHost() const override { return true; }
    // The player decides; a deal taken is told to every machine.
    int16_t ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity) override;
    // The player answers; then the host's own and every computer power have reported.
    void AnswerOffers() override;
    // The host's player is told, then the computer plays the power on (this object is
    // freed; the caller must not touch it afterwards) while the host watches the game go on.
    void GameOver() override;
};

class TClientGreatPower : public TGreatPower {
    KV_DECLARE_CLASS(TClientGreatPower)

public:
    bool IsNetworkClient() const override { return true; }
    bool IsRemote() const override { return false; }
    // Nothing here: the answer goes to the host, which carries it out.
    void AcceptOffer(int32_t index) override;
    void RejectOffer(int32_t index) override;
    // The player answers (each answer to the host), then this machine reports the phase.
    void AnswerOffers() override;
    // The host hears of it.
    void GameOver() override;
};

class TRemoteGreatPower : public TGreatPower {
    KV_DECLARE_CLASS(TRemoteGreatPower)

public:
    bool IsRemote() const override { return true; }
    void SetCapitalSite(int32_t tile) override { SetCapitalTile(tile); }
    void GameOver() override;

    // Another machine's work: nothing here.
    void EndOfTurnEconomy() override {}
    void CityTurnStep() override {}
    void DoCity() override {}
    void ClearTradeOrder(int16_t /*commodity*/) override {}
    void ClearTradeOrders() override {}
    void PlaceInteriorBid() override {}
    void ClearReceivedOffers() override {}
    void ClearDiplomacyNotices() override {}
    void AnswerOffers() override {}
    void AssessMilitaryStanding() override {}
    void UpdateMissions(int32_t /*argument*/) override {}
    // This machine is never told the copy's money: its debts are the host's to judge (and
    // its player's machine's to warn of).
    void DoMoneyLenders() override {}
    // A minor joining its empire: the defence is planned where the power is run.
    void MemberJoined(int16_t /*country*/) override {}
    // (ChangeOverlord is the great power's own: the host's change of its overlord is taken
    // as it is, and a client sends nothing of it.)

    // The host's alone: each is a failure report (the ones with a value return 0).
    int16_t StillBuyingItem(int16_t commodity) override;
    int16_t ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity) override;
    void ReceiveOffer(int16_t from, int16_t code) override;
    void UpdateCityAndRewards() override;
    void SetUpStartingCity() override;
    void SetSupply(int16_t commodity, int16_t value) override;
    void SetTransport(int16_t commodity, int16_t value) override;
    int16_t GetTransport(int16_t commodity) const override;
    void ComputeTransportSupply() override;
    void PrepareTradeOrders() override;
    void ClearTradeNotices() override;
    void AddToLedger(int32_t amount, int16_t commodity, int16_t minor) override;
    void SetTradeOrders() override;
    void ChooseTradePartners() override;
    void SetStock(int16_t commodity, int16_t amount) override;
    void PostTradeNews(int16_t commodity, int16_t requester) override;
    bool AllGoodsOffersSold() override;
    void SetBuyBid(int16_t commodity, int16_t amount) override;
    void SaveTradeOrders() override;
    void ResetTurnPolicies() override;
    bool Grant(int16_t country, int16_t value) override;
    void Give(int16_t country) override;
    bool CanAffordGrant(int16_t country, int16_t value) const override;
    void ImproveTradePolicyTo(int16_t country) override;
    bool CanAfford(int32_t amount) const override;
    void AcceptOffer(int32_t index) override;
    void RejectOffer(int32_t index) override;
    bool OfferFitsStatus(int16_t code, int16_t country) const override;
    void ShowNewsScreen() override;
    bool HasWarTarget(int16_t country) const override;
    void SetWarTarget(int16_t country) override;
    bool ConsiderAllianceOfferFrom(int16_t country) override;
    void ConsiderWarOfIntervention(int16_t aggressor, int16_t minor) override;
    void ConsiderWarOfAlliance(int16_t first, int16_t second, int16_t side) override;
    void DeclareWarOn(int16_t country, int16_t cause, int16_t other) override;
    void DependentsJoinWar(int16_t enemy) override;
    int32_t MaterialsOutput() const override;
};

class TRemoteMinor : public TMinor {
    KV_DECLARE_CLASS(TRemoteMinor)

public:
    bool IsRemote() const override { return true; }
    void SetCapitalSite(int32_t tile) override { SetCapitalTile(tile); }
    // The host books every trade.
    void PurchaseItem(int16_t /*commodity*/, int16_t /*units*/, int32_t /*price*/) override {}
};

// Registers the five classes with the class registry (so the game factory makes them by
// name).
void RegisterNetworkCountryClasses();
