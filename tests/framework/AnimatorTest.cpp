#include "framework/Animator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "EventTestSupport.h"
#include "FrameworkTestSupport.h"
#include "MemoryStreamSupport.h"
#include "framework/Animation.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "framework/View.h"
#include "framework/WorldMaker.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "port/pixel/Surface.h"
#include "port/plat/Clock.h"

namespace animator_test {

namespace {

// Runs after the animator in every idle pass (it is installed before the animator, which
// goes in front of it) and calls `fAfterStep` once per animator step.
class TStepProbe : public TEventHandler {
public:
    TStepProbe() { SetIdleFrequency(TAnimator::kInstalledFrequency); }
    std::int32_t DoIdle(std::int32_t phase) override {
        if (phase == 1) {
            ++fSteps;
            if (fAfterStep) fAfterStep();
        }
        return 0;
    }
    int fSteps = 0;
    std::function<void()> fAfterStep;
};

// An installed animator on the headless loop's virtual clock, made as the game makes it.
class AnimatorTest : public ApplicationFixture {
protected:
    AnimatorTest() {
        fApp.InstallCohandler(&fProbe, 1);
        fAnimator = new TAnimator;
        fAnimator->IAnimator(kNeverIdle);
        fAnimator->Install();
        gAnimator = fAnimator;
    }
    ~AnimatorTest() override {
        fApp.InstallCohandler(&fProbe, 0);
        if (fAnimator) fAnimator->Free();
        gAnimator = nullptr;
    }

    // Runs the loop until the animator has made `steps` more steps.
    void RunSteps(int steps) {
        const int until = fProbe.fSteps + steps;
        Loop().runUntil([&] { return fProbe.fSteps >= until; });
    }

    RecordedBoxes fBoxes;
    TStepProbe fProbe;
    TAnimator* fAnimator = nullptr;
};

TEST_F(AnimatorTest, AnInstalledAnimatorStepsEveryTwoTicksAndFreesWhatItOwns) {
    EXPECT_EQ(fAnimator->GetIdleFrequency(), 2);
    ASSERT_NE(fAnimator->GetSpriteWorld(), nullptr);
    EXPECT_EQ(fAnimator->GetSpriteWorld()->portBits.bounds.width(), 128);
    EXPECT_EQ(fAnimator->GetSpriteWorld()->portBits.bounds.height(), 128);
    std::vector<std::uint64_t> times;
    fProbe.fAfterStep = [&] { times.push_back(plat::NowMs()); };
    RunSteps(3);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{32, 64, 96}));

    // Freed, it leaves the cohandlers (the probe alone is idled) with its animations.
    auto* animation = new TAnimation;
    animation->Init(nullptr, {0, 0, 8, 8}, 2, 500, 1, 7);
    fAnimator->AddAnimation(animation);
    fAnimator->Free();
    fAnimator = nullptr;
    EXPECT_EQ(gAnimator, nullptr);
    RunSteps(2);
    EXPECT_EQ(times.size(), 5u);
}

TEST_F(AnimatorTest, EachCivilianKindStepsThroughItsCycleAtItsRate) {
    struct Kind {
        std::int16_t kind;
        std::int16_t base;
        int ticksPerFrame;
        std::vector<std::int16_t> offsets; // one cycle
    };
    const Kind kinds[] = {
        {0, 14000, 5, {0, 1, 2, 3, 4, 0, 0, 0, 0}}, {1, 14005, 15, {0, 1, 2, 3, 1, 1, 1}},
        {2, 14011, 10, {0, 1}},                     {3, 14015, 7, {0, 1, 2, 3, 0}},
        {4, 14021, 15, {0, 1, 2, 1, 1, 1}},         {6, 14030, 7, {0, 1, 2, 1, 0}},
        {7, 14035, 10, {0, 0, 0, 1, 0, 0, 1, 2, 0}}, {8, 14040, 10, {0, 1, 0, 1, 0}},
    };
    for (const Kind& k : kinds) {
        auto* civ = new TCivAnimation2;
        civ->Init(nullptr, {0, 0, 64, 64}, k.kind, 100 + k.kind);
        fAnimator->AddAnimation(civ);
        EXPECT_EQ(civ->GetBaseId(), k.base) << k.kind;
        // The frame and when it last changed, after every step, over one cycle and a frame.
        std::vector<std::int16_t> shown;
        std::vector<std::uint64_t> changes;
        std::int16_t last = civ->GetFrame();
        fProbe.fAfterStep = [&] {
            if (civ->GetFrame() == last) return;
            last = civ->GetFrame();
            changes.push_back(plat::NowMs());
            shown.push_back(TCivAnimation2::PictureOffset(k.kind, last));
        };
        const std::uint64_t start = plat::NowMs();
        const int cycle = static_cast<int>(k.offsets.size());
        RunSteps(k.ticksPerFrame * (cycle + 1));
        fProbe.fAfterStep = nullptr;

        std::vector<std::int16_t> expected(k.offsets.begin() + 1, k.offsets.end());
        expected.push_back(k.offsets[0]);
        expected.push_back(k.offsets[1]);
        EXPECT_EQ(shown, expected) << "kind " << k.kind;
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.front() - start, 32u * static_cast<std::uint64_t>(k.ticksPerFrame))
            << "kind " << k.kind << ": one frame per rate steps of 32 ms";
        fAnimator->RemoveAnimation(100 + k.kind);
    }
}

