/*
 * Presses, drags and releases picture-based controls in an open window, then checks picture
 * numbers, shown state, cluster choice, logged events and, in some tests, screen pixels. The
 * fixtures build on one another: the base one swaps in its own resource manager and sound hook,
 * and later ones add a two-frame strip picture or a cluster of toggles. Events sent with Down,
 * Move and Up have to be drained before their result is read. Clicks use window points, while
 * Pixel takes screen points, which lie 100 further right and 50 further down.
 */
#include "framework/PictureButton.h"
#include "framework/UpDownPictureButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ControlTestSupport.h"
#include "FrameworkTestSupport.h"
#include "framework/Cluster.h"
#include "framework/ColorKeyButton.h"
#include "framework/GWorldButton.h"
#include "framework/SoundHook.h"
#include "framework/TextPictureButton.h"
#include "framework/TextStyles.h"
#include "framework/ToggleButton.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"

namespace picture_button_test {

namespace {

// Records every sound played through the framework's hook.
class RecordingSoundHook : public ISoundHook {
public:
    // Keeps the arguments of a call together, so a test can compare complete calls in the order
    // they were made.
    void PlaySound(std::int16_t sound, std::int32_t a, std::int32_t b) override { fPlayed.emplace_back(sound, a, b); }
    std::vector<std::tuple<std::int16_t, std::int32_t, std::int32_t>> fPlayed;
};

// An open window (at 100, 50) with a resource manager of its own holding no pictures: a
// button's picture number changes as it would with real art, and nothing is drawn.
class PictureButtonTest : public ControlFixture {
protected:
    // The global pointer is saved before the body replaces it, so that the destructor can put it
    // back.
    PictureButtonTest() : fPreviousMgr(gResourceMgr) {
        gResourceMgr = &fMgr;
        SetSoundHook(&fSound);
    }
    // The order matters. The hook is cleared because fSound dies with the fixture, the windows are
    // freed while gResourceMgr still points at fMgr, and only then does the previous manager come
    // back. The loop ends only because freeing a window also takes it off gWindowList.
    ~PictureButtonTest() override {
        SetSoundHook(nullptr);
        while (!gWindowList.empty()) gWindowList.front()->Free();
        gResourceMgr = fPreviousMgr;
    }

    // A button of class B in `superview` at (10, 10), 40 x 30, with that picture, made as
    // the templates make it (construction, IPicture, then FinishCreate).
    template <class B> B* Make(std::int16_t picture, TView* superview = nullptr, Point location = {10, 10}) {
        auto* button = new B;
        // A null superview stands for the fixture's window. At the default place the button covers
        // x 10 to 49 and y 10 to 39, so the tests' (20, 20) hits it and (80, 80) misses.
        button->IPicture(superview ? superview : fWindow, location, {40, 30}, 0, 0, picture);
        button->FinishCreate(0);
        return button;
    }
    void Drain() { fHeadless.drain(); }

