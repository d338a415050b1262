/*
 * Checks how an editable field, its widget and the window share text, focus and keys, and how
 * digits are read from a text. A widget is made for a field that is open, shown, enabled and has a
 * host; it then holds the text and tells the field of each edit, while a field without one keeps
 * the text itself. The tests act as a user would: an input event is pushed, the headless loop is
 * drained, and then text, caret, pixels and the event log are read. Typing goes to the focused
 * widget, so a field is made the target or clicked before a test types.
 */
#include "framework/EditText.h"
#include "framework/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ControlTestSupport.h"
#include "FrameworkTestSupport.h"
#include "framework/Cluster.h"
#include "framework/EditWidget.h"
#include "framework/WidgetPainter.h"

namespace edit_text_test {

namespace {

// Counts the change notices its widget sends.
template <class Base>
class TCounting : public Base {
public:
    // Counts first and then calls the base, so the field under test still reacts to the change as
    // an uncounted one would.
    void EditTextChanged() override {
        ++fChanges;
        Base::EditTextChanged();
    }
    int fChanges = 0;
};
using TCountingEditText = TCounting<TEditText>;

// Gives each test a window and one field of at most ten characters. The window's content starts at
// canvas point (100, 50), so window coordinates get those amounts added before a pixel is read or
// a mouse event is pushed.
class EditTextTest : public ControlFixture {
protected:
    EditTextTest() {
        // With no control behind either id, Return and Escape that reach the window show up in
        // fLog as the window's own events, "window:22" and "window:21", instead of pressing a
        // button.
        fWindow->SetDefaultAndCancel(MakeId("okay"), MakeId("cncl")); // neither exists
        fField = MakeField({10, 10}, {200, 40}, 10);
    }

    // Since fWindow is the host, the field has its widget as soon as IEditText returns; tests use
    // GetEditWidget() without opening anything first.
    TCountingEditText* MakeField(Point location, Point size, std::int16_t maxLength) {
        auto* field = new TCountingEditText;
        field->IEditText(fWindow, location, size, maxLength);
        return field;
    }
    std::string TextOf(TEditText* field) {
        std::string text;
        field->GetEditText(text);
        return text;
    }
    // Drains the loop before returning, so the next expectation sees the finished edit. The text
    // goes to whichever widget has the focus, which need not be fField's.
    void Type(const std::string& utf8) {
        Push(plat::InputEvent::TextTyped(utf8));
        fHeadless.drain();
    }
    // Sends the key-down alone, without any text event: a key pressed here acts only as an editing
    // or command key, and characters have to come through Type.
    void Press(plat::VirtualKey key, std::uint16_t mods = plat::kModNone) {
        Push(plat::InputEvent::Key(plat::InputKind::KeyDown, key, mods));
        fHeadless.drain();
    }
    // Line heights and caret positions come from the style's font, so the tests that measure them
    // skip when no font file was found.
    bool HaveFonts() { return !GetStyleFont(&fField->GetTextStyle()).file().empty(); }
    // The canvas point in the middle of the caret's line when the caret stands at offset.
    Point CanvasPointOf(TEditText* field, std::int32_t offset) {
        // The widget reports a rectangle only for its current caret, so the caret is moved to the
        // offset, measured, and the earlier selection put back.
        CEditWidget* widget = field->GetEditWidget();
        const std::size_t anchor = widget->SelectionStart();
        const std::size_t caret = widget->Caret();
        widget->SetSelection(offset, offset);
        const Rect r = widget->CaretRect();
        widget->SetSelection(static_cast<std::int32_t>(anchor), static_cast<std::int32_t>(caret));
        return Point{100 + r.left, 50 + (r.top + r.bottom) / 2};
    }

