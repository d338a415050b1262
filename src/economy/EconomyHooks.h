#pragma once
// What a great power's city needs from parts of the game that build on the economy: the
// city screens and ships. Each service is one virtual operation; the city display's
// default does nothing, and the ships' defaults are the running game's ocean and navy
// (no port and no ship while the game has none). A test installs its own.
//
// Exactly one hooks object is in use at a time; SetEconomyHooks installs one (not owned)
// and null restores the do-nothing defaults.

#include <cstdint>


class TEconomyHooks {
public:
    virtual ~TEconomyHooks() = default;

    // The city display shows the changed orders and warehouse.
    virtual void RefreshCityDisplay() {}
    // The id of the sea zone of the owner's capital port, -1 when it has none.
    virtual int16_t CapitalPortZone(int16_t owner);
    // A new ship of `shipClass` for `owner` in the sea zone of id `zone` (none for a
    // merchant class).
    virtual void NewShip(int16_t shipClass, int16_t zone, int16_t owner);
};

TEconomyHooks& EconomyHooks();
void SetEconomyHooks(TEconomyHooks* hooks);
