#include "port/plat/Hosts.h"
#include "support/plat/ScopedHeadless.h"
#include "support/plat/ScopedHosts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace plat {
namespace {

using pixel::Rect;
using pixel::Region;

// Records what a host reports: input (kind, host, client coordinates, key), paints
// (host and clip) and destruction.
struct RecordingSink : HostSink {
    struct Paint {
        HostId host;
        Region clip;
    };
    void onHostInput(const InputEvent& e) override {
        inputs.push_back(e);
        if (onInput) onInput(e);
    }
    void onHostPaint(HostId host, const Region& clip) override { paints.push_back({host, clip}); }
    void onHostDestroyed(HostId host) override { destroyed.push_back(host); }

    std::vector<InputEvent> inputs;
    std::vector<Paint> paints;
    std::vector<HostId> destroyed;
    std::function<void(const InputEvent&)> onInput;
};

class HostsTest : public ::testing::Test {
protected:
    HostsTest() { hosts.setMainSink(&mainSink); }

    HostId Make(Rect client, bool onTop = false, FrameInsets insets = {}, RecordingSink* sink = nullptr) {
        HostOptions options;
        options.client = client;
        options.insets = insets;
        options.alwaysOnTop = onTop;
        options.sink = sink ? sink : &sink_;
        return hosts.create(options);
    }
    HostId MakeShown(Rect client, bool onTop = false, FrameInsets insets = {}, RecordingSink* sink = nullptr) {
        HostId id = Make(client, onTop, insets, sink);
        hosts.show(id, true);
        return id;
    }
    void Push(InputEvent e) { headless.backend().pushInput(std::move(e)); }
    void Clear() {
        headless.drain();
        sink_.inputs.clear();
        sink_.paints.clear();
        mainSink.inputs.clear();
        mainSink.paints.clear();
    }

    ScopedHeadless headless;
    ScopedHosts scoped{headless.loop()};
    HostManager& hosts = scoped.manager();
    RecordingSink mainSink;
    RecordingSink sink_;
};

// --- z-order and hit testing -------------------------------------------------------------

TEST_F(HostsTest, NewHostsGoToTheFrontOfTheirClassAndAlwaysOnTopStaysInFront) {
    HostId a = Make({0, 0, 10, 10});
    HostId t = Make({0, 0, 10, 10}, true);
    HostId b = Make({0, 0, 10, 10});
    EXPECT_EQ(hosts.zOrder(), (std::vector<HostId>{a, b, t}));

    hosts.bringToTop(a);
    EXPECT_EQ(hosts.zOrder(), (std::vector<HostId>{b, a, t}));

    // Raising an ordinary host never puts it in front of an always-on-top one; changing
    // the class moves the host to the front of the new class.
    hosts.setAlwaysOnTop(b, true);
    EXPECT_EQ(hosts.zOrder(), (std::vector<HostId>{a, t, b}));
    hosts.setAlwaysOnTop(t, false);
    EXPECT_EQ(hosts.zOrder(), (std::vector<HostId>{a, t, b}));
    hosts.bringToTop(a);
    EXPECT_EQ(hosts.zOrder(), (std::vector<HostId>{t, a, b}));
}

TEST_F(HostsTest, HitTestFindsTheFrontMostVisibleFrameElseTheGameView) {
    // back: 100..300 with a 5-pixel border and a 20-pixel caption; front: 200..400.
    HostId back = MakeShown({100, 100, 300, 300}, false, FrameInsets{5, 20, 5, 5});
    HostId front = MakeShown({200, 200, 400, 400});
    HostId hidden = Make({0, 0, 640, 480}, true);
    HostId floating = MakeShown({380, 380, 420, 420}, true);
    hosts.bringToTop(back); // an ordinary host cannot pass the floating one

    struct Case {
        pixel::Point p;
        HostId expected;
    };
    const Case cases[] = {
        {{150, 150}, back},      {{150, 85}, back},       // client area, then caption
        {{95, 150}, back},       {{94, 150}, kMainHost},  // left border, just outside it
        {{250, 250}, back},      {{305, 305}, front},     // overlap goes to the raised host
        {{350, 350}, front},     {{400, 400}, floating},  {{419, 419}, floating},
        {{420, 420}, kMainHost}, {{10, 10}, kMainHost},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hosts.hitTest(c.p), c.expected) << c.p.x << "," << c.p.y;
    }
    EXPECT_TRUE(hosts.exists(hidden));
}

// --- input routing -----------------------------------------------------------------------

