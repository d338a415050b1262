#pragma once
// The fuzz targets one seed runner holds (outside the fuzz build): the runner's first
// argument names the target, and its entry points are called as libFuzzer would.

#include <cstddef>
#include <cstdint>

struct KvFuzzTarget {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
    int (*initialize)(int* argc, char*** argv); // null when the target has none
};

// The runner's targets, ended by an entry whose name is null.
extern const KvFuzzTarget kKvFuzzTargets[];
