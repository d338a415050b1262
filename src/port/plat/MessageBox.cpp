#include "port/plat/MessageBox.h"

#include <cstdio>

#include "port/plat/Failure.h"

namespace plat {

namespace {
void Print(const MessageBoxRequest& request) {
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
}
} // namespace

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
