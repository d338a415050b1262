#pragma once
// The season and treasury of a trade screen's tool bar ("tool"): once the screen is open they
// carry the tool bar's own text style, as on the Board of Trade, not the small face of the
// template, whose text and same-coloured shadow one pixel apart run together.

#include <gtest/gtest.h>

#include "framework/Behaviors.h"
#include "framework/StaticText.h"
#include "framework/View.h"
#include "framework/Ids.h"

inline void ExpectToolBarTextsStyled(TView* window) {
    ASSERT_NE(window, nullptr);
    TView* bar = window->FindSubView(MakeId("tool"));
    ASSERT_NE(bar, nullptr);
    for (const std::int32_t tag : {MakeId("seas"), MakeId("trea")}) {
        SCOPED_TRACE(tag);
        auto* text = dynamic_cast<TStaticText*>(bar->FindSubView(tag));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetTextStyle().size, 12);
        auto* shadow = dynamic_cast<TDropShadowTextBehavior*>(text->GetBehavior());
        ASSERT_NE(shadow, nullptr) << "no shadow colour of its own";
        EXPECT_FALSE(text->Text().empty());
    }
}
