/*
 * Keeps the one hooks object in use, falling back to defaults that ask the running game's ocean
 * for a port and hand new ships to its navy.
 */
#include "economy/EconomyHooks.h"

#include "map/Ocean.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"

namespace {

TEconomyHooks gDefaultHooks;
TEconomyHooks* gHooks = &gDefaultHooks;

} // namespace

TEconomyHooks& EconomyHooks() { return *gHooks; }

void SetEconomyHooks(TEconomyHooks* hooks) { gHooks = hooks != nullptr ? hooks : &gDefaultHooks; }

int16_t TEconomyHooks::CapitalPortZone(int16_t owner) {
    return gOcean != nullptr ? static_cast<int16_t>(GetZoneId(gOcean->CapitalPortZone(owner))) : int16_t{-1};
}

void TEconomyHooks::NewShip(int16_t shipClass, int16_t zone, int16_t owner) {
    // The leading :: picks the global function; without it the call would find this method.
    if (gNavyMgr != nullptr) ::NewShip(shipClass, FindZone(zone), owner, nullptr);
}
