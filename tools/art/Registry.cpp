/*
 * Gathers the number ranges announced by static objects and finds the one holding a given picture.
 * The first lookup sorts and checks a copy and keeps it, so a family registered after that is not
 * seen.
 */
#include "art/Registry.h"

#include "Gen.h"

#include <algorithm>

namespace kvtools::art {

namespace {

// Registration runs before main, in no particular order across files: the list is sorted
// and checked when first asked for.
std::vector<ArtFamily>& Registered() {
    // Being local, the vector is built on the first call, so it exists whichever file registers
    // first.
    static std::vector<ArtFamily> families;
    return families;
}

} // namespace

RegisterArt::RegisterArt(const char* name, int first, int last, ArtFunction draw) {
    Registered().push_back({name, first, last, draw});
}

const std::vector<ArtFamily>& Families() {
    static const std::vector<ArtFamily> sorted = [] {
        std::vector<ArtFamily> f = Registered();
        std::sort(f.begin(), f.end(), [](const ArtFamily& a, const ArtFamily& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (f[i].last < f[i].first || !f[i].draw)
                throw GenError(std::string("art family ") + f[i].name + ": empty range or no function");
            // In sorted order, comparing neighbours is enough; 10-20 followed by 20-30 throws, as
            // both ends are included.
            if (i > 0 && f[i].first <= f[i - 1].last)
                throw GenError(std::string("art families ") + f[i - 1].name + " and " + f[i].name + " both claim picture " +
                               std::to_string(f[i].first));
        }
        return f;
    }();
    return sorted;
}

const ArtFamily* FamilyFor(int number) {
    const std::vector<ArtFamily>& f = Families();
    // Only the last family starting at or below the number can hold it: with 10-19 and 30-39, 25
    // steps back to 10-19 and gives null.
    const auto it = std::upper_bound(f.begin(), f.end(), number, [](int n, const ArtFamily& a) { return n < a.first; });
    if (it == f.begin()) return nullptr;
    const ArtFamily& candidate = *(it - 1);
    return number <= candidate.last ? &candidate : nullptr;
}

} // namespace kvtools::art
