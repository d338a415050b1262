// Reading the settings file at start-up, at its size limit (goal: under 200 ms in a
// release build): 200,000 keys in one section, and as many sections as fit.

#include "BenchFiles.h"
#include "port/plat/Settings.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Three characters of 62 give 238,328 different names.
std::string Name(int n) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return {digits[n % 62], digits[n / 62 % 62], digits[n / (62 * 62) % 62]};
}

void ReadEachTime(benchmark::State& state, const std::string& contents) {
    const BenchFile file("settings.ini", contents);
    for (auto _ : state) {
        plat::Settings settings(file.Path());
        benchmark::DoNotOptimize(settings.getInt("Setup", "AutoRes", 0));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(contents.size()));
}

void BM_SettingsOfManyKeys(benchmark::State& state) {
    std::string contents = "[Setup]\n";
    for (int n = 0; n < 200000; ++n) { // 1,000,008 bytes
        contents += Name(n);
        contents += "=\n";
    }
    ReadEachTime(state, contents);
}
BENCHMARK(BM_SettingsOfManyKeys)->Unit(benchmark::kMillisecond);

void BM_SettingsOfManySections(benchmark::State& state) {
    std::string contents;
    for (int n = 0; contents.size() + 6 <= plat::Settings::kMaxFileSize; ++n) {
        contents += '[';
        contents += Name(n);
        contents += "]\n";
    }
    ReadEachTime(state, contents);
}
BENCHMARK(BM_SettingsOfManySections)->Unit(benchmark::kMillisecond);

} // namespace
