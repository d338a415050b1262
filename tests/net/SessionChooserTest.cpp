// Joining without an address: the sessions on the local network are listed in the chooser
// window, and the player's choice (answered through the loop's queue, as a player clicks)
// decides which session is joined, if any. Also the window titles of host and client.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ListBox.h"
#include "framework/ViewTestSupport.h"
#include "net/NetMgr.h"
#include "net/SessionChooser.h"
#include "port/plat/MemoryNet.h"
#include "support/RecordingServices.h"

namespace session_chooser_test {

namespace {

// Each value is a fixed script of clicks and keys, played by the switch in the parameterized test.
// Rows count from 0, so "first" is row 0 and "second" is row 1.
enum class Answer {
    kPickSecondThenOk,
    kPickFirstThenCancel,
    kOkWithNothingPicked,
    kDoubleChoice,
    kPickFirstThenReturn,
    kPickSecondThenEscape,
};

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores. An empty joined string also says that JoinGame must return false.
struct ChooserCase {
    const char* name;
    Answer answer;
    // The session joined (its name), "" when none.
    const char* joined;
};

class SessionChooserTest : public ViewFixture, public ::testing::WithParamInterface<ChooserCase> {
protected:
    void SetUp() override {
        // The factory is global and holds its own shared reference to the network, so managers set
        // up after this point meet on one in-memory network. It must be in place before a test
        // connects a provider.
        plat::SetNetLinkFactory([network = fNetwork] { return network->makeLink(); });
    }
    void TearDown() override { plat::SetNetLinkFactory(nullptr); }

    // EXPECT is used because the ASSERT macros return without a value and so can't stand in a
    // function that returns one; a failure is recorded and the host is handed back all the same.
    std::unique_ptr<TNetMgr> Host(const std::string& name, uint16_t port) {
        auto host = std::make_unique<TNetMgr>();
        EXPECT_TRUE(host->ConnectProvider(0, name));
        EXPECT_TRUE(host->HostGame("Host", "tern", port));
        return host;
    }
    // A reply to a machine earlier in the list can be handled only in the next round, so one pass
    // is not enough for an exchange. The fixed count means a join that never completes fails at
    // the checks instead of hanging.
    void Settle(const std::vector<TNetMgr*>& machines) {
        for (int round = 0; round < 5; ++round) {
            for (TNetMgr* machine : machines) machine->Service();
        }
    }
    // Null serves two ends: during a join it tells the player callback to wait for the window, and
    // afterwards it shows that no chooser is still posed.
    static TSessionChooserWindow* PosedChooser() {
        for (TWindow* window : gWindowList) {
            if (auto* chooser = dynamic_cast<TSessionChooserWindow*>(window); chooser && chooser->IsPosed()) {
                return chooser;
            }
        }
        return nullptr;
    }
    // The canvas point of a point of a view of the chooser.
    static Point CanvasPoint(TWindow* window, TView* view, Point local) {
        // PointToGlobal's result is taken as relative to the window, so the window's place is
        // added: a window at (100, 50) and a result of (20, 30) give the canvas point (120, 80).
        Point global;
        view->PointToGlobal(local.h, local.v, global);
        return Point{window->GetLocation().h + global.h, window->GetLocation().v + global.v};
    }
    void ClickOn(TWindow* window, TView* view, Point local) {
        const Point p = CanvasPoint(window, view, local);
        Click(p.h, p.v);
    }
    void ClickRow(TSessionChooserWindow* window, int32_t row) {
        const Rect r = window->List()->RowRect(row);
        // Half the sum of top and bottom is the row's middle, away from its neighbours: edges 16
        // and 32 give 24.
        ClickOn(window, window->List(), Point{r.left + 5, (r.top + r.bottom) / 2});
    }
    void ClickButton(TWindow* window, int32_t id) {
        ClickOn(window, window->FindSubView(id), Point{kChooserButtonSize.h / 2, kChooserButtonSize.v / 2});
    }

