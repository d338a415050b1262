#pragma once
// The asset manager: views built from template numbers, the hooks the game calls around
// screens and windows (asset groups, screen assets, window assets: nothing to do here),
// and the data tables.
//
// A data table is a named table resource of the data library ("news.tab", "news.tex",
// "political.map", "data/%03d.tab" with a number). The data library is the pack named by
// string 2112 of the language pack, in the game data folder (plat::GameDataFolder), unless
// the program opens another with OpenDataLibrary. It is opened once, at the first table
// (or by OpenDataLibrary), and stays open until the manager is freed.
//
// A table is read through a read-only memory stream over the table's bytes in the pack:
// nothing is copied, nothing can be written, and the stream keeps the library's memory
// alive, so a table still open when the manager goes stays readable until it is closed.
//
// One instance exists for the run (gAssetMgr).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Object.h"
#include "framework/Stream.h"

class TView;

namespace gfx {
class Pack;
}

// A table opened by TAssetMgr::LoadTableResource: a read-only stream over its bytes.
// Reading moves the position; a position beyond the end is allowed and reads nothing.
// The typed reads of TStream work on it and fail (kStreamEndError) when the table ends
// first; writing and resizing fail (kStreamIOError).
class TTableStream : public TStream {
public:
    TTableStream(std::shared_ptr<const gfx::Pack> library, std::span<const std::uint8_t> bytes);

    std::int32_t GetPosition() override { return fPosition; }
    // A negative position fails (kStreamPositionError).
    void SetPosition(std::int32_t position) override;
    std::int32_t GetSize() override { return static_cast<std::int32_t>(fBytes.size()); }
    void SetSize(std::int32_t size) override;
    // Delivers what is there, then fails with kStreamEndError when it was less than asked.
    void ReadBytes(void* buffer, std::int32_t count) override;
    void WriteBytes(const void* buffer, std::int32_t count) override;

    // Reads at most `count` bytes (not negative) from the position; answers how many.
    std::int32_t ReadUpTo(void* buffer, std::int32_t count);
    // The table's bytes.
    std::span<const std::uint8_t> Bytes() const { return fBytes; }

private:
    std::shared_ptr<const gfx::Pack> fLibrary;
    std::span<const std::uint8_t> fBytes;
    std::int32_t fPosition = 0;
};

class TAssetMgr : public TObject {
    KV_DECLARE_CLASS(TAssetMgr)

public:
    TAssetMgr();
    TAssetMgr(const TAssetMgr&) = delete;
    TAssetMgr& operator=(const TAssetMgr&) = delete;
    ~TAssetMgr() override;

    // The tree built for the template number with no superview (host/TemplateViews.h);
    // null when no builder knows the number (callers report "Nil Pointer").
    virtual TView* NewViewFromTemplate(std::int16_t templateNumber);
    // Hooks called when a screen is shown, before some windows are built and when a
    // window closes. Nothing to do.
    virtual void LoadScreenAssets(std::int16_t screen);
    virtual void SelectAssetGroup(std::int16_t group);
    virtual void ReleaseWindowAssets(std::int16_t templateNumber);

    // The language code of the game (kept; tables do not depend on it).
    void SetLanguage(std::int32_t code) { fLanguageCode = code; }
    std::int32_t GetLanguage() const { return fLanguageCode; }

    // Opens the pack `fileName` of `folder` ("" is the current folder) as the data
    // library, in place of the one open. The name must be a plain file name of at most 32
    // characters (no folder part, not "." or ".."). False with LastError() set when the
    // name is refused or the pack cannot be opened; the library open before stays then.
    bool OpenDataLibrary(const std::string& folder, std::string_view fileName);
    bool HasDataLibrary() const { return fLibrary != nullptr; }

    // A new stream over the named table, which the caller closes with CloseTable. Null,
    // with LastError() saying why, when the table does not exist or there is no data
    // library: a missing table is an error the caller reports, never an empty table.
    [[nodiscard]] TTableStream* LoadTableResource(std::string_view name);
    // Frees the stream; null is ignored.
    void CloseTable(TTableStream* table);
    // Reads up to *count bytes into the buffer from the position and stores the number
    // read in *count (0 at or beyond the end). Answers 0; kStreamParameterError, with
    // nothing read, for a null table or count or a negative count.
    std::int16_t ReadTable(TTableStream* table, void* buffer, std::int32_t* count);
    // Moves to the byte offset from the start (beyond the end is allowed) and answers it;
    // -1, moving nothing, for a null table or a negative offset.
    std::int32_t SeekTable(TTableStream* table, std::int32_t position);
    // The table's length in bytes; 0 for a null table.
    std::int32_t GetTableLength(TTableStream* table);
    // Copies `length` bytes at `offset` of the table into `out`. An offset or length that
    // comes from a table is checked here before it sizes anything: a range that is
    // negative or does not lie inside the table is refused (false with LastError() set,
    // `out` untouched). The stream's position is neither used nor moved.
    bool ReadTableRange(TTableStream* table, std::int64_t offset, std::int64_t length,
                        std::vector<std::uint8_t>& out);
    // Answers 1.
    std::int32_t AlwaysTrue() { return 1; }

    // Why the last open or table request failed.
    const std::string& LastError() const { return fLastError; }

private:
    bool OpenNamedDataLibrary();
    bool Fail(std::string message);

    std::int32_t fLanguageCode = 0;
    std::shared_ptr<const gfx::Pack> fLibrary;
    std::string fLibraryName;
    std::string fLastError;
};

extern TAssetMgr* gAssetMgr;

// True for a plain file name of at most `maxLength` characters: not empty, no folder
// separator, no control character, not "." or "..".
bool IsPlainFileName(std::string_view name, std::size_t maxLength);
