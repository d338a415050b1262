#include "engine/SavedGame.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "economy/TradeMgr.h"
#include "services/GameObjects.h"
#include "engine/GameSet.h"
#include "engine/NorlaApplication.h"
#include "engine/SavedGameSupplement.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "framework/Archive.h"
#include "framework/Failure.h"
#include "framework/FileStream.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "port/plat/ByteBuffer.h"
#include "port/plat/File.h"

KV_IMPLEMENT_CLASS(TNorlaFileBasedDocument, TFileBasedDocument)

std::string gSaveGameName;

namespace {

// What follows the preview in the header: year, difficulty, local power and its name.
constexpr int kPreviewFactsSize = kSaveHeaderSize - kSavePreviewOffset - kSavePreviewSize;

// A text in a fixed field: its first `size` bytes, the rest zero.
void WriteFixedText(TStream& stream, std::string_view text, int size) {
    char field[kSaveNameSize] = {};
    std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), static_cast<std::size_t>(size)));
    stream.WriteBytes(field, size);
}

// A fixed field as text: up to its first NUL, at most the whole field.
std::string ReadFixedText(TStream& stream) {
    char field[kSaveNameSize];
    stream.ReadBytes(field, kSaveNameSize);
    return std::string(field, strnlen(field, kSaveNameSize));
}

void ShowLoadMessage(int16_t entry) {
    if (IViewMgr* view = Services().viewMgr) {
        view->ShowMessage(GetGameString(kLoadMessageList, entry));
    }
}

// The records in file order, after the application's: the record slots in order. Absent
// objects contribute nothing.
template <typename Visit> void ForEachRecord(Visit&& visit) {
    for (int32_t slot = 0; slot < kRecordSlots; ++slot) {
        visit(RecordInSlot(slot));
    }
}

void WriteApplicationRecord(TStream& stream) {
    if (gNorlaApplication != nullptr) {
        gNorlaApplication->WriteTo(stream);
    } else {
        stream.WriteLong(kLanguageDefault);
    }
}

void ReadApplicationRecord(TStream& stream) {
    if (gNorlaApplication != nullptr) {
        gNorlaApplication->ReadFrom(stream);
    } else if (gStreamVersion >= kFullLanguageCodeVersion) {
        stream.ReadLong();
    } else {
        stream.ReadShort();
    }
}

// The saved record of an object that a load reads in place (it lives beside the game or
// outlives it), kept so that a load that fails can put it back.
class RecordSnapshot {
public:
    RecordSnapshot() = default;
    explicit RecordSnapshot(TObject* object) : fObject(object) {
        if (object != nullptr) {
            Take([object](TStream& stream) { object->WriteTo(stream); });
        }
    }
    // The multiplayer manager's record.
    explicit RecordSnapshot(IMultiplayerMgr* multiplayer) : fMultiplayer(multiplayer) {
        if (multiplayer != nullptr) {
            Take([multiplayer](TStream& stream) { multiplayer->WriteRecord(stream); });
        }
    }

    void Restore() {
        if (fObject == nullptr && fMultiplayer == nullptr) {
            return;
        }
        THandleStream stream;
        stream.SetHandle(&fBytes, 1);
        const int32_t version = gStreamVersion;
        gStreamVersion = kSavedGameVersion; // the snapshot is in the newest form
        try {
            if (fObject != nullptr) {
                fObject->ReadFrom(stream);
            } else {
                fMultiplayer->ReadRecord(stream);
            }
        } catch (const TFailure&) {
            KV_FAIL_ASSERTION(); // a record that cannot read back its own snapshot
        }
        gStreamVersion = version;
    }

private:
    template <typename Write> void Take(Write&& write) {
        THandleStream stream;
        stream.SetHandle(&fBytes, 256);
        write(stream);
        fBytes.resize(static_cast<std::size_t>(stream.GetPosition()));
    }

    TObject* fObject = nullptr;
    IMultiplayerMgr* fMultiplayer = nullptr;
    plat::ByteBuffer fBytes;
};

