/*
 * Builds typed reads and writes out of two virtual calls, ReadBytes and WriteBytes, so a concrete
 * stream mainly supplies those two plus its position and size. The counting stream overrides only
 * the writing side and advances a position, so running a record's writing code against it first
 * gives the record's size. The handle stream copies to and from a block owned by the caller:
 * SetHandle must attach the block before data can move, writes enlarge it as needed, and Free
 * comes last because it cuts the block at the current position and deletes the stream.
 */
#include "framework/Stream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

#include "port/pixel/ByteOrder.h"
#include "framework/Failure.h"
#include "port/plat/ByteBuffer.h"

// The buffer forms (ReadQuadInto, WriteLongFrom, ...) copy the caller's bytes unchanged,
// which is the stream's little-endian order only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "streams assume a little-endian host");

KV_IMPLEMENT_CLASS(TStream, TObject)
KV_IMPLEMENT_CLASS(TCountingStream, TStream)
KV_IMPLEMENT_CLASS(THandleStream, TStream)

// ---------------------------------------------------------------------------------------
// TStream

std::int32_t TStream::GetPosition() { return 0; }
void TStream::SetPosition(std::int32_t) {}
std::int32_t TStream::GetSize() { return 0; }
void TStream::SetSize(std::int32_t) {}
// Goes through the virtual position and size, so it follows the concrete stream; in the base class
// 0 >= 0 makes it true at once.
bool TStream::AtEnd() { return GetPosition() >= GetSize(); }

void TStream::ReadBytes(void*, std::int32_t) {}

std::uint8_t TStream::ReadByte() {
    // Zeroed first because a ReadBytes that delivers nothing leaves the variable untouched; the
    // typed reads below clear their arrays for the same reason.
    std::uint8_t b = 0;
    ReadBytes(&b, 1);
    return b;
}

std::int32_t TStream::ReadLong() {
    std::uint8_t b[4] = {};
    ReadBytes(b, sizeof b);
    // The first byte is the lowest: 78 56 34 12 in the stream gives 0x12345678.
    return static_cast<std::int32_t>(byteorder::LoadLE32(b));
}

void TStream::ReadHighByte(std::int16_t& value) {
    // The byte is widened to int before the shift, so no bit is lost. A byte of 0xAB gives 0xAB00,
    // which is -21760 as a 16-bit value.
    value = static_cast<std::int16_t>(ReadByte() << 8);
}

std::int16_t TStream::ReadShort() {
    std::uint8_t b[2] = {};
    ReadBytes(b, sizeof b);
    return static_cast<std::int16_t>(byteorder::LoadLE16(b));
}

std::int32_t TStream::ReadLongB() { return ReadLong(); }

std::int64_t TStream::ReadQuad() {
    std::uint8_t b[8] = {};
    ReadBytes(b, sizeof b);
    return static_cast<std::int64_t>(byteorder::LoadLE64(b));
}

void TStream::ReadQuadInto(void* buffer8) {
    // Read into a local array first, so the caller's buffer is written only after the whole read
    // has succeeded.
    std::uint8_t b[8] = {};
    ReadBytes(b, sizeof b);
    std::memcpy(buffer8, b, sizeof b);
}

void TStream::ReadRect(std::int32_t rect[4]) {
    for (int i = 0; i < 4; ++i) rect[i] = ReadLong();
}

void TStream::ReadRectB(std::int32_t rect[4]) { ReadRect(rect); }

void TStream::ReadLongInto(void* buffer4) {
    std::uint8_t b[4] = {};
    ReadBytes(b, sizeof b);
    std::memcpy(buffer4, b, sizeof b);
}

std::int32_t TStream::ReadLongC() { return ReadLong(); }

std::int32_t TStream::ReadStringLength(std::int64_t maxLength) {
    const std::int16_t n = ReadShort();
    // The length is signed: a stored 0xFFFF arrives as -1 and is refused here, before anyone uses
    // it as a count.
    if (n < 0 || n > maxLength) KV_STREAM_FAILURE(kStreamParameterError);
    return n;
}

void TStream::ReadCStr(char* buffer, std::size_t capacity) {
    // A capacity of 0 has to be refused first, because capacity - 1 below would wrap to a huge
    // limit.
    if (!buffer || capacity == 0) KV_STREAM_FAILURE(kStreamParameterError);
    // One byte is kept for the NUL, so a buffer of 32 accepts lengths up to 31. The cap at 0x7FFF
    // keeps a very large capacity within the signed limit and costs nothing, since a 16-bit length
    // cannot exceed it.
    const std::int32_t n =
        ReadStringLength(static_cast<std::int64_t>(std::min<std::size_t>(capacity - 1, 0x7FFF)));
    // Cleared before the read, so that a read failing halfway still leaves a terminated string in
    // the buffer.
    std::memset(buffer, 0, static_cast<std::size_t>(n) + 1);
    ReadBytes(buffer, n);
    buffer[n] = '\0';
}

