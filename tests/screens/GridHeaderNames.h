#pragma once
// The name headers of the developer's grids, read from each tool's window as it is posed.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "framework/Ids.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "support/plat/ScopedHeadless.h"
#include "screens/developer/DeveloperTools.h"
#include "screens/developer/DeveloperWidgets.h"

// The tool's button, the header's tag, the name's index in it ("nam0" + name), the text shown.
struct GridHeaderName {
    std::int32_t button;
    std::int32_t header;
    std::int32_t name;
    std::string shown;
};

// Opens each case's tool from its button and checks the name its header shows.
inline void ExpectGridHeaderNames(plat::ScopedHeadless& headless, std::initializer_list<GridHeaderName> cases) {
    for (const GridHeaderName& c : cases) {
        SCOPED_TRACE(testing::Message() << TagLabel(c.button) << " " << TagLabel(c.header) << " " << c.name);
        std::string seen = "not posed";
        headless.loop().post([&] {
            TWindow* window = gWindowList.front();
            TView* header = window->FindSubView(c.header);
            auto* name = header ? dynamic_cast<TStaticText*>(header->FindSubView(MakeId("nam0") + c.name)) : nullptr;
            seen = name ? name->Text() : "no name";
            window->Dismiss(MakeId("okay"), 0);
        });
        EXPECT_TRUE(OpenDeveloperTool(c.button));
        EXPECT_EQ(seen, c.shown);
    }
}
