#pragma once
// TGreatPower: one of the seven great powers (ids 0..6), the country part (Country.h)
// with what the turn engine asks of a great power (IGreatPower, Services.h) and the steps
// the diplomacy manager takes through it. Its city, towns, trade and the rest of its
// economy are not part of the game yet: those steps do nothing, and its saved record is
// the country record alone.
//
// Diplomacy state held here: the action chosen this turn toward each country (-1 none,
// else an offer code 301..308), the grant to each country (-1 none; the amount in the low
// 14 bits, 0x4000 recurring), the offers received and waiting for an answer (newest
// first) and the notices received this turn.
//
// TAutoGreatPower is the power run by the computer. Until its ministers exist it keeps
// its three personalities and makes no decision: it answers every offer with a refusal.

#include <array>
#include <cstdint>
#include <string>

#include "economy/Country.h"
#include "engine/Services.h"

// The diplomacy codes (offers, notices and this turn's actions).
enum TDiplomacyCode : int16_t {
    kNoPolicy = -1,
    kInvite = 301,
    kProposeAlliance = 302,
    kProposeNonAggression = 303,
    kProposePeace = 304,
    kDeclareWar = 305,
    kPerilousInvite = 306,
    kProposeConsulate = 307,
    kProposeEmbassy = 308,
};

// A grant's amount and its recurring bit.
inline constexpr int16_t kGrantAmountMask = 0x3FFF;
inline constexpr int16_t kGrantRecurring = 0x4000;

// A received offer or a notice: its code and the country it comes from or concerns.
struct TDiplomacyRecord {
    int16_t code = 0;
    int16_t country = 0;
};

class TGreatPower : public TCountry, public IGreatPower {
    KV_DECLARE_CLASS(TGreatPower)

public:
    TGreatPower();

    // The country's Init, the human flag (kind 1), every action and grant -1, no offers
    // or notices, turn done.
    void Init(int16_t id, int16_t kind);

    // --- ICountry ---------------------------------------------------------------------------
    void InitGreatPower(int16_t id, int16_t kind) override { Init(id, kind); }
    std::string GetName() const override { return fName; }

    // --- IGreatPower ------------------------------------------------------------------------
    int16_t GetCapitalProvince() const override { return TCountry::GetCapitalProvince(); }
    int32_t OverlordCode() const override { return fOverlord; }
    int32_t ProvinceCount() const override { return OwnedProvinceCount(); }
    int32_t ReceivedOfferCount() const override;
    bool IsHuman() const override { return fHuman != 0; }
    bool IsOusted() const override { return false; }
    bool IsRemote() const override { return false; }
    bool IsTurnDone() const override { return fTurnDone != 0; }
    void SetTurnDone(bool done) override { fTurnDone = done ? 1 : 0; }
    void EstablishCapital(int16_t /*site*/, int16_t /*flag*/) override {}
    void EndOfTurnEconomy() override {}
    void SetTradeOrders() override {}
    void CommitRewards() override {}
    // Empties this turn's notices.
    void ClearDiplomacyNotices() override;
    void FireTurnStartEvents() override {}
    void AnswerOffers() override {}
    void UpdateMissions(int32_t /*argument*/) override {}
    void SettleTrades() override {}
    void CheckStillInPower() override {}
    void DoMoneyLenders() override {}
    void ComputeTransportSupply() override {}
    void DoCity() override {}
    void CityTurnStep() override {}
    void UpdateCityAndRewards() override {}
    void DoCivilians() override {}
    void ChooseTarget() override {}
    void DoMilitary() override {}
    void ClearTradeNotices() override {}
    void ClearWarTarget(int16_t power) override;

    // --- country operations -----------------------------------------------------------------
    // The offer goes in front of the older ones, waiting for AnswerOffers.
    void ReceiveOffer(int16_t from, int16_t code) override;
    // The notice is kept for this turn; a declaration of war (305) makes the country a
    // war target.
    void AddDiplomacyNotice(int16_t country, int16_t code) override;