    RecordingSoundHook fSound;
    TResourceMgr fMgr;
    TResourceMgr* fPreviousMgr;
};

TEST_F(PictureButtonTest, EveryPictureButtonPlaysTheClickSoundOncePerPress) {
    // Functions rather than finished buttons: each button is made inside the loop, because they
    // would otherwise all lie at (10, 10) on top of one another.
    const std::vector<std::pair<std::string, std::function<TControl*()>>> makers{
        {"TUpDownPictureButton", [this] { return Make<TUpDownPictureButton>(500); }},
        {"TRadioPictureButton", [this] { return Make<TRadioPictureButton>(500); }},
        {"TCzechBox", [this] { return Make<TCzechBox>(300); }},
        {"TPictureButton", [this] { return Make<TPictureButton>(500); }},
        {"TAlwaysPictureButton", [this] { return Make<TAlwaysPictureButton>(620); }},
        {"T2PictureButton", [this] { return Make<T2PictureButton>(500); }},
        {"TOnOffRadioButton", [this] { return Make<TOnOffRadioButton>(500); }},
    };
    for (const auto& [name, make] : makers) {
        fSound.fPlayed.clear();
        TControl* button = make();
        ClickAt({20, 20});
        // The expected list has exactly one entry, so a sound played twice fails just as a missing
        // one does.
        EXPECT_EQ(fSound.fPlayed, (decltype(fSound.fPlayed){{kClickSound, 0, 1}})) << name;
        ClickAt({80, 80}); // beside it: no press, no sound
        EXPECT_EQ(fSound.fPlayed.size(), 1u) << name;
        // Freed before the next pass, so that the next button alone takes the clicks at this
        // place.
        button->Free();
    }

    // An invisible click zone is silent but still sends its event number.
    fSound.fPlayed.clear();
    auto* zone = new TClickZone;
    zone->IView(0, fWindow, {10, 10}, {40, 30}, 0, 0, 1);
    fLog.clear();
    ClickAt({20, 20});
    EXPECT_TRUE(fSound.fPlayed.empty());
    EXPECT_EQ(fLog, (Log{"window:1"}));
    zone->Free();
}

TEST_F(PictureButtonTest, ThePressedPictureFollowsThePointerAndTheReleaseRestoresIt) {
    struct Case {
        std::string name;
        std::function<TPicture*()> make;
        std::int16_t released;
        std::int16_t pressed;
    };
    // The two classes derive the pressed number differently: 500 becomes 501, one higher, while
    // 620 becomes 520, one hundred lower.
    const Case cases[] = {
        {"up-down", [this] { return Make<TUpDownPictureButton>(500); }, 500, 501},
        {"always", [this] { return Make<TAlwaysPictureButton>(620); }, 620, 520},
    };
    for (const Case& c : cases) {
        TPicture* button = c.make();
        Down({20, 20});
        Drain();
        EXPECT_EQ(button->GetPictureId(), c.pressed) << c.name;
        Move({80, 80});
        Drain();
        EXPECT_EQ(button->GetPictureId(), c.released) << c.name << ": dragged out";
        Move({20, 20});
        Drain();
        EXPECT_EQ(button->GetPictureId(), c.pressed) << c.name << ": back in";
        // Cleared just before the release, so the one expected entry must come from the release
        // and not from the press or the drag.
        fLog.clear();
        Up({20, 20});
        Drain();
        EXPECT_EQ(button->GetPictureId(), c.released) << c.name;
        EXPECT_EQ(fLog, (Log{"window:10"})) << c.name;
        button->Free();
    }
}

TEST_F(PictureButtonTest, APictureButtonIsShownOnlyWhilePressedAndAHiddenOneTakesItsClick) {
    auto* button = Make<TPictureButton>(500);
    button->SetShown(false, false);
    Down({20, 20});
    Drain();
    EXPECT_TRUE(button->IsShown());
    fLog.clear();
    Up({20, 20});
    Drain();
    EXPECT_FALSE(button->IsShown());
    // This class gives its feedback by being shown, so its picture number stays at 500 where an
    // up-down button would have moved to 501.
    EXPECT_EQ(button->GetPictureId(), 500);
    EXPECT_EQ(fLog, (Log{"window:10"}));
}

TEST_F(PictureButtonTest, APictureCheckBoxClickedOnceEndsChecked) {
    auto* box = Make<TCzechBox>(300);
    ASSERT_EQ(box->GetEventNumber(), kEventCheckBox);
    Down({20, 20});
    Drain();
    EXPECT_EQ(box->GetPictureId(), 301) << "pressed";
    Move({80, 80});
    Drain();
    EXPECT_EQ(box->GetPictureId(), 300) << "dragged out";
    // Not drained on its own: the move back inside and the release are both handled by the one
    // Drain after Up.
    Move({20, 20});
    fLog.clear();
    Up({20, 20});
    Drain();
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(box->GetPictureId(), 301);
    // The checked state lives apart from the control's value, which stays 0 even while IsChecked
    // is true and picture 301 is showing.
    EXPECT_EQ(box->GetValue(), 0);
    EXPECT_EQ(fLog, (Log{"window:4"}));

    ClickAt({20, 20});
    EXPECT_FALSE(box->IsChecked()) << "a second click clears it";
    EXPECT_EQ(box->GetPictureId(), 300);

    // A release outside changes nothing.
    Down({20, 20});
    // The box is clear at this point, so the press previews 301 and leaving the box has to bring
    // 300 back before the release.
    Move({80, 80});
    Up({80, 80});
    Drain();
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(box->GetPictureId(), 300);

    // From code: checking a released box shows the odd picture; ToggleFrom acts only from
    // the given state.
    box->SetChecked(true, false);
    EXPECT_EQ(box->GetPictureId(), 301);
    // The box is checked, so a toggle from the unchecked state does not apply. The call two lines
    // down names the actual state and does clear the box, taking 301 back to 300.
    box->ToggleFrom(false, false);
    EXPECT_TRUE(box->IsChecked());
    box->ToggleFrom(true, false);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(box->GetPictureId(), 300);
}

TEST_F(PictureButtonTest, RadioPictureMembersOfAClusterShowTheChosenOnePressed) {
    auto* cluster = new TCluster;
    cluster->IView(0, fWindow, {10, 10}, {200, 40}, 0, 0, 1);
    auto* first = Make<TRadioPictureButton>(500, cluster, {0, 0});
    first->SetId(IdOf("rada"));
    auto* second = Make<TOnOffRadioButton>(510, cluster, {50, 0});
    second->SetId(IdOf("radb"));
    // An on-off member shows its state by being visible, so it has to start hidden to count as
    // off.
    second->SetShown(false, false);
    auto* third = Make<TRadioPictureButton>(520, cluster, {100, 0});
    third->SetId(IdOf("radc"));

    cluster->SelectById(IdOf("rada"));
    EXPECT_EQ(first->GetPictureId(), 501);
    fLog.clear();
    // The cluster lies at (10, 10) and the second member at (50, 0) inside it, so this is the
    // point (65, 15), five pixels into that member.
    ClickAt({10 + 50 + 5, 10 + 5});
    EXPECT_EQ(cluster->GetSelectedId(), IdOf("radb"));
    EXPECT_EQ(first->GetPictureId(), 500);
    EXPECT_EQ(first->GetValue(), 0);
    EXPECT_TRUE(second->IsShown()) << "an on-off member is shown while on";
    EXPECT_EQ(second->GetValue(), 1);
    // Two members changed, one off and one on, but the click is logged as a single event.
    EXPECT_EQ(fLog, (Log{"window:12"}));

    // A disabled member neither turns on nor off.
    third->SetEnable(false, false);
    cluster->SelectById(IdOf("radc"));
    EXPECT_EQ(third->GetValue(), 0);
    EXPECT_EQ(third->GetPictureId(), 520);
    // Choosing the disabled member still turns the former choice off, so after this call no member
    // is on.
    EXPECT_EQ(second->GetValue(), 0);
    EXPECT_FALSE(second->IsShown());
}

TEST_F(PictureButtonTest, AChosenRadioMemberDraggedOffAndReleasedOutsideStillShowsOn) {
    auto* cluster = new TCluster;
    cluster->IView(0, fWindow, {10, 10}, {200, 40}, 0, 0, 1);
    auto* picture = Make<TRadioPictureButton>(500, cluster, {0, 0});
    picture->SetId(IdOf("rada"));
    auto* onOff = Make<TOnOffRadioButton>(510, cluster, {50, 0});
    onOff->SetId(IdOf("radb"));
    onOff->SetShown(false, false);

    struct Case {
        const char* name;
        TControl* member;
        Point inside;
        // Each case brings its own test, because one member shows that it is on by its picture
        // number and the other by being visible.
        std::function<bool()> showsOn;
    };
    const Case cases[] = {
        {"radio picture", picture, {15, 15}, [&] { return picture->GetPictureId() == 501; }},
        {"on-off", onOff, {65, 15}, [&] { return onOff->IsShown(); }},
    };
    for (const Case& c : cases) {
        cluster->SelectById(c.member->GetId());
        ASSERT_TRUE(c.showsOn()) << c.name;
        Down(c.inside);
        Drain();
        // The cluster spans x 10 to 209 and y 10 to 49, so (250, 150) is outside both members and
        // outside the cluster.
        Move({250, 150});
        Drain();
        // A plain button falls back to its released picture here. A chosen member must not, since
        // its value is still 1 and the display would contradict the cluster.
        EXPECT_TRUE(c.showsOn()) << c.name << ": dragged off, it is still the chosen one";
        fLog.clear();
        Up({250, 150});
        Drain();
        EXPECT_EQ(cluster->GetSelectedId(), c.member->GetId()) << c.name;
        EXPECT_EQ(c.member->GetValue(), 1) << c.name;
        EXPECT_TRUE(c.showsOn()) << c.name << ": released outside, display and cluster agree";
        EXPECT_TRUE(fLog.empty()) << c.name << ": a release outside announces nothing";

        // A member that was off still shows off after the same drag, and a completed click
        // still chooses it.
        cluster->SelectById(c.member == picture ? onOff->GetId() : picture->GetId());
        // The other member has just been chosen, so the one under test is now off and the same
        // drag is repeated from that state.
        ASSERT_FALSE(c.showsOn()) << c.name;
        Down(c.inside);
        // Press, move and release are queued together and handled by one Drain, so the outcome may
        // not depend on draining between them.
        Move({250, 150});
        Up({250, 150});
        Drain();
        EXPECT_FALSE(c.showsOn()) << c.name;
        EXPECT_EQ(c.member->GetValue(), 0) << c.name;
        ClickAt(c.inside);
        EXPECT_EQ(cluster->GetSelectedId(), c.member->GetId()) << c.name;
        EXPECT_TRUE(c.showsOn()) << c.name;
    }
}

TEST_F(PictureButtonTest, ATwoPictureButtonSwapsWithItsSecondPictureOnlyWhenTheStateChanges) {
    auto* button = Make<T2PictureButton>(500);
    button->SetAvailable(false, false);
    EXPECT_EQ(button->GetPictureId(), 500) << "no second picture: nothing changes";

    // fRefCon holds the number of the second picture. A swap exchanges it with the current one, so
    // 500 with 501 in reserve becomes 501 with 500 in reserve, and the next swap undoes it.
    button->fRefCon = 501;
    button->SetAvailable(true, false);
    EXPECT_EQ(button->GetPictureId(), 500) << "already the lower number";
    button->SetAvailable(false, false);
    EXPECT_EQ(button->GetPictureId(), 501);
    EXPECT_EQ(button->fRefCon, 500);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_TRUE(button->IsShown());
    // A repeated call must not swap again, or the button would go back to 500 while still
    // unavailable.
    button->SetAvailable(false, false);
    EXPECT_EQ(button->GetPictureId(), 501) << "already unavailable";
    button->SetAvailable(true, false);
    EXPECT_EQ(button->GetPictureId(), 500);
    EXPECT_EQ(button->fRefCon, 501);
    EXPECT_TRUE(button->IsEnabled());
    // Becoming available hides the button, the reverse of the unavailable state above, where it
    // was shown but disabled.
    EXPECT_FALSE(button->IsShown());
}

// --- offscreen-world buttons ---------------------------------------------------------------

// A strip picture of two 10 x 10 frames: released (index 40, its left column the key 16)
// and pressed (index 41, its top row 42).
class GWorldButtonTest : public PictureButtonTest {
protected:
    static constexpr std::int16_t kStrip = 900;
    GWorldButtonTest() {
        auto* strip = new CDib(20, 10, 8);
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function with a
        // value and does not compile in a constructor.
        EXPECT_TRUE(strip->MakeDibSection());
        // Column 0 gets 16, columns 1 to 9 get 40, and the second frame gets 42 in its top row and
        // 41 below. The odd column and odd row let the tests notice a frame that is shifted
        // sideways or drawn upside down.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                *strip->PixelAddress(x, y) = static_cast<std::uint8_t>(x == 0 ? 16 : x < 10 ? 40 : y == 0 ? 42 : 41);
        fMgr.AddPicture(kStrip, strip);
    }
    TGWorldButton* MakeButton(Point location, std::int16_t picture = kStrip) {
        auto* button = new TGWorldButton;
        button->IGWorldButton(fWindow, location, {10, 10}, picture);
        return button;
    }
    void Repaint() {
        fWindow->ForceRedraw();
        Drain();
    }
};

TEST_F(GWorldButtonTest, TheValueChoosesTheFrameOfTheStripOnTheScreen) {
    Repaint();
    // Read before the button exists. This screen point is the button's column 0, which holds the
    // key, so the same colour must still be there once the button has been drawn.
    const std::uint8_t background = Pixel(110, 61);
    TGWorldButton* button = MakeButton({10, 10});
    ASSERT_NE(button->GetWorld(), nullptr);
    EXPECT_EQ(button->GetEventNumber(), kEventControl);
    Repaint();
    EXPECT_EQ(Pixel(110, 61), background) << "the key leaves the background";
    EXPECT_EQ(Pixel(111, 60), 40);
    EXPECT_EQ(Pixel(119, 69), 40);
    // Screen x = 120 is button column 10, where the second frame would begin if the whole strip
    // were drawn.
    EXPECT_EQ(Pixel(120, 60), background) << "one frame wide";

    button->SetValue(1, false);
    // The offset is the value times the view's width: 1 times 10 here, and 0 again once the value
    // is back to 0.
    EXPECT_EQ(button->GetStripOffset(), 10);
    Repaint();
    EXPECT_EQ(Pixel(110, 60), 42) << "the pressed frame, one view width to the right, top row on top";
    EXPECT_EQ(Pixel(110, 61), 41);
    button->SetValue(1, false);
    EXPECT_EQ(button->GetStripOffset(), 10) << "unchanged value: no move";
    button->SetValue(0, true);
    EXPECT_EQ(button->GetStripOffset(), 0);
    EXPECT_EQ(Pixel(111, 61), 40) << "painted at once";

    // Without its picture a button has no world and draws nothing.
    TGWorldButton* bare = MakeButton({40, 10}, 901);
    // No picture 901 was entered in fMgr, so the button is made but gets no world. It must still
    // survive a repaint.
    EXPECT_EQ(bare->GetWorld(), nullptr);
    Repaint();
    EXPECT_EQ(Pixel(141, 61), background);
}

TEST_F(GWorldButtonTest, IntoAWorldOnlyWhatLiesInsideTheWorldIsCopied) {
    TGWorldButton* button = MakeButton({26, 10}); // columns 26..35 of a 32-wide world
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, 32, 32};
    NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0);
    ASSERT_NE(world, nullptr);
    // A uniform 7, an index the strip does not contain, makes each pixel the button writes stand
    // out.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) *world->dib->PixelAddress(x, y) = 7;
    button->SetValue(1, false);
    SetGWorld(world, nullptr);
    Rect extent;
    button->GetExtent(extent);
    button->Draw(extent);
    // The world must stop being the current drawing target before it is disposed of at the end of
    // the test.
    SetGWorld(nullptr, nullptr);
    // The button keeps its window position inside the world, so its top-left pixel lands at (26,
    // 10) and not at (0, 0). Of its ten columns the first six fit, 26 to 31, and its rows are 10
    // to 19.
    EXPECT_EQ(*world->dib->PixelAddress(26, 10), 42);
    EXPECT_EQ(*world->dib->PixelAddress(31, 19), 41);
    EXPECT_EQ(*world->dib->PixelAddress(31, 20), 7) << "below the button";
    EXPECT_EQ(*world->dib->PixelAddress(25, 12), 7) << "left of the button";
    DisposeGWorld(world);
}

