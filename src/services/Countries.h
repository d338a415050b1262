#pragma once
// What the simulation manager asks of a country object while it creates one. The country
// classes are made by name through the game factory (ManagerFactories.h); a class that
// takes part implements ICountry beside TObject (and a great power IGreatPower too).
//
// Country ids: 0..6 the great powers, 7..22 the minor nations.

#include <cstdint>
#include <string>

inline constexpr int kCountryCount = 23;
inline constexpr int kFirstMinorId = 7;
inline constexpr int kMinorCount = kCountryCount - kFirstMinorId;

// The country classes, by the player type of a great power and the role of this machine.
inline constexpr const char* kGreatPowerClass = "TGreatPower";          // human, single play
inline constexpr const char* kHostGreatPowerClass = "THostGreatPower";  // human, host
inline constexpr const char* kClientGreatPowerClass = "TClientGreatPower"; // human, client
inline constexpr const char* kAutoGreatPowerClass = "TAutoGreatPower";  // computer
inline constexpr const char* kProxyGreatPowerClass = "TProxyGreatPower"; // remote, seen from the host
inline constexpr const char* kRemoteGreatPowerClass = "TRemoteGreatPower"; // remote, seen from a client
inline constexpr const char* kMinorClass = "TMinor";
inline constexpr const char* kRemoteMinorClass = "TRemoteMinor"; // every minor on a client

class ICountry {
public:
    virtual ~ICountry() = default;

    // A great power run from here or elsewhere; `kind` 1 for a person, 0 for a power of
    // another machine.
    virtual void InitGreatPower(int16_t id, int16_t kind) = 0;
    // A computer-run great power with its interior, foreign and defence personalities.
    virtual void InitComputerPower(int16_t id, int16_t kind, int16_t interior, int16_t foreign,
                                   int16_t defense) = 0;
    // A minor nation; it picks its capital tile.
    virtual void InitMinor(int16_t id) = 0;

    virtual void SetUpStartingCity() = 0;
    virtual void CreateDefensiveMissions() = 0;
    virtual void CreateInitialForces() = 0;
    // A new military unit in the province of the capital tile, given an order at once.
    virtual void AddUnitAtCapital(int16_t unitType, int32_t value, int16_t order, int32_t target) = 0;
    virtual void NameNewUnits() = 0;

    virtual std::string GetName() const = 0; // display name
    virtual void SetName(const std::string& name) = 0;
    virtual void SetProperName(const std::string& name) = 0;
};
