#pragma once
// A mission kind of the tests' own: it serves every kind the factory is asked for, keeps
// its arguments, needs and assigned units, counts its orders, and can be told to drop
// itself or hand a replacement back. While a MissionKindsForTest lives, the factory makes
// it for kinds 0..4.

#include <cstdint>
#include <functional>
#include <vector>

#include "ai/Mission.h"
#include "framework/Archive.h"
#include "framework/FileStream.h"
#include "map/Unit.h"
#include "port/plat/File.h"

class TTestMission : public TMission {
    KV_DECLARE_CLASS(TTestMission)

public:
    TTestMission() = default;
    TTestMission(int16_t kind, int16_t province, int16_t zone, int16_t second)
        : fKind(kind), fProvince(province), fZone(zone), fSecond(second) {}

    int32_t ComputeNeeds(TNeedsVector& needs, bool countSurplus) override;
    void ComputeImportance() override { fImportance = fWorth; }
    void SetNeeds() override { ++fAssessed; }
    void Execute() override { ++fExecuted; }
    // On the kind's own arguments: a province mission matches its province (whatever zone
    // is asked), a sea mission its zone.
    bool Matches(int16_t kind, int16_t province, int16_t zone) const override {
        return kind == fKind && (fZone < 0 ? province == fProvince : zone == fZone);
    }
    TMission* CheckStillValid() override { return fValidity ? fValidity(this) : this; }
    float WeightedSatisfaction() const override { return ::WeightedSatisfaction(fNeeds, fHaves, 2); }
    float CostOfNeeds() const override { return fNeeds[0] + fNeeds[1]; }
    void AssignUnit(TMilitaryUnit* unit, int16_t) override { fUnits.push_back(unit); }
    void AssignShip(TObject*, int16_t) override {}
    void RemoveUnit(TMilitaryUnit*, int16_t) override {}
    void RemoveShip(TObject*, int16_t) override {}
    bool ReleaseForces() override { return false; }
    bool HoldsUnit(const TMilitaryUnit* unit) const override;
    // The kind's own fields after the mission's: kind, province, zone, second province.
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    int16_t fKind = -1;
    int16_t fProvince = -1;
    int16_t fZone = -1;
    int16_t fSecond = -1;
    float fWorth = 1.0f;
    float fNeeds[2] = {0.0f, 0.0f};
    float fHaves[2] = {0.0f, 0.0f};
    int fAssessed = 0;
    int fExecuted = 0;
    std::vector<TMilitaryUnit*> fUnits;
    std::function<TMission*(TTestMission*)> fValidity;
};

// Registers the test kind for kinds 0..4 and removes it again.
class MissionKindsForTest {
public:
    MissionKindsForTest();
    ~MissionKindsForTest();
    MissionKindsForTest(const MissionKindsForTest&) = delete;
    MissionKindsForTest& operator=(const MissionKindsForTest&) = delete;
};

// A file stream over an archive on a scratch file, as the saved game writes objects.
class ArchiveFile {
public:
    explicit ArchiveFile(std::string path) : fPath(std::move(path)) {}
    using Body = std::function<void(TFileStream&)>;
    // Runs the body on a storing stream over a fresh file and returns the file's bytes.
    std::vector<uint8_t> Store(const Body& body);
    // Runs the body on a loading stream over a file holding the bytes.
    void Load(const std::vector<uint8_t>& bytes, const Body& body);

private:
    void Run(plat::File::Mode fileMode, TArchive::Mode mode, const Body& body);
    std::string fPath;
};
