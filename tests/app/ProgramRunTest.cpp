// The built program run as a player runs it: from a folder that is not its own, with its
// settings and its files in temporary XDG folders, headless unless a case says otherwise.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../support/GameSpies.h"
#include "gfx/Pack.h"
#include "support/paths/TestPaths.h"

namespace program_run_test {

namespace {

struct Outcome {
    int exitCode = -1;
    std::string errors; // what it wrote to standard error
};

// How many lines of `text` start with `start`.
int LinesStartingWith(const std::string& text, const std::string& start) {
    int count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (text.compare(at, start.size(), start) == 0) ++count;
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return count;
}

// Far longer than any run takes, even under the sanitizers.
constexpr unsigned kHangSeconds = 120;

class ProgramRun : public ::testing::Test {
protected:
    // Runs `program` in the folder `from` with `args` and the environment of the test
    // (HOME and the XDG folders in `home`) plus `extra`, less the variables `unset`.
    Outcome Run(const std::string& program, const std::string& from, const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& extra = {{"KV_HEADLESS", "1"}},
                const std::vector<std::string>& unset = {}) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return {};
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipeEnds[1], 2);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::unsetenv("KV_DEBUG_LOG");
            ::unsetenv("KV_HEADLESS");
            ::setenv("HOME", home.Path().c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", home.File("config").c_str(), 1);
            ::setenv("XDG_DATA_HOME", home.File("data").c_str(), 1);
            for (const auto& [name, value] : extra) ::setenv(name.c_str(), value.c_str(), 1);
            for (const std::string& name : unset) ::unsetenv(name.c_str());
            if (::chdir(from.c_str()) != 0) ::_exit(126);
            // A program that hangs is ended (and the case fails) rather than the test
            // waiting for ever; the alarm outlives exec.
            ::alarm(kHangSeconds);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        Outcome outcome;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            outcome.errors.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(pipeEnds[0]);
        int status = 0;
        if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
            outcome.exitCode = WEXITSTATUS(status);
        return outcome;
    }

    std::string BuiltProgram() const { return std::string(KV_GAME_DIR) + "/kalvenor"; }

    TempFolder home;
    // No dialog on the way: the language is given and the display is not switched.
    const std::vector<std::string> fArgs{"/LENGLISH", "/S"};
};

TEST_F(ProgramRun, StartedFromAnotherFolderItFindsItsPacksAndSaysNothing) {
    for (const char* from : {"/", "/tmp"}) {
        SCOPED_TRACE(from);
        const Outcome run = Run(BuiltProgram(), from, fArgs);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.errors, "");
    }
    // Its settings went where the test put XDG_CONFIG_HOME.
    EXPECT_TRUE(std::filesystem::exists(home.File("config/kalvenor/settings.ini")));
}

TEST_F(ProgramRun, TheDebugLogGivesTheStagesOfStartUpWithTheirTimes) {
    const Outcome run = Run(BuiltProgram(), "/", fArgs, {{"KV_HEADLESS", "1"}, {"KV_DEBUG_LOG", "1"}});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* stage : {"window open", "splash on screen", "first phase step posted"})
        EXPECT_NE(run.errors.find(stage), std::string::npos) << stage << "\n" << run.errors;
    EXPECT_EQ(LinesStartingWith(run.errors, ""), LinesStartingWith(run.errors, "kalvenor: ")) << run.errors;
}

TEST_F(ProgramRun, ADamagedPackEndsTheStartWithOneLineNamingItAndANonZeroCode) {
    // The program and its packs in a folder of their own, the picture pack cut short.
    TempFolder game;
    for (const char* file : {"kalvenor", "kalvenor.kpk", "english.klb", "data.kpk", "sounds.kpk"})
        std::filesystem::copy(std::string(KV_GAME_DIR) + "/" + file, game.File(file));
    std::filesystem::copy(std::string(KV_GAME_DIR) + "/pictures.kpk", game.File("pictures.kpk"));
    std::filesystem::resize_file(game.File("pictures.kpk"), 1000);

    const Outcome run = Run(game.File("kalvenor"), "/", fArgs);
    EXPECT_EQ(run.exitCode, 1);
    // One line of its own (headless runs also write each message box to standard error).
    EXPECT_EQ(LinesStartingWith(run.errors, "kalvenor: Unable to start Kalvenor: the picture pack pictures.kpk "
                                            "cannot be read (" + game.File("pictures.kpk") + ": truncated"),
              1)
        << run.errors;
}