TEST_F(AnimatorTest, TheRestingKindFallsBackFromItsSecondFrameAboutHalfTheTime) {
    SeedGameRandom(12345);
    auto* civ = new TCivAnimation2;
    civ->Init(nullptr, {0, 0, 64, 64}, 5, 1);
    fAnimator->AddAnimation(civ);
    EXPECT_EQ(civ->GetBaseId(), 14026);
    int onSecond = 0;
    fProbe.fAfterStep = [&] { onSecond += civ->GetFrame() == 1 ? 1 : 0; };
    const int rounds = 200;
    RunSteps(15 * rounds);
    // Frame 1 lasts 15 steps each time it is reached; it is reached on about half of the
    // rate steps spent on frame 0 (the others rest there).
    const int visits = onSecond / 15;
    EXPECT_GT(visits, rounds / 4);
    EXPECT_LT(visits, rounds * 3 / 4);
}

TEST_F(AnimatorTest, PlainOneTimeAndTickerAnimationsKeepTheirRules) {
    auto* plain = new TAnimation;
    plain->Init(nullptr, {0, 0, 8, 8}, 3, 500, 5, 1);
    auto* once = new TOneTimeAnimation;
    once->Init(nullptr, {0, 0, 8, 8}, 4, 600, 1, 2);
    fAnimator->AddAnimation(plain);
    fAnimator->AddAnimation(once);

    std::vector<std::int16_t> plainFrames;
    std::vector<std::int16_t> onceFrames;
    fProbe.fAfterStep = [&] {
        plainFrames.push_back(plain->GetFrame());
        onceFrames.push_back(once->GetFrame());
    };
    RunSteps(16);
    EXPECT_EQ(plainFrames, (std::vector<std::int16_t>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0, 0}))
        << "one frame per five steps, wrapping after the last";
    EXPECT_EQ(onceFrames, (std::vector<std::int16_t>{1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_TRUE(once->IsDone());
}

// A view that counts votes as the council does; at its third count it removes the first
// animation with key `fRemoveKey`, while the animator ticks.
class TCouncil : public TView, public ICouncilVoteCounter {
public:
    void CountNextVotes() override {
        if (++fCounted == 3 && gAnimator) gAnimator->RemoveAnimation(fRemoveKey);
    }
    int fCounted = 0;
    std::int32_t fRemoveKey = -1;
};

TEST_F(AnimatorTest, ATickerCountsVotesAtItsRate) {
    TCouncil council;
    auto* ticker = new TCouncilTickerAnimation;
    ticker->Init(&council, 5);
    fAnimator->AddAnimation(ticker);
    std::vector<int> counts;
    fProbe.fAfterStep = [&] { counts.push_back(council.fCounted); };
    RunSteps(10);
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2}));
}

