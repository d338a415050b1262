#pragma once
// A stream over the archive of a saved-game file. Position and size are the file's;
// strings use the archive's string format and objects travel in its object format
// (Archive.h). A short read fails with kStreamEndError, so a truncated file is refused.
//
// A stream without an archive holder (or a holder without an archive) reports
// "Nil Pointer" and then fails with kStreamParameterError on every operation that needs
// the archive; it never touches the missing archive.

#include "framework/Stream.h"

class TArchive;
class TArchiveHolder;

class TFileStream : public TStream {
    KV_DECLARE_CLASS(TFileStream)

public:
    void SetArchiveHolder(TArchiveHolder* holder) { fHolder = holder; }
    TArchiveHolder* GetArchiveHolder() const { return fHolder; }

    std::int32_t GetPosition() override;
    // A negative position or one the file refuses fails with kStreamPositionError.
    void SetPosition(std::int32_t position) override;
    std::int32_t GetSize() override;
    void SetSize(std::int32_t size) override;
    void ReadBytes(void* buffer, std::int32_t count) override;
    void WriteBytes(const void* buffer, std::int32_t count) override;
    void ReadCString(std::string& text, std::int32_t maxLength = kMaxStreamString) override;
    void WriteCString(std::string_view text) override;
    // Always true once it returns: the object read (null for a null record).
    bool ReadObject(TObject*& object) override;
    void WriteObject(TObject* object) override;

private:
    TArchive& Archive();

    TArchiveHolder* fHolder = nullptr;
};
