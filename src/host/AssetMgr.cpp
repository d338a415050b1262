/*
 * Hands out named data tables as read-only streams over pack memory and passes template numbers on
 * to the view builder. The first table request opens the data library if none is open, taking its
 * name from gResourceMgr, so the string library must be in place by then unless OpenDataLibrary
 * was called before. Each stream shares ownership of its pack, which lets the library be replaced
 * while tables are open. The stream reports errors through KV_STREAM_FAILURE; the manager checks
 * arguments first and answers with false, null or a code.
 */
#include "host/AssetMgr.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "framework/Failure.h"
#include "gfx/Pack.h"
#include "gfx/ResourceMgr.h"
#include "host/TemplateViews.h"
#include "port/plat/File.h"

TAssetMgr* gAssetMgr = nullptr;

KV_IMPLEMENT_CLASS(TAssetMgr, TObject)

bool IsPlainFileName(std::string_view name, std::size_t maxLength) {
    if (name.empty() || name.size() > maxLength || name == "." || name == "..") return false;
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
    // refused as control characters.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
}

// ---- TTableStream -----------------------------------------------------------------------

TTableStream::TTableStream(std::shared_ptr<const gfx::Pack> library, std::span<const std::uint8_t> bytes)
    : fLibrary(std::move(library)), fBytes(bytes) {
    // Positions and sizes of a stream are 32-bit.
    if (fBytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        KV_STREAM_FAILURE(kStreamParameterError);
    }
}

void TTableStream::SetPosition(std::int32_t position) {
    if (position < 0) KV_STREAM_FAILURE(kStreamPositionError);
    fPosition = position;
}

void TTableStream::SetSize(std::int32_t) { KV_STREAM_FAILURE(kStreamIOError); }

std::int32_t TTableStream::ReadUpTo(void* buffer, std::int32_t count) {
    if (count < 0) KV_STREAM_FAILURE(kStreamParameterError);
    // The difference is taken in 64 bits and held at zero: position 15 in a table of 10 bytes
    // leaves 0 available, not -5.
    const std::int64_t available = std::max<std::int64_t>(0, GetSize() - std::int64_t{fPosition});
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(available, count));
    // Above zero, the position is known to lie inside the table. Skipping the copy otherwise also
    // allows a null buffer with a count of zero.
    if (n > 0) {
        std::memcpy(buffer, fBytes.data() + fPosition, static_cast<std::size_t>(n));
        fPosition += n;
    }
    return n;
}

void TTableStream::ReadBytes(void* buffer, std::int32_t count) {
    // On a short read the buffer is partly filled and the position is at the end before the
    // failure is raised; with 2 bytes left and 4 asked, 2 have been copied.
    if (ReadUpTo(buffer, count) < count) KV_STREAM_FAILURE(kStreamEndError);
}

void TTableStream::WriteBytes(const void*, std::int32_t) { KV_STREAM_FAILURE(kStreamIOError); }

// ---- TAssetMgr --------------------------------------------------------------------------

TAssetMgr::TAssetMgr() = default;

TAssetMgr::~TAssetMgr() = default;

TView* TAssetMgr::NewViewFromTemplate(std::int16_t templateNumber) { return BuildTemplateView(templateNumber); }

void TAssetMgr::LoadScreenAssets(std::int16_t) {}

void TAssetMgr::SelectAssetGroup(std::int16_t) {}

void TAssetMgr::ReleaseWindowAssets(std::int16_t) {}

// Always answers false, so that a caller can record the reason and return in one statement.
// Success does not clear the text, so it has meaning only right after a failed call.
bool TAssetMgr::Fail(std::string message) {
    fLastError = std::move(message);
    return false;
}

bool TAssetMgr::OpenDataLibrary(const std::string& folder, std::string_view fileName) {
    if (!IsPlainFileName(fileName, kMaxLibraryString)) {
        return Fail("The data library name \"" + std::string(fileName) +
                    "\" is not a plain file name of at most 32 characters.");
    }
    // The pack is opened apart from fLibrary, which changes only once that has worked. Streams on
    // the former library hold their own share of it and stay readable.
    auto library = std::make_shared<gfx::Pack>();
    if (!library->open(plat::PathInFolder(folder, std::string(fileName)))) return Fail(library->error());
    fLibrary = std::move(library);
    fLibraryName = std::string(fileName);
    return true;
}

bool TAssetMgr::OpenNamedDataLibrary() {
    if (!gResourceMgr) return Fail("No language pack is open to name the data library.");
    std::string name;
    gResourceMgr->GetString(name, kDataLibraryString);
    // GetString empties the name when the string is missing, so this covers both a missing and an
    // empty entry. Its length is checked later, in OpenDataLibrary, where a name that is too long
    // is refused and not cut.
    if (name.empty()) return Fail("The language pack does not name a data library.");
    return OpenDataLibrary(plat::GameDataFolder(), name);
}

TTableStream* TAssetMgr::LoadTableResource(std::string_view name) {
    // A failed opening leaves fLibrary null, so the next request tries again.
    if (!fLibrary && !OpenNamedDataLibrary()) return nullptr;
    const std::span<const std::uint8_t> bytes = fLibrary->find(gfx::PackType::Table, name);
    // Missing is told by the null pointer, not by the size, so an entry of no bytes that has an
    // address still gets a stream.
    if (!bytes.data()) {
        Fail("The data table \"" + std::string(name) + "\" is missing from the data library " + fLibraryName + ".");
        return nullptr;
    }
    return new TTableStream(fLibrary, bytes);
}

void TAssetMgr::CloseTable(TTableStream* table) { FreeObject(table); }

std::int16_t TAssetMgr::ReadTable(TTableStream* table, void* buffer, std::int32_t* count) {
    if (!count) return kStreamParameterError;
    // These checks keep a negative count from reaching ReadUpTo, which would raise a stream
    // failure where this method promises a code. A null buffer is accepted only with a count of
    // zero.
    if (!table || *count < 0 || (*count > 0 && !buffer)) {
        *count = 0;
        return kStreamParameterError;
    }
    *count = table->ReadUpTo(buffer, *count);
    return 0;
}

std::int32_t TAssetMgr::SeekTable(TTableStream* table, std::int32_t position) {
    // The sign is tested here so that the caller gets -1 and SetPosition does not raise its
    // failure.
    if (!table || position < 0) return -1;
    table->SetPosition(position);
    return table->GetPosition();
}

std::int32_t TAssetMgr::GetTableLength(TTableStream* table) { return table ? table->GetSize() : 0; }

bool TAssetMgr::ReadTableRange(TTableStream* table, std::int64_t offset, std::int64_t length,
                               std::vector<std::uint8_t>& out) {
    if (!table) return Fail("No table to read from.");
    const std::span<const std::uint8_t> bytes = table->Bytes();
    const auto size = static_cast<std::int64_t>(bytes.size());
    // Comparing length with size - offset avoids the sum offset + length, which could overflow for
    // values read from a table. The earlier tests keep the difference from being negative. In a
    // table of 100 bytes, offset 90 allows length 10 but not 11, and offset 100 allows only length
    // 0.
    if (offset < 0 || length < 0 || offset > size || length > size - offset) {
        return Fail(std::to_string(length) + " bytes at offset " + std::to_string(offset) +
                    " do not lie inside a table of " + std::to_string(size) + " bytes.");
    }
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    out.assign(first, first + static_cast<std::ptrdiff_t>(length));
    return true;
}