// --- colour-keyed and captioned buttons -----------------------------------------------------

// An 8-bit picture entered in the fixture's picture cache; its pixel (x, y), counted from
// the image's top, is value(x, y).
template <class Fn> void AddPicture(TResourceMgr& mgr, std::int16_t id, int width, int height, Fn value) {
    auto* dib = new CDib(width, height, 8);
    // An ASSERT leaves only this helper. The calling test goes on without the picture, though it
    // is already marked as failed.
    ASSERT_TRUE(dib->MakeDibSection());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) *dib->PixelAddress(x, y) = static_cast<std::uint8_t>(value(x, y));
    mgr.AddPicture(id, dib);
}

class CaptionButtonTest : public GWorldButtonTest {};

TEST_F(CaptionButtonTest, AColourKeyButtonShowsTheBackgroundPictureThroughItsKeyAndIsCutToItsWindow) {
    // The window's background 'main': 40 x 40, index 60 left of x = 20, 61 right of it.
    AddPicture(fMgr, 800, 40, 40, [](int x, int) { return x < 20 ? 60 : 61; });
    // The button, 16 x 16: its left half the key, its right half 70 (pressed: 71).
    AddPicture(fMgr, 810, 16, 16, [](int x, int) { return x < 8 ? 16 : 70; });
    AddPicture(fMgr, 811, 16, 16, [](int x, int) { return x < 8 ? 16 : 71; });
    auto* main = new TPicture;
    main->IPicture(fWindow, {0, 0}, {40, 40}, 0, 0, 800);
    main->SetId(IdOf("main"));
    Repaint();
    // Sampled before the buttons are made, so the later comparison shows whether one of them
    // painted past the window.
    const std::uint8_t beside = Pixel(400, 60); // just right of the window
    // One button over the background's right edge, one over the window's right edge.
    auto* inside = new TColorKeyButton;
    // This one covers window columns 34 to 49. Its key half is 34 to 41 and the background picture
    // ends at 39, so the background shows at screen x 134 to 139, and the button's own pixels
    // start at 142.
    inside->IPicture(fWindow, {34, 10}, {16, 16}, 0, 0, 810);
    auto* edge = new TColorKeyButton;
    // Columns 290 to 305 of a window 300 wide: screen x 390 to 405, of which only 390 to 399 may
    // be drawn. The button's own half starts at 398, so 399 is its last visible column.
    edge->IPicture(fWindow, {290, 10}, {16, 16}, 0, 0, 810);
    Repaint();

    EXPECT_EQ(Pixel(134, 60), 61) << "the background's own pixel under the key";
    EXPECT_EQ(Pixel(139, 75), 61);
    EXPECT_EQ(Pixel(142, 60), 70) << "the button's own pixel";
    EXPECT_EQ(Pixel(149, 75), 70);
    EXPECT_EQ(Pixel(399, 60), 70) << "what lies inside the window is drawn";
    EXPECT_EQ(Pixel(400, 60), beside) << "and nothing beyond it";
    EXPECT_EQ(Pixel(405, 75), beside);

    fLog.clear();
    // The second argument is false and no Repaint follows, yet the screen must already have
    // changed. The strip buttons above are repainted explicitly after the same call.
    inside->SetValue(1, false);
    EXPECT_EQ(inside->GetPictureId(), 811);
    EXPECT_EQ(Pixel(142, 60), 71) << "pressed, painted at once";
    EXPECT_EQ(Pixel(134, 60), 61);
    inside->SetValue(0, false);
    EXPECT_EQ(inside->GetPictureId(), 810);
    EXPECT_TRUE(fSound.fPlayed.empty());
    // Window x = 44 is button column 10, in the half with its own pixels and not in the key.
    ClickAt({44, 15});
    EXPECT_TRUE(fSound.fPlayed.empty()) << "no click sound";
    EXPECT_EQ(inside->GetPictureId(), 810);
}

