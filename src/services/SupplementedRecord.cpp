/*
 * Stages each part in memory between the outer stream and the callback, so a reader that takes
 * fewer fields still leaves the outer stream at the next part.
 */
#include "services/SupplementedRecord.h"

#include <cstdint>

#include "framework/Failure.h"
#include "port/plat/ByteBuffer.h"

void WriteSupplementPart(TStream& stream, const std::function<void(TStream&)>& write) {
    plat::ByteBuffer bytes;
    THandleStream part;
    part.SetHandle(&bytes, 64);
    write(part);
    const std::int32_t length = part.GetPosition();
    stream.WriteLong(length);
    stream.WriteBytes(bytes.data(), length);
}

void ReadSupplementPart(TStream& stream, const std::function<void(TStream&)>& read) {
    if (!SupplementHasMore(stream)) return;
    const std::int32_t length = stream.ReadLong();
    // Tested before the allocation below, where a negative length would convert to a huge size.
    if (length < 0 || length > stream.GetSize() - stream.GetPosition()) KV_STREAM_FAILURE(kStreamParameterError);
    plat::ByteBuffer bytes(static_cast<std::size_t>(length));
    stream.ReadBytes(bytes.data(), length);
    THandleStream part;
    part.SetHandle(&bytes, 1);
    read(part);
}
