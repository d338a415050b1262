// The display manager: the main world, making and disposing worlds, the main window from
// its template, drawing the 'main' view into the main world, dismissing tagged windows,
// and the world peeker view.

#include "host/DisplayMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../framework/ViewTestSupport.h"
#include "framework/Failure.h"
#include "gfx/Dib.h"
#include "host/TemplateViews.h"

namespace display_mgr_test {

namespace {

// Runs the display manager on a headless screen and checks its worlds, windows and message boxes.
// The fixture creates the manager and takes out the global template builder, so a test decides
// what Init() finds: InstallMainWindow() supplies a window, and without it no template is known.
// Init() must come before the drawing tests, since it sets up both the main window and gMainWorld.
// Failures show up as message boxes, which the tests count through Boxes().
class DisplayMgrTest : public ViewFixture {
protected:
    DisplayMgrTest() : fPreviousBuilder(SetTemplateViewBuilder({})) {}
    ~DisplayMgrTest() override {
        // The manager goes first, while the test's builder is still installed. The old builder
        // must then be put back, because the one from InstallMainWindow() holds a pointer to this
        // fixture.
        FreeObject(fMgr);
        SetTemplateViewBuilder(fPreviousBuilder);
    }

    // The main window the template builder hands out for template 2001 (nothing for any
    // other number), with its 'main' view; every number asked is recorded.
    TWindow* InstallMainWindow() {
        TWindow* window = MakeWindow({0, 0}, {640, 480});
        // Hands out the one window made above on each request for the main template instead of
        // building a new one, so a test can compare pointers.
        SetTemplateViewBuilder([this, window](std::int16_t number) -> TView* {
            fAsked.push_back(number);
            return number == TDisplayMgr::kMainTemplate ? window : nullptr;
        });
        return window;
    }

    // Reads the surface directly, so x and y count from the world's top left corner whatever port
    // or origin is set.
    std::uint8_t WorldPixel(GWorldPtr world, int x, int y) { return world->dib->Surface().pixel(x, y); }
    const std::vector<plat::MessageBoxRequest>& Boxes() { return fHeadless.boxes().shown(); }

    TDisplayMgr* fMgr = new TDisplayMgr;
    std::vector<std::int16_t> fAsked;

private:
    TemplateViewBuilder fPreviousBuilder;
};

// --- worlds ------------------------------------------------------------------------------

TEST_F(DisplayMgrTest, MainWorldIs704By608WithItsOriginInsideAndIsMadeOnce) {
    // The width is 640 + 64 = 704 and the height 544 + 64 = 608. The world itself has the same
    // size but starts at 0, 0, as the check of its bounds shows.
    EXPECT_EQ(TDisplayMgr::kMainWorldBounds, (Rect{-64, -64, 640, 544}));
    ASSERT_EQ(gMainWorld, nullptr);

    GWorldPtr world = fMgr->CreateMainWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world, gMainWorld);
    EXPECT_EQ(world->portBits.bounds, (Rect{0, 0, 704, 608}));
    EXPECT_EQ(world->portBits.rowBytes, 704);
    EXPECT_EQ(world->portBits.pixelSize, 8);
    EXPECT_NE(world->portBits.baseAddr, nullptr);
    EXPECT_EQ(fMgr->CreateMainWorld(), world);

    fMgr->Free();
    // The destructor would otherwise free the manager a second time.
    fMgr = nullptr;
    EXPECT_EQ(gMainWorld, nullptr);
}

TEST_F(DisplayMgrTest, AWorldThatCannotBeMadeIsReportedAndNothingIsKept) {
    struct Case {
        Rect bounds;
        std::int16_t depth;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 40000, 10}, 8, "wider than a bitmap can be"},
        {{10, 10, 10, 30}, 8, "no width"},
        {{0, 0, 20, 20}, 4, "a depth with no pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes from the case before would spoil the count of one below.
        fHeadless.boxes().clear();
        GWorldRecord untouched;
        // Starts out pointing at a real record, so that finding null afterwards proves NewWorld
        // cleared it before it failed.
        GWorldPtr world = &untouched;
        try {
            fMgr->NewWorld(&world, c.depth, c.bounds);
            ADD_FAILURE() << "NewWorld returned";
        } catch (const TFailure& failure) {
            EXPECT_EQ(failure.Code(), kWorldNotCreatedError);
            EXPECT_EQ(failure.Message(), kWorldNotCreatedError);
        }
        EXPECT_EQ(world, nullptr);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].caption, "Failure");
        // rfind with position 0 matches only at the start of the text. The rest names a source
        // file, which the test leaves open.
        EXPECT_EQ(Boxes()[0].text.rfind("Failure code -108, message -108\nin file ", 0), 0u) << Boxes()[0].text;
    }
}

