#include "framework/Object.h"

#include <map>
#include <string>

#include "framework/Archive.h"
#include "framework/FileStream.h"

namespace {
// Keyed by name; function-local so that registration from any static initialiser finds
// it constructed.
std::map<std::string, const TClassRecord*, std::less<>>& Registry() {
    static std::map<std::string, const TClassRecord*, std::less<>> registry;
    return registry;
}

TObject* CreateRoot() { return new TObject(); }
TObject* CloneRoot(const TObject& source) { return new TObject(source); }
} // namespace

constinit const TClassRecord TObject::kClassRecord{
    "TObject", kRootSchema, &CreateRoot, &CloneRoot, nullptr, &typeid(TObject)};

[[maybe_unused]] static const bool kRootRegistered = RegisterClassRecord(&TObject::kClassRecord);

bool RegisterClassRecord(const TClassRecord* record) {
    if (!record || !record->name) return false;
    return Registry().emplace(record->name, record).second;
}

const TClassRecord* FindClassRecord(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

TObject* CreateObject(const TClassRecord* record) {
    return record ? record->CreateObject() : nullptr;
}

TObject* CreateObjectByName(std::string_view name) { return CreateObject(FindClassRecord(name)); }

const TClassRecord* TObject::GetRuntimeClass() const { return &kClassRecord; }

void TObject::Serialize(TArchive& archive) {
    TArchiveHolder holder(&archive);
    TFileStream stream;
    stream.SetArchiveHolder(&holder);
    if (archive.IsLoading()) {
        ReadFrom(stream);
    } else {
        WriteTo(stream);
    }
}

void TObject::WriteTo(TStream&) {}

void TObject::ReadFrom(TStream&) {}

void TObject::Free() { delete this; }

TObject* TObject::Clone() const { return ShallowClone(); }

TObject* TObject::ShallowClone() const {
    const TClassRecord* record = GetRuntimeClass();
    // A class that inherited its base's record would be cut down to the base by the
    // base's copy constructor; refuse rather than hand back a different class.
    if (!record || !record->clone || !record->type || *record->type != typeid(*this)) {
        return nullptr;
    }
    return record->clone(*this);
}

