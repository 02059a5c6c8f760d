// When the processor and the retraces run: breakpoints, draw-sync tokens,
// a full FIFO, CPU waits, and a two-frames-in-flight loop in both timing
// modes.
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "GXTestSupport.h"
#include "host/gx/GXHostTiming.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSThread.h"
#include "host/vi/VI.h"

namespace {

// Checks the order in which commands written to the CPU FIFO take effect, by comparing the FIFO
// pointers and the decoded cull mode, which serves as a visible marker of how far the consumer has
// got. The writer queues commands; the consumer decodes them and raises callbacks, which record
// into globals that the test bodies read afterwards. The larger tests run a small double-buffered
// frame loop, in which breakpoint and retrace callbacks hand frames on to each other through one
// shared FrameLoop.
void* WritePtr() {
    void* r;
    void* w;
    GXGetFifoPtrs(GXGetCPUFifo(), &r, &w);
    return w;
}
void* ReadPtr() {
    void* r;
    void* w;
    GXGetFifoPtrs(GXGetCPUFifo(), &r, &w);
    return r;
}

// Filled in by the callbacks and replaced in SetUp, so counts do not leak between tests.
// interruptsWereOff starts true and is only AND-ed, so a single call with interrupts on leaves it
// false.
struct Raised {
    u32 count = 0;
    bool interruptsWereOff = true;
    std::vector<std::pair<u16, u8>> tokens;  // token, cull mode decoded by then
};
Raised gRaised;

void CountBreakPt() {
    ++gRaised.count;
    const BOOL level = OSDisableInterrupts();  // FALSE: they were already off
    gRaised.interruptsWereOff &= level == FALSE;
    OSRestoreInterrupts(level);
}

// Starts from a reset VI and empty records. TearDown goes back to the deterministic mode because a
// test may end in real time, and it does so before the base class tears down.
class GXTiming : public GXHostTest {
protected:
    void SetUp() override {
        GXHostTest::SetUp();
        VIHostReset();
        gRaised = Raised();
    }
    void TearDown() override {
        GXHostSetTiming(GX_HOST_DETERMINISTIC);
        VIHostReset();
        GXHostTest::TearDown();
    }
};

}  // namespace

TEST_F(GXTiming, TheConsumerStopsAtABreakPointAndGoesOnWhenReleased) {
    GXSetBreakPtCallback(CountBreakPt);
    GXSetCullMode(GX_CULL_FRONT);
    // The address just past the FRONT command. A breakpoint here lets FRONT decode and holds BACK
    // and ALL behind it.
    void* first = WritePtr();
    GXSetCullMode(GX_CULL_BACK);
    void* second = WritePtr();
    GXSetCullMode(GX_CULL_ALL);
    GXEnableBreakPt(first);
    GXFlush();
    EXPECT_GT(GXHostRunConsumer(), 0u);
    EXPECT_TRUE(GXHostIsHeldAtBreakPt());
    EXPECT_EQ(ReadPtr(), first);
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_FRONT);
    EXPECT_EQ(GXHostRunConsumer(), 0u);  // held: the callback ran once
    EXPECT_EQ(gRaised.count, 1u);
    // A later breakpoint lets it run on to that one.
    GXEnableBreakPt(second);
    GXHostRunConsumer();
    EXPECT_EQ(ReadPtr(), second);
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_BACK);
    EXPECT_EQ(gRaised.count, 2u);
    // With no breakpoint left, the consumer runs to the end of the queue, and the callback count
    // stays at 2.
    GXDisableBreakPt();
    GXHostRunConsumer();
    EXPECT_FALSE(GXHostIsHeldAtBreakPt());
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_ALL);
    EXPECT_EQ(GXHostFifoPending(), 0u);
    EXPECT_EQ(gRaised.count, 2u);
    EXPECT_TRUE(gRaised.interruptsWereOff);
    // Nothing runs by itself in the deterministic mode: a flush only hands over.
    GXSetCullMode(GX_CULL_NONE);
    GXFlush();
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_ALL);
    // Waiting for the drawing to finish makes the consumer run, so the NONE command that was only
    // handed over above takes effect here.
    GXDrawDone();
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_NONE);
}