    TCountingEditText* fField;
};

// The notices add up to five: "Hello", Backspace, the effective Delete, "O" and "!". Moving the
// caret, and deleting where there is nothing to delete, add none.
TEST_F(EditTextTest, TakesTypedTextAndEditingKeysAndTellsTheViewOfEachChange) {
    ASSERT_NE(fField->GetEditWidget(), nullptr) << "an enabled, shown field with a host has its widget";
    EXPECT_TRUE(fField->BecomeTarget());
    Type("Hello");
    EXPECT_EQ(TextOf(fField), "Hello");
    EXPECT_EQ(fField->fChanges, 1);

    Press(plat::kVkBack);
    EXPECT_EQ(TextOf(fField), "Hell");
    Press(plat::kVkDelete); // nothing after the caret
    EXPECT_EQ(TextOf(fField), "Hell");
    EXPECT_EQ(fField->fChanges, 2) << "no notice when nothing changed";

    Press(plat::kVkLeft);
    Press(plat::kVkLeft);
    // The caret was after "Hell" and moved left twice to offset 2, so Delete takes the first "l"
    // and leaves "Hel".
    Press(plat::kVkDelete);
    EXPECT_EQ(TextOf(fField), "Hel");
    Press(plat::kVkHome);
    Type("O");
    Press(plat::kVkEnd);
    Type("!");
    EXPECT_EQ(TextOf(fField), "OHel!");
    Press(plat::kVkHome);
    Press(plat::kVkBack); // nothing before the caret
    EXPECT_EQ(TextOf(fField), "OHel!");
    EXPECT_EQ(fField->fChanges, 5);
    EXPECT_TRUE(fLog.empty()) << "typing sends no event up";
}

// Covers how a selection is set, extended, replaced and collapsed. SetSelection takes an anchor
// and a caret offset, and their order matters: the second one is where the caret ends up.
TEST_F(EditTextTest, TypingReplacesTheSelection) {
    fField->BecomeTarget();
    fField->SetEditText("Hello", false);
    // Offsets 1 to 3 cover "el", so "Hello" becomes "H" + "ipp" + "lo".
    fField->SetSelection(1, 3, 0);
    Type("ipp");
    EXPECT_EQ(TextOf(fField), "Hipplo");

    fField->SetSelection(0, -1, 0); // everything
    Type("abc");
    EXPECT_EQ(TextOf(fField), "abc");

    // From the end of "abc" two shifted steps move the caret to 1 while the anchor stays at 3.
    // Backspace then removes "bc" as one selection rather than a single character.
    Press(plat::kVkLeft, plat::kModShift);
    Press(plat::kVkLeft, plat::kModShift);
    EXPECT_EQ(fField->GetEditWidget()->SelectionStart(), 1u);
    EXPECT_EQ(fField->GetEditWidget()->SelectionEnd(), 3u);
    Press(plat::kVkBack);
    EXPECT_EQ(TextOf(fField), "a");

    fField->SetEditText("abcdef", false);
    fField->SetSelection(4, 1, 0); // the caret ends at 1
    EXPECT_EQ(fField->GetEditWidget()->Caret(), 1u);
    Press(plat::kVkRight); // a selection collapses to its end
    EXPECT_EQ(fField->GetEditWidget()->Caret(), 4u);
    fField->SetSelection(-1, 0, 0); // no selection, the caret stays
    EXPECT_EQ(fField->GetEditWidget()->SelectionStart(), 4u);
    EXPECT_EQ(fField->GetEditWidget()->SelectionEnd(), 4u);
}

// The limit applies to the text that would result, so selected characters are discounted before
// the room is worked out.
TEST_F(EditTextTest, TypingNeverGoesBeyondTheMaximumLength) {
    fField->BecomeTarget();
    fField->SetEditText("HelloWorld", false); // 10, the maximum
    // Taken after SetEditText, so the comparison below sees only what typing does, whether or not
    // setting the text sends a notice.
    const int changes = fField->fChanges;
    Press(plat::kVkEnd);
    Type("!");
    EXPECT_EQ(TextOf(fField), "HelloWorld");
    EXPECT_EQ(fField->fChanges, changes) << "nothing fitted: no notice";

    // Replacing two of ten characters leaves eight and room for two: "xy" goes in and "z" is
    // dropped. The part that fits is kept; the input is not refused as a whole.
    fField->SetSelection(0, 2, 0);
    Type("xyz"); // two characters are free once the selection goes
    EXPECT_EQ(TextOf(fField), "xylloWorld");
}

// The maximum limits typing, not SetEditText: a program's longer text causes one assertion report
// and is kept uncut.
TEST_F(EditTextTest, ATextLongerThanTheMaximumIsReportedAndStillShown) {
    // Has to exist before SetEditText runs, or the report would go uncounted.
    AssertionCount reports;
    fField->SetEditText("a text longer than ten", true);
    EXPECT_EQ(reports.Stop(), 1);
    EXPECT_EQ(TextOf(fField), "a text longer than ten");
}

// In a field of many lines Return is an edit, so it must not travel on to the window's default
// button. Escape means nothing to the field and does reach the window.
TEST_F(EditTextTest, ReturnStartsALineWhileOtherKeysStillReachTheWindow) {
    if (!HaveFonts()) GTEST_SKIP() << "no font file";
    fField->BecomeTarget();
    Type("one");
    const Rect before = fField->GetEditWidget()->CaretRect();
    Press(plat::kVkReturn);
    // The line break counts towards the limit: 3 + 1 + 6 = 10.
    Type("longer"); // ten characters in all, the maximum
    EXPECT_EQ(TextOf(fField), "one\nlonger");
    const Rect after = fField->GetEditWidget()->CaretRect();
    EXPECT_EQ(after.top, before.top + GetStyleFont(&fField->GetTextStyle()).height());
    EXPECT_TRUE(fLog.empty()) << "Return did not press the default button";

    // The caret stands at column 6 of "longer", but "one" has only three columns, so moving up
    // stops at offset 3, just before the line break.
    Press(plat::kVkUp);
    EXPECT_EQ(fField->GetEditWidget()->Caret(), 3u) << "straight above, at the end of the shorter line";
    Press(plat::kVkEscape);
    EXPECT_EQ(fLog, (Log{"window:21"}));
}

// The box is only 20 high, so one line is in view and each caret move to another line has to
// scroll. TopLine is the index of the first wrapped line shown.
TEST_F(EditTextTest, LongTextWrapsAndScrollsTheCaretIntoView) {
    if (!HaveFonts()) GTEST_SKIP() << "no font file";
    TCountingEditText* narrow = MakeField({10, 100}, {60, 20}, 200);
    narrow->BecomeTarget();
    Type("several words that wrap in a narrow field");
    CEditWidget* widget = narrow->GetEditWidget();
    const Rect caret = widget->CaretRect();
    const Rect box = widget->TextBox();
    EXPECT_GT(widget->TopLine(), 0u) << "the last line is in view";
    EXPECT_GE(caret.top, box.top);
    EXPECT_LE(caret.top, box.bottom);
    // The caret may stand one pixel past the right edge, as it does after a line that fills the
    // box.
    EXPECT_LE(caret.right, box.right + 1);

    Press(plat::kVkHome, plat::kModControl);
    EXPECT_EQ(widget->Caret(), 0u);
    EXPECT_EQ(widget->TopLine(), 0u);
    Press(plat::kVkDown); // one line is in view: the second line scrolls in
    EXPECT_GT(widget->Caret(), 0u);
    EXPECT_EQ(widget->TopLine(), 1u);
    EXPECT_EQ(widget->CaretRect().top, box.top);
}

// Builds the drag from measured caret positions instead of fixed pixels, so it holds for any font
// that is found.
TEST_F(EditTextTest, AClickFocusesTheFieldPlacesTheCaretAndADragSelects) {
    if (!HaveFonts()) GTEST_SKIP() << "no font file";
    TCountingEditText* other = MakeField({10, 100}, {200, 40}, 50);
    other->SetEditText("abcdef", false);
    // Gives the focus to the first field, so that the click has something to take it from.
    fField->BecomeTarget();
    EXPECT_FALSE(other->GetEditWidget()->HasFocus());

    const Point from = CanvasPointOf(other, 2);
    const Point to = CanvasPointOf(other, 5);
    // The press sets the anchor at 2 and the move takes the caret to 5, which selects "cde".
    // Typing "X" over that turns "abcdef" into "abXf".
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, from.h, from.v));
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseMove, to.h, to.v));
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, to.h, to.v));
    fHeadless.drain();
    EXPECT_TRUE(other->GetEditWidget()->HasFocus());
    EXPECT_FALSE(fField->GetEditWidget()->HasFocus());
    EXPECT_EQ(other->GetEditWidget()->SelectionStart(), 2u);
    EXPECT_EQ(other->GetEditWidget()->SelectionEnd(), 5u);
    EXPECT_EQ(fLog, (Log{"window:6"})) << "the click announces the field's event number";

    Type("X");
    EXPECT_EQ(TextOf(other), "abXf");
    EXPECT_EQ(TextOf(fField), "") << "only the focused field takes the text";
}

