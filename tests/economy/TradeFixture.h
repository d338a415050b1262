#pragma once
// The world market's tests share this (with the diplomacy tests' log lines, step counter
// and record helpers): a turn engine on the headless platform with recording services
// (PhaseHarness), a diplomacy manager and a market as the running
// game's, a count of the phase steps posted, and scripted nations on the real great-power
// and minor classes. A scripted nation answers the market from its tables (orders, stock,
// units unsold, free cargo, the answer it gives to a deal) and writes what the market
// asks of it to the services' log, e.g. "Consider 2 7 5 90 0" (power 2 is offered 5 units
// of cotton by minor 7 at 90).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "../support/PhaseHarness.h"
#include "DiplomacyFixture.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"

namespace trade_test {

using diplomacy_test::Bytes;
using diplomacy_test::Line;
using diplomacy_test::ReadRecord;
using diplomacy_test::SavedRecord;
using diplomacy_test::StepCounter;

// The market's side of a nation, answered from tables a test fills.
template <class Base> class Scripted : public Base {
public:
    explicit Scripted(CallLog& log) : fLog(log) {}

    std::array<int16_t, kCommodityCount> orders{};
    std::array<int16_t, kCommodityCount> stock{};
    std::array<int16_t, kCommodityCount> unsold{};
    std::array<int16_t, kCommodityCount> answers{}; // what ConsiderDeal answers
    int16_t cargo = 0;

    int16_t GetTradeOrder(int16_t c) override { return orders.at(static_cast<size_t>(c)); }
    int16_t GetStock(int16_t c) override { return stock.at(static_cast<size_t>(c)); }
    int16_t GetAmtUnsold(int16_t c) override { return unsold.at(static_cast<size_t>(c)); }
    int16_t GetCargoCapacityLeft() override { return cargo; }
    void UseCargoCapacity(int16_t units) override {
        cargo = static_cast<int16_t>(cargo - units);
        Log("Cargo", units);
    }
    void PurchaseItem(int16_t c, int16_t units, int32_t price) override {
        unsold.at(static_cast<size_t>(c)) = static_cast<int16_t>(unsold.at(static_cast<size_t>(c)) + units);
        Log("Purchase", c, units, price);
    }
    int16_t ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t c) override {
        Log("Consider", seller, units, price, c);
        return answers.at(static_cast<size_t>(c));
    }

protected:
    template <typename... Args> void Log(std::string_view call, const Args&... args) {
        fLog.push_back(Line(call, this->Id(), args...));
    }
    CallLog& fLog;
};

class ScriptedPower : public Scripted<TGreatPower> {
public:
    using Scripted::Scripted;
    void PrepareTradeOrders() override { Log("PrepareTradeOrders"); }
    void SetTradeOrders() override { Log("SetTradeOrders"); }
    void ChooseTradePartners() override { Log("ChooseTradePartners"); }
    void ClearTradeOrder(int16_t c) override { Log("ClearTradeOrder", c); }
    void ClearTradeOrders() override { Log("ClearTradeOrders"); }
    void AddTradeNotice(int16_t kind, int16_t partner, int16_t units, int16_t c, int16_t price) override {
        Log("Notice", kind, partner, units, c, price);
    }
};

class ScriptedMinor : public Scripted<TMinor> {
public:
    using Scripted::Scripted;
    void PrepareTradeOffers() override { Log("PrepareTradeOffers"); }
    void ReviewOffers() override { Log("ReviewOffers"); }
};

class TradeTest : public ::testing::Test {
protected:
    TradeTest() {
        diplomacy = new TDiplomacyMgr();
        diplomacy->Init();
        SetGameManager(GameManagerKind::kDiplomacy, diplomacy);
        market = new TTradeMgr();
        SetGameManager(GameManagerKind::kTrade, market);
        SetPhaseStepTarget(&counter);
    }
    ~TradeTest() override {
        h.headless.loop().cancelPosted(&counter);
        h.headless.loop().cancelPosted(&h);
        ReplaceGameManager(GameManagerKind::kTrade, nullptr);
        ReplaceGameManager(GameManagerKind::kDiplomacy, nullptr);
        for (int id = 0; id < kCountryCount; ++id) FreeCountryObject(id);
    }

    ScriptedPower& Power(int16_t id, bool human = false) {
        auto* power = new ScriptedPower(s.log);
        power->Init(id, human ? 1 : 0);
        FreeCountryObject(id);
        SetCountryObject(id, power);
        return *power;
    }
    ScriptedMinor& Minor(int16_t id) {
        auto* minor = new ScriptedMinor(s.log);
        minor->InitMinor(id);
        FreeCountryObject(id);
        SetCountryObject(id, minor);
        return *minor;
    }
    // The diplomacy tables of a new game for the countries made so far; the log starts empty.
    void NewGame() {
        diplomacy->InitNewGame();
        s.TakeLog();
    }
    // The market's turn up to the deal lists, as the trade phase runs it.
    void CollectAndOrder() {
        market->ResetRound();
        market->CollectOffers();
        market->CollectMinorRevisions();
        market->TallyGreatPowerOffers();
        market->UpdatePrices();
        market->CalculateDealOrder();
    }

    PhaseHarness h;
    RecordingServices& s = h.services;
    StepCounter counter;
    TDiplomacyMgr* diplomacy = nullptr;
    TTradeMgr* market = nullptr;
};

} // namespace trade_test