TEST_F(GXTiming, DrawSyncTokensComeBackInOrderAfterTheCommandsBeforeThem) {
    // The cull mode is read while the callback runs, so each entry shows which commands had been
    // decoded when its token came back.
    GXSetDrawSyncCallback([](u16 token) { gRaised.tokens.push_back({token, GXHostProcessor().cullMode}); });
    GXSetCullMode(GX_CULL_FRONT);
    GXSetDrawSync(0x0100);
    GXSetCullMode(GX_CULL_BACK);
    GXSetDrawSync(0x0201);
    // Directly follows another token with no command between them; both must arrive, with the same
    // cull mode.
    GXSetDrawSync(0x0302);
    GXDrawDone();
    // A second wait must not deliver a token again, as the exact comparison with three entries
    // would then fail.
    GXDrawDone();
    const std::vector<std::pair<u16, u8>> want = {{0x0100, GX_CULL_FRONT}, {0x0201, GX_CULL_BACK}, {0x0302, GX_CULL_BACK}};
    EXPECT_EQ(gRaised.tokens, want);
}

TEST_F(GXTiming, AbortDropsWhatIsQueued) {
    GXSetCullMode(GX_CULL_FRONT);
    // Decodes FRONT first, so that the cull mode has a known value that the aborted BACK command
    // would have changed.
    GXDrawDone();
    GXSetCullMode(GX_CULL_BACK);
    GXFlush();
    GXAbortFrame();
    GXDrawDone();
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_FRONT);
    EXPECT_EQ(GXHostFifoPending(), 0u);
}

TEST_F(GXTiming, AFullFifoMakesTheWriterWaitAndCounts) {
    // Static, because the FIFO stays in use after the test body returns, while TearDown runs.
    alignas(32) static u8 fifo[GX_HOST_FIFO_MIN_SIZE];
    ASSERT_EQ(GXInit(fifo, sizeof fifo)->base, fifo);
    GXHostSetRecording(false);
    // The last i is 49999, which is odd, so FRONT is the final command. Finding FRONT after the
    // wait, without faults, shows that the overflow delayed the writer and did not lose the end of
    // the stream.
    for (u32 i = 0; i < 50000; ++i) GXSetCullMode(i % 2 ? GX_CULL_FRONT : GX_CULL_BACK);  // more than the FIFO holds
    EXPECT_GE(GXGetOverflowCount(), 1u);
    GXDrawDone();
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_FRONT);
    EXPECT_EQ(GXHostFaultCount(), 0u);
    // Held at a breakpoint nobody releases, a full FIFO gives up and drops, with a report.
    GXEnableBreakPt(WritePtr());
    testing::internal::CaptureStderr();
    for (u32 i = 0; i < 50000 && GXHostFaultCount() == 0; ++i) GXSetCullMode(GX_CULL_ALL);
    for (u32 i = 0; i < 100; ++i) GXSetCullMode(GX_CULL_ALL);  // later writes give up at once
    GXHostSetRecording(true);
    const std::string reports = testing::internal::GetCapturedStderr();
    EXPECT_NE(reports.find("held at a breakpoint"), std::string::npos);
    EXPECT_GT(GXHostFaultCount(), 0u);
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_FRONT);
}

TEST_F(GXTiming, BadFifosAndBreakPointsAreRefusedWithAReport) {
    alignas(32) static u8 fifo[GX_HOST_FIFO_MIN_SIZE + 64];
    GXFifoObj* before = GXGetCPUFifo();
    void* const beforeBase = before->base;
    testing::internal::CaptureStderr();
    // The array has 64 spare bytes, so the shifted buffer still fits and its alignment is the only
    // thing wrong with it. A refused GXInit returns the FIFO already in use, hence the old base.
    EXPECT_EQ(GXInit(fifo + 4, GX_HOST_FIFO_MIN_SIZE)->base, beforeBase);  // unaligned
    EXPECT_EQ(GXInit(fifo, 4096)->base, beforeBase);                       // too small
    EXPECT_EQ(GXHostFaultCount(), 2u);
    GXEnableBreakPt(fifo);  // not in the FIFO in use
    EXPECT_EQ(GXHostFaultCount(), 3u);
    testing::internal::GetCapturedStderr();
    GXSetCullMode(GX_CULL_BACK);
    GXDrawDone();
    // The refused breakpoint must not be armed either, or the consumer could stop before BACK.
    EXPECT_FALSE(GXHostIsHeldAtBreakPt());
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_BACK);
}