// After the records of a network game: how each slot's player is known again when the game
// is loaded. A tag, then per slot a kind byte and 32 bytes (IMultiplayerMgr::SlotKey). Older
// programs wrote another tag and seven digests of their players' keys, which read as keys
// of kind 2; a game saved without either ends with its records.
constexpr int32_t kNetworkKeysTag = 0x6E6B3270;    // 'nk2p'
constexpr int32_t kOldNetworkKeysTag = 0x6E6B6579; // 'nkey'

void WriteNetworkKeysBlock(TStream& stream) {
    const IMultiplayerMgr* multiplayer = Services().multiplayerMgr;
    if (gSimMgr == nullptr || !gSimMgr->IsNetworkGame() || multiplayer == nullptr) {
        return;
    }
    stream.WriteLong(kNetworkKeysTag);
    for (const IMultiplayerMgr::SlotKey& slot : multiplayer->SavedSlotKeys()) {
        stream.WriteByte(slot.kind);
        stream.WriteBytes(slot.key.data(), static_cast<int32_t>(slot.key.size()));
    }
}

std::optional<IMultiplayerMgr::SlotKeys> ReadNetworkKeysBlock(TStream& stream, bool networkGame) {
    if (!networkGame || stream.AtEnd()) {
        return std::nullopt;
    }
    // What follows may be the supplement in place of the keys: it is left to its reader.
    const int32_t start = stream.GetPosition();
    const int32_t tag = stream.ReadLong();
    if (tag != kNetworkKeysTag && tag != kOldNetworkKeysTag) {
        stream.SetPosition(start);
        return std::nullopt;
    }
    IMultiplayerMgr::SlotKeys keys{};
    for (IMultiplayerMgr::SlotKey& slot : keys) {
        if (tag == kNetworkKeysTag) {
            slot.kind = stream.ReadByte();
            if (slot.kind > IMultiplayerMgr::kOldKeyDigest) {
                KV_STREAM_FAILURE(kStreamParameterError);
            }
        }
        stream.ReadBytes(slot.key.data(), static_cast<int32_t>(slot.key.size()));
        if (tag == kOldNetworkKeysTag) {
            const bool none = std::all_of(slot.key.begin(), slot.key.end(), [](uint8_t b) { return b == 0; });
            slot.kind = none ? IMultiplayerMgr::kNoKey : IMultiplayerMgr::kOldKeyDigest;
        }
    }
    return keys;
}

// Reads the records after the header into a new game beside the running one. The view
// manager and the objects that outlive a game (the application, the sprite-strip manager
// and, in a network game, the multiplayer manager) are read in place; their records are
// kept first so that a failure can put them back.
bool ReadRecordsAside(TStream& stream, std::optional<IMultiplayerMgr::SlotKeys>& networkKeys) {
    const bool networkGame = gSimMgr != nullptr && gSimMgr->IsNetworkGame();
    RecordSnapshot application(gNorlaApplication);
    RecordSnapshot view(GameManager(GameManagerKind::kView));
    RecordSnapshot sprites(ProgramManager(ProgramManagerKind::kMacView));
    RecordSnapshot multiplayer(networkGame ? Services().multiplayerMgr : nullptr);

    TGameSet running = TakeRunningGame();
    auto* fresh = new TSimMgr();
    if (running.simMgr != nullptr) {
        fresh->TakeStateOf(*running.simMgr); // the running game's role and preferences
    }
    fresh->HoldPosts();
    TGameSet loading;
    loading.simMgr = fresh;
    loading.Manager(GameManagerKind::kView) = std::exchange(running.Manager(GameManagerKind::kView), nullptr);
    InstallGame(std::move(loading));

    bool read = false;
    std::optional<SupplementRandom> random;
    try {
        ReadApplicationRecord(stream);
        // The simulation manager's record creates the managers and countries that the
        // records after it fill.
        ForEachRecord([&stream](TObject* object) {
            if (object != nullptr) {
                object->ReadFrom(stream);
            }
        });
        networkKeys = ReadNetworkKeysBlock(stream, networkGame);
        // The market's export figures are not among its records: they come back from the
        // trade notices the great powers keep.
        if (TTradeMgr* market = TradeMgr()) {
            market->RebuildExportFigures();
        }
        random = ReadSupplement(stream);
        read = true;
    } catch (const TFailure&) {
    } catch (const std::exception&) {
    }

    if (!read) {
        TGameSet failed = TakeRunningGame();
        running.Manager(GameManagerKind::kView) =
            std::exchange(failed.Manager(GameManagerKind::kView), nullptr);
        FreeGame(std::move(failed));
        InstallGame(std::move(running));
        application.Restore();
        view.Restore();
        sprites.Restore();
        multiplayer.Restore();
        ShowLoadMessage(kNotThisKindMessage);
        return false;
    }
    FreeGame(std::move(running));
    if (random) TakeSupplementRandom(*random);
    gSimMgr->ReleasePosts(); // resume on the map
    return true;
}

} // namespace

