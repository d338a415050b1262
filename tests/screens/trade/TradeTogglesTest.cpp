// The toggles of the diplomacy and trade-policy dialogs: which clicks a diplomacy cluster
// lets turn a toggle on, and how the policy cluster and the boycott button clear the
// dialog's "clus".

#include <gtest/gtest.h>

#include "../../framework/ViewTestSupport.h"
#include "framework/Ids.h"
#include "framework/Window.h"
#include "screens/trade/TradeToggles.h"

namespace trade_toggles_test {

namespace {

class DialogToggles : public ViewFixture {
protected:
    DialogToggles() {
        fWindow = new TWindow();
        fWindow->IView(0, nullptr, {0, 0}, {300, 200}, 0, 0, 1);
        fWindow->SetTemplateWindow(2, 0, 0);
        fWindow->Open();
    }

    template <class V>
    V* Add(TView* in, const char (&tag)[5], bool on = false) {
        auto* view = new V();
        view->IView(0, in, {0, 0}, {20, 20});
        view->SetId(MakeId(tag));
        view->SetShown(on, false);
        return view;
    }
    static bool Press(TToggleButton& toggle) { return toggle.HandleMouseDown(Point{2, 2}, nullptr, 0, 0); }

    TWindow* fWindow = nullptr;
};

TEST_F(DialogToggles, ADiplomacyClusterTurnsOnOnlyWhileSubsidiesOrSanctionsAreOn) {
    const struct {
        bool subs, hasSanc, sanc, turnsOn;
    } cases[] = {
        {false, false, false, false}, {true, false, false, true}, {false, true, true, true}, {false, true, false, false},
    };
    for (const auto& c : cases) {
        auto* holder = Add<TView>(fWindow, "hold", true);
        Add<TToggleButton>(holder, "subs", c.subs);
        if (c.hasSanc) Add<TToggleButton>(holder, "sanc", c.sanc);
        auto* cluster = Add<TDipDlgCluster>(holder, "clu2", true);
        auto* member = Add<TToggleButton>(cluster, "mem1");
        EXPECT_EQ(cluster->CanTurnOn(), c.turnsOn);
        // A click on an off toggle turns it on only when the cluster allows it; a click on
        // an on toggle always turns it off.
        Press(*member);
        EXPECT_EQ(member->IsShown(), c.turnsOn);
        member->SetShown(true, false);
        Press(*member);
        EXPECT_FALSE(member->IsShown());
        holder->Free();
    }
}

TEST_F(DialogToggles, APolicyToggleClickedOffAndTheBoycottClearTheDialogsCluster) {
    auto* dialog = Add<TCluster>(fWindow, "clus", true);
    Add<TToggleButton>(dialog, "pick", true);
    dialog->SelectById(MakeId("pick"));
    auto* policy = Add<TTradePolicyCluster>(fWindow, "poli", true);
    auto* own = Add<TToggleButton>(policy, "tar1", true);
    policy->HandleEvent(103, own, nullptr);
    EXPECT_EQ(dialog->GetSelectedId(), kBlankId);
    EXPECT_EQ(policy->GetSelectedId(), kBlankId);
    EXPECT_FALSE(own->IsOn());

    dialog->SelectById(MakeId("pick"));
    auto* boycott = Add<TBoycottButton>(fWindow, "boyc");
    boycott->SetOn(true, false);
    EXPECT_EQ(dialog->GetSelectedId(), kBlankId) << "turning the boycott on clears the cluster";
    EXPECT_TRUE(boycott->IsOn());
}

} // namespace

} // namespace trade_toggles_test
