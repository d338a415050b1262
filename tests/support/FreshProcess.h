#pragma once
// A test that compares what this process did with what a fresh process of the same test
// program does: the program runs the current test again, alone, in a child process whose
// environment tells it so; there the test only writes what it found to standard output,
// which the parent reads back.

#include <string>

// This process is the fresh process a test started (RunCurrentTestInFreshProcess).
bool InFreshProcess();

struct FreshProcessRun {
    std::string output;         // its standard output
    bool exitedCleanly = false; // it ended by itself with exit code 0
};

// Runs the current test again, alone, in a fresh process of this program (where
// InFreshProcess answers true) and waits for it to end.
FreshProcessRun RunCurrentTestInFreshProcess();