TEST_F(CaptionButtonTest, ACaptionIsCentredAndMovesOnePixelRightAndDownWhilePressed) {
    AddPicture(fMgr, 820, 100, 30, [](int, int) { return 50; });
    AddPicture(fMgr, 821, 100, 30, [](int, int) { return 51; });
    auto* button = new TTextPictureButton;
    button->ITextPictureButton(fWindow, {10, 10}, {100, 30}, 820, "Go", 12, 100, 101);
    const TextStyle style = MakeTextStyle(0, 12, 100);
    // With no font file nothing would be drawn, and there would be no caption to measure.
    if (GetStyleFont(&style).file().empty()) GTEST_SKIP() << "no font for the caption";

    // The caption's pixels (index 100) on the canvas: their leftmost, rightmost and top.
    struct Extent {
        // These start values lie outside the button, so the first matching pixel replaces them. If
        // none matches, right stays at -1, which the ASSERT_GE below catches.
        int left = 1000, right = -1, top = 1000;
    };
    auto caption = [&] {
        Extent e;
        // Scans the screen area of the button, 100 x 30 from (110, 60), and records positions
        // relative to its corner, so two scans can be compared directly.
        for (int y = 60; y < 90; ++y)
            for (int x = 110; x < 210; ++x)
                if (Pixel(x, y) == 100) {
                    e.left = std::min(e.left, x - 110);
                    e.right = std::max(e.right, x - 110);
                    e.top = std::min(e.top, y - 60);
                }
        return e;
    };
    Repaint();
    const Extent released = caption();
    ASSERT_GE(released.right, 0) << "a caption is drawn";
    // The 1 counts the last pixel's full width: a caption from 40 to 59 gives (40 + 59 + 1) / 2 =
    // 50. Two pixels of slack allow for the shape of the letters.
    EXPECT_NEAR((released.left + released.right + 1) / 2.0, 50.0, 2.0) << "centred on x = 50";
    EXPECT_EQ(Pixel(111, 61), 50) << "over the released picture";
    // The shadow (index 101) lies one pixel right and down of the caption.
    bool shadowed = false;
    // The scan stops one column short of the right edge, so that the neighbour at x + 1 is still
    // inside the button. The first match ends both loops.
    for (int y = 60; y < 90 && !shadowed; ++y)
        for (int x = 110; x < 209 && !shadowed; ++x)
            shadowed = Pixel(x, y) == 100 && Pixel(x + 1, y + 1) == 101;
    EXPECT_TRUE(shadowed);

    button->SetValue(1, false);
    Repaint();
    const Extent pressed = caption();
    // Both edges and the top must move by exactly one, so the caption is shifted and not stretched
    // or redrawn in another size.
    EXPECT_EQ(pressed.left, released.left + 1);
    EXPECT_EQ(pressed.right, released.right + 1);
    EXPECT_EQ(pressed.top, released.top + 1);
    EXPECT_EQ(Pixel(111, 61), 51) << "over the pressed picture";
}