TEST_F(AnimatorTest, AnAnimationMayRemoveItselfOrAnotherWhileTheAnimatorTicks) {
    // The ticker's key is 0 (its Init clears it): at its third count it removes itself.
    TCouncil council;
    council.fRemoveKey = 0;
    auto* ticker = new TCouncilTickerAnimation;
    ticker->Init(&council, 1);
    fAnimator->AddAnimation(ticker);
    auto* after = new TAnimation;
    after->Init(nullptr, {0, 0, 8, 8}, 100, 500, 1, 5);
    fAnimator->AddAnimation(after);
    RunSteps(5);
    EXPECT_EQ(council.fCounted, 3);
    EXPECT_EQ(fAnimator->FindAnimation(0), nullptr);
    EXPECT_EQ(fAnimator->CountAnimations(), 1);
    EXPECT_EQ(after->GetFrame(), 5) << "the one behind it kept ticking, in that pass too";

    // A ticker ahead of another removes the other in the same pass.
    TCouncil other;
    other.fRemoveKey = 5;
    auto* remover = new TCouncilTickerAnimation;
    remover->Init(&other, 1);
    fAnimator->RemoveAllAnimations();
    fAnimator->AddAnimation(remover);
    auto* victim = new TAnimation;
    victim->Init(nullptr, {0, 0, 8, 8}, 100, 500, 1, 5);
    fAnimator->AddAnimation(victim);
    RunSteps(3);
    EXPECT_EQ(fAnimator->FindAnimation(5), nullptr);
    EXPECT_EQ(fAnimator->CountAnimations(), 1);
}

TEST_F(AnimatorTest, RemovingByKeyTakesTheFirstAndScrollingDropsWhatLeavesTheVisibleArea) {
    auto make = [](std::int32_t key, const Rect& frame) {
        auto* animation = new TAnimation;
        animation->Init(nullptr, frame, 2, 500, 1, key);
        return animation;
    };
    TAnimation* first = make(1, {0, 0, 10, 10});
    TAnimation* second = make(1, {40, 0, 50, 10});
    fAnimator->AddAnimation(first);
    fAnimator->AddAnimation(second);
    fAnimator->RemoveAnimation(1);
    EXPECT_EQ(fAnimator->FindAnimation(1), second);
    fAnimator->RemoveAnimation(42); // none: nothing happens
    EXPECT_EQ(fAnimator->CountAnimations(), 1);

    // Visible area (0, 0, 100, 100), scrolled 32 to the left: a frame at 0..31 leaves it
    // (frames exclude their right edge); one at 32 still overlaps it by one pixel.
    fAnimator->RemoveAllAnimations();
    fAnimator->AddAnimation(make(10, {0, 0, 32, 10}));
    fAnimator->AddAnimation(make(11, {32, 0, 33, 10}));
    fAnimator->ScrollAnimations(-32, 0, {0, 0, 100, 100});
    EXPECT_EQ(fAnimator->FindAnimation(10), nullptr);
    ASSERT_NE(fAnimator->FindAnimation(11), nullptr);
    EXPECT_EQ(fAnimator->FindAnimation(11)->GetFrameRect(), (Rect{0, 0, 1, 10}));
    fAnimator->RemoveAllAnimations();
    EXPECT_EQ(fAnimator->CountAnimations(), 0);
}

// A map screen whose selection blinks.
class TBlinkingMap : public TView, public IBlinkingView {
public:
    bool HasSelection() override { return fSelected; }
    void BlinkSelection(std::int32_t phase) override { fPhases.push_back({phase, plat::NowMs()}); }
    bool fSelected = true;
    std::vector<std::pair<std::int32_t, std::uint64_t>> fPhases;
};

TEST_F(AnimatorTest, TheSelectionBlinksEveryFifteenthStepInAlternatePhases) {
    TBlinkingMap map;
    gBlinkPhase = 0;
    fAnimator->SetBlinkView(&map);
    RunSteps(45);
    EXPECT_EQ(map.fPhases, (std::vector<std::pair<std::int32_t, std::uint64_t>>{
                               {0, 15 * 32}, {1, 30 * 32}, {0, 45 * 32}}));
    map.fSelected = false;
    RunSteps(30);
    EXPECT_EQ(map.fPhases.size(), 3u) << "no selection, no blinking";
    fAnimator->SetBlinkView(nullptr);
}

