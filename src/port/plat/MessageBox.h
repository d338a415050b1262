#pragma once
// Message boxes. On screen the SDL backend shows a real box; headless runs use a
// recorder that answers from a list of preset answers, so a box never blocks a test.

#include <cstddef>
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

// The widest line of a box on screen, in characters. The system's box sizes itself to its
// longest line and cannot be measured beforehand; its fonts take 6 to 8 pixels a
// character, so 72 characters stay within 580 pixels, inside any screen.
inline constexpr std::size_t kMessageBoxColumns = 72;

// `text` broken into lines of at most `columns` characters (UTF-8 code points): at the
// last space that fits, or inside a word too long for a line of its own. Line breaks in
// the text stay; the spaces at a break go. Columns of 0 count as 1.
std::string WrapText(const std::string& text, std::size_t columns);

// The box of the failure report: captioned "Failure" with the warning icon, shown by the
// service in use, or written to stderr when none is installed (so that reporting a missing
// service cannot ask for it again).
void ShowFailureBox(const std::string& text);

} // namespace plat