TEST_F(HostsTest, MouseEventsReachTheHostUnderThePointInClientCoordinates) {
    RecordingSink other;
    HostId a = MakeShown({100, 50, 300, 250}, false, FrameInsets{2, 18, 2, 2});
    HostId b = MakeShown({400, 300, 500, 400}, false, {}, &other);
    Clear();
    Push(InputEvent::Mouse(InputKind::MouseDown, 110, 40)); // a's caption
    Push(InputEvent::Mouse(InputKind::MouseUp, 450, 350));  // b
    Push(InputEvent::Mouse(InputKind::MouseMove, 5, 5));    // the game view
    headless.drain();

    ASSERT_EQ(sink_.inputs.size(), 1u);
    EXPECT_EQ(sink_.inputs[0].host, a);
    EXPECT_EQ(sink_.inputs[0].x, 10);
    EXPECT_EQ(sink_.inputs[0].y, -10);
    ASSERT_EQ(other.inputs.size(), 1u);
    EXPECT_EQ(other.inputs[0].host, b);
    EXPECT_EQ(other.inputs[0].x, 50);
    EXPECT_EQ(other.inputs[0].y, 50);
    ASSERT_EQ(mainSink.inputs.size(), 1u);
    EXPECT_EQ(mainSink.inputs[0].host, kMainHost);
    EXPECT_EQ(mainSink.inputs[0].x, 5);
}

TEST_F(HostsTest, CaptureTakesEveryMouseEventUntilReleased) {
    HostId a = MakeShown({100, 100, 200, 200});
    Clear();
    hosts.setCapture(a);
    Push(InputEvent::Mouse(InputKind::MouseMove, 10, 20));
    headless.drain();
    ASSERT_EQ(sink_.inputs.size(), 1u);
    EXPECT_EQ(sink_.inputs[0].x, -90);
    EXPECT_EQ(sink_.inputs[0].y, -80);

    hosts.releaseCapture();
    Push(InputEvent::Mouse(InputKind::MouseMove, 10, 20));
    headless.drain();
    EXPECT_EQ(sink_.inputs.size(), 1u);
    EXPECT_EQ(mainSink.inputs.size(), 1u);
}

TEST_F(HostsTest, ModalHostKeepsInputFromEveryOtherHost) {
    RecordingSink other;
    HostId under = MakeShown({0, 0, 640, 480}, false, {}, &other);
    HostId dialog = MakeShown({200, 200, 300, 300});
    HostId floating = MakeShown({0, 0, 50, 50}, true, {}, &other);
    Clear();
    hosts.setFocus(under);
    hosts.beginModal(dialog);
    Push(InputEvent::Mouse(InputKind::MouseDown, 10, 10));   // floating: dropped
    Push(InputEvent::Mouse(InputKind::MouseDown, 100, 100)); // under: dropped
    Push(InputEvent::Mouse(InputKind::MouseDown, 250, 250)); // the dialog
    Push(InputEvent::Key(InputKind::KeyDown, kVkReturn));    // the dialog, whatever the focus
    headless.drain();
    EXPECT_TRUE(other.inputs.empty());
    ASSERT_EQ(sink_.inputs.size(), 2u);
    EXPECT_EQ(sink_.inputs[1].kind, InputKind::KeyDown);
    EXPECT_EQ(sink_.inputs[1].host, dialog);

    hosts.endModal(dialog);
    EXPECT_EQ(hosts.modal(), kNoHost);
    Push(InputEvent::Mouse(InputKind::MouseDown, 10, 10));
    headless.drain();
    ASSERT_EQ(other.inputs.size(), 1u);
    EXPECT_EQ(other.inputs[0].host, floating);
}

// A press on one host captures the mouse; a modal host posed before the release (the game
// answered the press by posing a window) takes the clicks all the same, or it would wait
// for them forever.
TEST_F(HostsTest, AModalHostEndsAnotherHostsCapture) {
    RecordingSink other;
    HostId under = MakeShown({0, 0, 640, 480}, false, {}, &other);
    HostId dialog = MakeShown({200, 200, 300, 300});
    Clear();
    hosts.setCapture(under);
    hosts.beginModal(dialog);
    EXPECT_EQ(hosts.capture(), kNoHost);
    Push(InputEvent::Mouse(InputKind::MouseUp, 100, 100));   // the press's release: dropped
    Push(InputEvent::Mouse(InputKind::MouseDown, 250, 250)); // the dialog's button
    Push(InputEvent::Mouse(InputKind::MouseUp, 250, 250));
    headless.drain();
    EXPECT_TRUE(other.inputs.empty());
    ASSERT_EQ(sink_.inputs.size(), 2u);
    EXPECT_EQ(sink_.inputs[0].host, dialog);
    EXPECT_EQ(sink_.inputs[1].kind, InputKind::MouseUp);

    // The modal host's own capture (a press on its button) stays while it is modal.
    hosts.setCapture(dialog);
    hosts.beginModal(dialog);
    EXPECT_EQ(hosts.capture(), dialog);
    hosts.endModal(dialog);
    hosts.endModal(dialog);
}

