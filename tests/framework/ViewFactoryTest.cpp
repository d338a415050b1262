/*
 * Drives a view factory with four small creators and checks what it builds, in which order, and
 * what is left after a failure. A creator returns a detached tree or null; the factory then
 * finishes the tree and may hang it in a superview. Include views start the same path again from
 * inside their own finishing step, through the global factory. The fixture points the global log,
 * view count and factory at its own state, so these tests must not overlap. Most checks compare
 * the log text or the number of live views.
 */
#include "framework/ViewFactory.h"

#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.h"
#include "FrameworkTestSupport.h"
#include "framework/HostWindow.h"
#include "framework/IncludeView.h"

namespace view_factory_test {

namespace {

// What the creators and views of these tests did, and how many of their views are alive.
Log* gFactoryLog = nullptr;
int gAliveViews = 0;

// Drops the line when no fixture has set gFactoryLog.
void Note(const std::string& line) {
    if (gFactoryLog) gFactoryLog->push_back(line);
}

// A view that counts itself and logs its finishing steps with the drawing flag.
class TBuiltView : public TView {
public:
    explicit TBuiltView(std::string name = {}) : fName(std::move(name)) { ++gAliveViews; }
    // A copy has to count itself, because the destructor subtracts one for each object.
    // fThrowOnFinish is not copied and starts false.
    TBuiltView(const TBuiltView& other) : TView(other), fName(other.fName) { ++gAliveViews; }
    ~TBuiltView() override { --gAliveViews; }
    void FinishCreate(std::int32_t context) override {
        // Written before the throw below, so a view that fails still leaves its entry.
        Note("finish:" + fName + ":" + std::to_string(context) + ":drawing" + std::to_string(IsDrawingEnabled()));
        if (fThrowOnFinish) KV_FAILURE(7, 8);
    }
    void DidCreate() override { Note("did:" + fName); }