TEST_F(GXTiming, DrawingFromARetraceCallbackWorksInBothModes) {
    for (GXHostTiming timing : {GX_HOST_DETERMINISTIC, GX_HOST_REAL_TIME}) {
        GXHostReset();
        GXHostClearLog();
        VIHostReset();
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXHostSetTiming(timing);
        VISetPostRetraceCallback([](u32) {
            GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
            for (int i = 0; i < 3; ++i) GXPosition3f32(f32(i), 0, 0);
            GXEnd();
            GXFlush();
        });
        // Three waits give at least three callbacks with one triangle each. The check below is a
        // lower bound, since more retraces may pass in real time.
        for (int i = 0; i < 3; ++i) VIWaitForRetrace();
        // Removed before the final wait, so that no further retrace adds drawing while the queue
        // empties.
        VISetPostRetraceCallback(nullptr);
        GXDrawDone();
        EXPECT_GE(GXHostPrimitives().size(), 3u) << timing;
        EXPECT_EQ(GXHostFaultCount(), 0u) << timing;
    }
}

namespace {

// The frame synchronisation of the renderer, in small: two external frame
// buffers, a breakpoint at the end of every frame's commands, flips at the
// pre-retrace and releases at the post-retrace.
struct FrameLoop {
    // One queued frame: where its drawing commands end, and which buffer its copy will write.
    struct Mark {
        void* fifoAddr;
        int copyXfb;
    };
    // Frames whose breakpoint has not been passed yet, oldest first. The armed breakpoint belongs
    // to the front entry.
    std::deque<Mark> queue;
    // copyXfb is the next copy's target and dispXfb the buffer on screen. They start apart, so the
    // first frame can copy at once. doneCount holds frames past their breakpoint that still need a
    // flip.
    int copyXfb = 1, dispXfb = 0, doneCount = 0;
    // bpSet: a breakpoint is armed. bpWait: the consumer is held because the front frame would
    // copy over the displayed buffer. bpGo: a flip has happened.
    bool bpSet = false, bpWait = false, bpGo = false;
    u32 maxFrames = 2;
    std::vector<std::string> events;
    u8 xfb[2][64] = {};

    // Needs a non-empty queue. Moving the breakpoint to the next frame, or disabling it, is what
    // releases the consumer to run the popped frame's copy.
    void SetNextBreakPt() {
        queue.pop_front();
        ++doneCount;
        if (queue.empty()) {
            GXDisableBreakPt();
            bpSet = false;
        } else {
            GXEnableBreakPt(queue.front().fifoAddr);
        }
    }
    // The callbacks pop the queue, so its size is read with interrupts off.
    bool Ready() {
        const BOOL level = OSDisableInterrupts();
        const bool ready = queue.size() < maxFrames;
        OSRestoreInterrupts(level);
        return ready;
    }
    void NewFrame() {
        while (!Ready()) OSYieldThread();
    }
    void EndFrame() {
        GXFlush();
        // The mark is taken before GXCopyDisp is written, so the breakpoint falls between the
        // frame's drawing and its copy. The copy can then be held until its target is off screen.
        const Mark mark = {WritePtr(), copyXfb};
        const BOOL level = OSDisableInterrupts();
        queue.push_back(mark);
        events.push_back("queue " + std::to_string(mark.copyXfb));
        // If a breakpoint is already armed for an older frame it must stay; SetNextBreakPt arms
        // this one when its turn comes.
        if (!bpSet) {
            bpSet = true;
            GXEnableBreakPt(mark.fifoAddr);
        }
        OSRestoreInterrupts(level);
        GXCopyDisp(xfb[copyXfb], GX_TRUE);
        GXFlush();
        copyXfb ^= 1;
    }
};
// Points at a local of RunFrames, which therefore unhooks the callbacks before it returns.
FrameLoop* gLoop;

// With buffer 0 on screen, a frame that copies to 1 passes at once, while one that copies to 0
// sets bpWait and leaves the breakpoint in place for LoopPost.
void LoopBreakPt() {
    gLoop->events.push_back("bp");
    if (gLoop->queue.front().copyXfb == gLoop->dispXfb) gLoop->bpWait = true;
    else gLoop->SetNextBreakPt();
}
// Flips at most one finished frame per retrace. dispXfb toggles just as copyXfb does, so the flips
// show the buffers in the order they were filled: 1, 0, 1 and so on.
void LoopPre(u32 count) {
    gLoop->events.push_back("pre " + std::to_string(count));
    if (gLoop->doneCount <= 0) return;
    --gLoop->doneCount;
    gLoop->dispXfb ^= 1;
    VISetNextFrameBuffer(gLoop->xfb[gLoop->dispXfb]);
    VIFlush();
    gLoop->bpGo = true;
    gLoop->events.push_back("flip " + std::to_string(gLoop->dispXfb));
}
void LoopPost(u32 count) {
    gLoop->events.push_back("post " + std::to_string(count));
    if (gLoop->bpWait && gLoop->bpGo) {
        gLoop->SetNextBreakPt();
        gLoop->bpWait = gLoop->bpGo = false;
    }
}

std::vector<std::string> RunFrames(GXHostTiming timing, u32 frames, u32* flips) {
    GXHostReset();
    VIHostReset();
    FrameLoop loop;
    gLoop = &loop;
    GXSetBreakPtCallback(LoopBreakPt);
    VISetPreRetraceCallback(LoopPre);
    VISetPostRetraceCallback(LoopPost);
    GXHostSetTiming(timing);
    for (u32 f = 0; f < frames; ++f) {
        loop.NewFrame();
        GXSetCullMode(f % 2 ? GX_CULL_FRONT : GX_CULL_BACK);  // the frame's drawing
        loop.EndFrame();
    }
    // Let the last frames reach the screen.
    for (u32 i = 0; i < 8; ++i) {
        OSYieldThread();
        VIWaitForRetrace();
    }
    // Goes back to the mode where nothing runs by itself before the callbacks are taken away.
    GXHostSetTiming(GX_HOST_DETERMINISTIC);
    VISetPreRetraceCallback(nullptr);
    VISetPostRetraceCallback(nullptr);
    GXSetBreakPtCallback(nullptr);
    *flips = 0;
    // rfind with position 0 matches only at the start of the string, so this adds 1 for each event
    // that begins with "flip".
    for (const std::string& e : loop.events) *flips += e.rfind("flip", 0) == 0;
    return loop.events;
}

}  // namespace

