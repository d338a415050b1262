#pragma once
// A file of the benchmarks' own, written once and removed when the benchmark is done.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class BenchFile {
public:
    BenchFile(const std::string& name, const std::string& contents)
        : fPath(std::filesystem::temp_directory_path() / ("kv_bench_" + std::to_string(::getpid()) + "_" + name)) {
        std::ofstream(fPath, std::ios::binary) << contents;
    }
    ~BenchFile() {
        std::error_code ec;
        std::filesystem::remove(fPath, ec);
    }
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;

    std::string Path() const { return fPath.string(); }

private:
    std::filesystem::path fPath;
};
