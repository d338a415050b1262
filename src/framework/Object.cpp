#include "framework/Object.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "framework/Archive.h"
#include "framework/FileStream.h"

namespace {
// The records sorted by name: a plain block of pointers, since the names live in the
// records themselves and every program registers hundreds of classes. Function-local so
// that registration from any static initialiser finds it constructed.
std::vector<const TClassRecord*>& Registry() {
    static std::vector<const TClassRecord*> registry;
    return registry;
}

// The first record whose name is not before `name`.
std::vector<const TClassRecord*>::iterator FirstNotBefore(std::vector<const TClassRecord*>& registry,
                                                          std::string_view name) {
    return std::lower_bound(registry.begin(), registry.end(), name,
                            [](const TClassRecord* r, std::string_view n) { return std::string_view(r->name) < n; });
}

TObject* CreateRoot() { return new TObject(); }
TObject* CloneRoot(const TObject& source) { return new TObject(source); }
} // namespace

constinit const TClassRecord TObject::kClassRecord{
    "TObject", kRootSchema, &CreateRoot, &CloneRoot, nullptr, &typeid(TObject)};

[[maybe_unused]] static const bool kRootRegistered = RegisterClassRecord(&TObject::kClassRecord);

bool RegisterClassRecord(const TClassRecord* record) {
    if (!record || !record->name) return false;
    auto& registry = Registry();
    const auto at = FirstNotBefore(registry, record->name);
    if (at != registry.end() && std::string_view((*at)->name) == record->name) return false;
    registry.insert(at, record);
    return true;
}

const TClassRecord* FindClassRecord(std::string_view name) {
    auto& registry = Registry();
    const auto it = FirstNotBefore(registry, name);
    return it == registry.end() || std::string_view((*it)->name) != name ? nullptr : *it;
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