// A still animator (no animation, nothing selected to blink) asks for no wake-up.
TEST_F(AnimatorTest, ItHasWorkThatFallsDueOnlyWhileSomethingMovesOrBlinks) {
    EXPECT_FALSE(fAnimator->HasTimedIdleWork());
    TBlinkingMap map;
    map.fSelected = false;
    fAnimator->SetBlinkView(&map);
    EXPECT_FALSE(fAnimator->HasTimedIdleWork());
    map.fSelected = true;
    EXPECT_TRUE(fAnimator->HasTimedIdleWork());
    fAnimator->SetBlinkView(nullptr);
    EXPECT_FALSE(fAnimator->HasTimedIdleWork());
    auto* animation = new TAnimation;
    animation->Init(nullptr, {0, 0, 8, 8}, 2, 500, 1, 7);
    fAnimator->AddAnimation(animation);
    EXPECT_TRUE(fAnimator->HasTimedIdleWork());
    fAnimator->RemoveAllAnimations();
    EXPECT_FALSE(fAnimator->HasTimedIdleWork());
}

// Alone (no other cohandler wants waking), the animator wakes the loop only for the steps
// on which something changes, and those come when they came with a wake-up every step:
// the selection blinks every fifteenth step and a ticker counts every seventh.
TEST_F(AnimatorTest, ItWakesTheLoopOnlyForTheStepsThatChangeSomething) {
    fApp.InstallCohandler(&fProbe, 0);
    TBlinkingMap map;
    gBlinkPhase = 0;
    fAnimator->SetBlinkView(&map);
    struct TCountingCouncil : TView, ICouncilVoteCounter {
        void CountNextVotes() override { fTimes.push_back(plat::NowMs()); }
        std::vector<std::uint64_t> fTimes;
    } council;
    auto* ticker = new TCouncilTickerAnimation;
    ticker->Init(&council, 7);
    fAnimator->AddAnimation(ticker);

    const std::uint64_t waits = Loop().waits();
    Loop().runUntil([&] { return map.fPhases.size() >= 3; });
    EXPECT_EQ(map.fPhases, (std::vector<std::pair<std::int32_t, std::uint64_t>>{
                               {0, 15 * 32}, {1, 30 * 32}, {0, 45 * 32}}));
    EXPECT_EQ(council.fTimes, (std::vector<std::uint64_t>{7 * 32, 14 * 32, 21 * 32, 28 * 32, 35 * 32, 42 * 32}));
    // One wait before each of the nine changes, not one before each of the 45 steps.
    EXPECT_EQ(Loop().waits() - waits, 9u);

    // A timer between two changes wakes the loop: the idle pass after it takes the steps
    // whose time has come, and the next count still comes on its step.
    struct Nudge : plat::TimerTarget {
        void onTimer(std::uint32_t id) override {
            fAt = plat::NowMs();
            plat::Loop().killTimer(this, id);
        }
        std::uint64_t fAt = 0;
    } nudge;
    council.fTimes.clear();
    Loop().setTimer(&nudge, 1, 3 * 32); // three steps on; the ticker counts on the fourth
    Loop().runUntil([&] { return council.fTimes.size() >= 1; });
    EXPECT_EQ(nudge.fAt, 48u * 32);
    EXPECT_EQ(council.fTimes, std::vector<std::uint64_t>{49 * 32});
    fAnimator->SetBlinkView(nullptr);
}

// --- drawing -------------------------------------------------------------------------

// An 8-bit picture whose pixel (x, y), counted from the image's top, is value(x, y).
template <class Fn> CDib* MakePicture(int width, int height, Fn value) {
    auto* dib = new CDib(width, height, 8);
    EXPECT_TRUE(dib->MakeDibSection());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) *dib->PixelAddress(x, y) = static_cast<std::uint8_t>(value(x, y));
    return dib;
}

std::uint8_t PixelOf(GWorldPtr world, int x, int y) { return *world->dib->PixelAddress(x, y); }

