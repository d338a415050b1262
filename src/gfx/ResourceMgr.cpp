/*
 * Keeps one shared copy of each picture under a 16-bit id, counts its users, reads numbered
 * strings and makes bitmaps and colours from the game palette. A picture request tries the cache,
 * then the picture pack, and enters what it loads through AddPicture; the last release drops the
 * entry and queues pixels that lie in a pack. The maps by id and by bitmap describe the same
 * entries, so they must change together. Packs are kept until the manager goes, even when
 * replaced, because cached bitmaps and queued spans point into them.
 */
#include "gfx/ResourceMgr.h"

#include "gfx/Dib.h"
#include "port/plat/Tallies.h"

#include <algorithm>

TResourceMgr* gResourceMgr = nullptr;

TResourceMgr::TResourceMgr() = default;

TResourceMgr::~TResourceMgr() {
    // Every cached bitmap goes before the packs whose memory it may use.
    fPicturesByDib.clear();
    // The entries own the bitmaps, so this deletes them whatever their counts say; no picture
    // pointer may be used after the manager goes.
    fPicturesById.clear();
    fGamePalette.reset();
    fPictureLibrary = fStringLibrary = nullptr;
    fLibraries.clear();
}

// The pack is opened in a local first, so a failure leaves the slot and the library list as they
// were.
const gfx::Pack* TResourceMgr::OpenLibrary(const std::string& path, const gfx::Pack*& slot) {
    auto pack = std::make_unique<gfx::Pack>();
    if (!pack->open(path)) {
        fLastError = pack->error();
        return nullptr;
    }
    return UseLibrary(std::move(pack), slot);
}

// The slot is the member fPictureLibrary or fStringLibrary, passed by reference, so one routine
// serves both kinds. A refused pack is destroyed here and the slot keeps its former library.
const gfx::Pack* TResourceMgr::UseLibrary(std::unique_ptr<gfx::Pack> pack, const gfx::Pack*& slot) {
    if (!pack || !pack->isOpen()) {
        fLastError = "no open pack was given";
        return nullptr;
    }
    fLastError.clear();
    // The address is taken before the move empties pack. It stays valid when the vector grows,
    // because only the owning pointers move, not the packs.
    slot = pack.get();
    fLibraries.push_back(std::move(pack));
    return slot;
}

// After a replacement, ids already cached are still answered with the old bitmaps; the new pack is
// asked only for ids not in the cache.
const gfx::Pack* TResourceMgr::OpenPictureLibrary(const std::string& path) {
    return OpenLibrary(path, fPictureLibrary);
}

const gfx::Pack* TResourceMgr::OpenStringLibrary(const std::string& path) {
    return OpenLibrary(path, fStringLibrary);
}

const gfx::Pack* TResourceMgr::UsePictureLibrary(std::unique_ptr<gfx::Pack> pack) {
    return UseLibrary(std::move(pack), fPictureLibrary);
}

const gfx::Pack* TResourceMgr::UseStringLibrary(std::unique_ptr<gfx::Pack> pack) {
    return UseLibrary(std::move(pack), fStringLibrary);
}

TResourceMgr::TPictureEntry* TResourceMgr::FindEntry(std::int16_t id) const {
    const auto it = fPicturesById.find(id);
    return it == fPicturesById.end() ? nullptr : it->second.get();
}

// The pointer serves only as a key and is not followed, so null or a bitmap that was never entered
// simply finds nothing.
TResourceMgr::TPictureEntry* TResourceMgr::FindEntry(CDib* dib) const {
    const auto it = fPicturesByDib.find(dib);
    return it == fPicturesByDib.end() ? nullptr : it->second;
}

CDib* TResourceMgr::GetPicture(std::int16_t id) { return LoadPicture(id, true); }

CDib* TResourceMgr::GetOptionalPicture(std::int16_t id) { return LoadPicture(id, false); }

