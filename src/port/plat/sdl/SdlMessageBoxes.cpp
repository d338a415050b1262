#include "port/plat/sdl/SdlDevices.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace plat::sdl {

namespace {

struct Button {
    MbAnswer answer;
    const char* label;
};

std::vector<Button> ButtonsOf(MbButtons buttons) {
    switch (buttons) {
    case MbButtons::Ok: return {{MbAnswer::Ok, "OK"}};
    case MbButtons::OkCancel: return {{MbAnswer::Ok, "OK"}, {MbAnswer::Cancel, "Cancel"}};
    case MbButtons::YesNo: return {{MbAnswer::Yes, "Yes"}, {MbAnswer::No, "No"}};
    case MbButtons::YesNoCancel:
        return {{MbAnswer::Yes, "Yes"}, {MbAnswer::No, "No"}, {MbAnswer::Cancel, "Cancel"}};
    case MbButtons::RetryCancel: return {{MbAnswer::Retry, "Retry"}, {MbAnswer::Cancel, "Cancel"}};
    }
    return {{MbAnswer::Ok, "OK"}};
}

// What Escape (or closing the box) answers: Cancel where there is one, else the last
// button (No of Yes/No, OK of a lone OK).
MbAnswer EscapeAnswer(const std::vector<Button>& buttons) {
    for (const Button& b : buttons)
        if (b.answer == MbAnswer::Cancel) return b.answer;
    return buttons.back().answer;
}

Uint32 IconFlags(MbIcon icon) {
    switch (icon) {
    case MbIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case MbIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case MbIcon::Information:
    case MbIcon::Question: return SDL_MESSAGEBOX_INFORMATION;
    case MbIcon::None: break;
    }
    return 0;
}

} // namespace

SDL_Window* SdlMessageBoxes::placingParent() const {
    if (!parent_) return nullptr;
    // On X11, SDL (2.26) places a box that has a parent window at the parent's offset from
    // the screen's corner taken twice: a window away from the corner gets its box further
    // away still, past the window's edge or off the screen. Only a window at the corner
    // (full screen) is centred on there; elsewhere the box is centred on the screen, where
    // the window opens.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(parent_, &x, &y);
        if (x != 0 || y != 0) return nullptr;
    }
    return parent_;
}

MbAnswer SdlMessageBoxes::show(const MessageBoxRequest& request) {
    // Long texts are wrapped: the box is as wide as its longest line.
    const std::string text = WrapText(request.text, kMessageBoxColumns);
    const std::vector<Button> buttons = ButtonsOf(request.buttons);
    const MbAnswer escape = EscapeAnswer(buttons);
    std::vector<SDL_MessageBoxButtonData> data;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (buttons[i].answer == escape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back(SDL_MessageBoxButtonData{flags, static_cast<int>(buttons[i].answer), buttons[i].label});
    }
    const SDL_MessageBoxData box{IconFlags(request.icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 placingParent(),
                                 request.caption.c_str(),
                                 text.c_str(),
                                 static_cast<int>(data.size()),
                                 data.data(),
                                 nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
        return DefaultAnswer(request.buttons);
    }
    for (const Button& b : buttons)
        if (static_cast<int>(b.answer) == pressed) return b.answer;
    return escape; // closed without a button
}

} // namespace plat::sdl
