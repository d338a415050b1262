#pragma once
// Message boxes. On screen the SDL backend shows a real box; headless runs use a
// recorder that answers from a list of preset answers, so a box never blocks a test.

#include <deque>
#include <string>
#include <vector>

namespace plat {

enum class MbIcon { None, Information, Warning, Error, Question };
enum class MbButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

// Answer values follow the classic dialog ids so callers can compare with them.
enum class MbAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MbIcon icon = MbIcon::None;
    MbButtons buttons = MbButtons::Ok;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual MbAnswer show(const MessageBoxRequest& request) = 0;
};

// The first button of a button set: what a box answers when nobody chose otherwise.
MbAnswer DefaultAnswer(MbButtons buttons);

// Records every box and answers with the next preset answer, or the default answer of
// the box's buttons when no preset is left. Optionally echoes each box to stderr.
class RecordingMessageBoxes : public MessageBoxService {
public:
    explicit RecordingMessageBoxes(bool echoToStderr = false) : echo_(echoToStderr) {}
    MbAnswer show(const MessageBoxRequest& request) override;

    void presetAnswer(MbAnswer answer) { preset_.push_back(answer); }
    const std::vector<MessageBoxRequest>& shown() const { return shown_; }
    void clear() { shown_.clear(); preset_.clear(); }

private:
    bool echo_;
    std::vector<MessageBoxRequest> shown_;
    std::deque<MbAnswer> preset_;
};

// The service in use (installing a platform installs its backend's). Asking for it
// before one is installed is a failure (Failure.h).
MessageBoxService& MessageBoxes();
// Installs a service (not owned; null: none). Returns the one installed before.
MessageBoxService* SetMessageBoxService(MessageBoxService* service);

MbAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                        MbIcon icon = MbIcon::None, MbButtons buttons = MbButtons::Ok);

// The box of the failure report: captioned "Failure" with the warning icon, shown by the
// service in use, or written to stderr when none is installed (so that reporting a missing
// service cannot ask for it again).
void ShowFailureBox(const std::string& text);

} // namespace plat