namespace {

std::span<const std::uint8_t> FindPicture(const gfx::Pack* library, std::int16_t id) {
    if (!library) return {};
    std::span<const std::uint8_t> blob = library->find(gfx::PackType::Bitmap, std::to_string(id) + ".BMP");
    // A null data pointer, not a size of zero, marks a missing entry. Id -2 is tried as "-2.BMP"
    // and then as number 65534.
    if (!blob.data()) blob = library->find(gfx::PackType::Bitmap, static_cast<std::uint16_t>(id));
    return blob;
}

} // namespace

CDib* TResourceMgr::LoadPicture(std::int16_t id, bool countMiss) {
    if (TPictureEntry* entry = FindEntry(id)) {
        // A hit adds a reference too, so each successful request needs a release of its own.
        ++entry->refCount;
        return entry->dib.get();
    }
    const std::span<const std::uint8_t> blob = FindPicture(fPictureLibrary, id);
    auto dib = std::make_unique<CDib>();
    // A blob that CDib refuses is treated like a missing picture: the new bitmap is destroyed and
    // the cache stays unchanged.
    if (!blob.data() || !dib->UsePackBlob(blob.data(), blob.size())) {
        if (countMiss) plat::CountMissingPicture(id);
        return nullptr;
    }
    // The pixels must leave the resting list before they are used again, or a later Rest could
    // give back pages of a picture in use, and the next release would count its bytes twice.
    Wake(*dib);
    return AddPicture(id, dib.release());
}

bool TResourceMgr::HasPicture(std::int16_t id) const {
    return FindEntry(id) != nullptr || FindPicture(fPictureLibrary, id).data() != nullptr;
}

// Takes ownership of the bitmap on every path. A bitmap may be entered under one id only, since
// each entry deletes the one it holds.
CDib* TResourceMgr::AddPicture(std::int16_t id, CDib* dib) {
    if (TPictureEntry* entry = FindEntry(id)) {
        ++entry->refCount;
        // Offering the cached bitmap itself only adds a reference; deleting it would destroy the
        // picture returned on the next line.
        if (dib != entry->dib.get()) delete dib;
        return entry->dib.get();
    }
    if (!dib) return nullptr;
    auto entry = std::make_unique<TPictureEntry>(TPictureEntry{id, std::unique_ptr<CDib>(dib), 1});
    fPicturesByDib[dib] = entry.get();
    fPicturesById[id] = std::move(entry);
    return dib;
}

void TResourceMgr::RetainPicture(std::int16_t id) {
    if (TPictureEntry* entry = FindEntry(id)) ++entry->refCount;
}

void TResourceMgr::RetainPictureByDib(CDib* dib) {
    if (TPictureEntry* entry = FindEntry(dib)) ++entry->refCount;
}

void TResourceMgr::ReleasePictureById(std::int16_t id) {
    if (TPictureEntry* entry = FindEntry(id)) Release(entry);
}

void TResourceMgr::ReleasePictureByDib(CDib* dib) {
    if (TPictureEntry* entry = FindEntry(dib)) Release(entry);
}

void TResourceMgr::Release(TPictureEntry* entry) {
    if (--entry->refCount >= 1) return;
    // Pixels used in place give the pack's memory back, when their turn comes, until the
    // picture is asked for again.
    const CDib& dib = *entry->dib;
    // The span is taken while the bitmap still exists. It points at the pack's memory, so it
    // outlives the bitmap erased below.
    if (dib.BorrowsBits()) Rest(std::span<const std::uint8_t>(dib.Bits(), dib.ImageSize()));
    // This erase comes first because its key is read from the entry, which the next line destroys.
    fPicturesByDib.erase(entry->dib.get());
    fPicturesById.erase(entry->id); // deletes the entry and its bitmap
}

void TResourceMgr::Rest(std::span<const std::uint8_t> pixels) {
    if (pixels.empty()) return;
    fResting.push_back(pixels);
    fRestingBytes += pixels.size();
    // With a budget of 4 MiB, resting 3 MiB and then 2 MiB makes 5, so the 3 MiB span goes and 2
    // remain. A total of exactly 4 MiB stays, and a single span above the budget goes at once.
    while (fRestingBytes > kRestingBytes && !fResting.empty()) {
        const std::span<const std::uint8_t> oldest = fResting.front();
        fResting.pop_front();
        fRestingBytes -= oldest.size();
        // A span does not record its pack, so each loaded pack is told, replaced ones included.
        for (const auto& library : fLibraries) library->releasePages(oldest);
    }
}

