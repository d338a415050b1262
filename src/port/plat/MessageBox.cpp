#include "port/plat/MessageBox.h"

#include <cstdio>

namespace plat {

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
    if (echo_) {
        std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    }
    if (!preset_.empty()) {
        MbAnswer a = preset_.front();
        preset_.pop_front();
        return a;
    }
    return DefaultAnswer(request.buttons);
}

namespace {
RecordingMessageBoxes& BuiltIn() {
    static RecordingMessageBoxes recorder(true);
    return recorder;
}
MessageBoxService* gService = nullptr;
} // namespace

MessageBoxService& MessageBoxes() { return gService ? *gService : BuiltIn(); }

void SetMessageBoxService(MessageBoxService* service) { gService = service; }

MbAnswer ShowMessageBox(const std::string& text, const std::string& caption, MbIcon icon,
                        MbButtons buttons) {
    return MessageBoxes().show(MessageBoxRequest{text, caption, icon, buttons});
}

} // namespace plat