    // --- diplomacy steps the diplomacy manager takes ----------------------------------------
    // The computer's foreign minister acts here; nothing in this class.
    virtual void DoForeignPolicy() {}
    // Every action toward a country becomes -1 after the turn's diplomacy was resolved.
    virtual void ResetTurnPolicies();
    // The interior minister's purchase for the city; nothing while there is no city.
    virtual void PlaceInteriorBid() {}
    // Pays this turn's grant to the country; nothing yet.
    virtual void Give(int16_t /*country*/) {}
    // Empties the received offers.
    virtual void ClearReceivedOffers();
    // The power's dependents join its war on `enemy`; nothing yet.
    virtual void DependentsJoinWar(int16_t /*enemy*/) {}
    // Asked to defend minor `minor` attacked by great power `aggressor`; nothing yet.
    virtual void ConsiderWarOfIntervention(int16_t /*aggressor*/, int16_t /*minor*/) {}
    // Asked to honour an alliance in the war between `first` (attacked) and `second`;
    // `side` 0 for an ally of first, 1 for an ally of second. Nothing yet.
    virtual void ConsiderWarOfAlliance(int16_t /*first*/, int16_t /*second*/, int16_t /*side*/) {}

    // The action chosen toward a country this turn (-1 none) and the grant to it (-1 none).
    int16_t DiplomacyPolicy(int16_t country) const;
    void SetPolicyValue(int16_t country, int16_t code);
    int16_t GrantTo(int16_t country) const;
    void SetGrantValue(int16_t country, int16_t grant);
    // The received offers, newest first, and this turn's notices, oldest first.
    const TPtrList& ReceivedOffers() const { return fReceivedOffers; }
    const TPtrList& Notices() const { return fNotices; }
    TDiplomacyRecord ReceivedOfferAt(int32_t i) const; // 0-based
    TDiplomacyRecord NoticeAt(int32_t i) const;        // 0-based

    // The land units and ships weighted by value and experience (no unit exists yet: 0).
    int32_t MilitaryPower() const { return 0; }
    // The workers of the city (no city exists yet: 0).
    int32_t CityWorkers() const { return 0; }
    bool HasWarTarget(int16_t country) const;
    void SetWarTarget(int16_t country);

protected:
    int32_t fHuman = 0;
    int32_t fLostPower = 0;
    int32_t fTurnDone = 1;
    std::array<int16_t, kCountryCount> fDiplomacyPolicy{};
    std::array<int16_t, kCountryCount> fGrants{};
    std::array<int32_t, kCountryCount> fWarTargets{};
    TPtrList fReceivedOffers; // TDiplomacyRecord {code, from}
    TPtrList fNotices;        // TDiplomacyRecord {code, country}
};

class TAutoGreatPower : public TGreatPower {
    KV_DECLARE_CLASS(TAutoGreatPower)

public:
    TAutoGreatPower() = default;

    // A computer power (never human) with its three minister personalities.
    void InitComputerPower(int16_t id, int16_t kind, int16_t interior, int16_t foreign,
                           int16_t defense) override;
    // Refuses at once: a great-power sender gets the notice (this power, -code) and the
    // newspaper records the refusal of an invitation, alliance, pact or peace.
    void ReceiveOffer(int16_t from, int16_t code) override;

    int16_t InteriorPersonality() const { return fInterior; }
    int16_t ForeignPersonality() const { return fForeign; }
    int16_t DefensePersonality() const { return fDefense; }

private:
    int16_t fInterior = 0;
    int16_t fForeign = 0;
    int16_t fDefense = 0;
};

// The great power of id 0..6 in the running game, null when absent or not a TGreatPower.
TGreatPower* GreatPowerCountry(int id);

// Makes sure the country classes are part of the program, so the game factory finds them
// by name (kGreatPowerClass, kAutoGreatPowerClass, kMinorClass of Countries.h). The
// program calls it once at start-up.
void RegisterCountryClasses();