TEST_F(ProgramRun, ADamagedPictureIsLeftOutWhenFirstShownWithOneLineNamingIt) {
    // The picture pack whole, but the splash's picture claims more rows than its blob holds:
    // the pack opens (its pictures are judged when first used), the start goes on without
    // that picture, and the player is told which one is damaged and how.
    TempFolder game;
    for (const char* file : {"kalvenor", "kalvenor.kpk", "english.klb", "data.kpk", "sounds.kpk", "pictures.kpk"})
        std::filesystem::copy(std::string(KV_GAME_DIR) + "/" + file, game.File(file));
    std::uint32_t offset = 0;
    std::size_t index = 0;
    {
        gfx::Pack pack;
        ASSERT_TRUE(pack.open(game.File("pictures.kpk"))) << pack.error();
        const auto& entries = pack.entries();
        const auto splash = std::find_if(entries.begin(), entries.end(), [](const gfx::PackEntry& e) {
            return e.type == static_cast<std::uint32_t>(gfx::PackType::Bitmap) &&
                   (e.named ? e.name == "950.BMP" : e.number == 950);
        });
        ASSERT_NE(splash, entries.end());
        offset = splash->offset;
        index = static_cast<std::size_t>(splash - entries.begin());
    }
    {
        std::fstream file(game.File("pictures.kpk"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset) + 8); // the info header's height
        const char rows[4] = {0x00, 0x7F, 0x00, 0x00};       // 32512 rows
        file.write(rows, 4);
        ASSERT_TRUE(file.good());
    }

    const Outcome run = Run(game.File("kalvenor"), "/", fArgs);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(LinesStartingWith(run.errors, "kalvenor: Kalvenor goes on without a damaged resource: " +
                                                game.File("pictures.kpk") + ": entry " + std::to_string(index) +
                                                " (bitmap 950): bitmap needs "),
              1)
        << run.errors;
}

TEST_F(ProgramRun, WithoutADisplayItSaysSoOnOneLineAndEndsWithANonZeroCode) {
    // SDL would fall back to a driver that shows nothing; only one asked for by name is
    // taken. The program stands alone in its folder, so one that gets past the display
    // refuses next for want of its program pack, and ends either way.
    TempFolder game;
    std::filesystem::copy(BuiltProgram(), game.File("kalvenor"));
    const std::string noDisplay = "kalvenor: Unable to open the display: ";
    const std::string noPack = "kalvenor: Unable to start Kalvenor: the program pack kalvenor.kpk cannot be read";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> set;
        std::vector<std::string> unset;
        bool refusedForTheDisplay;
        bool saysNothingElse = false; // the refusal is all it writes (no library's complaint)
        bool advises = false;         // it tells the player what to do
    };
    const std::vector<Case> cases{
        {"no display named", {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, true, true, true},
        {"a display that does not answer", {{"DISPLAY", ":54321"}}, {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, true, false, true},
        {"a driver that does not exist", {{"SDL_VIDEODRIVER", "no-such-driver"}}, {}, true},
        {"the dummy driver asked for", {{"SDL_VIDEODRIVER", "dummy"}}, {"DISPLAY", "WAYLAND_DISPLAY"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> set = c.set;
        set.emplace_back("SDL_AUDIODRIVER", "dummy");
        const Outcome run = Run(game.File("kalvenor"), "/", fArgs, set, c.unset);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(LinesStartingWith(run.errors, noDisplay), c.refusedForTheDisplay ? 1 : 0) << run.errors;
        EXPECT_EQ(LinesStartingWith(run.errors, noPack), c.refusedForTheDisplay ? 0 : 1) << run.errors;
        if (c.advises) {
            EXPECT_NE(run.errors.find("Start Kalvenor from a desktop session, or set DISPLAY to "), std::string::npos)
                << run.errors;
        }
        if (c.saysNothingElse) {
            EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        }
    }
}

} // namespace

} // namespace program_run_test