// --- toggles ------------------------------------------------------------------------------

// A cluster at (10, 10) of three toggles 40 x 30, 50 apart, all off (hidden).
class ToggleTest : public PictureButtonTest {
protected:
    // Refuses every toggle while `fRefuse` is set.
    class TRefusingCluster : public TUberCluster {
    public:
        bool CanTurnOn() override { return !fRefuse; }
        bool fRefuse = false;
    };

    // T has to derive from TToggleButton, since the toggles are kept as such. They get pictures
    // 500, 510 and 520 and the ids 'toga', 'togb' and 'togc', in the order that ClickToggle's
    // index follows.
    template <class T> void MakeToggles() {
        fCluster = new TRefusingCluster;
        fCluster->IView(0, fWindow, {10, 10}, {200, 40}, 0, 0, 1);
        for (int i = 0; i < 3; ++i) {
            T* toggle = Make<T>(static_cast<std::int16_t>(500 + 10 * i), fCluster, {50 * i, 0});
            toggle->SetId(IdOf(std::string("tog") + static_cast<char>('a' + i)));
            // A toggle that is shown counts as on, so hiding all three here is what makes them
            // start off.
            toggle->SetShown(false, false);
            fToggles.push_back(toggle);
        }
    }
    std::vector<bool> States() const {
        std::vector<bool> states;
        for (TToggleButton* t : fToggles) states.push_back(t->IsOn());
        return states;
    }
    // Five pixels into toggle i: the cluster's origin plus 50 per toggle, so i = 2 gives (115,
    // 15).
    void ClickToggle(int i) { ClickAt({10 + 50 * i + 5, 10 + 5}); }
    // Whether a toggle told of turning on or off (103, 104).
    static bool Announced(const Log& log) {
        // Searches the log instead of requiring it to be empty, because a click may log other
        // events without any toggle having changed.
        return std::find(log.begin(), log.end(), "window:103") != log.end() ||
               std::find(log.begin(), log.end(), "window:104") != log.end();
    }

