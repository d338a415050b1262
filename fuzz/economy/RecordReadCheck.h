#pragma once
// The promise a saved-record reader keeps, checked on one input: a refused record leaves
// the object's saved form as it was; one that is taken reads back to what it writes, and
// the object's own record is then read again, so every input meets the same object. A
// broken promise aborts, so the fuzzer reports it like a crash.

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kvfuzz {

// `save()` gives the object's record; `read(data, size)` reads one into it and answers
// false when the reader refused it.
template <class Save, class Read>
void CheckRecordRead(Save save, Read read, const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> saved = save();
    if (read(data, size)) {
        const std::vector<std::uint8_t> taken = save();
        if (!read(taken.data(), taken.size())) std::abort();
        if (save() != taken) std::abort(); // what was taken does not read back
        if (!read(saved.data(), saved.size())) std::abort();
    } else if (save() != saved) {
        std::abort(); // a refused record changed the object
    }
}

} // namespace kvfuzz