// A modal host under an always-on-top one (a floating window left open) comes in front of
// it while modal: a click on the part the floating window covered reaches the modal host,
// which is painted over it; when the modal state ends the floating window is in front again.
TEST_F(HostsTest, AModalHostStandsInFrontOfAlwaysOnTopHostsWhileModal) {
    RecordingSink other;
    HostId floating = MakeShown({100, 100, 300, 300}, true, {}, &other);
    HostId dialog = MakeShown({200, 200, 400, 400});
    HostId nested = MakeShown({210, 210, 260, 260});
    ASSERT_EQ(hosts.hitTest({250, 250}), floating);
    Clear();
    hosts.beginModal(dialog);
    EXPECT_EQ(hosts.hitTest({250, 250}), dialog) << "the dialog's covered part";
    EXPECT_EQ(hosts.zOrder().back(), dialog);
    EXPECT_TRUE(hosts.visibleRegion(dialog).contains({280, 280})) << "painted over the floating window";
    Push(InputEvent::Mouse(InputKind::MouseDown, 250, 250));
    headless.drain();
    ASSERT_EQ(sink_.inputs.size(), 1u);
    EXPECT_EQ(sink_.inputs[0].host, dialog);
    EXPECT_TRUE(other.inputs.empty());
    // A nested modal host comes in front of the first; ended, the first stays in front.
    hosts.beginModal(nested);
    EXPECT_EQ(hosts.hitTest({220, 220}), nested);
    hosts.endModal(nested);
    EXPECT_EQ(hosts.hitTest({250, 250}), dialog) << "the outer dialog is still modal";
    EXPECT_NE(hosts.hitTest({220, 220}), nested) << "the nested host went back into its class";

    hosts.endModal(dialog);
    EXPECT_EQ(hosts.hitTest({250, 250}), floating) << "in front again once the dialog is not modal";
    EXPECT_EQ(hosts.hitTest({350, 350}), dialog);
    const std::vector<HostId> order = hosts.zOrder();
    EXPECT_EQ(order.back(), floating);
}

TEST_F(HostsTest, KeysGoToTheFocusHostWhichFollowsShowPressAndDisappearance) {
    RecordingSink other;
    HostId a = MakeShown({0, 0, 100, 100});
    HostId b = MakeShown({200, 200, 300, 300}, false, {}, &other);
    EXPECT_EQ(hosts.focus(), b); // shown last
    Clear();

    Push(InputEvent::Mouse(InputKind::MouseDown, 50, 50)); // pressing a focuses it
    Push(InputEvent::Key(InputKind::KeyDown, kVkEscape));
    headless.drain();
    EXPECT_EQ(hosts.focus(), a);
    ASSERT_EQ(sink_.inputs.size(), 2u);
    EXPECT_EQ(sink_.inputs[1].key, kVkEscape);

    hosts.show(a, false); // the focus passes to the front-most visible host
    EXPECT_EQ(hosts.focus(), b);
    hosts.destroy(b);
    EXPECT_EQ(hosts.focus(), kMainHost);
    Push(InputEvent::Key(InputKind::KeyDown, kVkReturn));
    headless.drain();
    ASSERT_EQ(mainSink.inputs.size(), 1u);
    EXPECT_EQ(mainSink.inputs[0].key, kVkReturn);
}

TEST_F(HostsTest, CloseRequestGoesToTheHostItNames) {
    HostId a = MakeShown({0, 0, 100, 100});
    Clear();
    Push(InputEvent::Close(a));
    Push(InputEvent::Close(kMainHost));
    Push(InputEvent::Close(a + 100)); // no such host: dropped
    headless.drain();
    ASSERT_EQ(sink_.inputs.size(), 1u);
    EXPECT_EQ(sink_.inputs[0].kind, InputKind::CloseRequest);
    ASSERT_EQ(mainSink.inputs.size(), 1u);
}

// --- painting ----------------------------------------------------------------------------

TEST_F(HostsTest, PaintComesFromTheLoopOnceClippedToWhatIsNotCovered) {
    HostId back = MakeShown({100, 100, 300, 300});
    MakeShown({200, 100, 400, 300}, false, {}, &mainSink); // covers back's right half
    Clear();

    hosts.invalidate(back, {0, 0, 150, 50});
    hosts.invalidate(back, {0, 0, 10, 10}); // one paint, not two
    EXPECT_TRUE(sink_.paints.empty());      // nothing before the loop runs
    headless.drain();
    ASSERT_EQ(sink_.paints.size(), 1u);
    EXPECT_EQ(sink_.paints[0].host, back);
    EXPECT_EQ(sink_.paints[0].clip, Region(Rect{100, 100, 200, 150}));
    EXPECT_TRUE(hosts.updateRegion(back).isEmpty());
}

