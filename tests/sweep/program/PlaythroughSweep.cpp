// The automated person (support/Playthrough.h) plays many worlds through the screens, headless
// on the virtual clock, and reports one line per game and a summary. Each game runs in a
// process of its own, so a game that fails, crashes or trips the guard does not stop the rest.
//
//   kv_playthrough_sweep [--first N] [--count N] [--map generated|fixed|both]
//                        [--difficulty D] [--turns N] [--jobs N] [--guard-minutes N]
//                        [--gallery FOLDER]
//
// Seed s is played as tests/sweep/SweepGame.h says. --turns 0 (the default) plays each game
// to its end; a number plays that many turns. --difficulty -1 (the default) takes the seeded
// one of 0 and 1. --gallery writes a PNG of every screen and window each game meets into
// FOLDER/seed-<s>-<map>/. The exit status is 0 when every game passed.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScreenPlayer.h"
#include "support/paths/TestPaths.h"
#include "sweep/SweepGame.h"

namespace {

struct SweepOptions {
    std::uint32_t first = 1;
    int count = 24;
    std::vector<bool> maps{false}; // fixed map or not, in the order played
    int difficulty = -1;
    int turns = 0;
    int jobs = 1;
    int guardMinutes = 60;
    std::string gallery;
};

// One game's outcome, as the child hands it to the sweep: a line of tab-separated fields.
struct GameResult {
    std::uint32_t seed = 0;
    bool fixedMap = false;
    bool passed = false;
    std::string line;                 // the report line
    std::set<std::int16_t> templates; // the templates visited
};

std::string MapName(bool fixed) { return fixed ? "fixed" : "generated"; }

// Plays one game in this process and writes its result to `out`: the verdict and the line,
// then the templates visited, one a line.
bool PlayOneGame(const SweepOptions& sweep, std::uint32_t seed, bool fixedMap, std::FILE* out) {
    SweepGameOptions options;
    options.seed = seed;
    options.fixedMap = fixedMap;
    options.difficulty = sweep.difficulty;
    options.turns = sweep.turns;
    if (!sweep.gallery.empty()) options.gallery = sweep.gallery + "/seed-" + std::to_string(seed) + "-" + MapName(fixedMap);
    const SweepGameResult result = PlaySweepGame(options);
    std::fprintf(out, "%s\t%s\n", result.passed ? "PASS" : "FAIL", result.Line().c_str());
    for (const std::int16_t number : result.templates) std::fprintf(out, "%d\n", number);
    std::fflush(out);
    return result.passed;
}

struct Child {
    pid_t pid = -1;
    int pipe = -1;
    std::uint32_t seed = 0;
    bool fixedMap = false;
    std::chrono::steady_clock::time_point started;
};

Child Start(const SweepOptions& sweep, std::uint32_t seed, bool fixedMap) {
    int fds[2];
    if (::pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        ::close(fds[0]);
        // The guard: a game that never ends is ended.
        ::alarm(static_cast<unsigned>(sweep.guardMinutes) * 60u);
        std::FILE* out = ::fdopen(fds[1], "w");
        const bool passed = PlayOneGame(sweep, seed, fixedMap, out);
        std::fclose(out);
        std::_Exit(passed ? 0 : 1);
    }
    ::close(fds[1]);
    return Child{pid, fds[0], seed, fixedMap, std::chrono::steady_clock::now()};
}

GameResult Finish(const SweepOptions& sweep, const Child& child) {
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = ::read(child.pipe, buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(got));
    ::close(child.pipe);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - child.started).count();
    GameResult result;
    result.seed = child.seed;
    result.fixedMap = child.fixedMap;
    std::istringstream lines(output);
    std::string first;
    std::getline(lines, first);
    for (std::string number; std::getline(lines, number);)
        if (!number.empty()) result.templates.insert(static_cast<std::int16_t>(std::atoi(number.c_str())));
    const std::size_t tab = first.find('\t');
    std::string verdict = tab == std::string::npos ? "" : first.substr(0, tab);
    std::string text = tab == std::string::npos ? first : first.substr(tab + 1);
    if (WIFSIGNALED(status)) {
        verdict = "FAIL";
        text = (WTERMSIG(status) == SIGALRM ? "stopped by the guard of " + std::to_string(sweep.guardMinutes) + " minutes"
                                            : "crashed by signal " + std::to_string(WTERMSIG(status))) +
               (text.empty() ? "" : "; " + text);
    } else if (verdict.empty()) {
        verdict = "FAIL";
        text = "ended with status " + std::to_string(WEXITSTATUS(status)) + " and no report";
    }
    result.passed = verdict == "PASS";
    char head[96];
    std::snprintf(head, sizeof head, "seed %4u %-9s %s %6.1f s  ", child.seed, MapName(child.fixedMap).c_str(),
                  verdict.c_str(), seconds);
    result.line = head + text;
    return result;
}