    RecordingServices fServices;
    std::shared_ptr<plat::MemoryNetwork> fNetwork = plat::MemoryNetwork::Create();
};

TEST_P(SessionChooserTest, ThePlayersChoiceDecidesWhichSessionIsJoined) {
    const ChooserCase& c = GetParam();
    auto autumn = Host("Autumn game", 21);
    EXPECT_EQ(fHeadless.display().title(), "Host 1");
    auto spring = Host("Spring game", 22);
    TNetMgr client;
    ASSERT_TRUE(client.ConnectProvider(1, ""));

    std::string caption;
    std::vector<std::string> lines;
    int poses = 0;
    // JoinGame doesn't return until the chooser is answered, so the answer must be set up
    // beforehand as a callback. It may run before the window is posed or again after the input is
    // sent; the poses guard makes it act once.
    fHeadless.backend().setPlayer([&] {
        TSessionChooserWindow* window = PosedChooser();
        if (window == nullptr || poses > 0) return;
        ++poses;
        window->GetTitle(caption);
        // The lines are copied before any input is sent, since the answer may close the window.
        for (int32_t i = 0; i < window->List()->GetCount(); ++i) lines.push_back(window->List()->GetText(i));
        switch (c.answer) {
        case Answer::kPickSecondThenOk: ClickRow(window, 1); ClickButton(window, kDialogOk); break;
        case Answer::kPickFirstThenCancel: ClickRow(window, 0); ClickButton(window, kDialogCancel); break;
        case Answer::kOkWithNothingPicked: ClickButton(window, kDialogOk); break;
        // The later click replaces the earlier one: row 1 and then row 0 leaves row 0 picked, so
        // "Autumn game" is joined.
        case Answer::kDoubleChoice: ClickRow(window, 1); ClickRow(window, 0); ClickButton(window, kDialogOk); break;
        case Answer::kPickFirstThenReturn: ClickRow(window, 0); Key(plat::kVkReturn); break;
        case Answer::kPickSecondThenEscape: ClickRow(window, 1); Key(plat::kVkEscape); break;
        }
    });
    const bool started = client.JoinGame("", 0, "Client", "tern");
    // The callback refers to this test's local variables, so it is removed before they go out of
    // scope.
    fHeadless.backend().setPlayer({});
    EXPECT_EQ(poses, 1);
    EXPECT_EQ(caption, "Kalvenor - Pick a Game to Join");
    EXPECT_EQ(lines, (std::vector<std::string>{"Autumn game", "Spring game", "Enter an address..."}));
    // The window is gone whatever the answer.
    EXPECT_EQ(PosedChooser(), nullptr);
    for (TWindow* window : gWindowList) EXPECT_EQ(dynamic_cast<TSessionChooserWindow*>(window), nullptr);

    const std::string joined = c.joined;
    EXPECT_EQ(started, !joined.empty());
    // JoinGame's true result means only that the join has begun; the machines must be serviced
    // before IsJoined and the player lists can be checked.
    Settle({autumn.get(), spring.get(), &client});
    EXPECT_EQ(client.IsJoined(), !joined.empty());
    if (!joined.empty()) {
        EXPECT_EQ(client.Transport()->sessionName(), joined);
        EXPECT_EQ(fHeadless.display().title(), "Client 2");
        TNetMgr& chosenHost = joined == "Spring game" ? *spring : *autumn;
        TNetMgr& otherHost = joined == "Spring game" ? *autumn : *spring;
        // The host is player 1 and the client becomes player 2. The other host still listing only
        // itself shows that the join reached one session alone.
        EXPECT_EQ(chosenHost.Transport()->players(), (std::vector<std::uint32_t>{1, 2}));
        EXPECT_EQ(otherHost.Transport()->players(), (std::vector<std::uint32_t>{1}));
    } else {
        EXPECT_EQ(fHeadless.display().title(), "Host 1");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SessionChooserTest,
    ::testing::Values(ChooserCase{"SecondLineAndOk", Answer::kPickSecondThenOk, "Spring game"},
                      ChooserCase{"TheLastLinePickedCounts", Answer::kDoubleChoice, "Autumn game"},
                      ChooserCase{"Cancel", Answer::kPickFirstThenCancel, ""},
                      ChooserCase{"OkWithNothingPicked", Answer::kOkWithNothingPicked, ""},
                      ChooserCase{"ReturnConfirms", Answer::kPickFirstThenReturn, "Autumn game"},
                      ChooserCase{"EscapeCancels", Answer::kPickSecondThenEscape, ""}),
    [](const ::testing::TestParamInfo<ChooserCase>& info) { return std::string(info.param.name); });

// These tests use TEST_F and so have no parameter: calling GetParam in them would fail.
class NoSessionsTest : public SessionChooserTest {};

TEST_F(NoSessionsTest, AJoinThatFindsNoGamesSaysSoAndOffersOnlyTheAddressLine) {
    TNetMgr client;
    ASSERT_TRUE(client.ConnectProvider(1, ""));
    std::vector<std::string> lines;
    fHeadless.backend().setPlayer([&] {
        TSessionChooserWindow* window = PosedChooser();
        // The copied lines double as the once-only guard, which works because the address line
        // keeps the list from being empty.
        if (window == nullptr || !lines.empty()) return;
        for (int32_t i = 0; i < window->List()->GetCount(); ++i) lines.push_back(window->List()->GetText(i));
        ClickButton(window, kDialogCancel);
    });
    EXPECT_FALSE(client.JoinGame("", 0, "Client", "tern"));
    fHeadless.backend().setPlayer({});
    EXPECT_EQ(lines, std::vector<std::string>{"Enter an address..."});
    EXPECT_TRUE(gWindowList.empty());
    // Counting the matches catches a message shown twice as well as one never shown.
    EXPECT_EQ(std::count_if(fServices.log.begin(), fServices.log.end(),
                            [](const std::string& line) { return line.find("No games found to join.") != std::string::npos; }),
              1);
    EXPECT_FALSE(client.IsJoined());
}

// The chooser's last line asks for the host's address in the text window: the typed
// address is joined; nothing typed joins nothing.
TEST_F(SessionChooserTest, TheLastLineJoinsTheTypedAddress) {
    for (const std::string typed : {"memory", ""}) {
        SCOPED_TRACE("typed \"" + typed + "\"");
        auto host = Host("Far game", 23);
        TNetMgr client;
        ASSERT_TRUE(client.ConnectProvider(0, ""));
        std::vector<std::string> prompts;
        // The result tells the join whether an address was given, so the empty round stands for a
        // player who enters nothing.
        client.SetTextPrompt([&](const std::string& prompt, std::string& text) {
            prompts.push_back(prompt);
            text = typed;
            return !text.empty();
        });
        fHeadless.backend().setPlayer([&] {
            TSessionChooserWindow* window = PosedChooser();
            if (window == nullptr) return;
            // The address line comes after the sessions found, so its row is worked out from the
            // count.
            ClickRow(window, window->List()->GetCount() - 1);
            ClickButton(window, kDialogOk);
        });
        // The empty address is what brings up the chooser. The typed text has no port, so the 23
        // passed here must match the host's.
        const bool started = client.JoinGame("", 23, "Client", "tern");
        fHeadless.backend().setPlayer({});
        EXPECT_EQ(started, !typed.empty());
        EXPECT_EQ(prompts, std::vector<std::string>{"Enter the host's address:"});
        Settle({host.get(), &client});
        EXPECT_EQ(client.IsJoined(), !typed.empty());
    }
}

// The window's title shows a machine's part in a session only while the session lasts,
// whether the machine leaves it or the host goes away; a client's session name is the name
// of the session it joined, whatever it was asked to connect with.
TEST_F(SessionChooserTest, TheTitleGoesBackAfterTheSessionAndAClientNamesTheSessionItJoined) {
    fHeadless.display().setTitle("Kalvenor");
    {
        auto host = Host("Autumn game", 24);
        TNetMgr client;
        // This name differs from the host's on purpose, so that the SessionName check can tell
        // which of the two is kept.
        ASSERT_TRUE(client.ConnectProvider(0, "typed at connect"));
        ASSERT_TRUE(client.JoinGame("memory", 24, "Client", "tern"));
        Settle({host.get(), &client});
        ASSERT_TRUE(client.IsJoined());
        EXPECT_EQ(fHeadless.display().title(), "Client 2");
        EXPECT_EQ(client.SessionName(), "Autumn game");
        // The client closes first because each machine puts back the title it found: "Client 2"
        // gives way to "Host 1", and the host's own close then brings back "Kalvenor".
        client.Close();
        EXPECT_EQ(fHeadless.display().title(), "Host 1");
        host->Close();
        EXPECT_EQ(fHeadless.display().title(), "Kalvenor");
    }
    {
        // (Both machines show their titles in the one window here: each puts back the
        // title it found.)
        fHeadless.display().setTitle("The host's machine");
        auto host = Host("Spring game", 25);
        // Changing the title between the two starts gives host and client different titles to put
        // back, so "Kalvenor" at the end can come only from the client.
        fHeadless.display().setTitle("Kalvenor");
        TNetMgr client;
        ASSERT_TRUE(client.ConnectProvider(0, ""));
        ASSERT_TRUE(client.JoinGame("memory", 25, "Client", "tern"));
        Settle({host.get(), &client});
        ASSERT_EQ(fHeadless.display().title(), "Client 2");
        host.reset(); // the host goes away
        // Only the client is serviced, since the host no longer exists; this is where it finds out
        // that its session has ended.
        Settle({&client});
        EXPECT_FALSE(client.IsJoined());
        EXPECT_EQ(fHeadless.display().title(), "Kalvenor");
    }
}

} // namespace

} // namespace session_chooser_test