// Puts a view that paints the value 7 behind the field, so any pixel still 7 is one the widget
// left alone. Border and caret are drawn as 255.
TEST_F(EditTextTest, TheWidgetDrawsItsBorderAndCaretOverWhatIsBehind) {
    Probe(fWindow, nullptr, "back", {0, 0}, {300, 200}, 7, 0);
    fField->BecomeTarget();
    fWindow->ForceRedraw();
    fHeadless.drain();
    EXPECT_EQ(Pixel(110, 60), 255) << "border";
    // The last pixel inside the field: 10 + 200 - 1 = 209 across and 10 + 40 - 1 = 49 down, moved
    // by the window's origin.
    EXPECT_EQ(Pixel(100 + 209, 50 + 49), 255) << "border";
    const Rect caret = fField->GetEditWidget()->CaretRect();
    EXPECT_EQ(Pixel(100 + caret.left, 50 + caret.top + 1), 255) << "caret";
    EXPECT_EQ(Pixel(100 + caret.left + 20, 50 + caret.top + 1), 7) << "no background of its own";

    fField->GetEditWidget()->KillFocus();
    fHeadless.drain();
    EXPECT_EQ(Pixel(100 + caret.left, 50 + caret.top + 1), 7) << "no caret without the focus";
}

// Follows the text as it passes between field and widget. Closing copies the widget's text back
// into the field, and a new widget starts from what the field holds, so nothing is lost in either
// direction.
TEST_F(EditTextTest, WithoutAWidgetTheFieldKeepsItsOwnTextAndAClosedFieldKeepsWhatWasTyped) {
    auto* disabled = new TEditText;
    disabled->IEditText(fWindow, {10, 100}, {100, 20}, 20);
    ASSERT_NE(disabled->GetEditWidget(), nullptr);
    // Disabling keeps an existing widget and merely disables it; closing is what removes it.
    disabled->SetEnabled(false);
    EXPECT_FALSE(disabled->GetEditWidget()->IsEnabled());
    disabled->Close();
    EXPECT_EQ(disabled->GetEditWidget(), nullptr);
    disabled->SetEditText("stored", false);
    EXPECT_EQ(disabled->GetEditWidget(), nullptr) << "a disabled field makes none";
    EXPECT_EQ(TextOf(disabled), "stored");
    disabled->SetEnabled(true); // with a host: the widget comes, holding the text
    ASSERT_NE(disabled->GetEditWidget(), nullptr);
    EXPECT_EQ(disabled->GetEditWidget()->GetText(), "stored");

    fField->BecomeTarget();
    Type("typed");
    fField->Close();
    EXPECT_EQ(fField->GetEditWidget(), nullptr);
    EXPECT_EQ(TextOf(fField), "typed");
    // Sent while no widget can take it. If it were queued or stored anywhere, the reopened field
    // would show more than "typed".
    Type("more"); // no widget, no focus: nothing takes it
    fField->Open();
    ASSERT_NE(fField->GetEditWidget(), nullptr);
    EXPECT_EQ(TextOf(fField), "typed");

    auto* hidden = new TEditText;
    // Being enabled is not enough: the widget is made only once the field is shown as well,
    // whichever of the two happens last.
    hidden->IStaticText(fWindow, {10, 150}, {100, 20}, 0, 0, -1, 0);
    hidden->SetShown(false, false);
    hidden->SetEnabled(true);
    EXPECT_EQ(hidden->GetEditWidget(), nullptr) << "a hidden field makes none";
    hidden->SetShown(true, true);
    EXPECT_NE(hidden->GetEditWidget(), nullptr);
}