void TStream::ReadCString(std::string& text, std::int32_t maxLength) {
    // A negative maxLength counts as 0 and lets only an empty string through.
    const std::int32_t n = ReadStringLength(std::max<std::int32_t>(maxLength, 0));
    std::string read(static_cast<std::size_t>(n), '\0');
    ReadBytes(read.data(), n);
    // Cuts the string at its first NUL. The stream has still moved past all n bytes, so the next
    // field is read from the right place.
    read.resize(std::strlen(read.c_str()));
    // text is replaced only here; a failed read leaves its old value.
    text = std::move(read);
}

void TStream::AlignRead() {
    // Position 7 reads one byte and ends at 8; position 8 stays. Writers must call AlignWrite at
    // the same point, or the fields that follow are read one byte off.
    if (GetPosition() & 1) ReadByte();
}

void TStream::WriteBytes(const void*, std::int32_t) {}

void TStream::WriteByte(std::uint8_t value) { WriteBytes(&value, 1); }

void TStream::WriteLong(std::int32_t value) {
    std::uint8_t b[4];
    byteorder::StoreLE32(b, static_cast<std::uint32_t>(value));
    WriteBytes(b, sizeof b);
}

void TStream::WriteHighByte(std::int16_t value) {
    // Made unsigned before the shift so no sign bits come in: -21760 is 0xAB00 and writes 0xAB.
    WriteByte(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8));
}

void TStream::WriteShort(std::int16_t value) {
    std::uint8_t b[2];
    byteorder::StoreLE16(b, static_cast<std::uint16_t>(value));
    WriteBytes(b, sizeof b);
}

void TStream::WriteLongB(std::int32_t value) { WriteLong(value); }

void TStream::WriteQuad(std::int64_t value) {
    std::uint8_t b[8];
    byteorder::StoreLE64(b, static_cast<std::uint64_t>(value));
    WriteBytes(b, sizeof b);
}

void TStream::WriteQuadFrom(const void* buffer8) { WriteBytes(buffer8, 8); }

void TStream::WriteRect(const std::int32_t rect[4]) {
    for (int i = 0; i < 4; ++i) WriteLong(rect[i]);
}

void TStream::WriteRectB(const std::int32_t rect[4]) { WriteRect(rect); }

void TStream::WriteLongFrom(const void* buffer4) { WriteBytes(buffer4, 4); }

void TStream::WriteLongC(std::int32_t value) { WriteLong(value); }

void TStream::WriteText(std::string_view text) {
    // Checked before the size is narrowed to 16 bits; a longer text would otherwise store a
    // negative length that ReadStringLength refuses.
    if (text.size() > static_cast<std::size_t>(kMaxStreamString)) KV_STREAM_FAILURE(kStreamParameterError);
    WriteShort(static_cast<std::int16_t>(text.size()));
    WriteBytes(text.data(), static_cast<std::int32_t>(text.size()));
}

// Always the 16-bit form, whatever string format the concrete stream uses.
void TStream::WriteCStr(const char* text) { WriteText(text ? std::string_view(text) : std::string_view()); }

void TStream::WriteCString(std::string_view text) { WriteText(text); }

bool TStream::ReadObject(TObject*&) { return false; }

void TStream::WriteObject(TObject*) {}

void TStream::AlignWrite() {
    if (GetPosition() & 1) WriteByte(0);
}

std::int32_t TStream::UnsupportedRead(void*) {
    // The return after the assertion gives callers a defined 0 when execution carries on.
    KV_FAIL_ASSERTION();
    return 0;
}

void TStream::UnsupportedWrite(const void*, std::int32_t) { KV_FAIL_ASSERTION(); }

// ---------------------------------------------------------------------------------------
// TCountingStream

void TCountingStream::SetPosition(std::int32_t position) {
    if (position < 0) KV_STREAM_FAILURE(kStreamPositionError);
    // Keeps 0 <= fPosition <= fSize, which SetSize and WriteBytes also preserve. THandleStream
    // differs: it accepts a position beyond its size.
    fPosition = std::min(position, fSize);
}

void TCountingStream::SetSize(std::int32_t size) {
    if (size < 0) KV_STREAM_FAILURE(kStreamParameterError);
    if (size < fPosition) fPosition = size;
    fSize = size;
}

void TCountingStream::WriteBytes(const void*, std::int32_t count) {
    // Compared by subtraction because fPosition + count could itself overflow; fPosition is never
    // negative, so the subtraction cannot.
    if (count < 0 || count > std::numeric_limits<std::int32_t>::max() - fPosition) {
        KV_STREAM_FAILURE(kStreamParameterError);
    }
    fPosition += count;
    // Overwriting inside the record does not enlarge it: position 4, size 10 and 3 bytes give
    // position 7 and size 10.
    fSize = std::max(fSize, fPosition);
}

