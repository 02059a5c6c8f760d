// Tests of the base library's failure reporting, debug output, timing and platform services.
#include "core/Korb.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include "host/os/OSThread.h"
#include "platform/PlenkThread.h"

namespace {

// Replaces the assertion sink with one that throws the text back to the test.
struct ThrowingSink {
    // This initialiser runs before the constructor body, so it captures the sink that was in place
    // earlier. The destructor restores it on every way out of a test, including an early return
    // from an ASSERT macro.
    bAssertFailFunctionType saved = bAssertFailFunction;
    // The lambda captures nothing, so it converts to the plain function pointer the hook needs.
    // Throwing from it unwinds out of the assertion code before that code can stop the process,
    // which lets a failing bAssert be examined in the same run.
    ThrowingSink() { bAssertFailFunction = [](const char* text) { throw std::runtime_error(text); }; }
    ~ThrowingSink() { bAssertFailFunction = saved; }
};

// Needs a ThrowingSink alive in the caller, since the text only arrives here as the exception that
// sink throws.
template <typename F>
std::string FailureText(F&& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // Differs from all the expected texts, so an assertion that stays silent makes the comparison
    // fail.
    return "<no assertion>";
}

}  // namespace

TEST(Korb, AssertionTexts)
{
    ThrowingSink sink;
    EXPECT_EQ(FailureText([] { bAssertFailPrint("x > 0", "AICopManager.cpp", 12); }),
              "\n**** Assertion Failed! [x > 0] in AICopManager.cpp line 12\n");
    // The quotes belong to the format string and therefore appear in the output. This form puts
    // the message before the file name without brackets, while bAssertFailPrint puts its
    // expression in brackets.
    EXPECT_EQ(FailureText([] { bAssertFailMsg("\"bad slot %d\"", "Slots.cpp", 7, 3); }),
              "\n**** Assertion Failed! \"bad slot 3\": Slots.cpp line 7\n");
    // Holds the source line of the next statement, and the bAssertMsg check below relies on
    // sitting exactly two lines further down. Adding or removing a line among these statements
    // breaks both expectations.
    const int line = __LINE__ + 1;
    EXPECT_EQ(FailureText([] { int n = 2; bAssert(n == 3); }),
              "\n**** Assertion Failed! [n == 3] in KorbTest.cpp line " + std::to_string(line) + "\n");
    EXPECT_EQ(FailureText([] { bAssertMsg(false, "lap %d", 4); }),
              "\n**** Assertion Failed! lap 4: KorbTest.cpp line " + std::to_string(line + 2) + "\n");
}

TEST(Korb, OverlongAssertionTextsAreCut)
{
    ThrowingSink sink;
    const std::string longText(1000, 'e');

    const std::string printed = FailureText([&] { bAssertFailPrint(longText.c_str(), "F.cpp", 1); });
    // The opening takes 25 characters, so 374 of the 1000 letters fit and the file name and line
    // at the end are lost.
    EXPECT_EQ(printed.size(), 399u);
    EXPECT_EQ(printed.substr(0, 25), "\n**** Assertion Failed! [");

    // The message is cut to 199 characters, the whole text to 255.
    const std::string message = FailureText([&] { bAssertFailMsg("%s", "F.cpp", 1, longText.c_str()); });
    // 24 characters of opening, 199 of message and 15 of ending make 238, so the limit of 255 on
    // the whole text plays no part here.
    EXPECT_EQ(message, "\n**** Assertion Failed! " + std::string(199, 'e') + ": F.cpp line 1\n");

    // Here the file name is the long part. Opening, "m" and ": " take 27 characters, which leaves
    // room for 228 letters and drops the line and the newline.
    const std::string whole = FailureText([&] { bAssertFailMsg("%s", longText.c_str(), 1, "m"); });
    EXPECT_EQ(whole.size(), 255u);
    EXPECT_EQ(whole.substr(0, 30), "\n**** Assertion Failed! m: eee");
}

TEST(Korb, AssertFailPrintReturnsWithoutASink)
{
    // Saved and restored by hand because this test needs a null sink, not a throwing one.
    bAssertFailFunctionType saved = bAssertFailFunction;
    bAssertFailFunction = nullptr;
    bAssertFailPrint("x", "F.cpp", 1);
    bAssertFail("text");
    bAssertFailFunction = saved;
    bWarningFail("x", "F.cpp", 1);
    int n = 0;
    // The condition is false, yet the run goes on: a failed warning does not stop the process as a
    // failed bAssert does.
    bWarning(n == 1);
    SUCCEED();
}

