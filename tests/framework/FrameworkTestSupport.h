#pragma once
// Shared helpers of the framework tests: a message-box recorder installed for the life of
// a fixture, a scratch folder for files, the check of a stream failure and ownership of
// framework objects.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "framework/Failure.h"
#include "framework/Object.h"
#include "port/plat/MessageBox.h"

// Installs a recorder for message boxes and puts the previous service back afterwards.
class RecordedBoxes {
public:
    RecordedBoxes() : fPrevious(plat::SetMessageBoxService(&fBoxes)) {}
    ~RecordedBoxes() { plat::SetMessageBoxService(fPrevious); }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    const std::vector<plat::MessageBoxRequest>& Shown() const { return fBoxes.shown(); }

private:
    plat::RecordingMessageBoxes fBoxes;
    plat::MessageBoxService* fPrevious;
};

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fPath = std::filesystem::temp_directory_path() /
                ("kv_framework_" + std::to_string(::getpid()) + "_" + info->test_suite_name() +
                 "_" + info->name());
        std::filesystem::remove_all(fPath);
        std::filesystem::create_directories(fPath);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(const std::string& name) const { return (fPath / name).string(); }

private:
    std::filesystem::path fPath;
};

// Runs the action and expects a stream failure with that code (as code and message).
template <class Action> void ExpectStreamFailure(std::int16_t code, Action&& action) {
    try {
        action();
        ADD_FAILURE() << "expected a stream failure " << code;
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.Code(), code);
        EXPECT_EQ(failure.Message(), code);
    }
}

// Owns an object made by the framework and frees it with FreeObject.
struct FreeObjectDeleter {
    void operator()(TObject* object) const { FreeObject(object); }
};
using OwnedObject = std::unique_ptr<TObject, FreeObjectDeleter>;
