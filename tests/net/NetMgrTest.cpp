// The network manager: the loop-back queue, the ids a received message carries, refusals
// of unchecked messages, and the texts of its failures.

#include <gtest/gtest.h>

#include <memory>

#include "net/NetMgr.h"
#include "port/plat/MemoryNet.h"

namespace net_mgr_test {

namespace {

struct Refusals : INetListener {
    std::vector<NetRefusal> seen;
    void MessageRefused(int32_t, NetRefusal why) override { seen.push_back(why); }
};

class NetMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto network = plat::MemoryNetwork::Create();
        plat::SetNetLinkFactory([network] { return network->makeLink(); });
        host_ = std::make_unique<TNetMgr>();
        client_ = std::make_unique<TNetMgr>();
        ASSERT_TRUE(host_->ConnectProvider(0, "Loop game"));
        ASSERT_TRUE(host_->HostGame("Host", "", 9));
        ASSERT_TRUE(client_->ConnectProvider(1, ""));
        ASSERT_TRUE(client_->JoinGame("memory", 9, "Client", ""));
        Settle();
        ASSERT_TRUE(client_->IsJoined());
    }
    void TearDown() override { plat::SetNetLinkFactory(nullptr); }
    void Settle() {
        for (int i = 0; i < 5; ++i) {
            host_->Service();
            client_->Service();
        }
    }
    std::unique_ptr<TNetMgr> host_;
    std::unique_ptr<TNetMgr> client_;
};

TEST_F(NetMgrTest, LoopBackComesFirstAndTheHostReachesItselfOnlyThroughIt) {
    EXPECT_EQ(host_->Title(), "Host 1");
    EXPECT_EQ(client_->Title(), "Client 2");
    NetMessage status(kMsgPlayerStatus, 52);
    status.setDestination(kNetToEveryone);
    ASSERT_TRUE(client_->Send(status, false));
    Settle();
    // A broadcast with loop-back, sent after the client's message has arrived: the host
    // takes its own copy first.
    NetMessage goAhead(kMsgGoAhead, 24);
    goAhead.setDestination(kNetToEveryone);
    ASSERT_TRUE(host_->Send(goAhead, true));
    NetMessage toSelf(kMsgSlowpokes, 28);
    toSelf.setDestination(kNetToHost);
    ASSERT_TRUE(host_->Send(toSelf, false));
    Settle();
    std::vector<int32_t> kinds;
    while (auto message = host_->Receive()) kinds.push_back(message->kind());
    EXPECT_EQ(kinds, (std::vector<int32_t>{kMsgGoAhead, kMsgSlowpokes, kMsgPlayerStatus}));
    // The client got the broadcast but not the message the host sent itself.
    kinds.clear();
    while (auto message = client_->Receive()) kinds.push_back(message->kind());
    EXPECT_EQ(kinds, (std::vector<int32_t>{kMsgGoAhead}));
}

TEST_F(NetMgrTest, ReceivedIdsAreTheTransportsAndUncheckedMessagesAreDropped) {
    Refusals refusals;
    host_->SetListener(&refusals);
    NetMessage report(kMsgLetsPretendWereMarried, 32);
    report.setDestination(kNetToHost);
    ASSERT_TRUE(client_->Send(report, false));
    // What a client writes into the header does not count.
    NetMessage lying(kMsgLetsPretendWereMarried, 32);
    lying.Put32(4, 1); // "from the host"
    lying.Put32(8, 1);
    lying.setSlot(0);
    client_->Transport()->send(1, lying.bytes());
    // A kind only the host sends, and a message cut short.
    NetMessage goAhead(kMsgGoAhead, 24);
    client_->Transport()->send(1, goAhead.bytes());
    client_->Transport()->send(1, std::vector<uint8_t>(report.bytes().begin(), report.bytes().begin() + 20));
    Settle();
    std::vector<NetMessage> got;
    while (auto message = host_->Receive()) got.push_back(*message);
    ASSERT_EQ(got.size(), 2u);
    for (const NetMessage& message : got) {
        EXPECT_EQ(message.sender(), 2);
        EXPECT_EQ(message.destination(), 1);
    }
    EXPECT_EQ(refusals.seen, (std::vector<NetRefusal>{NetRefusal::kWrongSender, NetRefusal::kShort}));
    host_->SetListener(nullptr);
}

TEST(NetMgr, ErrorTextsAndProviders) {
    EXPECT_EQ(TNetMgr::ErrorText("wrong password"), "Network Error: wrong password");
    EXPECT_EQ(TNetMgr::ErrorText(""), "A network error has occured");
    EXPECT_EQ(TNetMgr::Providers(), (std::vector<std::string>{"Internet TCP/IP", "Local network"}));
    plat::SetNetLinkFactory(nullptr);
    TNetMgr alone;
    EXPECT_FALSE(alone.ConnectProvider(0, "x")); // no network link in this program
    EXPECT_FALSE(alone.ConnectProvider(2, "x"));
}

} // namespace

} // namespace net_mgr_test
