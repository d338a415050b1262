#pragma once
// The diplomacy manager's tests share this: a turn engine on the headless platform with
// recording services (PhaseHarness), a diplomacy manager as the running game's, a count of
// the phase steps posted, and countries made on demand from real great-power and minor
// classes whose diplomacy steps are written to the services' log:
//   "<call> <own id> <arguments>", e.g. "Notice 7 0 305" (minor 7 is told of 0's war).

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../support/PhaseHarness.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "services/GameObjects.h"
#include "engine/PhaseStep.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "port/plat/ByteBuffer.h"

namespace diplomacy_test {

template <typename... Args> std::string Line(std::string_view call, const Args&... args) {
    std::ostringstream line;
    line << call;
    ((line << ' ' << args), ...);
    return line.str();
}

class LoggedPower : public TGreatPower {
public:
    explicit LoggedPower(CallLog& log) : fLog(log) {}
    bool remote = false;

    bool IsRemote() const override { return remote; }
    void DoForeignPolicy() override { Log("DoForeignPolicy"); }
    void ResetTurnPolicies() override {
        Log("ResetTurnPolicies");
        TGreatPower::ResetTurnPolicies();
    }
    void PlaceInteriorBid() override { Log("PlaceInteriorBid"); }
    void Give(int16_t country) override { Log("Give", country); }
    void ClearReceivedOffers() override {
        Log("ClearReceivedOffers");
        TGreatPower::ClearReceivedOffers();
    }
    void DependentsJoinWar(int16_t enemy) override { Log("DependentsJoinWar", enemy); }
    void UpdateMissions(int32_t argument) override { Log("UpdateMissions", argument); }
    void PruneMissions() override { Log("PruneMissions"); }
    void ConsiderWarOfIntervention(int16_t aggressor, int16_t minor) override {
        Log("ConsiderWarOfIntervention", aggressor, minor);
    }
    void ConsiderWarOfAlliance(int16_t first, int16_t second, int16_t side) override {
        Log("ConsiderWarOfAlliance", first, second, side);
    }
    void ReceiveOffer(int16_t from, int16_t code) override { Log("ReceiveOffer", from, code); }
    void AddDiplomacyNotice(int16_t country, int16_t code) override { Log("Notice", country, code); }

private:
    template <typename... Args> void Log(std::string_view call, const Args&... args) {
        fLog.push_back(Line(call, Id(), args...));
    }
    CallLog& fLog;
};

class LoggedMinor : public TMinor {
public:
    explicit LoggedMinor(CallLog& log) : fLog(log) {}
    void ReceiveOffer(int16_t from, int16_t code) override { fLog.push_back(Line("ReceiveOffer", Id(), from, code)); }
    void AddDiplomacyNotice(int16_t country, int16_t code) override {
        fLog.push_back(Line("Notice", Id(), country, code));
    }

private:
    CallLog& fLog;
};

// Counts the phase steps the loop delivers.
class StepCounter : public plat::MessageTarget {
public:
    int steps = 0;
    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) override {
        if (IsPhaseStepMessage(message, wParam)) ++steps;
    }
};

using Bytes = std::vector<std::uint8_t>;

inline Bytes SavedRecord(TObject& manager) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1024);
    manager.WriteTo(stream);
    return Bytes(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

// Reads the bytes into the manager; returns how many it took.
inline int32_t ReadRecord(TObject& manager, const Bytes& bytes) {
    plat::ByteBuffer block(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.data());
    THandleStream stream;
    stream.SetHandle(&block, 64);
    manager.ReadFrom(stream);
    return stream.GetPosition();
}

class DiplomacyTest : public ::testing::Test {
protected:
    DiplomacyTest() {
        manager = new TDiplomacyMgr();
        manager->Init();
        SetGameManager(GameManagerKind::kDiplomacy, manager);
        SetPhaseStepTarget(&counter);
    }
    ~DiplomacyTest() override {
        h.headless.loop().cancelPosted(&counter);
        h.headless.loop().cancelPosted(&h);
        ReplaceGameManager(GameManagerKind::kDiplomacy, nullptr);
        for (int id = 0; id < kCountryCount; ++id) FreeCountryObject(id);
        FreeObject(gMapMgr);
        gMapMgr = nullptr;
    }

    LoggedPower& Power(int16_t id, bool human = false) {
        auto* power = new LoggedPower(s.log);
        power->Init(id, human ? 1 : 0);
        SetCountryObject(id, power);
        return *power;
    }
    // A minor; `overlord` -1 independent, 100 + g colony, 200 + g empire member.
    LoggedMinor& Minor(int16_t id, int16_t overlord = kIndependent) {
        auto* minor = new LoggedMinor(s.log);
        minor->InitMinor(id);
        minor->SetOverlord(overlord);
        SetCountryObject(id, minor);
        return *minor;
    }
    // The tables of a new game for the countries made so far; the log starts empty.
    void NewGame() {
        manager->InitNewGame();
        s.TakeLog();
    }
    // An empty map whose provinces the test gives owners.
    TMapMgr& Map() {
        gMapMgr = new TMapMgr();
        gMapMgr->Init();
        gMapMgr->ClearWorld();
        return *gMapMgr;
    }
    void SetRole(TNetRole role) {
        h.Sim().fNetMode = role;
        h.Sim().fNetGame = role != kNetSingle;
    }

    PhaseHarness h;
    RecordingServices& s = h.services;
    StepCounter counter;
    TDiplomacyMgr* manager = nullptr;
};

} // namespace diplomacy_test