// A window asking for a text makes its field the target and selects the offered text before
// it opens: once open, what is typed replaces that text without a click into the field.
TEST_F(EditTextTest, AFieldMadeTargetBeforeItsWindowOpensTakesTheTypingOverItsSelection) {
    fField->Close(); // the fixture's field gives the focus up with its widget
    auto* window = MakeWindow({60, 40}, {220, 120});
    auto* field = new TEditText;
    field->IEditText(window, {10, 10}, {180, 24}, 31);
    field->SetEditText("Offered", false);
    // There is no widget yet, so the field has to remember both the target and the selection 0 to
    // 7, the whole of "Offered", and hand them to the widget made when the window opens.
    EXPECT_TRUE(field->BecomeTarget());
    field->SetSelection(0, 7, 0);
    window->Open();
    fHeadless.drain();
    ASSERT_NE(field->GetEditWidget(), nullptr);
    EXPECT_TRUE(field->GetEditWidget()->HasFocus());
    Type("Typed");
    EXPECT_EQ(TextOf(field), "Typed");

    // Without being made the target, a field that opens leaves the focus where it was.
    auto* other = MakeWindow({60, 200}, {220, 60});
    auto* plain = new TEditText;
    plain->IEditText(other, {10, 10}, {180, 24}, 31);
    other->Open();
    fHeadless.drain();
    EXPECT_TRUE(field->GetEditWidget()->HasFocus());
    EXPECT_FALSE(plain->GetEditWidget()->HasFocus());
}

