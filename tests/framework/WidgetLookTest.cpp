// The widgets' colours: the standard ones, or those of a view that holds them and gives a
// look of its own.

#include "framework/WidgetPainter.h"

#include <gtest/gtest.h>

#include "ViewTestSupport.h"
#include "framework/EditText.h"
#include "framework/ListBox.h"
#include "framework/PushButton.h"

namespace widget_look_test {

namespace {

// Colours no standard widget uses.
constexpr WidgetColours kLook{20, 21, 22, 23, 24, 25, 26};

class TLookWindow : public TWindow, public TWidgetLookSource {
public:
    WidgetColours WidgetLook() const override { return kLook; }
};

class WidgetLookTest : public ViewFixture {
protected:
    // A list with its first entry selected, a button and an opaque field in the window,
    // which is opened.
    void Fill(TWindow* window) {
        auto* list = new TListBox(false);
        list->IView(0, window, Point{10, 10}, Point{100, 60}, 0, 0, 1);
        list->AddString("first");
        list->AddString("second");
        list->SetCurSel(0);
        auto* button = new TPushButton("");
        button->IView(0, window, Point{10, 80}, Point{60, 20}, 0, 0, 1);
        auto* field = new TEditText();
        field->IEditText(window, Point{10, 110}, Point{100, 20}, 10);
        field->SetSingleLine(true);
        field->SetOpaque(true);
        window->Open();
    }
    struct Seen {
        std::uint8_t selectedRow, otherRow, buttonFace, fieldInside;
    };
    // Pixels clear of text and edges, for a window at x.
    Seen SeenAt(std::int32_t x) {
        return Seen{Pixel(x + 10 + 95, 10 + 5), Pixel(x + 10 + 95, 10 + 40), Pixel(x + 10 + 30, 80 + 10),
                    Pixel(x + 10 + 90, 110 + 10)};
    }
};

TEST_F(WidgetLookTest, WidgetsInALookSourceTakeItsColoursAndOthersTheStandardOnes) {
    auto* look = MakeWindow<TLookWindow>(Point{0, 0}, Point{150, 150});
    auto* plain = MakeWindow(Point{200, 0}, Point{150, 150});
    Fill(look);
    Fill(plain);
    fHeadless.drain();
    EXPECT_EQ(WidgetColoursOf(nullptr).face, GetWidgetColours().face);

    const WidgetColours standard = GetWidgetColours();
    const struct {
        const char* window;
        std::int32_t x;
        WidgetColours colours;
    } cases[] = {{"look", 0, kLook}, {"plain", 200, standard}};
    for (const auto& c : cases) {
        const Seen seen = SeenAt(c.x);
        EXPECT_EQ(seen.selectedRow, c.colours.highlight) << c.window;
        EXPECT_EQ(seen.otherRow, c.colours.light) << c.window;
        EXPECT_EQ(seen.buttonFace, c.colours.face) << c.window;
        EXPECT_EQ(seen.fieldInside, c.colours.light) << c.window;
    }
}

} // namespace

} // namespace widget_look_test