void TResourceMgr::Wake(const CDib& dib) {
    if (!dib.BorrowsBits()) return;
    // The start address is enough to match, as the list holds spans of pack memory and a reloaded
    // picture borrows the same bytes.
    const auto it = std::find_if(fResting.begin(), fResting.end(),
                                 [&](std::span<const std::uint8_t> pixels) { return pixels.data() == dib.Bits(); });
    // Nothing is found for a first load or when the pages were given back already; the byte total
    // is right as it stands.
    if (it == fResting.end()) return;
    fRestingBytes -= it->size();
    fResting.erase(it);
}

int TResourceMgr::ReferenceCount(std::int16_t id) const {
    const TPictureEntry* entry = FindEntry(id);
    return entry ? entry->refCount : 0;
}

CDibPalette* TResourceMgr::GetGamePalette() {
    if (fGamePalette) return fGamePalette.get();
    // Asked for its colours, not to be drawn: callers do without a palette until the picture
    // library holds picture 950, so its absence here is not counted.
    CDib* picture = GetOptionalPicture(kPalettePicture);
    if (!picture) return nullptr;
    auto palette = std::make_unique<CDibPalette>();
    const bool built = palette->FromDibColorTable(*picture);
    // Gives back the reference taken above, and only after the colours were read, since this may
    // delete the picture. Other holders of picture 950 keep theirs.
    ReleasePictureById(kPalettePicture);
    // A failed build is not remembered, so the next call tries again.
    if (!built) return nullptr;
    fGamePalette = std::move(palette);
    return fGamePalette.get();
}

const std::vector<PaletteEntry>* TResourceMgr::GetGamePaletteEntries() {
    const CDibPalette* palette = GetGamePalette();
    return palette ? &palette->Entries() : nullptr;
}

std::span<const std::uint8_t> TResourceMgr::FindString(std::int64_t id) const {
    // The range is checked before the cast; otherwise -1 would turn into 4294967295 and could name
    // a real entry.
    if (!fStringLibrary || id < 0 || id > 0xFFFFFFFFll) return {};
    return fStringLibrary->find(gfx::PackType::String, static_cast<std::uint32_t>(id));
}

bool TResourceMgr::ReadString(std::string& out, std::int64_t id, std::size_t limit, bool countMiss) const {
    const auto text = FindString(id);
    // This runs for a missing string as well, where the empty span clears out, so callers that
    // ignore the result never see old text.
    out.assign(reinterpret_cast<const char*>(text.data()), std::min(text.size(), limit));
    // An entry that is there (even empty) has its bytes; a missing one has none.
    const bool found = text.data() != nullptr;
    if (!found && countMiss) plat::CountMissingString(static_cast<std::int32_t>(id));
    return found;
}

int TResourceMgr::GetString(std::string& out, std::int32_t id) const {
    ReadString(out, id, kMaxString, true);
    return 1;
}

// List 12 with index 7 reads entry 1207. The index is not held below 100, so index 100 of list 12
// is the same entry as index 0 of list 13.
int TResourceMgr::GetIndString(std::string& out, std::int16_t list, std::int16_t index) const {
    ReadString(out, std::int64_t{list} * 100 + index, kMaxIndString, true);
    return 1;
}

bool TResourceMgr::GetOptionalString(std::string& out, std::int32_t id) const {
    return ReadString(out, id, kMaxString, false);
}

// The high byte is the list and the low byte the index: 0x0C07 gives list 12, index 7, entry 1207.
void GetIndStringPacked(std::string& out, std::uint16_t packed) {
    out.clear();
    if (gResourceMgr)
        gResourceMgr->GetIndString(out, static_cast<std::int16_t>(packed >> 8), static_cast<std::int16_t>(packed & 0xFF));
}

