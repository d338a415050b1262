#pragma once
// Helpers of the pack and resource-manager tests: small bitmap blobs, and a scratch folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "gfx/PackFormat.h"

namespace packtest {

// An 8-bit bitmap blob (info header, 256-entry colour table, bottom-up rows) whose colour
// entry i is (i, 255 - i, i / 2) unless `palette` gives the table, with every pixel `fill`.
inline std::vector<std::uint8_t> MakeBitmap(int width, int height, std::uint8_t fill,
                                            const std::vector<std::uint8_t>* palette = nullptr) {
    const int stride = (width + 3) & ~3;
    std::vector<std::uint8_t> b(gfx::kBitmapInfoHeaderSize + 256 * 4 + static_cast<std::size_t>(stride) * height, 0);
    byteorder::StoreLE32(b.data(), 40);
    byteorder::StoreLE32(b.data() + 4, static_cast<std::uint32_t>(width));
    byteorder::StoreLE32(b.data() + 8, static_cast<std::uint32_t>(height));
    byteorder::StoreLE16(b.data() + 12, 1);
    byteorder::StoreLE16(b.data() + 14, 8);
    byteorder::StoreLE32(b.data() + 20, static_cast<std::uint32_t>(stride * height));
    byteorder::StoreLE32(b.data() + 32, 256);
    byteorder::StoreLE32(b.data() + 36, 256);
    std::uint8_t* table = b.data() + 40;
    for (int i = 0; i < 256; ++i) {
        if (palette) {
            for (int k = 0; k < 4; ++k) table[i * 4 + k] = (*palette)[static_cast<std::size_t>(i * 4 + k)];
        } else {
            table[i * 4 + 0] = static_cast<std::uint8_t>(i / 2);   // blue
            table[i * 4 + 1] = static_cast<std::uint8_t>(255 - i); // green
            table[i * 4 + 2] = static_cast<std::uint8_t>(i);       // red
        }
    }
    std::fill(b.begin() + 40 + 1024, b.end(), fill);
    return b;
}

// A folder of its own for each test, removed afterwards.
class Scratch {
public:
    Scratch() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("kv_pack_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
        return file(name);
    }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file(name);
    }

private:
    std::filesystem::path path_;
};

} // namespace packtest