TEST_F(DisplayMgrTest, NewWorldMakesAWorldAndDisposeWorldLeavesTheCallersPointer) {
    GWorldPtr world = nullptr;
    fMgr->NewWorld(&world, 8, Rect{-5, -5, 25, 5});
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->portBits.bounds, (Rect{0, 0, 30, 10}));
    // Thirty pixels of one byte each are padded to a row of 32 bytes, so a row must be stepped
    // over by rowBytes and not by the width.
    EXPECT_EQ(world->portBits.rowBytes, 32);
    EXPECT_TRUE(Boxes().empty());

    const GWorldPtr kept = world;
    fMgr->DisposeWorld(&world);
    // Compares the pointer's value only; the world behind it is gone and must not be used.
    EXPECT_EQ(world, kept);
}

// --- the main window ---------------------------------------------------------------------

TEST_F(DisplayMgrTest, InitBuildsTheMainWindowFromTemplate2001AndTheMainWorld) {
    TWindow* window = InstallMainWindow();
    fMgr->Init();
    // Exactly one request, for 2001: asking twice or for another template would change this list.
    EXPECT_EQ(fAsked, std::vector<std::int16_t>{2001});
    EXPECT_EQ(fMgr->GetMainTemplate(), 2001);
    EXPECT_EQ(fMgr->GetMainWindow(), window);
    EXPECT_NE(gMainWorld, nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DisplayMgrTest, InitWithoutAMainWindowReportsNilPointerAndStillMakesTheMainWorld) {
    struct Case {
        bool buildsAPlainView;
        const char* what;
    };
    for (const Case& c : {Case{false, "no builder knows 2001"}, Case{true, "2001 is not a window"}}) {
        SCOPED_TRACE(c.what);
        fHeadless.boxes().clear();
        SetTemplateViewBuilder([&c](std::int16_t) -> TView* {
            // The second case returns a real view that is not a window. Init() must treat it like
            // no view at all, as a main window of null.
            if (!c.buildsAPlainView) return nullptr;
            auto* view = new TView;
            view->IView(0, nullptr, {0, 0}, {640, 480});
            return view;
        });
        auto* mgr = new TDisplayMgr;
        mgr->Init();
        EXPECT_EQ(mgr->GetMainWindow(), nullptr);
        EXPECT_NE(gMainWorld, nullptr);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, "Nil Pointer");
        EXPECT_EQ(Boxes()[0].caption, "Failure");
        // Freeing the manager also clears gMainWorld, so the next pass shows that its own Init()
        // made the world.
        mgr->Free();
    }
}

// --- drawing the main view into the main world -------------------------------------------

TEST_F(DisplayMgrTest, BlitMainWorldDrawsTheMainViewIntoTheWorldAndRemembersTheTag) {
    TWindow* window = InstallMainWindow();
    Log log;
    TProbeView* main = Probe(window, &log, "main", {10, 20}, {30, 40}, 5);
    fMgr->Init();
    window->Open();
    // Opening the window draws the view once. That drawing is let through first and the records
    // cleared, so what is logged later comes from BlitMainWorld alone.
    fHeadless.drain();
    const std::uint8_t screenBefore = Pixel(15, 25);
    log.clear();
    main->fDrawn.clear();
    SetGWorld(GetScreenPort(), nullptr);
    // An origin other than 0, 0 is set on purpose; otherwise a call that forgot to restore it
    // would go unnoticed.
    SetOrigin(3, 4);

    fMgr->BlitMainWorld(2013);

    EXPECT_EQ(fMgr->fLastRenderTag, 2013);
    EXPECT_EQ(log, Log{"draw:main"});
    EXPECT_EQ(main->fDrawn, std::vector<Rect>{(Rect{10, 20, 40, 60})});
    // The view painted its extent in the world's coordinates; the screen was not drawn on.
    EXPECT_EQ(WorldPixel(gMainWorld, 0, 0), 5);
    EXPECT_EQ(WorldPixel(gMainWorld, 29, 39), 5);
    EXPECT_NE(WorldPixel(gMainWorld, 30, 40), 5);
    EXPECT_EQ(Pixel(15, 25), screenBefore);
    // The port, its origin and the device are back.
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    EXPECT_EQ(port, GetScreenPort());
    EXPECT_EQ(gPortOrigin, (Point{3, 4}));
    // The origin is global state and is put back for what runs next.
    SetOrigin(0, 0);
}

TEST_F(DisplayMgrTest, BlitMainWorldWithoutAMainWorldDoesNothing) {
    fMgr->fLastRenderTag = 7;
    fMgr->BlitMainWorld(9);
    EXPECT_EQ(fMgr->fLastRenderTag, 7);
    EXPECT_TRUE(Boxes().empty()); // not even the missing main view is reported
}

