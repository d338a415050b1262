// The engineer's construction options through the view manager's service: the window comes
// up for the tile the engineer stands on and answers the tag of the choice clicked.

#include <gtest/gtest.h>

#include <string>

#include "../../map/WorldTestSupport.h"
#include "../ViewMgrTestSupport.h"
#include "map/HexGeometry.h"
#include "screens/transport/EngineerDialog.h"

namespace engineer_window_test {

namespace {

class EngineerWindow : public ViewMgrFixture {
protected:
    EngineerWindow() {
        Window(TViewMgr::kConstructionWindow, {328, 426}, [](TWindow* window) {
            auto* dialog = new TEngineerDialog();
            dialog->IView(0, window, Point{0, 0}, Point{328, 426});
            dialog->SetId(MakeId("DLOG"));
        });
        PaintLand(fWorld.fMap, 0, 0, 30, 30, 0, 5);
    }
    void ClickLater(const std::string& tag) {
        fHeadless.loop().post([this, tag] {
            TWindow* window = gWindowList.empty() ? nullptr : gWindowList.front();
            ASSERT_NE(window, nullptr);
            TView* view = window->FindSubView(IdOf(tag));
            ASSERT_NE(view, nullptr) << tag;
            const Point at = On(view, Point{10, 10});
            Click(at.h, at.v);
        });
    }
    WorldFixture fWorld;
};

TEST_F(EngineerWindow, TheChosenButtonsTagIsTheAnswer) {
    const auto tile = static_cast<std::int16_t>(TileIndex(12, 12));
    const std::size_t windows = gWindowList.size();
    for (const char* choice : {"rail", "cncl"}) {
        ClickLater(choice);
        EXPECT_EQ(fVm->PoseConstructionOptions(tile), IdOf(choice));
        EXPECT_EQ(gWindowList.size(), windows) << "the window is freed";
    }
}

} // namespace

} // namespace engineer_window_test