// --- writing -------------------------------------------------------------------------------

void WriteSavedGame(TStream& stream) {
    if (gSimMgr == nullptr) {
        KV_NIL_POINTER();
        KV_STREAM_FAILURE(kStreamParameterError);
    }
    const IMultiplayerMgr* multiplayer = Services().multiplayerMgr;
    stream.WriteLong(kSavedGameMagic);
    stream.WriteLong(kSavedGameVersion);
    stream.WriteLong(multiplayer != nullptr ? multiplayer->GameId() : 0);
    WriteFixedText(stream, gSaveGameName, kSaveNameSize);

    std::vector<uint8_t> preview;
    try {
        preview.assign(kSavePreviewSize, kOwnerNone);
    } catch (const std::bad_alloc&) {
        KV_NIL_POINTER();
        throw;
    }
    if (gMapMgr != nullptr && static_cast<int>(gMapMgr->fTiles.size()) == kSavePreviewSize) {
        for (int i = 0; i < kSavePreviewSize; ++i) {
            preview[i] = gMapMgr->fTiles[i].fOwner;
        }
    }
    stream.WriteBytes(preview.data(), kSavePreviewSize);
    stream.WriteShort(gSimMgr->fYear);
    stream.WriteByte(static_cast<uint8_t>(gSimMgr->fDifficulty));
    stream.WriteByte(static_cast<uint8_t>(static_cast<int8_t>(gSimMgr->fLocalPower)));
    WriteFixedText(stream, CountryDisplayName(gSimMgr->fLocalPower), kSaveNameSize);

    WriteApplicationRecord(stream);
    ForEachRecord([&stream](TObject* object) {
        if (object != nullptr) {
            object->WriteTo(stream);
        }
    });
    // A network game's player keys, then the supplement (SavedGameSupplement.h).
    WriteNetworkKeysBlock(stream);
    WriteSupplement(stream);
}

void TNorlaFileBasedDocument::WriteToFile(TArchiveHolder* holder, int32_t /*reserved*/) {
    TFileStream stream;
    stream.SetArchiveHolder(holder);
    WriteSavedGame(stream);
}

// --- reading -------------------------------------------------------------------------------