TEST_F(DisplayMgrTest, BlitMainWorldWithoutAMainViewReportsNilPointerAndRestoresThePort) {
    TWindow* window = InstallMainWindow();
    Log log;
    Probe(window, &log, "other", {0, 0}, {30, 40}, 5);
    // There is a main window this time but no view called "main" in it. The tag is recorded all
    // the same, unlike in the test without a main world.
    fMgr->Init();
    fMgr->BlitMainWorld(2013);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Nil Pointer");
    EXPECT_EQ(fMgr->fLastRenderTag, 2013);
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    EXPECT_EQ(port, GetScreenPort());
}

// --- dismissing tagged windows -----------------------------------------------------------

TEST_F(DisplayMgrTest, DismissingTaggedWindowsClosesExactlyTheVisibleOnesTagged99) {
    struct Case {
        const char* name;
        std::int32_t refCon;
        bool open;
        bool closedAgain;
        bool freed;
    };
    // Modeless windows; the modal one is posed below.
    const Case cases[] = {
        {"tagged", 99, true, false, true},
        {"tagged too", 99, true, false, true},
        {"never opened", 99, false, false, false},
        {"closed", 99, true, true, false},
        {"untagged", 98, true, false, false},
    };
    // One counter for each window, raised through the pointer the window was given; it can be read
    // after the window is gone.
    int frees[5] = {};
    std::vector<TWindow*> windows;
    for (int i = 0; i < 5; ++i) {
        auto* w = MakeWindow<TCountedWindow>({10 * i, 10}, {50, 50}, 2, &frees[i]);
        w->fRefCon = cases[i].refCon;
        w->SetModal(0);
        if (cases[i].open) w->Open();
        // Still tagged 99 but no longer visible, so it must be left alone like the window that was
        // never opened.
        if (cases[i].closedAgain) w->Close();
        windows.push_back(w);
    }
    TWindow* modal = MakeWindow({300, 300}, {60, 40});
    modal->fRefCon = 99;

    std::int32_t answer = -1;
    // PoseModally() does not return until the window is dismissed, so the call is posted to run
    // inside its loop. The answer starts at -1, which shows that the posted call really ran when
    // it turns into 0.
    fHeadless.loop().post([&] { answer = fMgr->DismissKind99Windows(); });
    EXPECT_EQ(modal->PoseModally().dismisser, MakeId("okok"));
    EXPECT_EQ(answer, 0);

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(frees[i], cases[i].freed ? 1 : 0);
        // A freed window is looked up by its address only and is not touched.
        const bool listed = std::find(gWindowList.begin(), gWindowList.end(), windows[i]) != gWindowList.end();
        EXPECT_EQ(listed, !cases[i].freed);
    }
    // The modal window was dismissed, not freed.
    EXPECT_NE(std::find(gWindowList.begin(), gWindowList.end(), modal), gWindowList.end());
    EXPECT_EQ(modal->IsDismissed(), 1);
    // The counters live in this frame: the windows go before it does.
    while (!gWindowList.empty()) gWindowList.front()->Free();
}

// --- the world peeker --------------------------------------------------------------------

TEST_F(DisplayMgrTest, WorldPeekerCopiesTheAskedPartOfItsWorldToTheSameSpot) {
    GWorldPtr world = nullptr;
    fMgr->NewWorld(&world, 8, Rect{0, 0, 40, 30});
    SetGWorld(world, nullptr);
    // The low byte, 7, is the pixel value looked for on the screen below.
    RGBForeColor(0x01000000u | 7);
    const Rect painted{5, 2, 15, 6};
    PaintRect(&painted);
    SetGWorld(GetScreenPort(), nullptr);

    TWindow* window = MakeWindow({100, 100}, {40, 30});
    auto* peeker = MakeView<TGWorldPeeker>(window, {0, 0}, {40, 30}, 1);
    // Set before the window opens, because opening it causes the drawing that needs the world.
    peeker->fWorld = world;
    window->Open();
    fHeadless.drain();

    // The window lies at 100, 100, so world pixel 5, 2 appears at 105, 102. The painted rectangle
    // leaves out its right and bottom edges: 14, 5 is its last pixel, and 15, 5 and 5, 1 lie just
    // outside.
    EXPECT_EQ(Pixel(105, 102), 7);
    EXPECT_EQ(Pixel(114, 105), 7);
    EXPECT_NE(Pixel(115, 105), 7);
    EXPECT_NE(Pixel(105, 101), 7);
    fMgr->DisposeWorld(&world);
}

} // namespace

} // namespace display_mgr_test