TEST_F(HostsTest, HiddenHostsDoNotPaintAndShowingPaintsTheWholeFrame) {
    HostId a = Make({10, 30, 110, 130}, false, FrameInsets{1, 20, 1, 1});
    hosts.invalidate(a, {0, 0, 50, 50});
    headless.drain();
    EXPECT_TRUE(sink_.paints.empty());

    hosts.show(a, true);
    headless.drain();
    ASSERT_EQ(sink_.paints.size(), 1u);
    EXPECT_EQ(sink_.paints[0].clip, Region(Rect{9, 10, 111, 131}));
}

TEST_F(HostsTest, HidingMovingOrDestroyingRepaintsWhatIsUncoveredBehind) {
    RecordingSink backSink;
    HostId back = MakeShown({0, 0, 300, 300}, false, {}, &backSink);
    HostId a = MakeShown({200, 200, 400, 400});
    Clear();
    backSink.paints.clear();

    hosts.show(a, false);
    headless.drain();
    ASSERT_EQ(backSink.paints.size(), 1u);
    EXPECT_EQ(backSink.paints[0].clip, Region(Rect{200, 200, 300, 300}));
    ASSERT_EQ(mainSink.paints.size(), 1u);
    Region expectedMain(Rect{200, 200, 400, 400});
    expectedMain.subtract(Region(Rect{200, 200, 300, 300}));
    EXPECT_EQ(mainSink.paints[0].clip, expectedMain);

    hosts.show(a, true);
    Clear();
    backSink.paints.clear();
    hosts.setClientRect(a, {500, 400, 600, 480});
    headless.drain();
    ASSERT_EQ(backSink.paints.size(), 1u);
    ASSERT_EQ(sink_.paints.size(), 1u);
    EXPECT_EQ(sink_.paints[0].clip, Region(Rect{500, 400, 600, 480}));

    backSink.paints.clear();
    hosts.destroy(back);
    headless.drain();
    EXPECT_TRUE(backSink.paints.empty());
    EXPECT_EQ(mainSink.paints.back().clip, Region(Rect{0, 0, 300, 300}));
}

TEST_F(HostsTest, UpdatePaintsAtOnceAndValidateWithdrawsTheRequest) {
    HostId a = MakeShown({0, 0, 100, 100});
    Clear();
    hosts.invalidate(a, {0, 0, 20, 20});
    hosts.update(a);
    ASSERT_EQ(sink_.paints.size(), 1u);
    headless.drain(); // the loop's request went with it
    EXPECT_EQ(sink_.paints.size(), 1u);

    hosts.invalidate(a, {0, 0, 20, 20});
    hosts.validate(a, {0, 0, 20, 10});
    EXPECT_EQ(hosts.updateRegion(a), Region(Rect{0, 10, 20, 20}));
    hosts.validate(a, {0, 0, 100, 100});
    headless.drain();
    EXPECT_EQ(sink_.paints.size(), 1u);
}

// --- lifetime ----------------------------------------------------------------------------

TEST_F(HostsTest, DestroyIsIdempotentAndTellsTheSinkOnce) {
    HostId a = MakeShown({0, 0, 100, 100});
    hosts.setCapture(a);
    hosts.beginModal(a);
    hosts.invalidate(a, {0, 0, 10, 10});

    EXPECT_TRUE(hosts.destroy(a));
    EXPECT_FALSE(hosts.destroy(a));
    EXPECT_FALSE(hosts.destroy(kMainHost));
    EXPECT_FALSE(hosts.exists(a));
    EXPECT_EQ(sink_.destroyed, (std::vector<HostId>{a}));
    EXPECT_EQ(hosts.capture(), kNoHost);
    EXPECT_EQ(hosts.modal(), kNoHost);
    Clear();
    EXPECT_TRUE(sink_.paints.empty()); // its pending paint was withdrawn

    // A new host never takes a destroyed host's id.
    EXPECT_NE(Make({0, 0, 1, 1}), a);
}

TEST_F(HostsTest, SinkMayDestroyItsHostWhileHandlingInput) {
    HostId a = MakeShown({0, 0, 100, 100});
    sink_.onInput = [&](const InputEvent& e) {
        EXPECT_TRUE(hosts.destroy(e.host));
        EXPECT_FALSE(hosts.destroy(e.host));
    };
    Push(InputEvent::Close(a));
    headless.drain();
    EXPECT_FALSE(hosts.exists(a));
    EXPECT_EQ(sink_.destroyed.size(), 1u);
}

} // namespace
} // namespace plat
