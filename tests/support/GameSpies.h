#pragma once
// Spies for the game factory: per-game and program managers and countries that log what
// is done to them into a CallLog (the recording services' log, so the lines interleave
// with the calls on the services) and save a small record of their own, checked on
// reading. A spy factory installs itself as the game factory for its lifetime.
//
// Log lines: "create <kind>" / "create <class>" from the factory, "free <kind> <value>"
// and "read <kind> <value>" from a manager, "<call> <id> <arguments>" from a country
// (as RecordingGreatPower logs) and "Free <id>" when a country goes.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "RecordingServices.h"
#include "services/Countries.h"
#include "engine/ManagerFactories.h"
#include "framework/Object.h"

// A manager's record: its kind's name and a value.
class SpyManager : public TObject {
public:
    SpyManager(std::string kind, CallLog& log, int32_t value);
    ~SpyManager() override;

    void WriteTo(TStream& stream) override;
    // Refuses a record of another kind (a stream failure).
    void ReadFrom(TStream& stream) override;

    const std::string& KindName() const { return fKind; }
    int32_t value;
    // Writing fails (a stream failure) after the kind's name.
    bool failOnWrite = false;

protected:
    void Log(const std::string& line) { fLog.push_back(line); }

private:
    std::string fKind;
    CallLog& fLog;
};

// A diplomacy manager spy that is also the diplomacy service while it is part of the
// running game; its calls are logged with its value ("SetUpNewGame @7").
class SpyDiplomacyManager : public SpyManager, public IDiplomacyMgr {
public:
    using SpyManager::SpyManager;
    void ResolveTurn() override { Call("ResolveTurn"); }
    void PostNextDiplomation() override { Call("PostNextDiplomation"); }
    void UpdateMinorPreferences() override { Call("UpdateMinorPreferences"); }
    void HoldCouncilVote() override { Call("HoldCouncilVote"); }
    int16_t CouncilWinner() const override { return -1; }
    void RecordTurn() override { Call("RecordTurn"); }
    void SetUpNewGame() override { Call("SetUpNewGame"); }
    void ResetRelations(int16_t country) override { Call("ResetRelations " + std::to_string(country)); }
    void SetRelation(int16_t country, int16_t other, int16_t relation) override {
        Call("SetRelation " + std::to_string(country) + ' ' + std::to_string(other) + ' ' +
             std::to_string(relation));
    }
    void SetStatusOnly(int16_t country, int16_t other, int16_t status) override {
        Call("SetStatusOnly " + std::to_string(country) + ' ' + std::to_string(other) + ' ' +
             std::to_string(status));
    }

private:
    void Call(const std::string& call) { Log(call + " @" + std::to_string(value)); }
};

// A country of any class. Its record: class name, id, display name, province count.
class SpyCountry : public TObject, public RecordingGreatPower, public ICountry {
public:
    SpyCountry(std::string className, CallLog& log);
    ~SpyCountry() override;

    const std::string& ClassName() const { return fClassName; }
    std::string properName;

    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // ICountry
    void InitGreatPower(int16_t id, int16_t kind) override;
    void InitComputerPower(int16_t id, int16_t kind, int16_t interior, int16_t foreign,
                           int16_t defense) override;
    void InitMinor(int16_t id) override;
    void SetUpStartingCity() override { Record("SetUpStartingCity"); }
    void CreateDefensiveMissions() override { Record("CreateDefensiveMissions"); }
    void CreateInitialForces() override { Record("CreateInitialForces"); }
    void AddUnitAtCapital(int16_t unitType, int32_t value, int16_t order, int32_t target) override;
    void NameNewUnits() override { Record("NameNewUnits"); }
    std::string GetName() const override { return name; }
    void SetName(const std::string& text) override;
    void SetProperName(const std::string& text) override { properName = text; }

private:
    std::string fClassName;
};

class SpyGameFactory : public TGameFactory {
public:
    explicit SpyGameFactory(CallLog& log);
    ~SpyGameFactory() override;
    SpyGameFactory(const SpyGameFactory&) = delete;
    SpyGameFactory& operator=(const SpyGameFactory&) = delete;

    // Country classes the factory cannot make (the country then stays absent).
    std::set<std::string, std::less<>> missingClasses;
    // The diplomacy manager is a SpyDiplomacyManager (and so the diplomacy service).
    bool diplomacyService = false;
    // The map manager and the ocean are the real ones; when set, BuildWorld gives tile n
    // the owner n % kOwnerCycle after clearing the world (the countries, then three sea
    // zones, whose tiles become sea) and makes the ocean's three zones.
    bool ownersOnBuild = false;
    static constexpr int kOwnerCycle = 26;
    // The value the next spy manager gets; each spy takes the next.
    int32_t nextValue = 1;

    TObject* CreateManager(GameManagerKind kind) override;
    TObject* CreateProgramManager(ProgramManagerKind kind, int32_t languageCode) override;
    TObject* CreateCountry(std::string_view className) override;
    void BuildWorld(TMapMgr& map, const std::string& worldName) override;

private:
    CallLog& fLog;
    TGameFactory* fPrevious;
};

// A new empty folder under the system's temporary folder, removed with what it holds.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return fPath; }
    std::string File(std::string_view name) const { return fPath + '/' + std::string(name); }

private:
    std::string fPath;
};
