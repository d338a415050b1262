/*
 * Stores strings and objects as little-endian bytes and loads them back, every byte passing
 * through Read or Write. Both sides number classes and objects in the same order: storing keeps a
 * map from class record to index, loading a vector whose position is the index. The two counts
 * must advance in step, because a class is spelled out once and afterwards named only by its
 * index. The code after each KV_STREAM_FAILURE relies on control not coming back from it.
 */
#include "framework/Archive.h"

#include <cstring>
#include <memory>

#include "port/pixel/ByteOrder.h"
#include "framework/Failure.h"
#include "port/plat/File.h"

KV_IMPLEMENT_CLASS(TArchiveHolder, TObject)

namespace {
constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
// 0x8000 | 0x7FFF would be 0xFFFF, the new-class tag, so 0x7FFE is the last index that fits in the
// single-word form.
constexpr std::uint32_t kMaxShortIndex = 0x7FFE;

struct FreeDeleter {
    void operator()(TObject* object) const { FreeObject(object); }
};
} // namespace

void TArchive::Read(void* buffer, std::size_t count) {
    // An empty string_view may have a null data pointer; returning here keeps it from the file.
    if (count == 0) return;
    if (fFile.read(buffer, count) != count) KV_STREAM_FAILURE(kStreamEndError);
}

void TArchive::Write(const void* buffer, std::size_t count) {
    if (count == 0) return;
    if (fFile.write(buffer, count) != count) KV_STREAM_FAILURE(kStreamIOError);
}

std::uint8_t TArchive::ReadU8() {
    std::uint8_t b = 0;
    Read(&b, 1);
    return b;
}

std::uint16_t TArchive::ReadU16() {
    std::uint8_t b[2];
    Read(b, sizeof b);
    return byteorder::LoadLE16(b);
}

std::uint32_t TArchive::ReadU32() {
    std::uint8_t b[4];
    Read(b, sizeof b);
    return byteorder::LoadLE32(b);
}

void TArchive::WriteU8(std::uint8_t value) { Write(&value, 1); }

void TArchive::WriteU16(std::uint16_t value) {
    std::uint8_t b[2];
    byteorder::StoreLE16(b, value);
    Write(b, sizeof b);
}

void TArchive::WriteU32(std::uint32_t value) {
    std::uint8_t b[4];
    byteorder::StoreLE32(b, value);
    Write(b, sizeof b);
}

void TArchive::WriteString(std::string_view text) {
    const std::size_t n = text.size();
    if (n > 0xFFFFFFFFu) KV_STREAM_FAILURE(kStreamParameterError);
    // Length 254 is the byte FE; 300 is FF 2C 01; 0xFFFE already takes the 32-bit form, because
    // ReadString refuses that 16-bit value.
    if (n < 0xFF) {
        WriteU8(static_cast<std::uint8_t>(n));
    } else {
        WriteU8(0xFF);
        if (n < 0xFFFE) {
            WriteU16(static_cast<std::uint16_t>(n));
        } else {
            WriteU16(0xFFFF);
            WriteU32(static_cast<std::uint32_t>(n));
        }
    }
    Write(text.data(), n);
}

std::string TArchive::ReadString(std::size_t maxLength) {
    std::uint32_t n = ReadU8();
    if (n == 0xFF) {
        n = ReadU16();
        // 0xFFFE marks a wide-character string, which this program never writes.
        if (n == 0xFFFE) KV_STREAM_FAILURE(kStreamParameterError);
        if (n == 0xFFFF) n = ReadU32();
    }
    // The length comes from the file and can reach 0xFFFFFFFF, so the caller's limit is what
    // bounds the allocation.
    if (n > maxLength) KV_STREAM_FAILURE(kStreamParameterError);
    std::string text(n, '\0');
    Read(text.data(), n);
    return text;
}

void TArchive::WriteClassTag(std::uint32_t index) {
    // Index 5 becomes the word 0x8005; index 0x7FFF becomes the word 0x7FFF and then 0x80007FFF.
    if (index <= kMaxShortIndex) {
        WriteU16(static_cast<std::uint16_t>(kClassTag | index));
    } else {
        WriteU16(kBigObjectTag);
        WriteU32(kBigClassTag | index);
    }
}

void TArchive::WriteObject(TObject* object) {
    if (!object) {
        WriteU16(kNullTag);
        return;
    }
    const TClassRecord* record = object->GetRuntimeClass();
    auto known = fStoredClasses.find(record);
    if (known != fStoredClasses.end()) {
        WriteClassTag(known->second);
    } else {
        const std::size_t nameLength = std::strlen(record->name);
        // Tested before the tag goes out, so a refused name leaves nothing of this object in the
        // file.
        if (nameLength == 0 || nameLength > kMaxClassName) KV_STREAM_FAILURE(kStreamParameterError);
        WriteU16(kNewClassTag);
        WriteU16(record->schema);
        WriteU16(static_cast<std::uint16_t>(nameLength));
        Write(record->name, nameLength);
        // In a new archive the first object's class gets 1 and the object 2; a second object of
        // that class writes 0x8001 and takes 3.
        fStoredClasses.emplace(record, fNextIndex++);
    }
    fNextIndex++; // the object's own index
    object->Serialize(*this);
}

TObject* TArchive::ReadObject() {
    std::uint32_t tag = ReadU16();
    // Null takes no index on either side.
    if (tag == kNullTag) return nullptr;

    const TClassRecord* record = nullptr;
    // Must precede the kClassTag test, since 0xFFFF has that bit set too.
    if (tag == kNewClassTag) {
        const std::uint16_t schema = ReadU16();
        const std::uint16_t nameLength = ReadU16();
        if (nameLength == 0 || nameLength > kMaxClassName) KV_STREAM_FAILURE(kStreamParameterError);
        char name[kMaxClassName];
        Read(name, nameLength);
        record = FindClassRecord(std::string_view(name, nameLength));
        if (!record || record->schema != schema) KV_STREAM_FAILURE(kStreamParameterError);
        fLoadedClasses.push_back(record);
    } else {
        if (tag == kBigObjectTag) {
            tag = ReadU32();
            if (!(tag & kBigClassTag)) KV_STREAM_FAILURE(kStreamParameterError);
            tag &= ~kBigClassTag;
        } else if (tag & kClassTag) {
            tag &= ~static_cast<std::uint32_t>(kClassTag);
        } else {
            // A reference to an object read before: never written by this program.
            KV_STREAM_FAILURE(kStreamParameterError);
        }
        // A null entry is slot 0 or an object's slot, neither of which names a class.
        if (tag >= fLoadedClasses.size() || !fLoadedClasses[tag]) {
            KV_STREAM_FAILURE(kStreamParameterError);
        }
        record = fLoadedClasses[tag];
    }
    // Pushed before Serialize, just as WriteObject counts before it, so that objects nested inside
    // get the same later indices.
    fLoadedClasses.push_back(nullptr); // the object's own index

    // Until release hands the object to the caller, this holder frees it through FreeObject if
    // loading is abandoned.
    std::unique_ptr<TObject, FreeDeleter> object(record->CreateObject());
    if (!object) KV_STREAM_FAILURE(kStreamParameterError);
    object->Serialize(*this);
    return object.release();
}
