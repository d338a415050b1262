/*
 * Exercises the runtime class records behind TObject: lookup by name, creation, kind tests,
 * cloning and freeing. The small classes at the top differ in whether they can be
 * default-constructed, be copied or have a record of their own, and the tests show what each
 * difference allows. KV_DECLARE_CLASS inside a class pairs with a KV_IMPLEMENT_CLASS line that
 * names its base, which is the chain that kind tests climb. A global counter of destroyed pieces
 * shows whether freeing reached owned objects.
 */
#include "framework/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FrameworkTestSupport.h"
#include "framework/Archive.h"
#include "framework/Document.h"
#include "framework/FileStream.h"
#include "framework/Stream.h"

namespace object_test {

namespace {

// Raised for a TTestKnight too, since its destructor runs this base's. Other tests destroy pieces
// as well, so a test must reset it before counting.
int gPiecesDestroyed = 0;

class TTestPiece : public TObject {
    KV_DECLARE_CLASS(TTestPiece)

public:
    // Spelled out because the declared copy constructor suppresses the implicit default one, and
    // creating an object by class name needs it.
    TTestPiece() = default;
    TTestPiece(const TTestPiece&) = default;
    ~TTestPiece() override { ++gPiecesDestroyed; }

    int fValue = 0;
    TObject* fShared = nullptr; // not owned
};

class TTestKnight : public TTestPiece {
    KV_DECLARE_CLASS(TTestKnight)

public:
    int fJumps = 0;
};

// Derives without declaring a record of its own.
class TTestUndeclared : public TTestPiece {
public:
    int fExtra = 0;
};

// Creatable, but its copy constructor does not exist.
class TTestOwner : public TObject {
    KV_DECLARE_CLASS(TTestOwner)

public:
    // A unique_ptr cannot be copied, so the compiler deletes this class's copy constructor while
    // default construction still works.
    std::unique_ptr<int> fOwned;
};

// Copyable, but cannot be made without arguments.
class TTestNeedsArgs : public TObject {
    KV_DECLARE_CLASS(TTestNeedsArgs)

public:
    // Having only this constructor leaves the class without a default one, which is why its
    // record's create function is null.
    explicit TTestNeedsArgs(int value) : fValue(value) {}
    int fValue;
};

// Frees the piece it owns before itself.
class TTestBox : public TObject {
    KV_DECLARE_CLASS(TTestBox)

public:
    TTestPiece* fContent = nullptr;
    // The content goes first and TObject::Free last, because that call ends with the box itself
    // deleted and fContent could no longer be touched.
    void Free() override {
        FreeObject(fContent);
        fContent = nullptr;
        TObject::Free();
    }
};

// The second argument is the direct base, so TTestKnight leads to TTestPiece and from there to
// TObject.
KV_IMPLEMENT_CLASS(TTestPiece, TObject)
KV_IMPLEMENT_CLASS(TTestKnight, TTestPiece)
KV_IMPLEMENT_CLASS(TTestOwner, TObject)
KV_IMPLEMENT_CLASS(TTestNeedsArgs, TObject)
KV_IMPLEMENT_CLASS(TTestBox, TObject)

TEST(ClassRegistry, RecordsCarryNameSchemaAndBase) {
    struct Case {
        const char* name;
        std::uint16_t schema;
        const char* base;
    };
    // TObject is the root: its null base sends it to the else branch below, and it is the one row
    // here whose schema is not 0xFFFF.
    const Case cases[] = {
        {"TObject", 1, nullptr},
        {"TStream", 0xFFFF, "TObject"},
        {"TFileStream", 0xFFFF, "TStream"},
        {"THandleStream", 0xFFFF, "TStream"},
        {"TCountingStream", 0xFFFF, "TStream"},
        {"TArchiveHolder", 0xFFFF, "TObject"},
        {"TDocument", 0xFFFF, "TObject"},
        {"TFileBasedDocument", 0xFFFF, "TDocument"},
        {"TTestKnight", 0xFFFF, "TTestPiece"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TClassRecord* record = FindClassRecord(c.name);
        // An ASSERT leaves the test at once, which protects the dereferences of record below from
        // a failed lookup.
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->name, c.name);
        EXPECT_EQ(record->schema, c.schema);
        if (c.base) {
            ASSERT_NE(record->base, nullptr);
            EXPECT_STREQ(record->base->name, c.base);
        } else {
            EXPECT_EQ(record->base, nullptr);
        }
    }
    EXPECT_EQ(FindClassRecord("TNoSuchClass"), nullptr);
}

TEST(ClassRegistry, CreatesByNameAndByRecord) {
    OwnedObject knight(CreateObjectByName("TTestKnight"));
    ASSERT_NE(knight, nullptr);
    // Records are compared by address: a class has a single static record, so equal pointers mean
    // the same class.
    EXPECT_EQ(knight->GetRuntimeClass(), &TTestKnight::kClassRecord);
    EXPECT_NE(dynamic_cast<TTestKnight*>(knight.get()), nullptr);

    OwnedObject stream(CreateObject(&THandleStream::kClassRecord));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetRuntimeClass(), &THandleStream::kClassRecord);