// GoogleTest runs suites whose names end in DeathTest before the others, so these child processes
// start before other tests create threads.
TEST(KorbDeathTest, AssertionPrintsThenStops)
{
    // The pattern is matched against the child's stderr and ends before the number, so the
    // statement can move freely within the file.
    EXPECT_DEATH({ int n = 1; bAssert(n == 2); }, "\\*\\*\\*\\* Assertion Failed! \\[n == 2\\] in KorbTest.cpp line");
    EXPECT_DEATH(bAssertFailMsg("broken %s", "Car.cpp", 9, "wheel"), "Assertion Failed! broken wheel: Car.cpp line 9");
    EXPECT_DEATH(bBreak(), "");
}

namespace {

struct XcoreReport {
    void* user;
    std::string title, expression, file;
    int line;
    int calls = 0;
};
XcoreReport gXcore;

void XcoreCallback(void* user, const char* title, const char* expression, const char* file, s32 line)
{
    // The new report is built completely before it is assigned, so gXcore.calls still reads the
    // old count here. The strings copy their texts, so the report does not depend on the caller's
    // buffers.
    gXcore = {user, title, expression, file, line, gXcore.calls + 1};
}

}  // namespace

TEST(Korb, XcoreAssertionGoesToItsCallback)
{
    xcore::FailAssert("no callback", "Mem.cpp", 1);  // returns without one

    // Only the address matters: it must reach the callback unchanged as its first argument.
    int user = 0;
    xcore::xAssertCallback = XcoreCallback;
    xcore::xAssertCallbackData = &user;
    xcore::FailAssert(xcore::FmtAssertMessage("heap %d full", 2), "Mem.cpp", 44);
    xcore::xAssertCallback = nullptr;
    // The data pointer refers to a local variable and would dangle after this test.
    xcore::xAssertCallbackData = nullptr;

    EXPECT_EQ(gXcore.calls, 1);
    EXPECT_EQ(gXcore.user, &user);
    EXPECT_EQ(gXcore.title, "Assertion Failed");
    EXPECT_EQ(gXcore.expression, "heap 2 full");
    EXPECT_EQ(gXcore.file, "Mem.cpp");
    EXPECT_EQ(gXcore.line, 44);

    const std::string longText(3000, 'm');
    EXPECT_EQ(std::string(xcore::FmtAssertMessage("%s", longText.c_str())).size(), 2047u);
}

TEST(KorbDeathTest, XcoreAssertionPanics)
{
    EXPECT_DEATH({ int n = 0; xcoreAssert(n == 1); }, "break");
}

// ---- Print channels ----------------------------------------------------------------

namespace {

std::string gPortions[4];
int gFlushes = 0;
int gChannel = -1;

bool CountingReceiver(int channel, const char* text)
{
    // Flushes beyond the fourth are still counted but their text is dropped, which keeps the index
    // inside the array.
    if (gFlushes < 4) gPortions[gFlushes] = text;
    ++gFlushes;
    gChannel = channel;
    return true;
}

bool NestingReceiver(int channel, const char* text)
{
    ++gFlushes;
    // The outer call is still running here. Were the nested one let through, it would enter this
    // receiver again without end.
    EXPECT_FALSE(HandleUserPutString(channel, text));  // a nested call is refused
    return true;
}

class DebugOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Receiver, switch, channel and buffer position are globals shared by the whole process.
        // The position is set to zero directly instead of being flushed, so leftovers of an
        // earlier test reach no receiver.
        bSetUserPutStringFunction(nullptr);
        EnableReleasePrintf = 0;
        bPutCharBufferPos = 0;
        bBufferedTerminalChannel = 0;
        gFlushes = 0;
        gChannel = -1;
        for (std::string& s : gPortions) s.clear();
    }
    void TearDown() override { SetUp(); }
};

}  // namespace

TEST_F(DebugOutput, ReceiverIsCalledOnceAtATime)
{
    EXPECT_FALSE(HandleUserPutString(1, "nobody listens"));

    bSetUserPutStringFunction(CountingReceiver);
    EXPECT_TRUE(HandleUserPutString(3, "hello"));
    EXPECT_EQ(gPortions[0], "hello");
    EXPECT_EQ(gChannel, 3);

    bSetUserPutStringFunction(NestingReceiver);
    EXPECT_TRUE(HandleUserPutString(3, "outer"));
    // One call came from "hello" and one from "outer"; the refused nested call adds nothing.
    EXPECT_EQ(gFlushes, 2);
    EXPECT_FALSE(InUserPutStringFunction);
}

TEST_F(DebugOutput, BufferFlushesEvery127Characters)
{
    bSetUserPutStringFunction(CountingReceiver);
    EnableReleasePrintf = 1;
    bBufferedTerminalChannel = 6;

    for (int i = 0; i < 126; ++i) bBufferedPutChar('a');
    EXPECT_EQ(gFlushes, 0);
    // The 127th character itself triggers the flush, without waiting for another one to arrive.
    bBufferedPutChar('b');
    EXPECT_EQ(gFlushes, 1);
    EXPECT_EQ(gPortions[0], std::string(126, 'a') + "b");
    EXPECT_EQ(gChannel, 6);
    EXPECT_EQ(bPutCharBufferPos, 0);

    bBufferedPutChar('c');  // the 128th starts a new portion
    EXPECT_EQ(gFlushes, 1);
    EXPECT_EQ(bPutCharBufferPos, 1);
    bFlushBufferedPutChar();
    EXPECT_EQ(gPortions[1], "c");
    bFlushBufferedPutChar();  // an empty buffer is left alone
    EXPECT_EQ(gFlushes, 2);
}