// Without a host the field still works as a target and as a store for its text. A clone has no
// host either, so it copies text, limit and event number but not the widget.
TEST_F(EditTextTest, AFieldWithoutAHostMakesNoWidgetAndACloneMakesItsOwn) {
    TEditText loose;
    loose.IEditText(nullptr, {0, 0}, {50, 20}, 31);
    EXPECT_EQ(loose.GetEditWidget(), nullptr);
    EXPECT_TRUE(loose.BecomeTarget());
    loose.SetEditText("name", false);

    auto* field = new TEditText;
    field->IEditText(fWindow, {10, 100}, {100, 20}, 10);
    // Eleven characters, one over the field's maximum of ten; the clone has to carry them uncut.
    // They sit in the widget at this point, so cloning must read the text from there.
    field->SetEditText("widget text", false);
    // The clone belongs to no window, so OwnedObject holds it for the test; copy only points into
    // it.
    OwnedObject clone(field->Clone());
    auto* copy = dynamic_cast<TEditText*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetEditWidget(), nullptr);
    EXPECT_EQ(copy->GetMaxLength(), 10);
    EXPECT_EQ(TextOf(copy), "widget text");
    EXPECT_EQ(copy->GetEventNumber(), kEventEditText);
}

// --- text from the platform --------------------------------------------------------------

TEST(EditWidgetTextTest, TypedTextBecomesLatin1WithoutControlCharacters) {
    struct Case {
        std::string utf8;
        std::string latin1;
    };
    // The euro case splits its literal because a hex escape takes every hex digit that follows;
    // joined, the "5" would become part of the last byte.
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xE2\x82\xAC" "5", "5"},          // the euro sign is not Latin-1
        {"a\tb\nc\x7F", "abc"},             // control characters
        {"x\xC3", "x"},                     // a cut sequence
        {"\x80y\xC3(z", "y(z"},             // stray and broken bytes
        {"\xF0\x9F\x98\x80!", "!"},         // beyond the basic plane
    };
    for (const Case& c : cases) EXPECT_EQ(Latin1FromUtf8(c.utf8), c.latin1) << c.utf8;
}

// --- number texts ------------------------------------------------------------------------

TEST(NumberParsingTest, ReadsLikeAtolButSaturatesAtTheLimits) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"12ab", 12},
        {"", 0},
        {"abc", 0},
        {"  -42x", -42},
        {"\t\n+7", 7},
        {"- 5", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"999999999999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-123456789012345678901234567890", INT32_MIN},
        {"000000000000000000000000000012", 12},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDecimalLong(c.text), c.value) << '"' << c.text << '"';
}