    EXPECT_EQ(CreateObjectByName("TNoSuchClass"), nullptr);
    EXPECT_EQ(CreateObject(nullptr), nullptr);
    // A class that cannot be default-constructed has no create function.
    EXPECT_EQ(TTestNeedsArgs::kClassRecord.create, nullptr);
    EXPECT_EQ(CreateObjectByName("TTestNeedsArgs"), nullptr);
}

TEST(ClassRegistry, ASecondRecordOfTheSameNameIsRefused) {
    // Static storage keeps this address valid for the rest of the run, whatever the registry does
    // with the pointer.
    static const TClassRecord impostor{"TTestPiece", kClassSchema, nullptr, nullptr,
                                       &TObject::kClassRecord, &typeid(TObject)};
    EXPECT_FALSE(RegisterClassRecord(&impostor));
    // A refusal must also leave the first record in place, so the name still leads to the real
    // class.
    EXPECT_EQ(FindClassRecord("TTestPiece"), &TTestPiece::kClassRecord);
}

TEST(ClassRegistry, KindTestsFollowTheBaseChain) {
    struct Case {
        const TObject& object;
        const TClassRecord* record;
        bool expected;
    };
    const TTestKnight knight;
    const TTestPiece piece;
    const TFileBasedDocument document;
    // The climb goes only from a class towards its bases: a knight is a piece, but a piece is not
    // a knight. A null record matches nothing.
    const Case cases[] = {
        {knight, &TTestKnight::kClassRecord, true},
        {knight, &TTestPiece::kClassRecord, true},
        {knight, &TObject::kClassRecord, true},
        {piece, &TTestKnight::kClassRecord, false},
        {document, &TDocument::kClassRecord, true},
        {document, &TStream::kClassRecord, false},
        {knight, nullptr, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].object.IsKindOf(cases[i].record), cases[i].expected);
    }
}

TEST(ObjectClone, CopiesTheDynamicClassAndSharesPointers) {
    TObject shared;
    TTestKnight knight;
    knight.fValue = 7;
    knight.fJumps = 3;
    knight.fShared = &shared;
    const TObject& asRoot = knight;

    // Both calls go through a const TObject reference, so the class of the copy has to come from
    // the object and not from the static type.
    for (TObject* made : {asRoot.Clone(), asRoot.ShallowClone()}) {
        OwnedObject copy(made);
        auto* k = dynamic_cast<TTestKnight*>(copy.get());
        ASSERT_NE(k, nullptr);
        EXPECT_NE(k, &knight);
        EXPECT_EQ(k->GetRuntimeClass(), &TTestKnight::kClassRecord);
        EXPECT_EQ(k->fValue, 7);
        EXPECT_EQ(k->fJumps, 3);
        // Only the pointer value is copied, so the original and its clones refer to the same
        // object and none of them may free it.
        EXPECT_EQ(k->fShared, &shared);
    }
}

TEST(ObjectClone, YieldsNullWhenTheClassCannotBeCopiedFaithfully) {
    TTestOwner owner;
    EXPECT_EQ(owner.ShallowClone(), nullptr);
    EXPECT_EQ(owner.Clone(), nullptr);
    // Copying through the base's record would lose fExtra and the class.
    TTestUndeclared undeclared;
    EXPECT_EQ(undeclared.ShallowClone(), nullptr);
}

TEST(ObjectFree, NullIsANoOpAndOverridesFreeWhatTheyOwn) {
    FreeObject(nullptr);

    gPiecesDestroyed = 0;
    auto* box = new TTestBox;
    box->fContent = new TTestPiece;
    FreeObject(box);
    EXPECT_EQ(gPiecesDestroyed, 1);

    TObject* piece = new TTestKnight;
    piece->Free();
    // Deleting a knight through a TObject pointer relies on virtual destructors. The count goes
    // from 1 to 2 because ~TTestPiece runs for the knight's base part.
    EXPECT_EQ(gPiecesDestroyed, 2);
}

} // namespace

} // namespace object_test