// ---------------------------------------------------------------------------------------
// THandleStream

void THandleStream::SetHandle(plat::ByteBuffer* block, std::int32_t increment) {
    fIncrement = increment;
    fPosition = 0;
    // With a null block the current block and its size stay, so the call only rewinds the stream
    // and changes the increment.
    if (block) {
        // Positions and sizes are 32-bit signed, so a larger block could not be addressed.
        if (block->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            KV_STREAM_FAILURE(kStreamParameterError);
        }
        fBlock = block;
        fSize = static_cast<std::int32_t>(block->size());
    }
}

// A large increment makes many small writes cost few resizes; the default of 1 grows the block by
// just what is needed.
std::int32_t THandleStream::GrowAmount(std::int32_t needed) { return std::max(fIncrement, needed); }

void THandleStream::Free() {
    // The stream goes even when trimming the block fails.
    std::unique_ptr<THandleStream> self(this);
    // Drops the spare bytes left by growth, but also any data after the position: a 100-byte block
    // read only up to 40 is cut to 40. Move to the end first if the rest must stay. The stream
    // must have been made with new and may not be used afterwards.
    if (fBlock) SetSize(GetPosition());
}

void THandleStream::SetPosition(std::int32_t position) {
    if (position < 0) KV_STREAM_FAILURE(kStreamPositionError);
    fPosition = position;
}

void THandleStream::SetSize(std::int32_t size) {
    if (size < 0) KV_STREAM_FAILURE(kStreamParameterError);
    if (!fBlock) {
        // Without a block, only size 0 can be honoured.
        if (size > 0) KV_STREAM_FAILURE(kStreamParameterError);
    } else if (!fBlock->resize(static_cast<std::size_t>(size))) {
        KV_STREAM_FAILURE(kStreamIOError);
    }
    // Position and size change only after the resize has succeeded, so after a failure they still
    // describe the block as it was.
    if (size < fPosition) fPosition = size;
    fSize = size;
}

void THandleStream::ReadBytes(void* buffer, std::int32_t count) {
    // The block is the caller's: never read beyond what it holds now.
    const std::int64_t end =
        fBlock ? std::min<std::int64_t>(fSize, static_cast<std::int64_t>(fBlock->size())) : 0;
    // Negative when the position lies beyond the end, in which case even a count of 0 fails with
    // kStreamEndError. With 10 bytes, position 8 and count 5, available is 2: two bytes are
    // copied, the position becomes 10 and then the read fails.
    const std::int64_t available = end - fPosition;
    const std::int64_t n = std::min<std::int64_t>(available, count);
    if (n > 0) {
        std::memcpy(buffer, fBlock->data() + fPosition, static_cast<std::size_t>(n));
        fPosition += static_cast<std::int32_t>(n);
    }
    // What was there has been delivered. Too little data is reported before a bad count,
    // so a negative count at a position beyond the end fails with kStreamEndError when
    // what is available is below even that count.
    if (available < count) KV_STREAM_FAILURE(kStreamEndError);
    // Reached with n below 0 only for a negative count that passed the check above, since n is
    // then the count itself.
    if (n < 0) KV_STREAM_FAILURE(kStreamParameterError);
}

void THandleStream::WriteBytes(const void* buffer, std::int32_t count) {
    if (count < 0) KV_STREAM_FAILURE(kStreamParameterError);
    // Returns before any growth, so an empty write needs neither a block nor a buffer and leaves
    // the size alone.
    if (count == 0) return;
    // Summed in 64 bits so that a position near the 32-bit maximum is caught instead of wrapping.
    const std::int64_t end = static_cast<std::int64_t>(fPosition) + count;
    if (end > std::numeric_limits<std::int32_t>::max()) KV_STREAM_FAILURE(kStreamParameterError);
    if (end > fSize) {
        // With size 100, position 98, 10 bytes to write and increment 64, end is 108 and 8 bytes
        // are needed, so the size becomes 164. Until Free trims it, GetSize includes this spare
        // room.
        const std::int64_t grown = static_cast<std::int64_t>(fSize) +
                                   GrowAmount(static_cast<std::int32_t>(end - fSize));
        // Capping at the 32-bit maximum still leaves room for the write, because end was checked
        // against the same limit.
        SetSize(static_cast<std::int32_t>(
            std::min<std::int64_t>(grown, std::numeric_limits<std::int32_t>::max())));
    }
    // A block resized behind the stream's back must not be written past.
    if (!fBlock || static_cast<std::int64_t>(fBlock->size()) < end) KV_STREAM_FAILURE(kStreamIOError);
    std::memcpy(fBlock->data() + fPosition, buffer, static_cast<std::size_t>(count));
    fPosition = static_cast<std::int32_t>(end);
    fSize = std::max(fSize, fPosition);
}