    std::string fName;
    bool fThrowOnFinish = false;
};

// A null superview gives a detached root, which the caller must free or hand on.
TBuiltView* Built(TView* superview, const std::string& name, Point location = {}, Point size = {20, 20}) {
    auto* view = new TBuiltView(name);
    view->IView(0, superview, location, size, 0, 0, 1);
    view->SetId(IdOf(name));
    return view;
}

// Builds a log entry such as "A:100:drawing0". The ":super" part appears just when a superview was
// passed, so its absence from the expected logs is itself a check.
std::string Asked(const char* creator, TView* superview, TemplateNumber number) {
    return std::string(creator) + ":" + std::to_string(number) + (superview ? ":super" : "") + ":drawing" +
           std::to_string(IsDrawingEnabled());
}

TView* CreatorA(TView* superview, TemplateNumber number) {
    // Logged before the number is looked at, so a refusal can be seen too. 100 is known to both A
    // and B, which makes the order of asking matter.
    Note(Asked("A", superview, number));
    if (number != 100 && number != 200) return nullptr;
    return Built(nullptr, std::string("A").append(std::to_string(number)));
}

TView* CreatorB(TView* superview, TemplateNumber number) {
    Note(Asked("B", superview, number));
    if (number != 100 && number != 300) return nullptr;
    return Built(nullptr, std::string("B").append(std::to_string(number)));
}

// 400: a tree of three levels at (3, 4); 450: a root whose leaf throws when finished;
// 500 and 501: a root holding an include view of 100 and of 666; 502: a root holding an
// include view of 502 itself, as a template names it (by its user value).
TView* CreatorTrees(TView*, TemplateNumber number) {
    // Unlike A and B, this creator logs nothing, so the logs do not show when it was asked.
    switch (number) {
    case 400: {
        TBuiltView* root = Built(nullptr, "root", {3, 4}, {100, 80});
        TBuiltView* mid = Built(root, "mid");
        Built(mid, "leaf");
        Built(root, "side");
        return root;
    }
    case 450: {
        TBuiltView* root = Built(nullptr, "root", {0, 0}, {100, 80});
        // Subviews are finished first, so the failure comes while the root is still unfinished.
        Built(root, "leaf")->fThrowOnFinish = true;
        return root;
    }
    case 500:
    case 501: {
        TBuiltView* root = Built(nullptr, "outr", {0, 0}, {120, 90});
        auto* include = new TIncludeView;
        // The inner template is built later, when the factory finishes the outer tree.
        include->IIncludeView(0, root, number == 500 ? 100 : 666, Point{}, "inner", 1);
        include->SetId(IdOf("incl"));
        return root;
    }
    case 502: {
        TBuiltView* root = Built(nullptr, "loop", {0, 0}, {120, 90});
        auto* include = new TIncludeView;
        include->IView(0, root, Point{}, Point{120, 90});
        // Finishing this include asks the factory for 502 again, which makes another such include,
        // and so on until the depth limit.
        include->fRefCon = 502;
        return root;
    }
    default: return nullptr;
    }
}

// 666: a partial tree, one view standing alone and a window, then a failure.
TView* CreatorThrows(TView*, TemplateNumber number) {
    if (number != 666) return nullptr;
    // After the throw no caller holds a pointer to these objects, so the factory has to find them
    // itself. Four of them count in gAliveViews (part, kid, lone and wkid); the TWindow does not,
    // and the test looks for it in gWindowList instead.
    TBuiltView* root = Built(nullptr, "part");
    Built(root, "kid");
    Built(nullptr, "lone");
    auto* window = new TWindow;
    window->IView(0, nullptr, {0, 0}, {50, 50}, 0, 0, 1);
    Built(window, "wkid");
    KV_FAILURE(1, 2);
}

// A host that records the messages sent to it.
class TRecordingHost : public CHostWindow {
public:
    struct Message {
        std::uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        // Lets whole message lists be compared in one expectation.
        bool operator==(const Message&) const = default;
    };
    void SendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        fMessages.push_back({message, wParam, lParam});
    }
    void onHostInput(const plat::InputEvent&) override {}
    std::vector<Message> fMessages;

protected:
    void OnPaint(CDC&, const Rect&) override {}
};

class ViewFactoryTest : public ViewFixture {
protected:
    // The old factory is saved in the initialiser, before the body replaces it. Include views are
    // not handed a factory, so they reach fFactory through the global.
    ViewFactoryTest() : fPreviousFactory(gViewFactory) {
        gFactoryLog = &fLog;
        gAliveViews = 0;
        gViewFactory = &fFactory;
        // The tests depend on this order: A wins 100 over B, and CreatorThrows fails on 666 before
        // B can be asked.
        fFactory.RegisterCreator(&CreatorA);
        fFactory.RegisterCreator(&CreatorThrows);
        fFactory.RegisterCreator(&CreatorB);
        fFactory.RegisterCreator(&CreatorTrees);
    }
    // Puts the globals back before the members they point to, fLog and fFactory, are destroyed.
    ~ViewFactoryTest() override {
        gViewFactory = fPreviousFactory;
        gFactoryLog = nullptr;
    }
    // Frees the tree and checks that no view of the test is left.
    void FreeAll(TView* view) {
        // Accepts null, for calls that built nothing. Freeing a root takes its subviews along, so
        // the count must reach 0.
        if (view) view->Free();
        EXPECT_EQ(gAliveViews, 0);
    }