bool ReadSavedGame(TStream& stream) {
    struct LoadEnd {
        ~LoadEnd() {
            gStreamVersion = -1;
            gRestoringGame = false;
        }
    } loadEnd;
    gRestoringGame = true;

    int32_t magic = 0;
    int32_t version = 0;
    int32_t gameId = 0;
    std::string name;
    try {
        magic = stream.ReadLong();
        version = stream.ReadLong();
        gameId = stream.ReadLong();
        name = ReadFixedText(stream);
    } catch (const TFailure&) {
        ShowLoadMessage(kNotThisKindMessage);
        return false;
    }
    if (magic != kSavedGameMagic) {
        ShowLoadMessage(kNotThisKindMessage);
        return false;
    }
    if (version < kOldestSavedGameVersion) {
        ShowLoadMessage(kTooOldMessage);
        return false;
    }
    if (version > kSavedGameVersion) {
        ShowLoadMessage(kNotThisKindMessage); // written by a newer program
        return false;
    }
    if (gSimMgr != nullptr && gSimMgr->IsClient()) {
        const IMultiplayerMgr* multiplayer = Services().multiplayerMgr;
        if (multiplayer == nullptr || gameId != multiplayer->GameId()) {
            ShowLoadMessage(kNotThisKindMessage); // another network game's
            return false;
        }
    }
    gStreamVersion = version;

    try {
        std::vector<uint8_t> skipped(kSavePreviewSize + kPreviewFactsSize);
        stream.ReadBytes(skipped.data(), static_cast<int32_t>(skipped.size()));
    } catch (const std::bad_alloc&) {
        KV_NIL_POINTER();
        return false;
    } catch (const TFailure&) {
        ShowLoadMessage(kNotThisKindMessage);
        return false;
    }

    std::optional<IMultiplayerMgr::SlotKeys> networkKeys;
    if (!ReadRecordsAside(stream, networkKeys)) {
        return false;
    }
    gSaveGameName = name;
    if (gSimMgr != nullptr && gSimMgr->IsNetworkGame()) {
        if (IMultiplayerMgr* multiplayer = Services().multiplayerMgr) {
            multiplayer->GameRestored(networkKeys ? &*networkKeys : nullptr);
        }
    }
    return true;
}

void TNorlaFileBasedDocument::ReadFromFile(TArchiveHolder* holder, int32_t /*reserved*/) {
    TFileStream stream;
    stream.SetArchiveHolder(holder);
    ReadSavedGame(stream);
}

// --- files and slots -----------------------------------------------------------------------

std::string SlotFileName(int slot, std::string_view prefix) {
    const bool plainName = !prefix.empty() && std::all_of(prefix.begin(), prefix.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (slot < 0 || !plainName) {
        return {};
    }
    return plat::PathInFolder(plat::UserDataFolder(),
                              std::string(prefix) + std::to_string(slot) + std::string(kSavedGameExtension));
}

bool SaveGameFile(const std::string& path) {
    if (path.empty() || gSimMgr == nullptr) {
        return false;
    }
    const std::string temporary = path + ".tmp";
    bool written = false;
    {
        plat::File file;
        if (!file.open(temporary, plat::File::Mode::Write)) {
            return false;
        }
        TArchive archive(file, TArchive::kStore);
        TArchiveHolder holder(&archive);
        TNorlaFileBasedDocument document;
        try {
            document.WriteToFile(&holder, 0);
            written = file.flush();
        } catch (const TFailure&) {
        } catch (const std::exception&) {
        }
    }
    if (!written || !plat::RenameFile(temporary, path)) {
        plat::RemoveFile(temporary);
        return false;
    }
    return true;
}

bool LoadGameFile(const std::string& path) {
    plat::File file;
    // A file too short for the header is no saved game: refused before a read runs off its
    // end.
    if (path.empty() || !file.open(path, plat::File::Mode::Read) || file.length() < kSaveHeaderSize) {
        gRestoringGame = false;
        ShowLoadMessage(kNotThisKindMessage);
        return false;
    }
    TArchive archive(file, TArchive::kLoad);
    TArchiveHolder holder(&archive);
    TFileStream stream;
    stream.SetArchiveHolder(&holder);
    return ReadSavedGame(stream);
}

bool SaveGameToSlot(int slot, std::string_view prefix) {
    plat::MakeUserDataFolder(); // made on first use
    return SaveGameFile(SlotFileName(slot, prefix));
}

bool LoadGameFromSlot(int slot, std::string_view prefix) { return LoadGameFile(SlotFileName(slot, prefix)); }
