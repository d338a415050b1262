#pragma once
// A window of world report buttons for the tests: the buttons of the tags at its foot, each
// pressed as a click reaches it.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "framework/Window.h"
#include "screens/menus/StatusReports.h"

// A window at `location`, 400 by 300, holding a status button per tag.
inline TWindow* NewReportWindow(Point location, std::initializer_list<const char*> tags) {
    auto* window = new TWindow();
    window->IView(0, nullptr, location, Point{400, 300});
    for (const char* tag : tags) {
        auto* button = new TStatusButton();
        button->IView(0, window, Point{0, 280}, Point{20, 20});
        std::uint32_t id = 0;
        TagFromText(tag, id);
        button->SetId(static_cast<std::int32_t>(id));
        button->SetEventNumber(10);
    }
    return window;
}

// The button's own click.
inline void PressReportButton(TWindow* window, const char* tag) {
    std::uint32_t id = 0;
    TagFromText(tag, id);
    auto* button = dynamic_cast<TStatusButton*>(window->FindSubView(static_cast<std::int32_t>(id)));
    ASSERT_NE(button, nullptr) << tag;
    button->DoEvent(10, button, nullptr);
}