// "[1] of [2]" with "3" and "5" gives "3 of 5"; "[0]" vanishes, while "[12]" is copied because
// only one digit is accepted. Inserted text is not searched for further marks. Neither templ nor
// args may refer to out, which is cleared first.
void ExpandTemplate(std::string& out, std::string_view templ, std::span<const std::string> args) {
    out.clear();
    for (std::size_t i = 0; i < templ.size(); ++i) {
        if (templ[i] == '[' && i + 2 < templ.size() && templ[i + 1] >= '0' && templ[i + 1] <= '9' &&
            templ[i + 2] == ']') {
            const auto n = static_cast<std::size_t>(templ[i + 1] - '0');
            if (n >= 1 && n <= args.size()) out += args[n - 1];
            // Two steps here and one from the loop pass over the three characters of the mark.
            i += 2;
            continue;
        }
        out += templ[i];
    }
}

void ExpandTemplateFromStrings(std::string& out, std::uint16_t packedTemplate,
                               std::span<const std::uint16_t> packedArgs) {
    std::string templ;
    GetIndStringPacked(templ, packedTemplate);
    // One slot per packed argument: a missing string leaves its slot empty and the later arguments
    // keep their numbers.
    std::vector<std::string> args(packedArgs.size());
    for (std::size_t i = 0; i < packedArgs.size(); ++i) GetIndStringPacked(args[i], packedArgs[i]);
    ExpandTemplate(out, templ, args);
}

CDib* NewPaletteDib(std::int16_t id, int width, int height, bool pattern) {
    if (!gResourceMgr || width <= 0 || height <= 0 || width > CDib::kMaxSide || height > CDib::kMaxSide)
        return nullptr;
    auto dib = std::make_unique<CDib>(width, height, 8);
    if (dib->IsEmpty() || !dib->MakeDibSection()) return nullptr;
    // May load and release picture 950. Without a palette the bitmap is still made.
    if (const CDibPalette* palette = gResourceMgr->GetGamePalette()) dib->UsePaletteObject(*palette);
    std::uint8_t* bits = dib->Bits();
    if (!pattern) {
        for (std::size_t i = 0; i < dib->ImageSize(); ++i) bits[i] = static_cast<std::uint8_t>(i % 256);
    } else {
        std::fill(bits, bits + dib->ImageSize(), std::uint8_t{16});
        for (int x = 0; x < width; ++x) {
            *dib->PixelAddress(x, 0) = *dib->PixelAddress(x, height - 1) = static_cast<std::uint8_t>(x % 256);
        }
        for (int y = 0; y < height; ++y) {
            *dib->PixelAddress(0, y) = *dib->PixelAddress(width - 1, y) = static_cast<std::uint8_t>(y % 256);
            // The product is formed in 64 bits so that it cannot overflow, and x stays below width
            // because y is below height. For 320 by 200, row 100 gives x 160, its mirror 159 and
            // colour 260 modulo 256, which is 4.
            const int x = static_cast<int>(static_cast<long long>(y) * width / height);
            *dib->PixelAddress(x, y) = *dib->PixelAddress(width - 1 - x, y) = static_cast<std::uint8_t>((x + y) % 256);
        }
    }
    // If id is cached already, the bitmap just drawn is deleted and the cached one comes back,
    // whatever its size.
    return gResourceMgr->AddPicture(id, dib.release());
}

CDib* AddPicture(std::int16_t id, CDib* dib) {
    if (!gResourceMgr) {
        delete dib;
        return nullptr;
    }
    return gResourceMgr->AddPicture(id, dib);
}

std::uint32_t PaletteIndexToRGB(std::uint32_t colour) {
    if ((colour & 0xFF000000u) != 0x01000000u || !gResourceMgr) return colour;
    // Only an existing palette is used: asking for one here would load picture 950.
    const std::vector<PaletteEntry>* entries = gResourceMgr->ExistingPaletteEntries();
    const std::uint32_t index = colour & 0xFFu; // the index byte, as the drawing layer reads it
    if (!entries || index >= entries->size()) return colour;
    const PaletteEntry& e = (*entries)[index];
    // An entry with red 0x10, green 0x20 and blue 0x30 gives 0x02302010.
    return 0x02000000u | std::uint32_t{e.blue} << 16 | std::uint32_t{e.green} << 8 | e.red;
}
