#pragma once
// Building a resource pack in memory (layout in PackFormat.h). Each added blob is checked
// against its type's layout and its key must be new; the finished bytes are what Pack reads.

#include "gfx/PackFormat.h"

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gfx {

class PackWriter {
public:
    // Each returns false with error() set when the blob is malformed, the key is taken,
    // or a name is empty or longer than 255 characters.
    bool add(PackType type, std::uint32_t number, std::span<const std::uint8_t> blob);
    bool add(PackType type, std::string_view name, std::span<const std::uint8_t> blob);
    bool addString(std::uint32_t id, std::string_view text);

    std::size_t count() const { return items_.size(); }
    const std::string& error() const { return error_; }

    // The whole pack file.
    std::vector<std::uint8_t> finish() const;

private:
    struct Item {
        std::uint32_t type;
        bool named;
        std::uint32_t number;
        std::string name;
        std::vector<std::uint8_t> blob;
    };
    bool accept(Item item, const std::string& what);

    std::vector<Item> items_;
    std::set<std::pair<std::uint32_t, std::uint32_t>> numbers_;
    std::set<std::pair<std::uint32_t, std::string>> names_;
    std::string error_;
};

} // namespace gfx
