/*
 * Wraps message text to a width counted in characters and passes boxes to one service held in
 * gService. WrapText splits the text at its own line breaks and gives each piece to WrapLine,
 * which asks OffsetAfter where the width ends. ShowMessageBox needs an installed service, while
 * ShowFailureBox can do without one. The pointer is neither owned nor locked here, so a service
 * must stay alive until another, or null, replaces it.
 */
#include "port/plat/MessageBox.h"

#include <cstdio>
#include <string_view>

#include "port/plat/Failure.h"

namespace plat {

namespace {
void Print(const MessageBoxRequest& request) {
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
}

// In UTF-8 the bytes after a character's first have the bit form 10xxxxxx; they count as part of
// the character before them.
bool ContinuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset after the first `count` characters of `text`; npos when it has no more.
std::size_t OffsetAfter(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count; ++n) {
        if (at >= text.size()) return std::string_view::npos;
        ++at;
        while (at < text.size() && ContinuesCharacter(text[at])) ++at;
    }
    // Text that ends exactly at `count` also gives npos: "abc" with 3 needs no break, while "abcd"
    // with 3 gives 3.
    return at < text.size() ? at : std::string_view::npos;
}

std::string_view SkipSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// One line of the text (no line breaks) wrapped onto `out`.
void WrapLine(std::string_view line, std::size_t columns, std::string& out) {
    // "hello big world" in 9 columns: limit is 9, the space there is the break, "hello big" goes
    // out and the loop goes on with "world".
    for (std::size_t limit; (limit = OffsetAfter(line, columns)) != std::string_view::npos;) {
        // `limit` is the first character past the line: a space there breaks as well.
        const std::size_t space = line.rfind(' ', limit);
        const std::size_t firstWord = line.find_first_not_of(' ');
        std::size_t end = limit;
        // Spaces before the first word are no place to break, since that would put out an empty
        // line: three spaces and "abcdef" in 5 columns are cut inside the word, after "ab".
        if (space != std::string_view::npos && firstWord < space) {
            end = line.find_last_not_of(' ', space) + 1;
        }
        out.append(line.substr(0, end));
        line = SkipSpaces(line.substr(end));
        if (line.empty()) return;
        out += '\n';
    }
    out.append(line);
}

} // namespace

std::string WrapText(const std::string& text, std::size_t columns) {
    // With a width of 0 the loop in WrapLine would take no characters off a line and never end.
    const std::size_t width = columns == 0 ? 1 : columns;
    std::string out;
    out.reserve(text.size() + text.size() / width + 1);
    std::string_view rest(text);
    for (;;) {
        const std::size_t brk = rest.find('\n');
        WrapLine(rest.substr(0, brk), width, out);
        if (brk == std::string_view::npos) break;
        out += '\n';
        rest.remove_prefix(brk + 1);
    }
    return out;
}

MbAnswer DefaultAnswer(MbButtons buttons) {
    switch (buttons) {
    case MbButtons::Ok:
    case MbButtons::OkCancel: return MbAnswer::Ok;
    case MbButtons::YesNo:
    case MbButtons::YesNoCancel: return MbAnswer::Yes;
    case MbButtons::RetryCancel: return MbAnswer::Retry;
    }
    return MbAnswer::Ok;
}

MbAnswer RecordingMessageBoxes::show(const MessageBoxRequest& request) {
    shown_.push_back(request);
    if (echo_) Print(request);
    if (!preset_.empty()) {
        MbAnswer a = preset_.front();
        preset_.pop_front();
        return a;
    }
    return DefaultAnswer(request.buttons);
}

namespace {
MessageBoxService* gService = nullptr;
} // namespace

MessageBoxService& MessageBoxes() {
    if (!gService) KV_FAILURE(kNotInstalledError, kNotInstalledError);
    return *gService;
}

MessageBoxService* SetMessageBoxService(MessageBoxService* service) {
    MessageBoxService* previous = gService;
    gService = service;
    return previous;
}

MbAnswer ShowMessageBox(const std::string& text, const std::string& caption, MbIcon icon,
                        MbButtons buttons) {
    return MessageBoxes().show(MessageBoxRequest{text, caption, icon, buttons});
}

void ShowFailureBox(const std::string& text) {
    const MessageBoxRequest request{text, "Failure", MbIcon::Warning, MbButtons::Ok};
    if (gService) {
        gService->show(request);
    } else {
        Print(request);
    }
}

} // namespace plat
