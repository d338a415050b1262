// kvdump: lists what resource packs hold, one line per entry (type, key, offset, size and
// a short description), after the same checks the program makes when it opens a pack. A
// pack with the newspaper's tables (news.tab and news.tex) has its stories listed after
// its entries, one a line: key and headline (and, with --text, the body).
//   kvdump [--text] <pack>...     --text prints strings and tables whole

#include "engine/NewsTables.h"
#include "gfx/Pack.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Describe(const gfx::PackEntry& e, std::span<const std::uint8_t> b, bool whole) {
    using byteorder::LoadLE16;
    using byteorder::LoadLE32;
    switch (static_cast<gfx::PackType>(e.type)) {
    case gfx::PackType::Bitmap: {
        const auto h = static_cast<std::int32_t>(byteorder::LoadLE32(b.data() + 8));
        return std::to_string(byteorder::LoadLE32(b.data() + 4)) + "x" + std::to_string(h < 0 ? -h : h) + ", " +
               std::to_string(byteorder::LoadLE16(b.data() + 14)) + "-bit" + (h < 0 ? ", top-down" : "");
    }
    case gfx::PackType::Cursor:
        return std::to_string(byteorder::LoadLE16(b.data())) + "x" + std::to_string(byteorder::LoadLE16(b.data() + 2)) + ", hot spot " +
               std::to_string(byteorder::LoadLE16(b.data() + 4)) + "," + std::to_string(byteorder::LoadLE16(b.data() + 6));
    case gfx::PackType::Palette: return std::to_string(byteorder::LoadLE16(b.data() + 2)) + " colours";
    case gfx::PackType::Wave: return std::to_string(b.size()) + " bytes of RIFF WAVE";
    case gfx::PackType::Table:
        // A table of binary records (the political map) is described by its size alone.
        for (std::uint8_t c : b)
            if (c < 0x20 && c != '\n' && c != '\r' && c != '\t') return std::to_string(b.size()) + " bytes";
        [[fallthrough]];
    case gfx::PackType::String: {
        std::string s(reinterpret_cast<const char*>(b.data()), b.size());
        if (!whole && s.size() > 60) s = s.substr(0, 57) + "...";
        std::string shown = "\"";
        for (char c : s) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
        return shown + "\"";
    }
    }
    return {};
}

// The stories of the pack's newspaper tables; a story whose text lies outside news.tex is
// said to be so, as the game skips it.
void ListStories(const gfx::Pack& pack, bool whole) {
    const auto table = pack.find(gfx::PackType::Table, "news.tab");
    const auto texts = pack.find(gfx::PackType::Table, "news.tex");
    if (table.data() == nullptr || texts.data() == nullptr) return;
    const std::vector<NewsRecord> records = ReadNewsTable(table);
    std::printf("  %zu stories:\n", records.size());
    for (const NewsRecord& r : records) {
        const auto headline = NewsText(texts, r.headlineOffset, r.headlineLength);
        const auto body = NewsText(texts, r.bodyOffset, r.bodyLength);
        if (!headline || !body) {
            std::printf("    %6d  (its text lies outside news.tex)\n", r.key);
            continue;
        }
        std::printf("    %6d  %.*s", r.key, static_cast<int>(headline->size()), headline->data());
        if (whole) std::printf("  |  %.*s", static_cast<int>(body->size()), body->data());
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    bool whole = false;
    int status = 0, packs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--text") {
            whole = true;
            continue;
        }
        ++packs;
        gfx::Pack pack;
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            std::fprintf(stderr, "kvdump: %s: is a folder, not a pack\n", arg.c_str());
            status = 1;
            continue;
        }
        if (!pack.open(arg)) {
            std::fprintf(stderr, "kvdump: %s\n", pack.error().c_str());
            status = 1;
            continue;
        }
        if (const std::string damaged = pack.checkAllBlobs(); !damaged.empty()) {
            // Listed all the same: a damaged blob shows as empty.
            std::fprintf(stderr, "kvdump: %s\n", damaged.c_str());
            status = 1;
        }
        std::printf("%s: %zu entries\n", arg.c_str(), pack.entries().size());
        for (const gfx::PackEntry& e : pack.entries())
            std::printf("  %-24s offset %9u  size %8u  %s\n", gfx::DescribePackEntry(e).c_str(), e.offset, e.size,
                        Describe(e, pack.blob(e), whole).c_str());
        ListStories(pack, whole);
    }
    if (packs == 0) {
        std::fprintf(stderr, "usage: kvdump [--text] <pack>...\n");
        return 2;
    }
    return status;
}