TEST_F(AnimatorTest, AFrameIsDrawnTransparentlyAndCutToTheWorldItGoesInto) {
    TResourceMgr mgr;
    TResourceMgr* previous = gResourceMgr;
    gResourceMgr = &mgr;
    // Frame 1 of picture 700: 8 x 8, its top row 41, below it index 40 on the left half and
    // the key 16 on the right half.
    mgr.AddPicture(701, MakePicture(8, 8, [](int x, int y) { return y == 0 ? 41 : x < 4 ? 40 : 16; }));
    GWorldPtr target = nullptr;
    const Rect bounds{0, 0, 32, 32};
    NewGWorld(&target, 8, &bounds, nullptr, nullptr, 0);
    ASSERT_NE(target, nullptr);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) *target->dib->PixelAddress(x, y) = 7;

    // The frame reaches past the world's right edge: only what lies inside is drawn.
    auto* animation = new TAnimation;
    animation->Init(nullptr, {26, 20, 34, 28}, 2, 700, 1, 1);
    fAnimator->AddAnimation(animation);
    RunSteps(1);
    ASSERT_EQ(animation->GetFrame(), 1);
    GWorldPtr saved = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&saved, &device);
    SetGWorld(target, nullptr);
    animation->Draw({0, -10}); // moved 10 up: rows 10..17
    SetGWorld(saved, device);
    EXPECT_EQ(PixelOf(target, 26, 10), 41) << "the picture's top row on top";
    EXPECT_EQ(PixelOf(target, 29, 17), 40);
    EXPECT_EQ(PixelOf(target, 30, 11), 7) << "key pixels leave the world as it was";
    EXPECT_EQ(PixelOf(target, 31, 10), 41);
    EXPECT_EQ(PixelOf(target, 25, 12), 7) << "outside the frame";
    EXPECT_EQ(PixelOf(target, 26, 18), 7) << "below the frame";
    EXPECT_EQ(PixelOf(target, 26, 9), 7) << "above the frame";

    DisposeGWorld(target);
    fAnimator->RemoveAllAnimations();
    gResourceMgr = previous;
}

// Makes the worlds as the display manager would and answers a main world the test owns.
class TMainWorldMaker : public IWorldMaker {
public:
    void NewWorld(GWorldPtr* world, std::int16_t depth, const Rect& bounds) override {
        NewGWorld(world, depth, &bounds, nullptr, nullptr, 0);
    }
    GWorldPtr MainWorld() const override { return fMain; }
    GWorldPtr fMain = nullptr;
};

