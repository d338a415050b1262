/*
 * Runs the current gtest test a second time in a child process and collects what it prints. The
 * parent marks the child's environment, narrows the run to one test by a filter, reads the child's
 * standard output through a pipe and then takes its exit status. The same test body runs on both
 * sides, so it must ask InFreshProcess before starting a run, or each child would start another.
 */
#include "FreshProcess.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

// The variable that tells the child it is the fresh process.
constexpr const char* kChildVariable = "KV_FRESH_PROCESS_CHILD";

} // namespace

bool InFreshProcess() { return std::getenv(kChildVariable) != nullptr; }

FreshProcessRun RunCurrentTestInFreshProcess() {
    FreshProcessRun run;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return run;
    std::string self = "/proc/self/exe";
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + '.' + test->name();
    std::vector<std::string> env{std::string(kChildVariable) + "=1"};
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {self.data(), filter.data(), nullptr};

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its own write end, since read reports the end of the output only once no
    // process holds one open.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return run;
    }
    char buffer[4096];
    // Reading to the end comes before waitpid: a child with more output than the pipe holds would
    // otherwise block while the parent waited for it.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
            run.output.append(buffer, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    run.exitedCleanly = waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}