    TRefusingCluster* fCluster = nullptr;
    std::vector<TToggleButton*> fToggles;
};

TEST_F(ToggleTest, AClickTurnsAToggleOverAndTurningOneOnTurnsTheOthersOff) {
    MakeToggles<TToggleButton>();
    fLog.clear();
    ClickToggle(0);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(fLog, (Log{"window:104"}));
    ClickToggle(2);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(fCluster->GetSelectedId(), IdOf("togc"));
    // The click before this turned one toggle off and another on, so its entries are dropped to
    // leave only those of the coming turn-off.
    fLog.clear();
    ClickToggle(2);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(fLog, (Log{"window:103"}));
    EXPECT_TRUE(fSound.fPlayed.empty()) << "toggles are silent";

    // A refused toggle stays off; a disabled one is not handled by the toggle.
    fCluster->fRefuse = true;
    fLog.clear();
    ClickToggle(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    fCluster->fRefuse = false;
    fToggles[1]->SetEnable(false, false);
    ClickToggle(1);
    EXPECT_FALSE(fToggles[1]->IsOn());
    // The log was not cleared between the refused click and the one on the disabled toggle, so
    // this single check covers both.
    EXPECT_FALSE(Announced(fLog)) << "neither click announced a change";

    // On while visible: a hidden cluster hides its toggles' state too.
    fToggles[0]->SetOn(true, false);
    EXPECT_TRUE(fToggles[0]->IsOn());
    fCluster->SetShown(false, false);
    // Nothing was done to the toggle itself: IsOn also depends on the cluster around it being
    // visible.
    EXPECT_FALSE(fToggles[0]->IsOn());
}

TEST_F(ToggleTest, APictureRadioButtonTurnsOnButNeverOffAndSwapsItsPictureWhenDisabled) {
    MakeToggles<TPictureRadioButton>();
    ClickToggle(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    fLog.clear();
    ClickToggle(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false})) << "a click never turns it off";
    EXPECT_FALSE(Announced(fLog));

    // The cast holds because MakeToggles was called with TPictureRadioButton. This is the third
    // toggle, whose picture is 500 + 10 * 2 = 520.
    auto* radio = static_cast<TPictureRadioButton*>(fToggles[2]);
    radio->SetEnable(false, false);
    EXPECT_EQ(radio->GetPictureId(), 520) << "no second picture: no swap";
    // Enabled again first, because the swap happens only on a change of state. Disabling it a
    // second time would be no change, and the number about to be set in fRefCon would not be used.
    radio->SetEnable(true, false);
    radio->fRefCon = 521;
    radio->SetEnable(false, false);
    EXPECT_EQ(radio->GetPictureId(), 521);
    EXPECT_EQ(radio->fRefCon, 520);
    EXPECT_TRUE(radio->IsShown()) << "a disabled radio shows its second picture";
    radio->SetEnable(false, false);
    EXPECT_EQ(radio->GetPictureId(), 521) << "no change of state: no swap";
    // The radio is visible at this moment only because it is disabled, so the check asks the
    // cluster, where 'togb' is still the choice from the first click.
    radio->SetOn(true, false);
    EXPECT_EQ(fCluster->GetSelectedId(), IdOf("togb")) << "a disabled radio does not turn on";
    // Enabling swaps 521 back to 520 and hides the radio again, since it was never turned on.
    radio->SetEnable(true, false);
    EXPECT_EQ(radio->GetPictureId(), 520);
    EXPECT_FALSE(radio->IsShown());
}

} // namespace

} // namespace picture_button_test
