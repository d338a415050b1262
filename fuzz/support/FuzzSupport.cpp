/*
 * Gives the fuzz targets their common ground: input cut into numbers, spans and text parts, input
 * written out as files, packs assembled byte by byte, and one headless platform. The scratch
 * folder and the platform are function-local statics, made on first request and kept until the
 * process exits. Both WriteScratchFile overloads go through WriteBytes, which asks for the folder
 * and so creates it when needed. The reader's numbers all come down to Take, which with Part is
 * what moves the position.
 */
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unistd.h>

#include "gfx/PackFormat.h"
#include "support/plat/ScopedHeadless.h"
#include "port/pixel/ByteOrder.h"

namespace kvfuzz {

namespace {

// Owns the folder for the life of the process. The destructor runs at normal exit only, so an
// abort leaves the folder behind.
class Scratch {
public:
    Scratch() {
        // In memory where the machine has a place for it: readers that write back (the
        // settings) flush every write, which on a disk costs more than the reading.
        const char* tmp = std::getenv("TMPDIR");
        std::error_code ec;
        std::string base = tmp && *tmp                                    ? std::string(tmp)
                           : std::filesystem::is_directory("/dev/shm", ec) ? std::string("/dev/shm")
                                                                          : std::filesystem::temp_directory_path().string();
        std::string templ = base + "/kv_fuzz_XXXXXX";
        // mkdtemp replaces the six X characters in place, so the path is kept only after this
        // call.
        if (!::mkdtemp(templ.data())) {
            std::perror("kv fuzz scratch folder");
            std::abort();
        }
        fPath = templ;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(fPath, ec);
    }
    const std::string& Path() const { return fPath; }

private:
    std::string fPath;
};

std::string WriteBytes(const std::string& name, const void* data, std::size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // Empty data skips fwrite, as its pointer may be null. The result of fclose counts too, since
    // buffered bytes may fail only when flushed.
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

} // namespace

const std::string& ScratchFolder() {
    static const Scratch scratch;
    return scratch.Path();
}

std::string WriteScratchFile(const std::string& name, std::span<const std::uint8_t> bytes) {
    return WriteBytes(name, bytes.data(), bytes.size());
}

std::string WriteScratchFile(const std::string& name, std::string_view text) {
    return WriteBytes(name, text.data(), text.size());
}

std::uint8_t InputReader::Byte() {
    const auto b = Take(1);
    return b.empty() ? 0 : b[0];
}

std::uint16_t InputReader::Word() {
    // The low byte is read in a statement of its own because the operands of | have no fixed
    // order. Bytes 34 12 give 0x1234.
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | Byte() << 8);
}

std::uint32_t InputReader::Long() {
    const std::uint32_t low = Word();
    return low | std::uint32_t{Word()} << 16;
}

std::span<const std::uint8_t> InputReader::Take(std::size_t count) {
    // fPos never passes fSize, so the subtraction cannot wrap.
    const std::size_t n = std::min(count, fSize - fPos);
    const std::span<const std::uint8_t> taken(fData + fPos, n);
    fPos += n;
    return taken;
}

std::string_view InputReader::Part(char separator) {
    std::size_t end = fPos;
    while (end < fSize && fData[end] != static_cast<std::uint8_t>(separator)) ++end;
    const std::string_view part(reinterpret_cast<const char*>(fData + fPos), end - fPos);
    // A separator at the very end leaves nothing behind it: "a|" split at '|' gives "a" and then
    // the input is empty.
    fPos = end < fSize ? end + 1 : end;
    return part;
}

std::vector<std::uint8_t> RawPack(std::span<const RawEntry> entries) {
    std::string names;
    std::vector<std::uint32_t> nameOffsets;
    for (const RawEntry& e : entries) {
        // Unnamed entries get an offset as well, which keeps this list in step with the entry
        // index.
        nameOffsets.push_back(static_cast<std::uint32_t>(names.size()));
        if (!e.name.empty()) names += e.name + '\0';
    }
    const std::size_t directory = gfx::kPackHeaderSize;
    const std::size_t nameArea = directory + entries.size() * gfx::kPackEntrySize;
    // Rounds up to a multiple of four: 61 becomes 64, and 64 stays.
    std::size_t data = (nameArea + names.size() + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> out(data, 0);
    std::vector<std::uint32_t> offsets;
    for (const RawEntry& e : entries) {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), e.blob.begin(), e.blob.end());
        // The padding is not counted in the directory, so a 5-byte blob takes 8 bytes but is
        // recorded as 5.
        out.resize((out.size() + 3) & ~std::size_t{3}, 0);
    }
    // Taken only now that out has its final size, since growing it could move the bytes.
    std::uint8_t* p = out.data();
    byteorder::StoreLE32(p, gfx::kPackMagic);
    byteorder::StoreLE32(p + 4, gfx::kPackVersion);
    byteorder::StoreLE32(p + 8, static_cast<std::uint32_t>(out.size()));
    byteorder::StoreLE32(p + 12, static_cast<std::uint32_t>(entries.size()));
    byteorder::StoreLE32(p + 16, static_cast<std::uint32_t>(directory));
    byteorder::StoreLE32(p + 20, static_cast<std::uint32_t>(nameArea));
    byteorder::StoreLE32(p + 24, static_cast<std::uint32_t>(names.size()));
    byteorder::StoreLE32(p + 28, static_cast<std::uint32_t>(data));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RawEntry& e = entries[i];
        std::uint8_t* d = p + directory + i * gfx::kPackEntrySize;
        byteorder::StoreLE32(d, e.type);
        byteorder::StoreLE32(d + 4, e.name.empty() ? 0 : gfx::kPackNamedKey);
        byteorder::StoreLE32(d + 8, e.name.empty() ? e.number : nameOffsets[i]);
        byteorder::StoreLE32(d + 12, offsets[i]);
        byteorder::StoreLE32(d + 16, static_cast<std::uint32_t>(e.blob.size()));
    }
    // Fills the zeroed gap left between the directory and the first blob.
    std::copy(names.begin(), names.end(), out.begin() + static_cast<std::ptrdiff_t>(nameArea));
    return out;
}

void WriteWhenAsked(const char* variable, std::span<const std::uint8_t> bytes) {
    const char* path = std::getenv(variable);
    // An unset or empty variable means nothing is written. A failed write is reported but does not
    // stop the run.
    if (!path || !*path) return;
    std::FILE* f = std::fopen(path, "wb");
    if (!f || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) || std::fclose(f) != 0)
        std::perror(path);
}

plat::ScopedHeadless& Headless() {
    static plat::ScopedHeadless headless;
    return headless;
}

void FinishInput() {
    plat::ScopedHeadless& headless = Headless();
    // Draining comes first, so whatever the posted work adds is cleared too.
    headless.drain();
    headless.boxes().clear();
    headless.audio().clear();
}

} // namespace kvfuzz
