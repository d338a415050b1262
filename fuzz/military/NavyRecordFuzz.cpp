// One record of the navy's roster read on its own: the first byte picks a ship (0), an
// admiral (1) or a task force (2) (its value modulo 3), the rest is the record, read into
// a new object of the running navy. A refused record must leave the navy as it was; a
// taken one must read back to what it writes. The navy is put back from its own roster
// after every taken record. With KV_FUZZ_WRITE_SHIP, KV_FUZZ_WRITE_ADMIRAL and
// KV_FUZZ_WRITE_TASK_FORCE set to paths, a record of each kind from the navy is written
// there first: that is how the seeds were made.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "FuzzNavy.h"

namespace {

std::vector<std::uint8_t> gSaved;

std::vector<std::uint8_t> Seed(std::uint8_t kind, const std::function<void(TStream&)>& write) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 256);
    stream.WriteByte(kind);
    write(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

// Reads the record into a new object of the kind and frees it again; the record it
// writes goes to `written` when it was taken.
bool ReadOne(int kind, const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& written) {
    TObject* object = nullptr;
    if (kind == 0) object = new TShip();
    else if (kind == 1) object = new TAdmiral();
    else object = new TTaskForce();
    bool taken = kvfuzz::ReadRecord(*object, data, size);
    if (taken) {
        plat::ByteBuffer block;
        THandleStream stream;
        stream.SetHandle(&block, 256);
        object->WriteTo(stream);
        written.assign(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
    }
    object->Free();
    return taken;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TNavyMgr& navy = kvfuzz::Navy();
    gSaved = kvfuzz::RosterOf(navy, -1);
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_SHIP", Seed(0, [](TStream& s) { gShipList->WriteTo(s); }));
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_ADMIRAL", Seed(1, [](TStream& s) { gAdmiralList->WriteTo(s); }));
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_TASK_FORCE", Seed(2, [&navy](TStream& s) { navy.fTaskForces->WriteTo(s); }));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TNavyMgr& navy = kvfuzz::Navy();
    if (size == 0) return 0;
    const int kind = data[0] % 3;
    std::vector<std::uint8_t> written;
    if (ReadOne(kind, data + 1, size - 1, written)) {
        std::vector<std::uint8_t> again;
        if (!ReadOne(kind, written.data(), written.size(), again)) std::abort();
        if (again != written) std::abort(); // what was taken does not read back
        if (!kvfuzz::ReadRosterOf(navy, -1, gSaved.data(), gSaved.size())) std::abort();
    } else if (kvfuzz::RosterOf(navy, -1) != gSaved) {
        std::abort(); // a refused record changed the navy
    }
    kvfuzz::FinishInput();
    return 0;
}
