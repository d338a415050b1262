#include "framework/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/McWindow.h"
#include "framework/Window.h"
#include "ViewTestSupport.h"

namespace view_test {

namespace {

using pixel::Region;

class ViewTest : public ViewFixture {
protected:
    // An open window of kind 2 (no decoration) at (100, 50), 300 x 200.
    TWindow* OpenWindow(Point location = {100, 50}, Point size = {300, 200}) {
        TWindow* window = MakeWindow(location, size);
        window->Open();
        fHeadless.drain();
        return window;
    }
    plat::HostId HostOf(TWindow* window) { return window->GetHost()->GetHostId(); }

    Log fLog;
};

// --- the tree ----------------------------------------------------------------------------

TEST_F(ViewTest, SubviewsStandBackToFrontDrawInThatOrderAndTakeClicksFrontFirst) {
    TWindow* window = OpenWindow();
    TProbeView* a = Probe(window, &fLog, "A", {0, 0}, {100, 100}, 0, 1);
    TProbeView* b = Probe(window, &fLog, "B", {0, 0}, {100, 100}, 0, 1);
    TProbeView* c = Probe(window, &fLog, "C", {0, 0}, {100, 100}, 0, 0);

    std::vector<TView*> forward, backward;
    TSubViewIterator fwd(window);
    for (TView* v = fwd.First(); fwd.More(); v = fwd.Next()) forward.push_back(v);
    TSubViewIterator back(window, false);
    for (TView* v = back.First(); back.More(); v = back.Next()) backward.push_back(v);
    EXPECT_EQ(forward, (std::vector<TView*>{c, a, b}));
    EXPECT_EQ(backward, (std::vector<TView*>{b, a, c}));

    window->ForceRedraw();
    fHeadless.drain();
    EXPECT_EQ(fLog, (Log{"draw:C", "draw:A", "draw:B"}));

    fLog.clear();
    Click(150, 100);
    fHeadless.drain();
    EXPECT_EQ(fLog, (Log{"down:B@50,50", "up:B@50,50"}));

    // A hidden view does not contain the point; the click goes to the one behind it.
    fLog.clear();
    b->SetShown(false, false);
    Click(150, 100);
    fHeadless.drain();
    EXPECT_EQ(fLog, (Log{"down:A@50,50", "up:A@50,50"}));

    // Bringing C to the front puts it last, drawn on top and clicked first.
    fLog.clear();
    window->BringToFront(c);
    fHeadless.drain();
    EXPECT_EQ(fLog, (Log{"draw:A", "draw:C"}));
    fLog.clear();
    Click(150, 100);
    fHeadless.drain();
    EXPECT_EQ(fLog, (Log{"down:C@50,50", "up:C@50,50"}));
}

TEST_F(ViewTest, ClickPassesThroughADisabledViewToTheEnabledOneBehind) {
    TWindow* window = OpenWindow();
    Probe(window, &fLog, "butn", {10, 10}, {50, 50});
    TProbeView* picture = Probe(window, &fLog, "pict", {0, 0}, {100, 100});
    picture->SetEnabled(false);
    // A disabled panel still passes the press to an enabled view inside it.
    TProbeView* panel = Probe(window, &fLog, "panl", {150, 0}, {100, 100});
    panel->SetEnabled(false);
    Probe(panel, &fLog, "knob", {20, 20}, {10, 10});

    Click(100 + 30, 50 + 30);  // on the picture, over the button
    Click(100 + 80, 50 + 80);  // on the picture only: the window takes it, silently
    Click(100 + 175, 50 + 25); // on the knob inside the disabled panel
    Click(100 + 160, 50 + 60); // on the panel only
    fHeadless.drain();
    EXPECT_EQ(fLog, (Log{"down:butn@20,20", "up:butn@20,20", "down:knob@5,5", "up:knob@5,5"}));
}

TEST_F(ViewTest, RemoveSubViewDetachesThatViewEvenWhenASiblingSharesItsId) {
    TWindow* window = MakeWindow({0, 0}, {100, 100});
    TProbeView* first = Probe(window, &fLog, "    ", {0, 0}, {10, 10});
    TProbeView* second = Probe(window, &fLog, "    ", {0, 0}, {10, 10});
    TProbeView* third = Probe(window, &fLog, "    ", {0, 0}, {10, 10});

    window->RemoveSubView(second);
    EXPECT_EQ(second->GetSuperView(), nullptr);
    EXPECT_EQ(first->GetSuperView(), window);
    EXPECT_TRUE(window->IsSubView(first));
    EXPECT_FALSE(window->IsSubView(second));
    EXPECT_TRUE(window->IsSubView(third));

    // Freeing a view on its own takes it (and only it) out of its superview.
    third->Free();
    EXPECT_EQ(window->CountSubViews(), 1);
    EXPECT_TRUE(window->IsSubView(first));

    // A view that is not a subview changes nothing.
    window->RemoveSubView(second);
    EXPECT_EQ(window->CountSubViews(), 1);
    second->Free();
}

TEST_F(ViewTest, FindSubViewLooksAtItselfThenItsChildrenThenDeeper) {
    TWindow* window = MakeWindow({0, 0}, {100, 100});
    window->SetId(MakeId("wind"));
    TProbeView* outer = Probe(window, &fLog, "outr", {0, 0}, {10, 10});
    TProbeView* deep = Probe(outer, &fLog, "item", {0, 0}, {5, 5});
    TProbeView* direct = Probe(window, &fLog, "item", {0, 0}, {10, 10});
    TProbeView* blank = Probe(window, &fLog, "    ", {0, 0}, {10, 10});

    EXPECT_EQ(window->FindSubView(MakeId("wind")), window);
    EXPECT_EQ(window->FindSubView(MakeId("item")), direct); // a direct subview before a deeper one
    EXPECT_EQ(outer->FindSubView(MakeId("item")), deep);
    EXPECT_EQ(window->FindSubView(kBlankId), blank);
    EXPECT_EQ(blank->FindSubView(kBlankId), blank);
    EXPECT_EQ(window->FindSubView(MakeId("none")), nullptr);
}

TEST_F(ViewTest, CloneCopiesTheTreeWithTheSubviewsInReverseOrder) {
    auto* root = new TView();
    root->IView(0, nullptr, {5, 6}, {100, 100});
    root->fRefCon = 77;
    root->SetHelpText("help");
    MakeView<TView>(root, {0, 0}, {10, 10}, 1)->SetId(MakeId("aaaa"));
    MakeView<TView>(root, {20, 0}, {10, 10}, 1)->SetId(MakeId("bbbb"));

    auto* copy = static_cast<TView*>(root->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->fRefCon, 77);
    EXPECT_EQ(copy->GetHelpText(), "help");
    EXPECT_EQ(copy->GetLocation(), (Point{5, 6}));
    EXPECT_EQ(copy->GetSuperView(), nullptr);
    std::vector<std::int32_t> ids;
    TSubViewIterator it(copy);
    for (TView* v = it.First(); it.More(); v = it.Next()) {
        EXPECT_EQ(v->GetSuperView(), copy);
        ids.push_back(v->GetId());
    }
    EXPECT_EQ(ids, (std::vector<std::int32_t>{MakeId("bbbb"), MakeId("aaaa")}));
    copy->Free();
    root->Free();
}

// --- coordinates -------------------------------------------------------------------------

// Counts the calls of ComputeOrigin that reach it.
class TOriginCounter : public TView {
public:
    void ComputeOrigin() override {
        ++fCalls;
        TView::ComputeOrigin();
    }
    int fCalls = 0;
};

TEST_F(ViewTest, CoordinatesConvertThroughNestedViewsUpToTheWindow) {
    TWindow* window = MakeWindow({200, 100}, {300, 300}); // the window's own place is not added
    TView* a = MakeView<TView>(window, {10, 20}, {200, 200}, 1);
    TView* b = MakeView<TView>(a, {5, 7}, {100, 100}, 1);
    auto* c = MakeView<TOriginCounter>(b, {1, 2}, {50, 50}, 1);

    Point p{3, 4};
    c->LocalToGlobal(p);
    EXPECT_EQ(p, (Point{19, 33}));
    c->GlobalToLocal(p);
    EXPECT_EQ(p, (Point{3, 4}));

    Point origin;
    c->GetGlobalOrigin(origin);
    EXPECT_EQ(origin, (Point{16, 29}));
    Rect r;
    c->GetGlobalRect(Rect{1, 1, 11, 6}, r);
    EXPECT_EQ(r, (Rect{17, 30, 27, 35}));
    c->RectToGlobal(Rect{1, 1, 11, 6}, r);
    EXPECT_EQ(r, (Rect{17, 30, 27, 35}));
    c->GetGlobalFrame(r);
    EXPECT_EQ(r, (Rect{16, 29, 66, 79}));
    c->GetFrame(r);
    EXPECT_EQ(r, (Rect{1, 2, 51, 52}));
    b->LocalToSuperRect(r);
    EXPECT_EQ(r, (Rect{6, 9, 56, 59}));

    // Moving an ancestor moves every cached origin below it; moving it to where it
    // stands touches none.
    c->fCalls = 0;
    a->SetLocation({30, 40}, false);
    c->GetGlobalOrigin(origin);
    EXPECT_EQ(origin, (Point{36, 49}));
    EXPECT_EQ(c->fCalls, 1);
    a->SetLocation({30, 40}, false);
    EXPECT_EQ(c->fCalls, 1);
}

// --- drawing and invalidation ------------------------------------------------------------

TEST_F(ViewTest, ViewsDrawAtTheirPlaceOnTheCanvasClippedByHostsInFront) {
    TWindow* window = OpenWindow({100, 50}, {300, 200});
    Probe(window, &fLog, "fill", {10, 10}, {20, 20}, 7);
    TWindow* cover = OpenWindow({120, 40}, {50, 50}); // covers the probe's right half
    (void)cover;
    window->ForceRedraw();
    fHeadless.drain();

    EXPECT_EQ(Pixel(110, 60), 7);  // the probe's top-left pixel
    EXPECT_EQ(Pixel(119, 79), 7);
    EXPECT_EQ(Pixel(109, 60), 0);  // left of it
    EXPECT_EQ(Pixel(110, 80), 0);  // below it
    EXPECT_EQ(Pixel(125, 65), 0);  // under the covering window
}

TEST_F(ViewTest, NothingDrawsOrInvalidatesWhileDrawingIsDisabled) {
    TWindow* window = OpenWindow();
    TProbeView* probe = Probe(window, &fLog, "prob", {10, 10}, {20, 20}, 7);
    const plat::HostId host = HostOf(window);
    fHeadless.drain();
    fLog.clear();
    fCanvas.bytes().assign(fCanvas.bytes().size(), 0);

    const int previous = DisableDrawing();
    EXPECT_EQ(previous, 1);
    EXPECT_FALSE(probe->IsVisible());
    EXPECT_FALSE(window->IsVisible());
    probe->ForceRedraw();
    probe->InvalidateRect(nullptr);
    window->Update();
    window->DrawContents(Rect{0, 0, 300, 200}, nullptr);
    EXPECT_TRUE(fHosts.manager().updateRegion(host).isEmpty());
    fHeadless.drain();
    EXPECT_TRUE(fLog.empty());
    EXPECT_EQ(Pixel(115, 65), 0);
    // The drawing layer's pen follows the flag too.
    const Point pen = gPenState.pnLoc;
    MoveTo(static_cast<short>(pen.h + 7), static_cast<short>(pen.v + 7));
    EXPECT_EQ(gPenState.pnLoc, pen);

    EXPECT_EQ(SetDrawingEnabled(previous), 0);
    probe->ForceRedraw();
    EXPECT_EQ(fHosts.manager().updateRegion(host), Region(Rect{110, 60, 130, 80}));
    fHeadless.drain();
    EXPECT_EQ(fLog, (Log{"draw:prob"}));
    EXPECT_EQ(Pixel(115, 65), 7);
}

TEST_F(ViewTest, ARootThatIsNotAWindowIsNeverVisible) {
    TWindow* window = OpenWindow();
    auto* root = new TView();
    root->IView(0, nullptr, {0, 0}, {100, 100});
    root->SetHostWindow(window->GetHost());
    TProbeView* child = Probe(root, &fLog, "chld", {0, 0}, {10, 10}, 7);
    EXPECT_FALSE(root->IsVisible());
    EXPECT_FALSE(child->IsVisible());
    root->DrawContents(Rect{0, 0, 100, 100}, nullptr);
    EXPECT_TRUE(fLog.empty());
    root->Free();
}

// Draws, then (the first time) asks for a paint and for an update at once, from inside
// the paint.
class TReentrantView : public TView {
public:
    void Draw(const Rect&) override {
        if (++fDraws == 1) {
            ForceRedraw();
            Update();
        }
    }
    int fDraws = 0;
};

TEST_F(ViewTest, UpdatePaintsAtOnceButIsNotReenteredFromThePaint) {
    TWindow* window = OpenWindow();
    auto* view = MakeView<TReentrantView>(window, {0, 0}, {10, 10}, 1);
    view->ForceRedraw();
    view->Update();
    EXPECT_EQ(view->fDraws, 1); // the update from inside the paint did nothing
    fHeadless.drain();
    EXPECT_EQ(view->fDraws, 2); // the paint it asked for came from the loop
}

TEST_F(ViewTest, SizeAndFrameChangesInvalidateTheOldAndNewPlaces) {
    TWindow* window = OpenWindow();
    TView* view = MakeView<TView>(window, {10, 10}, {20, 20}, 1);
    const plat::HostId host = HostOf(window);

    view->SetSize({40, 10}, true);
    EXPECT_EQ(fHosts.manager().updateRegion(host).bounds(), (Rect{110, 60, 150, 80}));
    fHeadless.drain();

    Rect frame;
    view->GetFrame(frame);
    view->SetFrame(frame, true); // the same frame: nothing
    EXPECT_TRUE(fHosts.manager().updateRegion(host).isEmpty());
    view->SetFrame(Rect{100, 100, 110, 110}, true);
    Region expected(Rect{110, 60, 150, 70});
    expected.unite(Region(Rect{200, 150, 210, 160}));
    EXPECT_EQ(fHosts.manager().updateRegion(host), expected);
}

// --- hover help --------------------------------------------------------------------------

struct RecordingInfoBar : TInfoBar {
    void ShowTextForRect(const std::string& text, const Rect& area) override { shown.push_back({text, area}); }
    std::vector<std::pair<std::string, Rect>> shown;
};

TEST_F(ViewTest, HoverShowsTheHelpOfTheFrontMostViewThatWantsTheCursor) {
    RecordingInfoBar bar;
    gInfoBar = &bar;
    TWindow* window = OpenWindow();
    TView* panel = MakeView<TView>(window, {10, 10}, {100, 100}, 1);
    panel->SetHelpText("panel");
    TView* button = MakeView<TView>(panel, {20, 20}, {30, 30}, 1);
    button->SetHelpText("button");
    TView* quiet = MakeView<TView>(panel, {20, 20}, {30, 30}, 1); // in front, no help
    quiet->SetCursorFlags(false, false);

    fHeadless.platform().cursors().set(plat::kWaitCursor);
    window->HandleCursor({10 + 25, 10 + 25}, nullptr); // over the button, under `quiet`
    EXPECT_EQ(fHeadless.platform().cursors().current(), plat::kArrowCursor);
    window->HandleCursor({10 + 5, 10 + 5}, nullptr);   // over the panel only
    window->HandleCursor({200, 150}, nullptr);         // over the window only: no help
    gInfoBar = nullptr;

    ASSERT_EQ(bar.shown.size(), 2u);
    EXPECT_EQ(bar.shown[0].first, "button");
    EXPECT_EQ(bar.shown[0].second, (Rect{30, 30, 60, 60}));
    EXPECT_EQ(bar.shown[1].first, "panel");
}

} // namespace

} // namespace view_test
