#pragma once
// The resource manager: the one owner of the game's pictures and of the string library.
// The "libraries" are our resource packs (gfx/Pack.h). Pictures are handed out through a
// reference-counted cache: a picture stays loaded exactly while someone holds a reference,
// and the next request after the last release loads it again. The pixels of a released
// picture that lie in a mapped pack give their pages back once more than kRestingBytes of
// released pictures rest there, the longest released first: the pictures of the screen just
// closed are usually asked for again soon (the map after the newspaper), and giving pages
// back and reading them again costs far more than the pixels themselves. The game palette is built
// once, from the colour table of picture 950. Strings are looked up by number, or by list
// and index (entry list * 100 + index).
//
// One instance exists for the run, reached through gResourceMgr.

#include "gfx/DibPalette.h"
#include "gfx/Pack.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CDib;

// A language library names the language and the packs that go with it by these strings,
// each read as at most kMaxLibraryString characters.
inline constexpr std::int32_t kLanguageNameString = 7734;
inline constexpr std::int32_t kPictureLibraryString = 710;
inline constexpr std::int32_t kDataLibraryString = 2112;
inline constexpr std::int32_t kStringLibraryString = 663;
inline constexpr std::int32_t kSoundLibraryString = 128;
inline constexpr std::size_t kMaxLibraryString = 32;

class TResourceMgr {
public:
    // The longest text a lookup hands back: by number 4095 characters, by list 255.
    static constexpr std::size_t kMaxString = 4095;
    static constexpr std::size_t kMaxIndString = 255;
    // The picture that carries the game palette (and is the splash picture).
    static constexpr std::int16_t kPalettePicture = 950;
    // The pixels of released pictures left in memory at most, in bytes.
    static constexpr std::size_t kRestingBytes = std::size_t{4} << 20;

    TResourceMgr();
    ~TResourceMgr();
    TResourceMgr(const TResourceMgr&) = delete;
    TResourceMgr& operator=(const TResourceMgr&) = delete;

    // Opens a pack as the picture (or string) library; null when it cannot be opened or is
    // refused, with the reason in LastError(). Opening another replaces it for lookups; a
    // replaced pack stays loaded until the manager goes, since cached pictures use its memory.
    const gfx::Pack* OpenPictureLibrary(const std::string& path);
    const gfx::Pack* OpenStringLibrary(const std::string& path);
    // The same with a pack that is open already (null or closed: refused).
    const gfx::Pack* UsePictureLibrary(std::unique_ptr<gfx::Pack> pack);
    const gfx::Pack* UseStringLibrary(std::unique_ptr<gfx::Pack> pack);
    const std::string& LastError() const { return fLastError; }

    // Picture id with one more reference: from the cache, else loaded from the picture
    // library (first the bitmap named "<id>.BMP", then the bitmap numbered id as an unsigned
    // 16-bit value). Null when the library has no such picture; nothing is cached then, and
    // the miss is counted in the run's tallies (a picture asked for to draw and not there).
    CDib* GetPicture(std::int16_t id);
    // The same for a picture that may be absent on purpose: a miss is not counted.
    CDib* GetOptionalPicture(std::int16_t id);
    // Whether the picture is cached or in the library; loads nothing and counts nothing.
    bool HasPicture(std::int16_t id) const;
    // One more (or one less) reference to a cached picture; an uncached id or bitmap, or
    // null, is ignored. The last release deletes the bitmap and forgets the entry.
    void RetainPicture(std::int16_t id);
    void RetainPictureByDib(CDib* dib);
    void ReleasePictureById(std::int16_t id);
    void ReleasePictureByDib(CDib* dib);

    // The game palette, built on first use from picture 950's colour table and kept for the
    // run (the picture itself is released again). Null while there is no picture 950; asking
    // then is not counted as a missing picture (callers do without a palette meanwhile).
    CDibPalette* GetGamePalette();
    // Its 256 entries; null while there is no game palette.
    const std::vector<PaletteEntry>* GetGamePaletteEntries();
    // The entries of the palette if it has been built already; never builds it.
    const std::vector<PaletteEntry>* ExistingPaletteEntries() const {
        return fGamePalette ? &fGamePalette->Entries() : nullptr;
    }