int Usage() {
    std::fprintf(stderr, "usage: kv_playthrough_sweep [--first N] [--count N] [--map generated|fixed|both] "
                         "[--difficulty D] [--turns N] [--jobs N] [--guard-minutes N] [--gallery FOLDER]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    SweepOptions sweep;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--first") sweep.first = static_cast<std::uint32_t>(std::stoul(value));
        else if (arg == "--count") sweep.count = std::stoi(value);
        else if (arg == "--map") {
            if (value == "generated") sweep.maps = {false};
            else if (value == "fixed") sweep.maps = {true};
            else if (value == "both") sweep.maps = {false, true};
            else return Usage();
        } else if (arg == "--difficulty") sweep.difficulty = std::stoi(value);
        else if (arg == "--turns") sweep.turns = std::stoi(value);
        else if (arg == "--jobs") sweep.jobs = std::max(1, std::stoi(value));
        else if (arg == "--guard-minutes") sweep.guardMinutes = std::max(1, std::stoi(value));
        else if (arg == "--gallery") sweep.gallery = value;
        else return Usage();
    }
    if (sweep.count < 1 || sweep.difficulty < -1 || sweep.difficulty > 4 || sweep.turns < 0) return Usage();

    std::vector<std::pair<std::uint32_t, bool>> games;
    for (const bool fixed : sweep.maps)
        for (int i = 0; i < sweep.count; ++i) games.emplace_back(sweep.first + static_cast<std::uint32_t>(i), fixed);

    const auto started = std::chrono::steady_clock::now();
    std::vector<GameResult> results;
    std::vector<Child> running;
    std::size_t next = 0;
    while (next < games.size() || !running.empty()) {
        while (next < games.size() && static_cast<int>(running.size()) < sweep.jobs) {
            running.push_back(Start(sweep, games[next].first, games[next].second));
            ++next;
        }
        // The oldest game first: lines come in the order the games began.
        GameResult result = Finish(sweep, running.front());
        running.erase(running.begin());
        std::printf("%s\n", result.line.c_str());
        std::fflush(stdout);
        results.push_back(std::move(result));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const TemplateCatalogue catalogue(std::string(KV_SOURCE_DIR) + "/assets/templates");
    std::set<std::int16_t> visited;
    int passed = 0;
    for (const GameResult& result : results) {
        visited.insert(result.templates.begin(), result.templates.end());
        passed += result.passed ? 1 : 0;
    }
    std::printf("sweep: %d of %zu games passed; wall time %.1f s; %zu of %zu templates visited\n", passed, results.size(),
                seconds, visited.size(), catalogue.Numbers().size());
    std::printf("sweep: visited:");
    for (const std::int16_t number : visited) std::printf(" %d", number);
    std::printf("\nsweep: never visited:");
    for (const std::int16_t number : catalogue.Numbers())
        if (!visited.count(number)) std::printf(" %d", number);
    std::printf("\n");
    for (const GameResult& result : results)
        if (!result.passed) std::printf("sweep: failed: seed %u %s\n", result.seed, MapName(result.fixedMap).c_str());
    return passed == static_cast<int>(results.size()) ? 0 : 1;
}