    RecordedBoxes fBoxes;
    Log fLog;
    TViewFactory fFactory;
    TViewFactory* fPreviousFactory;
};

TEST_F(ViewFactoryTest, TheFirstRegisteredCreatorThatKnowsTheNumberBuildsIt) {
    TView* view = fFactory.CreateView(100, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetId(), IdOf("A100"));
    EXPECT_EQ(fLog, (Log{"A:100:drawing0", "finish:A100:0:drawing0", "did:A100"}));
    FreeAll(view);

    fLog.clear();
    view = fFactory.CreateView(300, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetId(), IdOf("B300"));
    // CreatorThrows was asked between A and B as well, but it does not log.
    EXPECT_EQ(fLog, (Log{"A:300:drawing0", "B:300:drawing0", "finish:B300:0:drawing0", "did:B300"}))
        << "asked in registration order, never with a superview";
    FreeAll(view);
}

TEST_F(ViewFactoryTest, ANumberNoCreatorKnowsGivesNothing) {
    EXPECT_EQ(fFactory.CreateView(999, 0), nullptr);
    EXPECT_EQ(fLog, (Log{"A:999:drawing0", "B:999:drawing0"}));
    // To the factory an unknown number is an ordinary answer, not a failure; an include view does
    // report it.
    EXPECT_TRUE(fBoxes.Shown().empty());
    EXPECT_EQ(gDrawingEnabled, 1);
}

TEST_F(ViewFactoryTest, TheDrawingFlagComesBackAsItWasBefore) {
    // Starting from 0 as well tells restoring the flag apart from simply switching it on.
    for (int before : {1, 0}) {
        gDrawingEnabled = before;
        // One number that is built, one that is refused and one whose creator throws.
        for (TemplateNumber number : {TemplateNumber{100}, TemplateNumber{999}, TemplateNumber{666}}) {
            TView* view = fFactory.CreateView(number, 0);
            EXPECT_EQ(gDrawingEnabled, before) << number;
            FreeAll(view);
        }
    }
}

TEST_F(ViewFactoryTest, EveryViewIsFinishedBeforeItsSuperviewThenTheRootHearsDidCreateOnce) {
    TView* view = fFactory.CreateView(400, 9);
    ASSERT_NE(view, nullptr);
    // Depth first: leaf before mid, then side, and the root last. The context 9 reaches each view,
    // and drawing stays off throughout.
    EXPECT_EQ(fLog, (Log{"A:400:drawing0", "B:400:drawing0", "finish:leaf:9:drawing0", "finish:mid:9:drawing0", "finish:side:9:drawing0",
                         "finish:root:9:drawing0", "did:root"}));
    FreeAll(view);
}

TEST_F(ViewFactoryTest, TheTreeGoesToTheBackOfTheSuperviewMovedByTheOffset) {
    TBuiltView* super = Built(nullptr, "supr", {0, 0}, {300, 300});
    TBuiltView* earlier = Built(super, "earl");
    TView* view = fFactory.CreateViewIn(0, super, 400, Point{5, 7});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSuperView(), super);
    // The template's own place plus the offset: 3 + 5 and 4 + 7.
    EXPECT_EQ(view->GetLocation(), (Point{8, 11}));
    TSubViewIterator it(super);
    // Iteration runs from back to front, so coming first means lying behind the earlier subview.
    EXPECT_EQ(it.First(), view);
    EXPECT_EQ(it.Next(), earlier);

    TView* unmoved = fFactory.CreateViewIn(0, super, 400, Point{});
    ASSERT_NE(unmoved, nullptr);
    EXPECT_EQ(unmoved->GetLocation(), (Point{3, 4}));
    FreeAll(super);
}

TEST_F(ViewFactoryTest, AThrowingCreatorLeavesNoViewAndTheNextCreatorIsNotAsked) {
    TBuiltView* super = Built(nullptr, "supr", {0, 0}, {300, 300});
    // Just the superview so far, so the failed call must bring the count back to 1.
    const int alive = gAliveViews;
    gDrawingEnabled = 1;
    EXPECT_EQ(fFactory.CreateViewIn(0, super, 666, Point{}), nullptr);
    EXPECT_EQ(gDrawingEnabled, 1);
    EXPECT_EQ(gAliveViews, alive) << "the partial tree, the lone view and the window's view are freed";
    // The window is not counted in gAliveViews, so its removal is checked here.
    EXPECT_TRUE(gWindowList.empty());
    EXPECT_EQ(super->CountSubViews(), 0);
    // B is registered after the creator that threw and has no entry, so the search ended there.
    EXPECT_EQ(fLog, (Log{"A:666:drawing0"}));
    ASSERT_EQ(fBoxes.Shown().size(), 1u) << "the failure reported itself";
    EXPECT_EQ(fBoxes.Shown()[0].caption, "Failure");

    // The factory goes on working.
    TView* view = fFactory.CreateViewIn(0, super, 100, Point{});
    EXPECT_NE(view, nullptr);
    FreeAll(super);
}

