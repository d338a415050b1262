/*
 * Carries out the stream operations on the file and formats of the holder's archive. Each
 * operation fetches the archive through Archive() first, so a missing one is reported before a bad
 * argument is. The stream keeps no position or size of its own.
 */
#include "framework/FileStream.h"

#include <cstdint>
#include <limits>

#include "framework/Archive.h"
#include "framework/Failure.h"
#include "port/plat/File.h"

KV_IMPLEMENT_CLASS(TFileStream, TStream)

namespace {
// A file position or length as the stream's 32-bit long; anything else fails with code.
std::int32_t ToLong(std::int64_t value, std::int16_t code) {
    // Checked before the narrowing cast: 2147483647 passes, while 2147483648 would turn negative.
    if (value < 0 || value > std::numeric_limits<std::int32_t>::max()) StreamFailure(code, __FILE__, __LINE__);
    return static_cast<std::int32_t>(value);
}
} // namespace

TArchive& TFileStream::Archive() {
    TArchive* archive = fHolder ? fHolder->GetArchive() : nullptr;
    if (!archive) {
        KV_NIL_POINTER();
        // Must not return, because the reference below would otherwise be made from a null
        // pointer.
        KV_STREAM_FAILURE(kStreamParameterError);
    }
    return *archive;
}

std::int32_t TFileStream::GetPosition() {
    return ToLong(Archive().GetFile().position(), kStreamPositionError);
}

void TFileStream::SetPosition(std::int32_t position) {
    plat::File& file = Archive().GetFile();
    // A negative position fails here without reaching the file's seek.
    if (position < 0 || !file.seek(position)) KV_STREAM_FAILURE(kStreamPositionError);
}

std::int32_t TFileStream::GetSize() { return ToLong(Archive().GetFile().length(), kStreamIOError); }

void TFileStream::SetSize(std::int32_t size) {
    plat::File& file = Archive().GetFile();
    if (size < 0) KV_STREAM_FAILURE(kStreamParameterError);
    if (!file.setLength(size)) KV_STREAM_FAILURE(kStreamIOError);
}

void TFileStream::ReadBytes(void* buffer, std::int32_t count) {
    TArchive& archive = Archive();
    // Tested before the cast to size_t, which would turn -1 into an enormous count.
    if (count < 0) KV_STREAM_FAILURE(kStreamParameterError);
    archive.Read(buffer, static_cast<std::size_t>(count));
}

void TFileStream::WriteBytes(const void* buffer, std::int32_t count) {
    TArchive& archive = Archive();
    if (count < 0) KV_STREAM_FAILURE(kStreamParameterError);
    archive.Write(buffer, static_cast<std::size_t>(count));
}

void TFileStream::ReadCString(std::string& text, std::int32_t maxLength) {
    // A negative maximum is passed on as 0 for the same reason.
    text = Archive().ReadString(static_cast<std::size_t>(maxLength < 0 ? 0 : maxLength));
}

void TFileStream::WriteCString(std::string_view text) { Archive().WriteString(text); }

bool TFileStream::ReadObject(TObject*& object) {
    object = Archive().ReadObject();
    return true;
}

void TFileStream::WriteObject(TObject* object) { Archive().WriteObject(object); }
