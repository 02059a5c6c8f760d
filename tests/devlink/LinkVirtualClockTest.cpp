// The link's time limits on the virtual clock, where the game's time stands
// still while the link waits: a hostile tool must not hold the game for
// longer than it would on the real clock.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "HostileTool.h"
#include "LinkTestSupport.h"
#include "devlink/link/MoskCore.h"
#include "host/os/OSTime.h"
#include "host/so/SO.h"

namespace {

using namespace Mosk;
using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class LinkOnTheVirtualClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        SOHostReset();
        MoskMutex::Enable();
        MoskCore::sIsCrashed = false;
        Mosk::Util::sHostClock = nullptr;  // the link's own clock
        OSHostUseVirtualClock(true);
    }
    void TearDown() override
    {
        OSHostUseVirtualClock(false);
        MoskCore::sIsCrashed = false;
        Network::mInstance = nullptr;
        SOHostReset();
    }
    // The transport alone, connected to the tool.
    void Connect(const HostileTool& tool)
    {
        ASSERT_TRUE(net.Initialize());
        ASSERT_TRUE(net.Connect("127.0.0.1", tool.Port()));
    }
    MoskWiiNet net;
};

TEST_F(LinkOnTheVirtualClock, AToolThatAcceptsAndStaysSilentLosesTheHandshakeAfterItsLimit)
{
    HostileTool tool;
    TestLink link;
    const Clock::time_point start = Clock::now();
    link.core.Connect("127.0.0.1", tool.Port());
    EXPECT_FALSE(link.core.IsConnected());
    EXPECT_GE(MillisecondsSince(start), static_cast<long long>(MoskCore::kHandshakeTimeLimitMs) - 100);
}

TEST_F(LinkOnTheVirtualClock, APacketCutInTheMiddleIsGivenUpAfterTheReadLimit)
{
    std::vector<unsigned char> cut = FakeLinkServer::Packet(std::vector<unsigned char>(40, 1));
    cut.resize(30);
    HostileTool tool(cut);
    Connect(tool);
    std::vector<char> memory(4096);
    MoskMsgReader reader;
    reader.InitReader(memory.data(), 4096, 0);
    for (int i = 0; i < 2000; ++i) {
        SOPollFD poll = {net.mSocket, SO_POLLRDNORM, 0};
        if (tool.Opened() && SOPoll(&poll, 1, 0) > 0) break;
        ::usleep(1000);
    }
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(net.Recv(&reader));
    EXPECT_GE(MillisecondsSince(start), MoskWiiNet::kReadTimeLimitMs - 100);
    net.Disconnect();
}

// After a crash every packet gives the tool a moment to take it: a moment of
// the link's clock, which passes while the game's stands still.
TEST_F(LinkOnTheVirtualClock, AfterACrashAPacketStillLeaves)
{
    HostileTool tool;
    Connect(tool);
    std::vector<char> memory(512);
    MoskMsgWriter writer;
    writer.InitWriter(memory.data(), 512, 512);
    writer.NewMsg(3, 4);
    writer.PutUInt32(7);
    writer.EndMsg();
    MoskCore::sIsCrashed = true;
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(net.Send(&writer));
    EXPECT_GE(MillisecondsSince(start), 19);
    net.Disconnect();
}

}  // namespace