TEST_F(ViewFactoryTest, AFailureWhileFinishingTakesTheTreeOutOfItsSuperviewAndFreesIt) {
    TBuiltView* super = Built(nullptr, "supr", {0, 0}, {300, 300});
    EXPECT_EQ(fFactory.CreateViewIn(0, super, 450, Point{}), nullptr);
    EXPECT_EQ(super->CountSubViews(), 0);
    // Only the superview is left; the root and the leaf that threw are both gone.
    EXPECT_EQ(gAliveViews, 1);
    EXPECT_EQ(gDrawingEnabled, 1);
    FreeAll(super);
}

// --- include views -----------------------------------------------------------------------

class IncludeViewTest : public ViewFactoryTest {
protected:
    // The root counts as one live view, so tests built on this fixture start from 1, not 0.
    IncludeViewTest() {
        fRoot = Built(nullptr, "root", {0, 0}, {640, 480});
        fRoot->SetHostWindow(&fHost);
    }
    // Runs before the base destructor, while the log and the factory are still in place. It also
    // fails a test that left a view behind.
    ~IncludeViewTest() override { FreeAll(fRoot); }

    // The include belongs to fRoot and is freed with it. Its values (context 3, offset (1, 2),
    // flag 0) are what the first test reads back.
    TIncludeView* Include(TemplateNumber number) {
        auto* include = new TIncludeView;
        EXPECT_FALSE(include->IsEnabled()) << "disabled until initialised";
        include->IIncludeView(3, fRoot, number, Point{1, 2}, "name", 0);
        return include;
    }

    TRecordingHost fHost;
    TBuiltView* fRoot;
};