// Builds on the edit field fixture, so fField is present beside each number field and the typing
// helpers work unchanged.
class NumberTextTest : public EditTextTest {
protected:
    TNumberText* MakeNumber(std::int32_t value, std::int32_t minimum, std::int32_t maximum) {
        auto* number = new TNumberText;
        number->INumberText(fWindow, {10, 100}, {60, 20}, value, minimum, maximum);
        return number;
    }
};

// While there is a widget, the value is parsed from the current text at each call, so "12ab" reads
// as 12 and an empty field as 0.
TEST_F(NumberTextTest, ShowsItsValueAndReadsTheTypedNumber) {
    TNumberText* number = MakeNumber(12, 0, 999);
    EXPECT_EQ(TextOf(number), "12");
    EXPECT_EQ(number->GetMaxLength(), 255);
    number->BecomeTarget();
    Press(plat::kVkEnd);
    Type("ab");
    EXPECT_EQ(number->GetValue(), 12);
    number->SetEditText("", false);
    EXPECT_EQ(number->GetValue(), 0);
    number->SetValue(-30000, true); // not clamped to the range
    EXPECT_EQ(TextOf(number), "-30000");
    EXPECT_EQ(number->GetValue(), -30000);
    number->SetEditText("123456789012345678901234567890", false);
    EXPECT_EQ(number->GetValue(), INT32_MAX);
}

// With no widget the two parts separate: SetEditText changes the text alone and the stored number
// stays 5, whereas SetValue updates both.
TEST_F(NumberTextTest, WithoutAWidgetItAnswersTheStoredValue) {
    TNumberText* number = MakeNumber(5, 0, 10);
    // Closing alone is not enough here: an enabled field could get a new widget, while a disabled
    // one makes none when its text is set.
    number->SetEnabled(false);
    number->Close();
    number->SetEditText("77", false);
    EXPECT_EQ(number->GetValue(), 5);
    number->SetValue(8, false);
    EXPECT_EQ(number->GetValue(), 8);
    EXPECT_EQ(TextOf(number), "8");
}

TEST_F(NumberTextTest, AMinimumAboveTheMaximumIsLoggedAndBothAreKept) {
    // Capture has to start before the field is made, because the message is written while
    // INumberText runs.
    testing::internal::CaptureStderr();
    TNumberText* number = MakeNumber(7, 10, 5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Minimum value specified is greater than maximum for TNumberText.\n");
    EXPECT_EQ(number->GetMinimum(), 10);
    EXPECT_EQ(number->GetMaximum(), 5);
    EXPECT_EQ(number->GetValue(), 7);
}

// A number field is also a control, and a cluster marks its chosen member through the control's
// value. Keeping the two values apart stops a selection from overwriting 42 with 1.
TEST_F(NumberTextTest, TheControlValueAndTheNumberStayApart) {
    auto* cluster = new TCluster;
    cluster->IView(0, fWindow, {0, 120}, {200, 40}, 0, 0, 1);
    auto* number = new TNumberText;
    number->INumberText(cluster, {0, 0}, {60, 20}, 42, 0, 99);
    cluster->SelectById(number->GetId());
    // The cast selects the control's own GetValue; called on the number type, the same name gives
    // the number.
    EXPECT_EQ(static_cast<TControl*>(number)->GetValue(), 1);
    EXPECT_EQ(number->GetValue(), 42);
    EXPECT_EQ(TextOf(number), "42");
}

// Strict counterpart of ParseDecimalLong: blanks around the number are allowed, but any other
// leftover, an empty text or an overflow makes it fail instead of giving a partial or limited
// value.
TEST(WholeIntegerTest, TakesOnlyWholeIntegersInThe32BitRange) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    const Case cases[] = {
        {"999", true, 999},
        {"  12  ", true, 12},
        {"-5", true, -5},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"12ab", false, 0},
        {"abc", false, 0},
        {"1 2", false, 0},
    };
    for (const Case& c : cases) {
        // A marker that no case expects. It must still be there after a failure, since callers may
        // rely on their variable being left untouched.
        std::int32_t value = -77;
        EXPECT_EQ(ParseWholeInteger(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -77) << '"' << c.text << '"';
    }
}

