// Crash reports: exception names, call stacks walked from a frame chain, and
// a real data-access fault reported to the fake tool before the program ends.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

#include "GameLinkSupport.h"
#include "devlink/link/ErrorPlugin.h"
#include "host/os/OSTime.h"

namespace {

using namespace Mosk;

TEST(CrashNames, ErrorsAndFloatingPointStatus)
{
    struct Case {
        OSError error;
        unsigned int fpscr;
        const char* name;
    };
    const Case cases[] = {
        {2, 0, "DSI exception"},
        {5, 0, "Alignment exception"},
        {15, 0, "Memory protection error"},
        {16, 0x20000000 | 0x00200000 | 0x80, "FPE: Invalid operation: 0 / 0"},
        {16, 0x20000000 | 0x01000000 | 0x00200000 | 0x80, "FPE: Invalid operation: 0 / 0"},  // the later detail wins
        {16, 0x20000000 | 0x00000100 | 0x80, "FPE: Invalid operation: Invalid integer convert"},
        {16, 0x20000000 | 0x00000100, "Floating-point exception"},  // invalid operations not enabled
        {16, 0x10000000 | 0x40, "FPE: Overflow exception"},
        {16, 0x10000000, "Floating-point exception"},  // overflow not enabled
        {16, 0x08000000 | 0x04000000 | 0x20 | 0x10, "FPE: Underflow exception"},
    };
    for (const Case& c : cases) EXPECT_STREQ(ExceptionName(c.error, c.fpscr), c.name) << std::hex << c.fpscr;
    EXPECT_EQ(ExceptionName(16, 0x20000000 | 0x80), nullptr) << "invalid operation without a detail has no name";
}

TEST(CrashCallStack, AContextsChainGivesOneLevelPerFrame)
{
    // Three frames on this stack: each a saved frame pointer, then its return address.
    unsigned int frames[6];
    frames[0] = reinterpret_cast<unsigned int>(&frames[2]), frames[1] = 0x80001010;
    frames[2] = reinterpret_cast<unsigned int>(&frames[4]), frames[3] = 0x80002020;
    frames[4] = 0, frames[5] = 0x80003030;
    const QxCallStack::CallstackContext context{reinterpret_cast<unsigned int>(&frames[0]), 0x80000100};
    CallStack stack;
    stack.Capture(2, &context);
    ASSERT_EQ(stack.mLevels, 3u) << "a context keeps every level";
    EXPECT_EQ(stack.mAddresses[0], 0x800000FCu);
    EXPECT_EQ(stack.mAddresses[1], 0x8000100Cu);
    EXPECT_EQ(stack.mAddresses[2], 0x8000201Cu);
    unsigned int address, offset;
    const char* module;
    ASSERT_TRUE(stack.GetStackLevel(1, address, offset, module));
    EXPECT_EQ(offset, address);
    EXPECT_STREQ(module, "");
    EXPECT_FALSE(stack.GetStackLevel(3, address, offset, module));

    // A chain that points down the stack, or off it, ends there: the last
    // frame's return address is still a level.
    frames[2] = reinterpret_cast<unsigned int>(&frames[0]);
    stack.Capture(32, &context);
    EXPECT_EQ(stack.mLevels, 2u);
    frames[0] = 0xFFFFFFF0u;
    stack.Capture(32, &context);
    EXPECT_EQ(stack.mLevels, 2u);
    EXPECT_EQ(stack.mAddresses[1], 0x8000100Cu);
}

__attribute__((noinline, optimize("no-omit-frame-pointer"))) void CaptureHere(CallStack& stack, int depth)
{
    stack.Capture(depth, nullptr);
    asm volatile("" ::: "memory");
}

TEST(CrashCallStack, CapturingFromCodeLeavesOutItsOwnFrames)
{
    CallStack stack;
    CaptureHere(stack, 5);
    ASSERT_GE(stack.mLevels, 1u);
    EXPECT_LE(stack.mLevels, 5u);
    const unsigned int here = reinterpret_cast<unsigned int>(&CaptureHere);
    EXPECT_LT(stack.mAddresses[0] - here, 256u) << "the first level is the capturing caller's";
    CaptureHere(stack, 1);
    EXPECT_EQ(stack.mLevels, 1u);
}

unsigned int ErrorServerId()
{
    return Util::CalculateHash("SER", FakeLinkServer::ConsoleId("Error", "2", "0"));
}

void FaultWithTheLinkUp(int port, bool virtualClock)
{
    OSHostUseVirtualClock(virtualClock);  // where the game's time stands still while the report goes out
    SOHostReset();
    MoskMutex::Enable();
    ForceMoskConnect = 1;
    ForceMoskConnectIP = "127.0.0.1";
    ForceMoskConnectPort = port;
    MoskInterface::CreateInstance();
    if (!MoskInterface::StartMosk() || !MoskInterface::IsConnected()) std::_Exit(7);
    *static_cast<volatile int*>(nullptr) = 1;
}

TEST(CrashReportDeathTest, ADataAccessFaultIsReportedOnceThenEndsTheProgram)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers take the fault (and the null store) for themselves.
    GTEST_SKIP() << "a real fault under the sanitizers";
#endif
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const bool virtualClock : {false, true}) {
        FakeLinkServer server;
        EXPECT_EXIT(FaultWithTheLinkUp(server.Port(), virtualClock), ::testing::KilledBySignal(SIGSEGV), "");
        for (int i = 0; i < 200 && server.ReceivedFor(ErrorServerId(), 0).empty(); ++i) ::usleep(10000);
        const std::vector<LinkMessage> crashes = server.ReceivedFor(ErrorServerId(), 0);
        ASSERT_EQ(crashes.size(), 1u) << "virtual clock " << virtualClock;
        Fields f{crashes[0].payload};
        EXPECT_EQ(f.Text(), "DSI exception");
        const unsigned int levels = f.Word();
        EXPECT_GE(levels, 1u);
        EXPECT_LE(levels, 32u);
        for (unsigned int i = 0; i < levels; ++i) {
            const unsigned int address = f.Word();
            EXPECT_EQ(f.Word(), address) << "offsets from a load address of 0";
            EXPECT_EQ(f.Text(), "");
        }
        EXPECT_EQ(f.at, crashes[0].payload.size());
        EXPECT_EQ(server.ReceivedFor(ErrorServerId(), 2).size(), 1u) << "the plug-in said it was enabled";
    }
}

}  // namespace