TEST_F(GXTiming, TwoFramesInFlightRunTheSameWayEveryTime) {
    u32 flips = 0, flipsAgain = 0;
    const std::vector<std::string> first = RunFrames(GX_HOST_DETERMINISTIC, 20, &flips);
    const std::vector<std::string> again = RunFrames(GX_HOST_DETERMINISTIC, 20, &flipsAgain);
    // The events carry retrace numbers, so equality covers the interleaving with the retraces as
    // well as the order of frames.
    EXPECT_EQ(first, again);
    EXPECT_EQ(flips, 20u);  // every frame reached the screen
    // A frame whose copy target is on screen waits for a flip and the
    // post-retrace after it; the loop never had more than two frames queued.
    u32 queued = 0, maxQueued = 0;
    for (const std::string& e : first) {
        // Counts frames from queueing to flip, not to breakpoint. Two may be in the queue while
        // another has passed its breakpoint and awaits its flip, hence the limit of 3. A flip
        // follows its own queue event, so the unsigned count does not wrap.
        if (e.rfind("queue", 0) == 0) maxQueued = std::max(maxQueued, ++queued);
        if (e.rfind("flip", 0) == 0) --queued;
    }
    EXPECT_LE(maxQueued, 3u);
    EXPECT_EQ(GXHostFaultCount(), 0u);
}

TEST_F(GXTiming, TwoFramesInFlightDoNotHangInRealTime) {
    const auto start = std::chrono::steady_clock::now();
    u32 flips = 0;
    RunFrames(GX_HOST_REAL_TIME, 20, &flips);
    // In real time the last frame may miss the closing retraces, so one flip fewer is accepted.
    EXPECT_GE(flips, 19u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(GXHostFaultCount(), 0u);
}

TEST_F(GXTiming, ABreakPointNobodyReleasesDoesNotHangARealTimeWait) {
    GXHostSetTiming(GX_HOST_REAL_TIME);
    GXSetCullMode(GX_CULL_FRONT);
    GXEnableBreakPt(WritePtr());
    GXSetCullMode(GX_CULL_BACK);
    testing::internal::CaptureStderr();
    // The consumer is held before BACK, so this wait cannot complete; it has to end by itself with
    // a report.
    GXDrawDone();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("given up"), std::string::npos);
    // Giving up ends the wait only: the breakpoint still holds, and BACK stays queued until the
    // breakpoint is disabled below.
    EXPECT_TRUE(GXHostIsHeldAtBreakPt());
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_FRONT);
    GXDisableBreakPt();
    GXDrawDone();
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_BACK);
}
