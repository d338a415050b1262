/*
 * Resizes the block, turning a failed allocation into false with the old bytes kept.
 */
#include "port/plat/ByteBuffer.h"

#include <new>

namespace plat {

bool ByteBuffer::resize(std::size_t size) {
    if (size > limit_) return false;
    try {
        bytes_.resize(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace plat
