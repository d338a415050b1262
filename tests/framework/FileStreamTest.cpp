/*
 * Checks a file stream over an archive on a real file: the exact bytes of strings, numbers and
 * object records, and the failure codes for input that must be refused. Store runs a test's body
 * on a storing stream and hands back the file's bytes; Load puts given bytes in the same file and
 * runs a body on a loading stream. Both go through Run, which joins file, archive, holder and
 * stream in that order. The object tests depend on the indexes that the archive gives out, in one
 * sequence, to classes and objects alike.
 */
#include "framework/FileStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "framework/Archive.h"
#include "port/plat/File.h"

namespace file_stream_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

class TTestRecord : public TObject {
    KV_DECLARE_CLASS(TTestRecord)

public:
    std::int32_t fValue = 0;
    std::string fName;

    // The value takes four bytes, low byte first, and the name follows with its length in front,
    // so 0x11223344 and "Ada" become 44 33 22 11 03 and the three letters.
    void WriteTo(TStream& stream) override {
        stream.WriteLong(fValue);
        stream.WriteCString(fName);
    }
    void ReadFrom(TStream& stream) override {
        fValue = stream.ReadLong();
        stream.ReadCString(fName, 32);
    }
};

// A class whose record is empty.
class TTestMarker : public TObject {
    KV_DECLARE_CLASS(TTestMarker)
};

// Cannot be made without arguments, so it cannot be read back.
class TTestFixedRecord : public TObject {
    KV_DECLARE_CLASS(TTestFixedRecord)

public:
    explicit TTestFixedRecord(int) {}
};

// Notes which of its stream operations ran and on what.
class TTestProbe : public TObject {
    KV_DECLARE_CLASS(TTestProbe)

public:
    int fWrites = 0;
    int fReads = 0;
    // Null until a stream operation runs, and null again if the stream is no file stream or has no
    // holder. It is only compared, not followed.
    TArchive* fSeenArchive = nullptr;

    void WriteTo(TStream& stream) override {
        ++fWrites;
        Note(stream);
    }
    void ReadFrom(TStream& stream) override {
        ++fReads;
        Note(stream);
    }

private:
    void Note(TStream& stream) {
        auto* file = dynamic_cast<TFileStream*>(&stream);
        fSeenArchive = file && file->GetArchiveHolder() ? file->GetArchiveHolder()->GetArchive() : nullptr;
    }
};

KV_IMPLEMENT_CLASS(TTestRecord, TObject)
KV_IMPLEMENT_CLASS(TTestMarker, TObject)
KV_IMPLEMENT_CLASS(TTestFixedRecord, TObject)
KV_IMPLEMENT_CLASS(TTestProbe, TObject)

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A file stream over an archive on a scratch file, as the saved game uses it.
class FileStreamTest : public ::testing::Test {
protected:
    using Body = std::function<void(TFileStream&)>;

    // Runs body on a stream over an archive in that mode on the scratch file.
    void Run(plat::File::Mode fileMode, TArchive::Mode mode, const Body& body) {
        // The locals are destroyed in reverse, so the stream and holder go before the archive they
        // point to, and the archive before its file. The body must not keep the stream, which ends
        // with this call.
        plat::File file;
        ASSERT_TRUE(file.open(Path(), fileMode));
        TArchive archive(file, mode);
        TArchiveHolder holder(&archive);
        TFileStream stream;
        stream.SetArchiveHolder(&holder);
        body(stream);
    }

    // Runs body on a storing stream over a fresh file and returns the file's bytes.
    Bytes Store(const Body& body) {
        // The file is read only after Run has returned, when the archive and file object are
        // already destroyed, so anything written as late as their destruction is included.
        Run(plat::File::Mode::Create, TArchive::kStore, body);
        Bytes bytes;
        EXPECT_TRUE(plat::ReadWholeFile(Path(), bytes));
        return bytes;
    }

    // Runs body on a loading stream over a file holding contents.
    void Load(const Bytes& contents, const Body& body) {
        ASSERT_TRUE(plat::WriteFileAtomically(Path(), contents.data(), contents.size()));
        Run(plat::File::Mode::Read, TArchive::kLoad, body);
    }

    std::string Path() const { return fFolder.File("stream.bin"); }

    ScratchFolder fFolder;
    RecordedBoxes fBoxes;
};

