/*
 * Keeps one process-wide set of counters, each with a list of the first items met, and turns them
 * into a text report. The public counting calls fetch the shared object and go through one
 * template, which raises the counter without a lock and takes the mutex only while the list may
 * still grow. Clean and Report read without that lock, so they expect counting to have stopped.
 */
#include "port/plat/Tallies.h"

#include <atomic>
#include <mutex>
#include <type_traits>

namespace plat {

namespace {

std::mutex gNamesLock;

// Counts one; the first few are named too (the lock is taken only for those).
template <typename Name>
void Count(std::uint32_t& counter, std::vector<Name>& names, Name name) {
    // fetch_add gives the value before the addition: calls that get 0 to 7 go on to store a name,
    // and one that gets 8 leaves without locking.
    const std::uint32_t before = std::atomic_ref<std::uint32_t>(counter).fetch_add(1, std::memory_order_relaxed);
    if (before >= Tallies::kNamesKept) return;
    const std::lock_guard<std::mutex> hold(gNamesLock);
    // The size test still holds the list at its limit after the counter has wrapped round to 0.
    if (names.size() < Tallies::kNamesKept) names.push_back(std::move(name));
}

template <typename Name>
void AppendLine(std::string& out, const char* what, std::uint32_t count, const std::vector<Name>& names) {
    if (count == 0) return;
    out += what;
    out += ": " + std::to_string(count) + " (";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ", ";
        if constexpr (std::is_same_v<Name, std::string>) {
            out += "\"" + names[i] + "\"";
        } else {
            out += std::to_string(names[i]);
        }
    }
    // With 10 counted and 8 named the list ends in ", ..."; a count without names prints as
    // "(...)".
    if (count > names.size()) out += names.empty() ? "..." : ", ...";
    out += ")\n";
}

} // namespace

bool Tallies::Clean() const {
    return missingPictures == 0 && missingStrings == 0 && placeholderPanels == 0 && failuresShown == 0;
}

std::string Tallies::Report() const {
    std::string out;
    AppendLine(out, "missing pictures", missingPictures, firstMissingPictures);
    AppendLine(out, "missing strings", missingStrings, firstMissingStrings);
    AppendLine(out, "placeholder panels", placeholderPanels, firstPlaceholderPanels);
    AppendLine(out, "failures shown", failuresShown, firstFailures);
    return out;
}

Tallies& RunTallies() {
    static Tallies tallies;
    return tallies;
}

void ResetTallies() {
    const std::lock_guard<std::mutex> hold(gNamesLock);
    RunTallies() = Tallies{};
}

void CountMissingPicture(std::int32_t id) {
    Tallies& t = RunTallies();
    Count(t.missingPictures, t.firstMissingPictures, id);
}

void CountMissingString(std::int32_t id) {
    Tallies& t = RunTallies();
    Count(t.missingStrings, t.firstMissingStrings, id);
}

void CountPlaceholderPanel(std::int32_t screen) {
    Tallies& t = RunTallies();
    Count(t.placeholderPanels, t.firstPlaceholderPanels, screen);
}

void CountFailureShown(std::string_view text) {
    Tallies& t = RunTallies();
    Count(t.failuresShown, t.firstFailures, std::string(text));
}

} // namespace plat
