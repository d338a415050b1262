/*
 * Measures this process through getrusage and the Linux /proc status file.
 */
#include "ProcessFigures.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double StatusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string word;
    // Words split at whitespace, so the field must carry its colon; 2048 kB gives 2.0, and an
    // unopened file yields no word and falls to 0.
    while (status >> word)
        if (word == field) {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
    return 0;
}
