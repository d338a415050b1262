#pragma once
// What a great power's city needs from parts of the game that build on the economy: the
// city screens, the technology of the local power, the map's free tiles, land units,
// civilians, towns and ships. Each service is one virtual operation whose default does
// nothing (or answers "none"), so the economy runs on its own until those parts install
// their hooks.
//
// Exactly one hooks object is in use at a time; SetEconomyHooks installs one (not owned)
// and null restores the do-nothing defaults.

#include <cstdint>

class TTown;

class TEconomyHooks {
public:
    virtual ~TEconomyHooks() = default;

    // The city display shows the changed orders and warehouse.
    virtual void RefreshCityDisplay() {}
    // The great power played at this machine has applied technology `tech`.
    virtual bool LocalPowerHasTech(int16_t /*tech*/) { return false; }

    // The tile a town stands on, -1 for none.
    virtual int32_t TownTile(const TTown* /*town*/) { return -1; }
    // The province of a tile, -1 for none.
    virtual int16_t TileProvince(int32_t /*tile*/) { return -1; }
    // A free tile near `tile` for a new civilian of `kind`, -1 when there is none; a
    // province capital is allowed when `allowProvinceCapital`.
    virtual int32_t FindFreeTileNear(int32_t /*tile*/, int16_t /*kind*/, bool /*allowProvinceCapital*/) {
        return -1;
    }
    // A new civilian unit of `kind` on `tile`, linked into its owner's civilian list.
    virtual void CreateCivilian(int16_t /*kind*/, int32_t /*tile*/, int16_t /*owner*/) {}
    // A new land unit of `type` in `province` for `owner`; a veteran starts with
    // experience 100.
    virtual void CreateMilitaryUnit(int16_t /*type*/, int16_t /*province*/, int16_t /*owner*/,
                                    bool /*veteran*/) {}
    // The sea zone of the owner's capital port, -1 when it has none.
    virtual int16_t CapitalPortZone(int16_t /*owner*/) { return -1; }
    // A new ship of `shipClass` for `owner` in sea zone `zone`.
    virtual void NewShip(int16_t /*shipClass*/, int16_t /*zone*/, int16_t /*owner*/) {}
};

TEconomyHooks& EconomyHooks();
void SetEconomyHooks(TEconomyHooks* hooks);