TEST_F(FileStreamTest, StringsUseTheArchiveLengthFormat) {
    struct Case {
        std::size_t length;
        Bytes header;
    };
    // Lengths up to 0xFE fit in one byte. From 0xFF on, the byte FF announces a 16-bit length, and
    // FF FF FF a 32-bit one, low byte first. The 32-bit form starts at 0xFFFE, not 0xFFFF, because
    // FF FE FF is the wide-character marker that StringReadsRefuseBadLengths feeds in.
    const Case cases[] = {
        {0, {0x00}},
        {3, {0x03}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'q');
        if (!text.empty()) text[0] = 'a';
        const Bytes bytes = Store([&](TFileStream& s) { s.WriteCString(text); });
        EXPECT_EQ(bytes, Concat({c.header, Text(text)}));

        std::string back;
        Load(bytes, [&](TFileStream& s) {
            // The limit equals the longest case, so a length exactly at the maximum must be
            // accepted.
            s.ReadCString(back, 0x10000);
            EXPECT_TRUE(s.AtEnd());
        });
        EXPECT_EQ(back, text);
    }
}

TEST_F(FileStreamTest, StringReadsRefuseBadLengths) {
    struct Case {
        const char* name;
        Bytes input;
        std::int32_t maxLength;
        std::int16_t code;
    };
    // 33 against 32 is one past the limit. The 4 GB length must be turned down on its value,
    // before the missing text is noticed, since running out of bytes would give kStreamEndError
    // instead. In the last case FF promises a two-byte length and only one byte follows.
    const Case cases[] = {
        {"longer than the maximum", Concat({{33}, Text(std::string(33, 'x'))}), 32, kStreamParameterError},
        {"a 32-bit length of 4 GB", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kMaxStreamString,
         kStreamParameterError},
        {"wide-character marker", {0xFF, 0xFE, 0xFF, 0x01, 'a', 0}, 32, kStreamParameterError},
        {"text cut short", {5, 'a', 'b'}, 32, kStreamEndError},
        {"length cut short", {0xFF, 0x10}, 32, kStreamEndError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "unchanged";
        Load(c.input, [&](TFileStream& s) {
            ExpectStreamFailure(c.code, [&] { s.ReadCString(text, c.maxLength); });
        });
        EXPECT_EQ(text, "unchanged");
    }
}

TEST_F(FileStreamTest, StreamFormatsOtherThanStringsAreTheBaseOnes) {
    // The short takes bytes 0 and 1 and the byte number 2; AlignWrite then pads the odd position 3
    // to 4. WriteCStr puts a two-byte length before its three letters, which ends at 9, where
    // WriteCString would have used one length byte.
    const Bytes bytes = Store([](TFileStream& s) {
        s.WriteShort(0x1234);
        s.WriteByte(1);
        s.AlignWrite();
        s.WriteCStr("abc");
        EXPECT_EQ(s.GetPosition(), 9);
        EXPECT_EQ(s.GetSize(), 9);
    });
    EXPECT_EQ(bytes, (Bytes{0x34, 0x12, 1, 0, 3, 0, 'a', 'b', 'c'}));
}

TEST_F(FileStreamTest, PositionAndSizeAreTheFilesOwn) {
    Load({1, 2, 3, 4, 5, 6}, [](TFileStream& s) {
        EXPECT_EQ(s.GetSize(), 6);
        s.SetPosition(4);
        EXPECT_EQ(s.ReadShort(), 0x0605);
        EXPECT_TRUE(s.AtEnd());
        ExpectStreamFailure(kStreamPositionError, [&] { s.SetPosition(-1); });
    });
}

TEST_F(FileStreamTest, ShortReadOfATruncatedFileFails) {
    struct Case {
        const char* name;
        Bytes input;
        std::function<void(TFileStream&)> read;
    };
    // The object record has a whole class header and then two of the four bytes of fValue, so the
    // failure comes up from inside TTestRecord::ReadFrom. The C string promises five letters and
    // has one.
    const Case cases[] = {
        {"long from two bytes", {1, 2}, [](TFileStream& s) { s.ReadLong(); }},
        {"short from nothing", {}, [](TFileStream& s) { s.ReadShort(); }},
        {"C string cut short", {5, 0, 'a'}, [](TFileStream& s) { char b[8]; s.ReadCStr(b); }},
        {"object record cut short",
         Concat({{0xFF, 0xFF, 0xFF, 0xFF, 11, 0}, Text("TTestRecord"), {7, 0}}),
         [](TFileStream& s) { TObject* o = nullptr; s.ReadObject(o); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.input, [&](TFileStream& s) { ExpectStreamFailure(kStreamEndError, [&] { c.read(s); }); });
    }
}

TEST_F(FileStreamTest, WriteThatTheFileRefusesFails) {
    ASSERT_TRUE(plat::WriteFileAtomically(Path(), "", 0));
    // The archive stores while its file is open for reading only. The failure must come from
    // WriteLong itself, not later when the archive is destroyed.
    Run(plat::File::Mode::Read, TArchive::kStore, [](TFileStream& s) {
        ExpectStreamFailure(kStreamIOError, [&] { s.WriteLong(1); });
    });
}

TEST_F(FileStreamTest, ObjectsTravelByClassName) {
    TTestRecord first;
    first.fValue = 0x11223344;
    first.fName = "Ada";
    TTestRecord second;
    second.fValue = -1;
    TTestMarker marker;

    const Bytes bytes = Store([&](TFileStream& s) {
        s.WriteObject(&first);
        s.WriteObject(&second);
        s.WriteObject(&marker);
        s.WriteObject(nullptr);
    });
    // Index 1 is TTestRecord, 2 and 3 its objects, 4 TTestMarker, 5 the marker.
    const Bytes expected = Concat({
        {0xFF, 0xFF, 0xFF, 0xFF, 11, 0}, Text("TTestRecord"), {0x44, 0x33, 0x22, 0x11, 3}, Text("Ada"),
        {0x01, 0x80}, {0xFF, 0xFF, 0xFF, 0xFF, 0},
        {0xFF, 0xFF, 0xFF, 0xFF, 11, 0}, Text("TTestMarker"),
        {0x00, 0x00},
    });
    // FF FF announces a class met for the first time, followed by its schema, also FF FF, and its
    // name with a two-byte length. The second record carries only 0x8001, the class flag 0x8000
    // joined with index 1. A null object is the tag 0, and the marker adds no bytes of its own.
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](TFileStream& s) {
        // Each pointer starts at a real object, so the null record has to overwrite it with null
        // rather than leave it alone.
        TObject sentinel;
        TObject* read[4] = {};
        for (TObject*& o : read) {
            o = &sentinel;
            EXPECT_TRUE(s.ReadObject(o));
        }
        // Taken into ownership before the ASSERTs, which leave the lambda early on failure.
        OwnedObject a(read[0]), b(read[1]), c(read[2]);
        auto* ra = dynamic_cast<TTestRecord*>(a.get());
        auto* rb = dynamic_cast<TTestRecord*>(b.get());
        ASSERT_NE(ra, nullptr);
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(ra->fValue, 0x11223344);
        EXPECT_EQ(ra->fName, "Ada");
        EXPECT_EQ(rb->fValue, -1);
        EXPECT_EQ(rb->fName, "");
        EXPECT_NE(dynamic_cast<TTestMarker*>(c.get()), nullptr);
        EXPECT_EQ(read[3], nullptr);
        EXPECT_TRUE(s.AtEnd());
    });
}

