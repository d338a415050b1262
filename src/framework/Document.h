#pragma once
// The framework's document classes. The saved-game document derives from
// TFileBasedDocument and overrides both operations; here they do nothing.

#include <cstdint>

#include "framework/Object.h"

class TArchiveHolder;

class TDocument : public TObject {
    KV_DECLARE_CLASS(TDocument)

public:
    // Called with the holder of the archive being read or written and a reserved 0.
    virtual void ReadFromFile(TArchiveHolder* holder, std::int32_t reserved);
    virtual void WriteToFile(TArchiveHolder* holder, std::int32_t reserved);
};

class TFileBasedDocument : public TDocument {
    KV_DECLARE_CLASS(TFileBasedDocument)
};
