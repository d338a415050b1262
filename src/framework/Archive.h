#pragma once
// The archive under a file stream: a plat::File opened for loading or storing, with the
// two formats that live beside the stream's own records:
//
// Strings: a length below 255 is one byte; otherwise the byte 0xFF follows and then, for
// a length below 0xFFFE, a 16-bit length; otherwise the 16-bit value 0xFFFF and a 32-bit
// length. Then the characters. Numbers are little-endian.
//
// Objects: a tag word, then the object's own record (its WriteTo / ReadFrom).
//   0                 a null object
//   0xFFFF            a class new to this archive: schema word, 16-bit name length, name
//   0x8000 | index    a class already written in this archive
// Classes and objects share one index count that starts at 1: a new class takes the next
// index, then every object written takes one. An index of 0x7FFF or more is written as
// the word 0x7FFF followed by the 32-bit value 0x80000000 | index.
//
// Bytes go straight to and from the file (no buffering), so the file's position and size
// are those of the stream. Every transfer is complete or reported: a short read fails with
// kStreamEndError, a short write with kStreamIOError, a bad record with
// kStreamParameterError.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/Object.h"

namespace plat {
class File;
}

class TArchive {
public:
    enum Mode { kStore, kLoad };

    // The longest class name accepted in the object format.
    static constexpr std::size_t kMaxClassName = 63;

    TArchive(plat::File& file, Mode mode) : fFile(file), fLoading(mode == kLoad) {}
    TArchive(const TArchive&) = delete;
    TArchive& operator=(const TArchive&) = delete;

    bool IsLoading() const { return fLoading; }
    bool IsStoring() const { return !fLoading; }
    plat::File& GetFile() { return fFile; }

    void Read(void* buffer, std::size_t count);
    void Write(const void* buffer, std::size_t count);

    void WriteString(std::string_view text);
    // A string longer than maxLength is refused before anything is allocated.
    std::string ReadString(std::size_t maxLength);

    void WriteObject(TObject* object);
    // A new object of the class named in the archive, read by its ReadFrom; null for the
    // null tag. A class that is not registered, cannot be created or has another schema
    // is refused.
    TObject* ReadObject();

private:
    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    void WriteU8(std::uint8_t value);
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);
    void WriteClassTag(std::uint32_t index);

    plat::File& fFile;
    bool fLoading;
    // Storing: classes already written and the next free index.
    std::unordered_map<const TClassRecord*, std::uint32_t> fStoredClasses;
    std::uint32_t fNextIndex = 1;
    // Loading: the class at each index, null for the null tag and for object entries.
    std::vector<const TClassRecord*> fLoadedClasses{nullptr};
};

// Carries the archive of one serialisation; a file stream is attached to it.
class TArchiveHolder : public TObject {
    KV_DECLARE_CLASS(TArchiveHolder)

public:
    explicit TArchiveHolder(TArchive* archive = nullptr) : fArchive(archive) {}
    TArchive* GetArchive() const { return fArchive; }

private:
    TArchive* fArchive;
};
