#pragma once
// Streams: one interface over files, memory blocks and a counting sink. A stream moves raw
// bytes in little-endian order and knows nothing of the records it carries; every typed
// read and write is built on ReadBytes / WriteBytes of the concrete stream.
//
// Failures are reported through Failure with the stream codes of Failure.h and never
// return. String reads always know the size of their destination: a length from the stream
// that is negative or does not fit is refused with kStreamParameterError.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Object.h"

namespace plat {
class ByteBuffer;
}

// The default limit of ReadCString: the longest string the 16-bit length can carry.
inline constexpr std::int32_t kMaxStreamString = 0x7FFF;

class TStream : public TObject {
    KV_DECLARE_CLASS(TStream)

public:
    // In this base class the position and size are 0 and setting them does nothing.
    virtual std::int32_t GetPosition();
    virtual void SetPosition(std::int32_t position);
    virtual std::int32_t GetSize();
    virtual void SetSize(std::int32_t size);
    virtual bool AtEnd();

    // Raw bytes; the base class moves nothing (typed reads then yield zeros).
    virtual void ReadBytes(void* buffer, std::int32_t count);
    virtual std::uint8_t ReadByte();
    virtual std::int32_t ReadLong();
    // One byte, delivered as bits 8..15 of the value; bits 0..7 are 0.
    virtual void ReadHighByte(std::int16_t& value);
    virtual std::int16_t ReadShort();
    virtual std::int32_t ReadLongB();
    virtual std::int64_t ReadQuad();
    virtual void ReadQuadInto(void* buffer8);
    // Four 32-bit values: left, top, right, bottom.
    virtual void ReadRect(std::int32_t rect[4]);
    virtual void ReadRectB(std::int32_t rect[4]);
    virtual void ReadLongInto(void* buffer4);
    virtual std::int32_t ReadLongC();
    // 16-bit length n, then n bytes; stores them and a NUL into buffer, which holds
    // capacity bytes. Refused unless 0 <= n < capacity.
    virtual void ReadCStr(char* buffer, std::size_t capacity);
    template <std::size_t N> void ReadCStr(char (&buffer)[N]) { ReadCStr(buffer, N); }
    // A string of at most maxLength characters; a longer or negative length is refused.
    // The string ends at its first NUL.
    virtual void ReadCString(std::string& text, std::int32_t maxLength = kMaxStreamString);
    // Skips one byte when the position is odd.
    virtual void AlignRead();

    virtual void WriteBytes(const void* buffer, std::int32_t count);
    virtual void WriteByte(std::uint8_t value);
    virtual void WriteLong(std::int32_t value);
    // One byte: bits 8..15 of the value.
    virtual void WriteHighByte(std::int16_t value);
    virtual void WriteShort(std::int16_t value);
    virtual void WriteLongB(std::int32_t value);
    virtual void WriteQuad(std::int64_t value);
    virtual void WriteQuadFrom(const void* buffer8);
    virtual void WriteRect(const std::int32_t rect[4]);
    virtual void WriteRectB(const std::int32_t rect[4]);
    virtual void WriteLongFrom(const void* buffer4);
    virtual void WriteLongC(std::int32_t value);
    // 16-bit length = strlen, then the characters, no NUL. A null text is written empty;
    // a text longer than kMaxStreamString is refused.
    virtual void WriteCStr(const char* text);
    virtual void WriteCString(std::string_view text);

    // Objects travel only in file streams; here nothing is read (false, object untouched)
    // and nothing is written.
    virtual bool ReadObject(TObject*& object);
    virtual void WriteObject(TObject* object);
    // Writes one 0 byte when the position is odd.
    virtual void AlignWrite();

    // Operations a stream does not support: report through FailAssertion and carry on.
    virtual std::int32_t UnsupportedRead(void* argument);
    virtual void UnsupportedWrite(const void* argument, std::int32_t count);

protected:
    // Reads the 16-bit length of a string and refuses it unless 0 <= n <= maxLength.
    std::int32_t ReadStringLength(std::int64_t maxLength);
    // Writes a 16-bit length and the characters, refusing a text that does not fit.
    void WriteText(std::string_view text);
};

// Counts the bytes written and stores none; the position afterwards is the size of the
// record written. Reads are the base class's.
class TCountingStream : public TStream {
    KV_DECLARE_CLASS(TCountingStream)

public:
    void ICountingStream() {}

    std::int32_t GetPosition() override { return fPosition; }
    // The smaller of position and size; a negative position fails.
    void SetPosition(std::int32_t position) override;
    std::int32_t GetSize() override { return fSize; }
    void SetSize(std::int32_t size) override;
    void WriteBytes(const void* buffer, std::int32_t count) override;

private:
    std::int32_t fPosition = 0;
    std::int32_t fSize = 0;
};

// A stream over a memory block that stays the caller's. Writing past the end grows the
// block by GrowAmount; Free trims the block to the position before deleting the stream.
class THandleStream : public TStream {
    KV_DECLARE_CLASS(THandleStream)

public:
    // increment becomes the growth increment and the position 0; a block given replaces
    // the current one and the size becomes the block's size.
    void SetHandle(plat::ByteBuffer* block, std::int32_t increment);
    plat::ByteBuffer* GetHandle() const { return fBlock; }
    // The larger of the growth increment and needed.
    virtual std::int32_t GrowAmount(std::int32_t needed);

    void Free() override;
    std::int32_t GetPosition() override { return fPosition; }
    // A position beyond the size is allowed; a negative one fails.
    void SetPosition(std::int32_t position) override;
    std::int32_t GetSize() override { return fSize; }
    // Resizes the block in place; a block that cannot take the size is a failure.
    void SetSize(std::int32_t size) override;
    // Delivers what is there, then fails with kStreamEndError when it was less than asked;
    // else a negative count fails with kStreamParameterError.
    void ReadBytes(void* buffer, std::int32_t count) override;
    void WriteBytes(const void* buffer, std::int32_t count) override;

private:
    plat::ByteBuffer* fBlock = nullptr;
    std::int32_t fPosition = 0;
    std::int32_t fSize = 0;
    std::int32_t fIncrement = 1;
};
