// Loading the language word table at start-up: the 28 KB file of 2,000 headers of the
// largest table that once took over a minute (goal: under 50 ms), and table files at the
// size limit made of the largest table's rows, long and short.

#include "BenchFiles.h"
#include "services/LanguageMgr.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kLargestHeader = "%[\x01 \xff \x01 \xff,\x01 \xff\n";

void LoadEachTime(benchmark::State& state, const std::string& contents) {
    const BenchFile file("eus", contents);
    TLanguageMgr table;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.LoadTable(file.Path()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(contents.size()));
}

void BM_WordTableOfManyHeaders(benchmark::State& state) {
    std::string contents;
    for (int n = 0; n < 2000; ++n) contents += kLargestHeader;
    LoadEachTime(state, contents);
}
BENCHMARK(BM_WordTableOfManyHeaders)->Unit(benchmark::kMillisecond);

void BM_WordTableAtTheSizeLimit(benchmark::State& state) {
    // Rows of the largest table, each as long as a line may be, up to the limit.
    std::string contents = kLargestHeader;
    std::string row = ".a";
    while (row.size() < 253) row += "a_b_c_\t";
    row.resize(253);
    row += '\n';
    for (int key = 0; contents.size() + row.size() <= TLanguageMgr::kMaxTableFileSize; ++key) {
        row[1] = static_cast<char>(1 + key % 255);
        contents += row;
    }
    LoadEachTime(state, contents);
}
BENCHMARK(BM_WordTableAtTheSizeLimit)->Unit(benchmark::kMillisecond);

void BM_WordTableOfShortestRowsAtTheSizeLimit(benchmark::State& state) {
    // Row lines of a key alone: each one empties its row's 255 entries.
    std::string contents = kLargestHeader;
    for (int key = 0; contents.size() + 3 <= TLanguageMgr::kMaxTableFileSize; ++key) {
        contents += '.';
        contents += static_cast<char>(1 + key % 255);
        contents += '\n';
    }
    LoadEachTime(state, contents);
}
BENCHMARK(BM_WordTableOfShortestRowsAtTheSizeLimit)->Unit(benchmark::kMillisecond);

} // namespace