TEST_F(FileStreamTest, ObjectRecordsThatCannotBeReadBackAreRefused) {
    struct Case {
        const char* name;
        Bytes input;
    };
    // A tag with the high bit set refers to a class by index, one without it to an object, and
    // 0x7FFF says that a 32-bit tag follows. After the lone marker of the seventh case, index 1 is
    // the class and 2 the object, so 0x8002 names the wrong kind. The overlong name has length
    // 0x0100, or 256.
    const Case cases[] = {
        {"unknown class", Concat({{0xFF, 0xFF, 0xFF, 0xFF, 10, 0}, Text("TNoSuchOne")})},
        {"other schema", Concat({{0xFF, 0xFF, 0x01, 0x00, 11, 0}, Text("TTestMarker")})},
        {"class without a create function",
         Concat({{0xFF, 0xFF, 0xFF, 0xFF, 16, 0}, Text("TTestFixedRecord")})},
        {"empty class name", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
        {"class name too long", Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01}, Text(std::string(256, 'T'))})},
        {"class index never seen", {0x01, 0x80}},
        {"class index naming an object",
         Concat({{0xFF, 0xFF, 0xFF, 0xFF, 11, 0}, Text("TTestMarker"), {0x02, 0x80}})},
        {"reference to an earlier object", {0x01, 0x00}},
        {"big tag without the class flag", {0xFF, 0x7F, 0x01, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.input, [&](TFileStream& s) {
            TObject* object = nullptr;
            // Any object read before the refusal belongs to the test.
            ExpectStreamFailure(kStreamParameterError, [&] {
                // Only a failure ends the loop. It is needed for the case whose first record is
                // good; running out of input would give kStreamEndError and fail the test.
                for (;;) {
                    s.ReadObject(object);
                    FreeObject(object);
                }
            });
        });
    }
}