TEST_F(DebugOutput, ReleasePrintSwitchOffDropsText)
{
    bSetUserPutStringFunction(CountingReceiver);
    EXPECT_EQ(bReleasePrintf("%d", 5), 0);

    for (int i = 0; i < 127; ++i) bBufferedPutChar('x');
    // Exactly one full buffer was written, so the position went back to zero even though the
    // switch is off and the receiver was not called.
    EXPECT_EQ(bPutCharBufferPos, 0);
    bBufferedPutChar('y');
    bFlushBufferedPutChar();
    EXPECT_EQ(bPutCharBufferPos, 0);
    EXPECT_EQ(gFlushes, 0);
}

// ---- Timing and platform services ----------------------------------------------------

TEST(Korb, TickerDifferences)
{
    // 60,750 ticks a millisecond.
    EXPECT_FLOAT_EQ(bGetTickerDifference(1000u, 1000u + 91125u), 1.5f);
    // 91125 / 60750 is 1.5 ms, and 1.5 * 65536 is 98304: the result is milliseconds with 16
    // fraction bits.
    EXPECT_EQ(bGetFixTickerDifference(1000u, 1000u + 91125u), 98304);
    EXPECT_EQ(bGetFixTickerDifference(0u, 60750u), 65536);
    EXPECT_EQ(bGetFixTickerDifference(0u, 1u), 1);  // 1.0788 cut to 1
    EXPECT_EQ(bGetFixTickerDifference(5u, 5u), 0);

    // A wrapped counter gives the short span that passed.
    const float wrapped = bGetTickerDifference(0xFFFFFFF0u, 0x00000010u);
    // Unsigned subtraction wraps modulo 2^32, so 0x10 - 0xFFFFFFF0 gives 32 ticks and not a huge
    // or negative span.
    EXPECT_GT(wrapped, 0.0f);
    EXPECT_FLOAT_EQ(wrapped, 32.0f / 60750.0f);
    EXPECT_EQ(bGetFixTickerDifference(0u - 91125u, 0u), 98304);
}

TEST(Korb, ValidPointerTestsAlignmentOnly)
{
    // Null passes, and so does the odd address 3 with alignment 1. 0x1004 fails for 8 because it
    // leaves a remainder of 4.
    const struct {
        u32 address;
        int alignment;
        int valid;
    } cases[] = {
        {0, 4, 1}, {3, 1, 1}, {0x1001, 1, 1}, {0x1000, 4, 1}, {0x1002, 4, 0},
        {0x1004, 8, 0}, {0x1010, 16, 1}, {0x1002, 2, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bIsValidPointer(reinterpret_cast<const void*>(c.address), c.alignment), c.valid)
            << c.address << " / " << c.alignment;
    }
}

TEST(Korb, StartUpAndTweakerDoNothingHere)
{
    KorbInit();
    bInitTicker(1.0f);
    bRefreshTweaker();
    bTolvCallASync("DRELLUX", 40, nullptr, 0);
    SUCCEED();
}

TEST(Korb, MainThreadTest)
{
    THREAD_init();
    EXPECT_TRUE(bIsMainThread());
    // Starts as true so that the test fails if the thread does not write its answer.
    bool onOtherThread = true;
    std::thread other([&] { onOtherThread = bIsMainThread(); });
    // Joining makes the thread's write visible here; reading the flag earlier would be a data
    // race.
    other.join();
    EXPECT_FALSE(onOtherThread);
}

TEST(Korb, MutexLivesInItsOwnStorageAndIsRecursive)
{
    bMutex mutex;
    mutex.Create();
    mutex.Lock();
    mutex.Lock();
    // The platform mutex keeps one reserved word before the OS mutex.
    const OSMutex* os = reinterpret_cast<const OSMutex*>(&mutex.MutexMemory[1]);
    EXPECT_EQ(os->thread, OSGetCurrentThread());
    // Each Lock by the owner raises the count, so it takes both Unlock calls before the owner
    // becomes null.
    EXPECT_EQ(os->count, 2);
    mutex.Unlock();
    mutex.Unlock();
    EXPECT_EQ(os->thread, nullptr);

    bool locked = false;
    std::thread other([&] {
        mutex.Lock();
        locked = true;
        mutex.Unlock();
    });
    // If a lock were still held by the main thread, the other one would wait in Lock and this join
    // would not return.
    other.join();
    EXPECT_TRUE(locked);
}
