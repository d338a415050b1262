#pragma once
// The root object of every framework and game class, its run-time class records and the
// class registry.
//
// A class that can be created by name (saved objects, view templates) or cloned with
// ShallowClone declares its record with KV_DECLARE_CLASS inside the class and defines it
// with KV_IMPLEMENT_CLASS(Class, Base) in one source file (KV_DECLARE_CLASS leaves the
// class body in its public section). The record's create function
// exists when the class is default-constructible, its clone function (copy construction
// of that class) when it is copy-constructible; otherwise they are null. Registration
// happens during static initialisation of the defining source file, so a class whose
// file is never linked into the program cannot be found by name.
//
// Objects are freed with Free, never with delete; FreeObject(p) is the null-safe form.

#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <type_traits>

class TObject;
class TStream;
class TArchive;

struct TClassRecord {
    const char* name;                             // the class's own name, e.g. "TView"
    std::uint16_t schema;                         // TObject 1, every other class 0xFFFF
    TObject* (*create)();                         // default construction, or null
    TObject* (*clone)(const TObject& source);     // copy construction, or null
    const TClassRecord* base;                     // null for TObject
    const std::type_info* type;                   // the C++ class the record describes

    // A new default-constructed object of this class, or null when it has no create
    // function.
    TObject* CreateObject() const { return create ? create() : nullptr; }
    // True when this record is `other` or one of its descendants.
    bool IsDerivedFrom(const TClassRecord* other) const {
        for (const TClassRecord* r = this; r; r = r->base) {
            if (r == other) return true;
        }
        return false;
    }
};

inline constexpr std::uint16_t kRootSchema = 1;
inline constexpr std::uint16_t kClassSchema = 0xFFFF;

// Adds a record to the registry; false (and the first record stays) when another record
// of the same name is registered already.
bool RegisterClassRecord(const TClassRecord* record);
// The registered record of that name, or null.
const TClassRecord* FindClassRecord(std::string_view name);
// A new object of the record's class; null for a null record or one without a create
// function.
TObject* CreateObject(const TClassRecord* record);
// A new object of the named class; null when the name is not registered or the class
// cannot be created.
TObject* CreateObjectByName(std::string_view name);

class TObject {
public:
    static const TClassRecord kClassRecord;

    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;

    virtual const TClassRecord* GetRuntimeClass() const;
    // Reads the object from the archive when it is loading, else writes it, through a
    // file stream on an archive holder that both live on the stack for the call.
    virtual void Serialize(TArchive& archive);

    // The object's saved record; empty here.
    virtual void WriteTo(TStream& stream);
    virtual void ReadFrom(TStream& stream);
    // Deletes the object. Classes that own other objects free them first.
    virtual void Free();
    // A copy of the object; ShallowClone here. Classes that own memory override it.
    virtual TObject* Clone() const;
    // A copy made by copy construction of the object's own class, so pointers held by the
    // object are shared with the copy. Null when the class has no clone function or the
    // object's class did not declare its own record.
    virtual TObject* ShallowClone() const;

    bool IsKindOf(const TClassRecord* record) const {
        const TClassRecord* own = GetRuntimeClass();
        return own && own->IsDerivedFrom(record);
    }
};

// The object as a T when its class is T or derives from it, else null. The class records
// answer (each record names its base, checked against the C++ classes where it is
// defined), which costs far less than a dynamic_cast; T must declare its own record.
template <class T> T* KindCast(TObject* object) {
    static_assert(std::is_same_v<typename T::TRecordClass, T>, "the class must declare its own record");
    return object && object->IsKindOf(&T::kClassRecord) ? static_cast<T*>(object) : nullptr;
}
template <class T> const T* KindCast(const TObject* object) {
    static_assert(std::is_same_v<typename T::TRecordClass, T>, "the class must declare its own record");
    return object && object->IsKindOf(&T::kClassRecord) ? static_cast<const T*>(object) : nullptr;
}

// Free on a null pointer does nothing.
inline void FreeObject(TObject* object) {
    if (object) object->Free();
}

namespace kv_detail {
template <class T> TObject* CreateInstance() { return new T(); }
template <class T> TObject* CloneInstance(const TObject& source) {
    return new T(static_cast<const T&>(source));
}
template <class T> constexpr TObject* (*CreateFunction())() {
    if constexpr (std::is_default_constructible_v<T>) return &CreateInstance<T>;
    else return nullptr;
}
template <class T> constexpr TObject* (*CloneFunction())(const TObject&) {
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
        return &CloneInstance<T>;
    else return nullptr;
}
} // namespace kv_detail

#define KV_CONCAT_INNER(a, b) a##b
#define KV_CONCAT(a, b) KV_CONCAT_INNER(a, b)

// Inside the class body: the class's own record and GetRuntimeClass.
#define KV_DECLARE_CLASS(Class)                                                        \
public:                                                                                \
    using TRecordClass = Class;                                                        \
    static const TClassRecord kClassRecord;                                            \
    const TClassRecord* GetRuntimeClass() const override;

// In one source file, in the namespace of the class: defines and registers the record.
#define KV_IMPLEMENT_CLASS(Class, Base)                                                \
    static_assert(std::is_base_of_v<Base, Class>, #Class " must derive from " #Base); \
    constinit const TClassRecord Class::kClassRecord{                                  \
        #Class,                                                                        \
        kClassSchema,                                                                  \
        kv_detail::CreateFunction<Class>(),                                            \
        kv_detail::CloneFunction<Class>(),                                             \
        &Base::kClassRecord,                                                           \
        &typeid(Class)};                                                               \
    const TClassRecord* Class::GetRuntimeClass() const { return &kClassRecord; }       \
    [[maybe_unused]] static const bool KV_CONCAT(kvClassRegistered_, __COUNTER__) =    \
        RegisterClassRecord(&Class::kClassRecord);
