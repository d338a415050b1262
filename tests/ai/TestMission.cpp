/*
 * Supplies the AI tests with a mission that records its arguments and with archive streams over a
 * scratch file. MissionKindsForTest routes mission creation to MakeTestMission for its lifetime.
 * ArchiveFile's Store and Load both go through Run, which builds the stream, hands it to the body
 * and tears it down.
 */
#include "TestMission.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/Stream.h"

KV_IMPLEMENT_CLASS(TTestMission, TMission)

int32_t TTestMission::ComputeNeeds(TNeedsVector& needs, bool countSurplus) {
    return AddNeed(needs[0], fNeeds[0], fHaves[0], countSurplus) + AddNeed(needs[1], fNeeds[1], fHaves[1], countSurplus);
}

bool TTestMission::HoldsUnit(const TMilitaryUnit* unit) const {
    return std::find(fUnits.begin(), fUnits.end(), unit) != fUnits.end();
}

void TTestMission::WriteTo(TStream& stream) {
    TMission::WriteTo(stream);
    // Of the class's own fields only these four are saved; ReadFrom must take them in the same
    // order.
    for (const int16_t value : {fKind, fProvince, fZone, fSecond}) stream.WriteShort(value);
}

void TTestMission::ReadFrom(TStream& stream) {
    TMission::ReadFrom(stream);
    for (int16_t* value : {&fKind, &fProvince, &fZone, &fSecond}) *value = stream.ReadShort();
}

namespace {

TMission* MakeTestMission(int16_t /*owner*/, int16_t kind, int16_t province, int16_t zone, int16_t second) {
    return new TTestMission(kind, province, zone, second);
}

} // namespace

MissionKindsForTest::MissionKindsForTest() {
    for (int16_t kind = 0; kind < kMissionKinds; ++kind) {
        RegisterMissionKind(kind, &MakeTestMission);
    }
}

MissionKindsForTest::~MissionKindsForTest() {
    for (int16_t kind = 0; kind < kMissionKinds; ++kind) {
        // Clears the entry; a maker registered earlier is not restored.
        RegisterMissionKind(kind, nullptr);
    }
}

void ArchiveFile::Run(plat::File::Mode fileMode, TArchive::Mode mode, const Body& body) {
    plat::File file;
    if (!file.open(fPath, fileMode)) throw std::runtime_error("cannot open " + fPath);
    // Locals die in reverse order, so the archive goes before the file it uses.
    TArchive archive(file, mode);
    TArchiveHolder holder(&archive);
    TFileStream stream;
    stream.SetArchiveHolder(&holder);
    body(stream);
}

std::vector<uint8_t> ArchiveFile::Store(const Body& body) {
    Run(plat::File::Mode::Create, TArchive::kStore, body);
    std::vector<uint8_t> bytes;
    // Read only after Run returns, when its stream, archive and file objects are gone.
    plat::ReadWholeFile(fPath, bytes);
    return bytes;
}

void ArchiveFile::Load(const std::vector<uint8_t>& bytes, const Body& body) {
    plat::WriteFileAtomically(fPath, bytes.data(), bytes.size());
    Run(plat::File::Mode::Read, TArchive::kLoad, body);
}