TEST_F(FileStreamTest, ObjectIndexesBeyondTheShortTagUseTheBigTag) {
    // Indexes 1..0x7FFF go to TTestMarker and 0x7FFE of its objects; the next class then
    // takes index 0x8000, which a later reference must carry in the 32-bit form.
    constexpr int kMarkers = 0x7FFE;
    TTestMarker marker;
    TTestRecord record;
    const Bytes bytes = Store([&](TFileStream& s) {
        for (int i = 0; i < kMarkers; ++i) s.WriteObject(&marker);
        s.WriteObject(&record);
        s.WriteObject(&record);
    });
    // The tag 0x7FFF is followed by 0x80008000, the 32-bit class flag joined with index 0x8000.
    // Then come the four zero bytes of fValue and the zero length of the empty name, 11 bytes in
    // all.
    const Bytes lastRecord = {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80, 0, 0, 0, 0, 0};
    ASSERT_GE(bytes.size(), lastRecord.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(lastRecord.size()), bytes.end()), lastRecord);

    Load(bytes, [&](TFileStream& s) {
        TObject* object = nullptr;
        for (int i = 0; i < kMarkers; ++i) {
            // Each object is freed at once, so later reads cannot lean on earlier objects still
            // being there; their indexes count all the same.
            s.ReadObject(object);
            FreeObject(object);
        }
        for (int i = 0; i < 2; ++i) {
            s.ReadObject(object);
            OwnedObject owned(object);
            EXPECT_NE(dynamic_cast<TTestRecord*>(object), nullptr);
        }
        EXPECT_TRUE(s.AtEnd());
    });
}

TEST_F(FileStreamTest, SerializeReadsOnlyWhenLoadingAndWritesOnlyWhenStoring) {
    for (TArchive::Mode mode : {TArchive::kStore, TArchive::kLoad}) {
        SCOPED_TRACE(mode == TArchive::kLoad ? "load" : "store");
        ASSERT_TRUE(plat::WriteFileAtomically(Path(), "", 0));
        plat::File file;
        // Opened both ways, so the file permits either operation and only the archive's mode can
        // decide. An empty file is enough for loading, as the probe reads nothing from it.
        ASSERT_TRUE(file.open(Path(), plat::File::Mode::ReadWrite));
        TArchive archive(file, mode);
        TTestProbe probe;
        probe.Serialize(archive);
        EXPECT_EQ(probe.fReads, mode == TArchive::kLoad ? 1 : 0);
        EXPECT_EQ(probe.fWrites, mode == TArchive::kStore ? 1 : 0);
        EXPECT_EQ(probe.fSeenArchive, &archive);
    }
}

// A stream that lacks its archive says so and fails without going near the archive.
TEST(FileStreamWithoutArchive, ReportsNilPointerThenFails) {
    const std::function<void(TFileStream&)> operations[] = {
        [](TFileStream& s) { s.ReadLong(); },
        [](TFileStream& s) { s.WriteLong(1); },
        [](TFileStream& s) { s.GetPosition(); },
        [](TFileStream& s) { s.GetSize(); },
        [](TFileStream& s) { s.SetPosition(0); },
        [](TFileStream& s) { std::string t; s.ReadCString(t); },
        [](TFileStream& s) { s.WriteCString("x"); },
        [](TFileStream& s) { TObject* o = nullptr; s.ReadObject(o); },
        [](TFileStream& s) { s.WriteObject(nullptr); },
    };
    TArchiveHolder emptyHolder;
    for (TArchiveHolder* holder : {static_cast<TArchiveHolder*>(nullptr), &emptyHolder}) {
        for (std::size_t i = 0; i < std::size(operations); ++i) {
            SCOPED_TRACE(testing::Message() << (holder ? "empty holder" : "no holder") << ", operation " << i);
            // A recorder for each operation, so the count of two below starts from none.
            RecordedBoxes boxes;
            TFileStream stream;
            stream.SetArchiveHolder(holder);
            ExpectStreamFailure(kStreamParameterError, [&] { operations[i](stream); });
            ASSERT_EQ(boxes.Shown().size(), 2u);
            EXPECT_EQ(boxes.Shown()[0].text, "Nil Pointer");
            EXPECT_EQ(boxes.Shown()[0].caption, "Failure");
            // rfind with position 0 looks at the start only, so the file name and whatever follows
            // it stay unchecked.
            EXPECT_EQ(boxes.Shown()[1].text.rfind("Failure code -50, message -50\nin file ", 0), 0u);
        }
    }
}

} // namespace

} // namespace file_stream_test
