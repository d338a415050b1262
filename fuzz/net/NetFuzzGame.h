#pragma once
// What the network's fuzz targets share: the fingerprints of what a message may change.

#include <cstdint>
#include <vector>

#include "FuzzGame.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "port/plat/ByteBuffer.h"

namespace netfuzz {

inline void Put(std::vector<uint8_t>& out, int64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// What `write` puts into a stream.
template <typename Write> void PutWritten(std::vector<uint8_t>& out, Write&& write) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 12);
    write(stream);
    out.insert(out.end(), block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

// Every tile's and province's owner, and the shared fields of those `own` (a great power,
// -1 none) does not own: what tile and province news may change only on the sender's land.
inline void PutLandBesides(std::vector<uint8_t>& out, int16_t own) {
    for (const TileRec& tile : gMapMgr->fTiles) {
        out.push_back(tile.fOwner);
        if (tile.fOwner != own) {
            out.insert(out.end(), {tile.fServiceArea, tile.fRailLinks, tile.fDevelopment, tile.fProspectedBy,
                                   tile.fClaim});
            Put(out, tile.fSite);
            Put(out, tile.fReserved32);
        }
    }
    for (const ProvinceRec& province : gMapMgr->fProvinces) {
        out.push_back(province.fOwner);
        if (province.fOwner != own) {
            out.insert(out.end(), {province.fTownLevel, province.fForts, province.fMarks, province.fSpecialKinds});
            for (const int16_t counter : province.fDevelopCounters) Put(out, counter);
        }
    }
}

} // namespace netfuzz