TEST_F(NumberTextTest, TheWholeNumberIsTheWholeTextOrNone) {
    TNumberText* number = MakeNumber(12, 0, 999);
    std::int32_t value = 0;
    EXPECT_TRUE(number->GetWholeNumber(value));
    EXPECT_EQ(value, 12);
    number->SetEditText("12ab", false);
    EXPECT_FALSE(number->GetWholeNumber(value));
    EXPECT_EQ(number->GetValue(), 12) << "the lenient reading still takes the digits";
}

// --- single-line and opaque fields ---------------------------------------------------------

TEST_F(EditTextTest, ASingleLineFieldLeavesReturnUpAndDownToTheWindowAndSwitchesInPlace) {
    fField->BecomeTarget();
    CEditWidget* widget = fField->GetEditWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->HandleKeyDown(plat::kVkUp, plat::kModNone)) << "many lines: the caret's";
    fField->SetSingleLine(true);
    // Comparing pointers shows that the switch did not rebuild the widget, which would have cost
    // it the focus and the caret.
    EXPECT_EQ(fField->GetEditWidget(), widget) << "the same widget, now on one line";
    EXPECT_TRUE(widget->HasFocus());
    Type("one");
    Press(plat::kVkReturn);
    Type("two");
    EXPECT_EQ(TextOf(fField), "onetwo");
    EXPECT_EQ(fLog, (Log{"window:22"})) << "Return went to the window's default button";
    // One line has no other line to go to: the window (a list in it) takes Up and Down.
    for (const plat::VirtualKey key : {plat::kVkUp, plat::kVkDown}) {
        EXPECT_FALSE(widget->HandleKeyDown(key, plat::kModNone)) << key;
        EXPECT_FALSE(widget->HandleKeyDown(key, plat::kModShift)) << key;
    }
    EXPECT_TRUE(widget->HandleKeyDown(plat::kVkLeft, plat::kModNone));
    EXPECT_EQ(widget->Caret(), 5u);

    // A field set to one line before it has a widget makes a single-line one.
    TEditText* other = MakeField({10, 60}, {100, 20}, 10);
    other->Close();
    other->SetSingleLine(true);
    other->Open();
    ASSERT_NE(other->GetEditWidget(), nullptr);
    EXPECT_FALSE(other->GetEditWidget()->GetOptions().multiLine);
}

TEST_F(EditTextTest, AnOpaqueFieldFillsItsFrameAndATransparentOneShowsWhatIsBehind) {
    constexpr std::uint8_t kBehind = 7;
    const WidgetColours colours = GetWidgetColours();
    // If a fill colour happened to equal the background value, the cases below could not tell a
    // filled field from a transparent one.
    ASSERT_NE(colours.light, kBehind);
    ASSERT_NE(colours.face, kBehind);
    struct Case {
        bool opaque;
        bool enabled;
        std::uint8_t inside;
    };
    // An opaque field takes the light colour when enabled and the face colour when disabled; a
    // transparent one leaves the 7 in place.
    const Case cases[] = {{false, true, kBehind}, {true, true, colours.light}, {true, false, colours.face}};
    for (const Case& c : cases) {
        fField->SetOpaque(c.opaque);
        fField->SetEnabled(c.enabled);
        // Drawing caused by the two setters is finished first. The canvas is then filled with 7
        // and redrawn, so the pixel shows this case alone and nothing left from the one before.
        fHeadless.drain();
        fCanvas.bytes().assign(fCanvas.bytes().size(), kBehind);
        fWindow->ForceRedraw();
        fHeadless.drain();
        // Inside the field, clear of its border and its (empty) text.
        EXPECT_EQ(Pixel(100 + 150, 50 + 35), c.inside) << c.opaque << c.enabled;
    }
}

} // namespace

} // namespace edit_text_test