TEST_F(IncludeViewTest, FillsItsSuperviewWithTheTemplateAndTellsTheHost) {
    TIncludeView* include = Include(100);
    EXPECT_TRUE(include->IsEnabled());
    EXPECT_EQ(include->GetSize(), (Point{640, 480}));
    EXPECT_EQ(include->GetCreationContext(), 3);
    EXPECT_EQ(include->GetTemplateNumber(), 100);
    EXPECT_EQ(include->GetOffset(), (Point{1, 2}));
    EXPECT_EQ(include->GetTemplateName(), "name");
    EXPECT_EQ(include->GetFlag(), 0);

    // Moved and shrunk on purpose: finishing must fit the include to its superview again, not rely
    // on the size it got at the start.
    include->SetLocation(Point{10, 10}, false);
    include->SetSize(Point{5, 5}, false);
    fRoot->FinishCreateAll(0);
    EXPECT_EQ(include->GetLocation(), (Point{0, 0}));
    EXPECT_EQ(include->GetSize(), (Point{640, 480}));
    TView* built = include->FindSubView(IdOf("A100"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetSuperView(), include);
    EXPECT_EQ(built->GetHostWindow(), nullptr) << "the host attaches the tree when told";
    EXPECT_EQ(fHost.fMessages, (std::vector<TRecordingHost::Message>{{kIncludeViewMessage, 1, 0}}));
    EXPECT_TRUE(fBoxes.Shown().empty());
}

TEST_F(IncludeViewTest, ANumberNoCreatorKnowsIsANilPointerButTheHostIsStillTold) {
    TIncludeView* include = Include(999);
    fRoot->FinishCreateAll(0);
    EXPECT_EQ(include->CountSubViews(), 0);
    // CreateView shows no box for 999, so this one comes from the include view's own check of the
    // null result.
    ASSERT_EQ(fBoxes.Shown().size(), 1u);
    EXPECT_EQ(fBoxes.Shown()[0].text, "Nil Pointer");
    EXPECT_EQ(fBoxes.Shown()[0].caption, "Failure");
    EXPECT_EQ(fHost.fMessages, (std::vector<TRecordingHost::Message>{{kIncludeViewMessage, 1, 0}}));
}

TEST_F(IncludeViewTest, WithoutATemplateNumberOnlyTheHostIsTold) {
    Include(-1);
    fRoot->FinishCreateAll(0);
    // The flag reads 1 because the root is finished directly here, not by the factory, which turns
    // drawing off.
    EXPECT_EQ(fLog, (Log{"finish:root:0:drawing1"})) << "no creator asked";
    EXPECT_TRUE(fBoxes.Shown().empty());
    EXPECT_EQ(fHost.fMessages.size(), 1u);
}

// An include view as a template makes it (through IView, its user value set, no
// IIncludeView) builds the template its user value names; a user value that cannot be a
// template number (0, negative, above 32767) builds nothing.
TEST_F(IncludeViewTest, OneMadeByATemplateBuildsTheTemplateItsUserValueNames) {
    const struct {
        std::int32_t userValue;
        // 65536 + 100 would turn into 100 if cut to 16 bits, so this case shows that the range is
        // checked before the value is narrowed.
        bool built;
    } cases[] = {{100, true}, {0, false}, {-100, false}, {65536 + 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userValue);
        auto* include = new TIncludeView;
        include->IView(0, fRoot, Point{5, 5}, Point{50, 50});
        include->fRefCon = c.userValue;
        include->FinishCreate(0);
        EXPECT_EQ(include->FindSubView(IdOf("A100")) != nullptr, c.built);
        // Only an include that builds is stretched over its superview; the others keep the size
        // given to IView.
        EXPECT_EQ(include->GetSize(), c.built ? (Point{640, 480}) : (Point{50, 50}));
        include->Free();
    }
    EXPECT_TRUE(fBoxes.Shown().empty());
}

// A template that includes itself is built a few levels deep, then the innermost include
// stays empty and is reported; the tree is whole and frees cleanly.
TEST_F(IncludeViewTest, ATemplateThatIncludesItselfStopsAtALimitedDepth) {
    TView* view = fFactory.CreateView(502, 0);
    ASSERT_NE(view, nullptr);
    // The fixture's root, the outer root and one more for each of the eight nested
    // includes that built.
    EXPECT_EQ(gAliveViews, 1 + 9);
    // Nine trees hold one include each. Eight of those built the next tree, and the ninth, left
    // empty, gives the single report.
    ASSERT_EQ(fBoxes.Shown().size(), 1u);
    EXPECT_EQ(fBoxes.Shown()[0].text, "Nil Pointer");
    view->Free();
    EXPECT_EQ(gAliveViews, 1) << "the fixture's root";
}

TEST_F(IncludeViewTest, AnIncludeInsideABuiltTreeBuildsItsTemplateWhileTheTreeIsFinished) {
    gDrawingEnabled = 1;
    TView* view = fFactory.CreateView(500, 0);
    ASSERT_NE(view, nullptr);
    // The search goes down through the include view into the tree built inside it.
    EXPECT_NE(view->FindSubView(IdOf("A100")), nullptr);
    EXPECT_EQ(gDrawingEnabled, 1);
    view->Free();
    EXPECT_EQ(gAliveViews, 1) << "the fixture's root";

    // A failing template inside: the include stays empty, the outer tree is built.
    fLog.clear();
    view = fFactory.CreateView(501, 0);
    ASSERT_NE(view, nullptr);
    TView* include = view->FindSubView(IdOf("incl"));
    ASSERT_NE(include, nullptr);
    EXPECT_EQ(include->CountSubViews(), 0);
    // Two reports for one fault: first the creator's own failure, then the include's, because the
    // factory returned null.
    ASSERT_EQ(fBoxes.Shown().size(), 2u);
    EXPECT_EQ(fBoxes.Shown()[1].text, "Nil Pointer");
    // The include view itself is a plain TIncludeView and is not counted.
    EXPECT_EQ(gAliveViews, 2) << "the outer root and the fixture's root";
    EXPECT_EQ(gDrawingEnabled, 1);
    view->Free();
}

TEST_F(IncludeViewTest, AnIncludeWithoutASuperviewIsANilPointer) {
    TIncludeView loose;
    loose.IIncludeView(0, nullptr, 100, Point{}, "", 1);
    // Reported by IIncludeView itself; no finishing step has run.
    ASSERT_EQ(fBoxes.Shown().size(), 1u);
    EXPECT_EQ(fBoxes.Shown()[0].text, "Nil Pointer");
    // The number 100 was not taken over, so the include stays in the state that names no template.
    EXPECT_EQ(loose.GetTemplateNumber(), -1);
}

} // namespace

} // namespace view_factory_test