// The frame is shown where it belongs whether the current port is a world or the screen
// port, on which a focus animation draws at once (its owner focused, so the port origin is
// the owner's global origin, and the copy reads the sprite world by image rows).
TEST_F(AnimatorTest, ATransparentFocusFrameIsComposedOverTheSavedBackgroundOnScreenAndInTheMainWorld) {
    TResourceMgr mgr;
    TResourceMgr* previous = gResourceMgr;
    gResourceMgr = &mgr;
    // A strip of two 8 x 4 cells: cell 0 paints 50 on its left half (key on the right),
    // cell 1 paints 60 on its right half (key on the left).
    mgr.AddPicture(900, MakePicture(16, 4, [](int x, int) {
                       const int cell = x / 8, column = x % 8;
                       if (cell == 0) return column < 4 ? 50 : 16;
                       return column >= 4 ? 60 : 16;
                   }));
    TMainWorldMaker maker;
    IWorldMaker* previousMaker = GetWorldMaker();
    SetWorldMaker(&maker);
    const Rect bounds{0, 0, 32, 32};
    const auto pattern = [](int x, int y) { return static_cast<std::uint8_t>(1 + (x + 3 * y) % 9); };
    const pixel::Surface previousScreen = GetScreenSurface();

    for (const bool onScreen : {false, true}) {
        SCOPED_TRACE(onScreen ? "the screen port" : "a world as the current port");
        GWorldPtr world = nullptr;
        NewGWorld(&maker.fMain, 8, &bounds, nullptr, nullptr, 0);
        NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0);
        ASSERT_NE(maker.fMain, nullptr);
        ASSERT_NE(world, nullptr);
        pixel::SurfaceBuffer canvas(32, 32, 8);
        CDC window(canvas.surface());
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                *maker.fMain->dib->PixelAddress(x, y) = pattern(x, y);
                *world->dib->PixelAddress(x, y) = 7;
                canvas.surface().setPixel(x, y, 7);
            }
        SetScreenSurface(canvas.surface());
        const auto shown = [&](int x, int y) { return onScreen ? canvas.surface().pixel(x, y) : PixelOf(world, x, y); };

        // The owner sits at (4, 2) in a root view; the frame is at (6, 8) inside it: (10, 10)
        // globally.
        auto* root = new TView();
        root->IView(0, nullptr, {0, 0}, {32, 32});
        auto* owner = new TView();
        owner->IView(0, root, {4, 2}, {24, 24});
        auto* animation = new TTransFocusAnimation;
        animation->Init(owner, {6, 8, 14, 12}, 2, 900, 1, 5);
        ASSERT_NE(animation->GetBackgroundWorld(), nullptr);
        ASSERT_NE(animation->GetPictureWorld(), nullptr);
        animation->SaveBackground();
        EXPECT_EQ(PixelOf(animation->GetBackgroundWorld(), 0, 0), pattern(10, 10));
        EXPECT_EQ(PixelOf(animation->GetBackgroundWorld(), 7, 3), pattern(17, 13));
        fAnimator->AddAnimation(animation);

        const auto draw = [&] {
            GWorldPtr saved = nullptr;
            GDHandle device = nullptr;
            GetGWorld(&saved, &device);
            if (onScreen) {
                SetGWorld(GetScreenPort(), nullptr);
                SetPortDC(&window);
                owner->Focus();
            } else {
                SetGWorld(world, nullptr);
            }
            animation->Draw({0, 0});
            if (onScreen) {
                SetOrigin(0, 0);
                ReleasePortDC();
            }
            SetGWorld(saved, device);
        };
        draw();
        for (const bool main : {false, true}) {
            const auto at = [&](int x, int y) { return main ? PixelOf(maker.fMain, x, y) : shown(x, y); };
            EXPECT_EQ(at(11, 11), 50) << "cell 0's left half" << (main ? ", main world" : "");
            for (int y = 10; y < 14; ++y)
                EXPECT_EQ(at(15, y), pattern(15, y)) << "the background through the key, row " << y;
            EXPECT_EQ(at(9, 11), main ? pattern(9, 11) : 7) << "outside the frame";
            EXPECT_EQ(at(18, 12), main ? pattern(18, 12) : 7) << "outside the frame";
        }

        // The next frame is laid over the background again, not over the frame before it.
        RunSteps(1);
        ASSERT_EQ(animation->GetFrame(), 1);
        draw();
        for (const bool main : {false, true}) {
            const auto at = [&](int x, int y) { return main ? PixelOf(maker.fMain, x, y) : shown(x, y); };
            EXPECT_EQ(at(11, 11), pattern(11, 11)) << "cell 0 is gone";
            EXPECT_EQ(at(15, 12), 60);
        }

        // Disabled, only the background is shown.
        animation->SetEnabled(false);
        draw();
        EXPECT_EQ(shown(15, 12), pattern(15, 12));
        EXPECT_EQ(PixelOf(maker.fMain, 15, 12), pattern(15, 12));

        fAnimator->RemoveAllAnimations();
        root->Free();
        SetScreenSurface(previousScreen);
        DisposeGWorld(world);
        DisposeGWorld(maker.fMain);
        maker.fMain = nullptr;
    }
    SetWorldMaker(previousMaker);
    gResourceMgr = previous;
}

// --- the saved record ---------------------------------------------------------------------

TEST_F(AnimatorTest, TheRecordKeepsTheIdleFrequencyAndABadOneChangesNothing) {
    TBlinkingMap map;
    MemoryBlockStream saved;
    saved.Open();
    fAnimator->WriteTo(saved.Stream());
    const StreamBytes record = saved.Written();
    ASSERT_EQ(record.size(), 4u);

    auto* copy = new TAnimator;
    copy->IAnimator(kNeverIdle);
    copy->SetBlinkView(&map);
    MemoryBlockStream input;
    input.Open(record);
    copy->ReadFrom(input.Stream());
    EXPECT_EQ(copy->GetIdleFrequency(), 2) << "the installed animator's frequency";
    EXPECT_EQ(copy->GetBlinkView(), nullptr) << "reading clears the blink view";

    // A negative frequency, and a record cut short, are refused and change nothing.
    const std::vector<StreamBytes> bad{{0xFF, 0xFF, 0xFF, 0xFF}, {0x07, 0x00}, {}};
    for (const StreamBytes& bytes : bad) {
        copy->SetBlinkView(&map);
        MemoryBlockStream stream;
        stream.Open(bytes);
        EXPECT_THROW(copy->ReadFrom(stream.Stream()), TFailure) << bytes.size();
        EXPECT_EQ(copy->GetIdleFrequency(), 2);
        EXPECT_EQ(copy->GetBlinkView(), &map);
    }
    copy->SetBlinkView(nullptr);
    copy->Free();
}

} // namespace

} // namespace animator_test