    // out = string id of the string library, cut to 4095 characters; empty when missing.
    // Always returns 1. A string the library lacks is counted in the run's tallies (an entry
    // that is there but empty is not).
    int GetString(std::string& out, std::int32_t id) const;
    // out = string list * 100 + index, cut to 255 characters; empty when missing. Returns 1.
    // Counted like GetString.
    int GetIndString(std::string& out, std::int16_t list, std::int16_t index) const;
    // GetString for a caller that probes (a list read until its first missing entry): true
    // when the library has the string, and a miss is not counted.
    bool GetOptionalString(std::string& out, std::int32_t id) const;

    // Enters a bitmap (which the cache then owns) under id with one reference; when id is
    // already cached, adds a reference to the cached picture instead and deletes the offered
    // bitmap if it is another one. Returns the cached picture.
    CDib* AddPicture(std::int16_t id, CDib* dib);

    // The reference count of a cached picture, 0 when it is not cached.
    int ReferenceCount(std::int16_t id) const;
    std::size_t CachedCount() const { return fPicturesById.size(); }
    // The bytes of released pictures' pixels whose pages have not been given back yet.
    std::size_t RestingBytes() const { return fRestingBytes; }

private:
    struct TPictureEntry {
        std::int16_t id;
        std::unique_ptr<CDib> dib;
        std::int32_t refCount;
    };
    TPictureEntry* FindEntry(std::int16_t id) const;
    TPictureEntry* FindEntry(CDib* dib) const;
    void Release(TPictureEntry* entry);
    const gfx::Pack* OpenLibrary(const std::string& path, const gfx::Pack*& slot);
    const gfx::Pack* UseLibrary(std::unique_ptr<gfx::Pack> pack, const gfx::Pack*& slot);
    std::span<const std::uint8_t> FindString(std::int64_t id) const;
    CDib* LoadPicture(std::int16_t id, bool countMiss);
    // The pixels of a picture released by its last user, resting until the budget is passed;
    // a picture loaded again leaves the list.
    void Rest(std::span<const std::uint8_t> pixels);
    void Wake(const CDib& dib);
    bool ReadString(std::string& out, std::int64_t id, std::size_t limit, bool countMiss) const;

    // Cached bitmaps use the packs' memory: the packs are declared first so that they are
    // destroyed last (the destructor also clears the cache first).
    std::vector<std::unique_ptr<gfx::Pack>> fLibraries;
    const gfx::Pack* fPictureLibrary = nullptr;
    const gfx::Pack* fStringLibrary = nullptr;
    std::unique_ptr<CDibPalette> fGamePalette;
    std::unordered_map<std::int16_t, std::unique_ptr<TPictureEntry>> fPicturesById;
    std::unordered_map<CDib*, TPictureEntry*> fPicturesByDib;
    std::deque<std::span<const std::uint8_t>> fResting; // longest released first
    std::size_t fRestingBytes = 0;
    std::string fLastError;
};

extern TResourceMgr* gResourceMgr;

// Entry (packed >> 8) * 100 + (packed & 0xFF) of gResourceMgr's string library, as
// GetIndString; empty without a resource manager.
void GetIndStringPacked(std::string& out, std::uint16_t packed);
// Copies the template, replacing "[n]" (n a digit) by argument n, counted from 1; a digit
// that names no argument gives nothing. Other characters are copied as they stand.
void ExpandTemplate(std::string& out, std::string_view templ, std::span<const std::string> args);
// The same with the template and the arguments fetched by GetIndStringPacked.
void ExpandTemplateFromStrings(std::string& out, std::uint16_t packedTemplate,
                               std::span<const std::uint16_t> packedArgs);
// An 8-bit bitmap of that size with the game palette's colours, entered in gResourceMgr's
// cache under id with one reference (see TResourceMgr::AddPicture). Its pixels: byte i of
// the pixel memory is i modulo 256, or with `pattern` a test pattern on index 16 (a frame
// and both diagonals cycling through the colours). Null without a resource manager or for
// a size that is not positive.
CDib* NewPaletteDib(std::int16_t id, int width, int height, bool pattern);
// gResourceMgr->AddPicture; without a resource manager the bitmap is deleted and null returned.
CDib* AddPicture(std::int16_t id, CDib* dib);
// A palette-index colour value (0x01000000 + index) becomes 0x02000000 + the RGB (0xBBGGRR)
// of that game-palette entry; every other value, an index beyond the palette, and every
// value before the game palette exists, comes back unchanged. The index is the value's
// low byte, as the drawing layer reads it.
std::uint32_t PaletteIndexToRGB(std::uint32_t colour);
