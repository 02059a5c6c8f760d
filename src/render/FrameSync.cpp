// Frame pacing: the frame queue, the FIFO breakpoint, the flip at the
// pre-retrace and the release at the post-retrace.
#include "render/FrameSync.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GX.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSReport.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "host/vi/VI.h"
#include "main/GameFlowManager.h"
#include "render/RenderServices.h"
#include "render/Profiler.h"
#include "render/VideoOutput.h"

// Moves frames from the command FIFO to the screen through two external buffers. endFrame queues a
// breakpoint just ahead of the frame's copy; the breakpoint interrupt lets the copy run, or holds
// it while its target is on screen. The pre-retrace callback then flips to a released frame, and
// the post-retrace callback frees a held one. newFrame keeps the game from running ahead by
// waiting on the queue length. The queue is shared with the interrupt handlers, so ordinary code
// touches it with interrupts off.
unsigned int FrameCounter = 0;

namespace {

constexpr u32 kClearDepth = 0xFFFFFF;
constexpr unsigned int kOverflowReportPeriod = 60;

void* AllocateRender(u32 size, const char* name)
{
    void* memory = operator new(size, kMemCategory_Render, name, 0, 32, 0);
    bAssert(memory != nullptr);
    return memory;
}

}  // namespace

void FrameSync::init()
{
    bAssert(msInstance == nullptr);
    void* memory = AllocateRender(sizeof(FrameSync), "FrameSync");
    msInstance = new (memory) FrameSync();
    Rendering::Profiler::init();
    // The callbacks go in after msInstance is set, because the static handlers reach the object
    // through instance(), which asserts on null. The handlers replaced here are kept, to be called
    // in turn and put back by shutdown.
    msInstance->mChainGXBreakPt = GXSetBreakPtCallback(StaticBreakPtCb);
    msInstance->mChainVIPreRetrace = VISetPreRetraceCallback(StaticPreRetraceCb);
    msInstance->mChainVIPostRetrace = VISetPostRetraceCallback(StaticPostRetraceCb);
}

void FrameSync::shutdown()
{
    if (msInstance == nullptr) return;
    // The breakpoint and the callbacks go first, so that no interrupt can reach the object or its
    // buffers while they are being freed.
    GXDisableBreakPt();
    GXSetBreakPtCallback(msInstance->mChainGXBreakPt);
    VISetPreRetraceCallback(msInstance->mChainVIPreRetrace);
    VISetPostRetraceCallback(msInstance->mChainVIPostRetrace);
    Rendering::Profiler::shutdown();
    ::operator delete(msInstance->mFifo);
    ::operator delete(msInstance->mXFB1);
    ::operator delete(msInstance->mXFB2);
    msInstance->~FrameSync();
    ::operator delete(msInstance);
    msInstance = nullptr;
}

FrameSync* FrameSync::instance()
{
    bAssert(msInstance != NULL);
    return msInstance;
}

FrameSync::FrameSync()
    : mFirstFrame(false),
      mClearColor{0, 0, 0, 0},
      mRetraceTime(0.0f),
      mGamma(10),
      mBPGo(false),
      mBPSet(false),
      mBPWait(false),
      mDoneCount(0),
      mBreakPtQueue{},
      mBreakPtCount(0),
      mChainGXBreakPt(nullptr),
      mChainVIPreRetrace(nullptr),
      mChainVIPostRetrace(nullptr),
      mMaxFramesInFifo(1)
{
    mFifo = AllocateRender(kFifoSize, "FIFO");
    GXInit(mFifo, kFifoSize);
    const u32 xfbSize = getXFBSize(VideoOutput::renderMode());
    mXFB1 = AllocateRender(xfbSize, "XFB1");
    mXFB2 = AllocateRender(xfbSize, "XFB2");
    // Copying starts in the buffer that is not on display, so the first frame passes its
    // breakpoint without being held.
    mCopyXFB = mXFB2;
    mDispXFB = mXFB1;
}

// A 640 by 480 mode needs 614400 bytes; a width of 650 would count as 656.
u32 FrameSync::getXFBSize(const GXRenderModeObj* mode) { return ((mode->fbWidth + 15u) & ~15u) * mode->xfbHeight * 2u; }

bool FrameSync::ready() const
{
    // The breakpoint and retrace handlers change the count, so it is read with interrupts off, and
    // the earlier level is restored in case they were off already.
    const BOOL level = OSDisableInterrupts();
    const int queued = mBreakPtCount;
    OSRestoreInterrupts(level);
    return queued < mMaxFramesInFifo;
}

// Counts flips, not retraces: a flip every 1/30 s gives 30. Until two flips have been timed the
// result is 1.
float FrameSync::getFPS() const { return mRetraceTime > 0.0f ? 1.0f / mRetraceTime : 1.0f; }

void* FrameSync::getFifoWritePtr() const
{
    // The flush pushes commands still in the write-gather pipe out to the FIFO, so the pointer
    // lies past everything issued so far.
    GXFlush();
    void* read = nullptr;
    void* write = nullptr;
    GXGetFifoPtrs(GXGetCPUFifo(), &read, &write);
    return write;
}

void FrameSync::swapCPUBuffers() { Rendering::PacketDisplayList::swapPool(); }

void FrameSync::setGamma(unsigned int g)
{
    bAssert(g < getGammaMax());
    // Stored one higher than asked, so 0 to 29 becomes 1 to 30, and getGamma returns the stored
    // number.
    mGamma = g + 1;
}

void FrameSync::newFrame()
{
    if (!ready()) {
        // A frame started at interrupt time (the warning screen draws at the
        // retrace) would wait for ever: the breakpoint that releases the
        // queued frame is an interrupt too. Interrupts are let in meanwhile.
        const BOOL wasEnabled = OSEnableInterrupts();
        while (!ready()) OSYieldThread();
        if (!wasEnabled) OSDisableInterrupts();
    }
    // While racing one frame may stay in flight; the new limit governs the
    // next frame's wait.
    mMaxFramesInFifo = TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING ? 2 : 1;
    swapCPUBuffers();
    const u32 overflows = GXGetOverflowCount();
    // FrameCounter counts retraces, so the warning prints only when a frame starts on a multiple
    // of 60: at 120, but not at 121.
    if (overflows != 0 && FrameCounter % kOverflowReportPeriod == 0)
        OSReport("<< RENDERING PERFORMANCE WARNING >> GX Fifo Overflow (%d)!\n", static_cast<int>(overflows));
}

void FrameSync::endFrame()
{
    // Taken before the copy commands below are written, so the processor stops with the frame
    // drawn but not yet copied.
    const FifoBreakPt record = {getFifoWritePtr(), mCopyXFB};
    const BOOL level = OSDisableInterrupts();
    // The records live in place so the interrupt handlers never allocate;
    // the frame limit keeps the queue well inside its room.
    bAssert(mBreakPtCount < kBreakPtRoom);
    mBreakPtQueue[mBreakPtCount++] = record;
    // The hardware holds one breakpoint at a time. If one is already set, this record waits in the
    // queue until setNextBreakPt reaches it.
    if (!mBPSet) {
        mBPSet = true;
        GXEnableBreakPt(record.fifoAddr);
    }
    OSRestoreInterrupts(level);

    const GXRenderModeObj* mode = VideoOutput::renderMode();
    GXSetCopyFilter(mode->aa, mode->samplePattern, GX_TRUE, mode->vfilter);
    // The copy also clears the embedded buffer for the next frame. Depth writes must be on for
    // that clear to reach the depth buffer.
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
    GXSetCopyClear(mClearColor, kClearDepth);
    GXCopyDisp(mCopyXFB, GX_TRUE);
    GXFlush();
    mCopyXFB = mCopyXFB == mXFB1 ? mXFB2 : mXFB1;
}

void FrameSync::clearXFB()
{
    GXSetCopyClear(mClearColor, kClearDepth);
    // Each copy clears the embedded buffer only after reading it, so the very first one puts the
    // old picture into mXFB1. The second pass overwrites that with the clear colour.
    for (int pass = 0; pass < 2; ++pass) {
        GXCopyDisp(mXFB1, GX_TRUE);
        GXCopyDisp(mXFB2, GX_TRUE);
    }
    mFirstFrame = true;
}

// Drops the oldest record and lets the processor run on to that frame's copy, by moving the
// breakpoint to the next record or turning it off. The queue must not be empty: OnBreakPtCb checks
// this, and a held frame is still at the head. Runs inside the interrupt handlers.
void FrameSync::setNextBreakPt()
{
    for (int i = 1; i < mBreakPtCount; ++i) mBreakPtQueue[i - 1] = mBreakPtQueue[i];
    --mBreakPtCount;
    ++mDoneCount;
    if (mBreakPtCount == 0) {
        GXDisableBreakPt();
        mBPSet = false;
    } else {
        GXEnableBreakPt(mBreakPtQueue[0].fifoAddr);
    }
}

void FrameSync::computeRetraceTime()
{
    static OSTick sPrevious = 0;
    static bool sHavePrevious = false;
    const OSTick now = OSGetTick();
    if (!sHavePrevious) {
        sPrevious = now;
        sHavePrevious = true;
    }
    const s32 ticks = static_cast<s32>(now - sPrevious);
    // The timer runs at a quarter of the bus clock: at 162 MHz, 675000 ticks make 1/60 s. The
    // first call measures 0.
    mRetraceTime = static_cast<float>(ticks) / static_cast<float>(OS_BUS_CLOCK / 4);
    sPrevious = now;
}

void FrameSync::OnBreakPtCb()
{
    // A breakpoint with nothing queued is not ours to answer.
    if (mBreakPtCount == 0) return;
    // Example: frame 1 was released into mXFB2 while mXFB1 is still shown. Frame 2 targets mXFB1
    // and is held here; the next pre-retrace flips to mXFB2, and the post-retrace then releases
    // frame 2.
    if (mBreakPtQueue[0].copyXFB == mDispXFB) {
        // Its copy would overwrite the picture on screen: hold it until a flip.
        mBPWait = true;
        return;
    }
    setNextBreakPt();
}

void FrameSync::OnPreRetraceCb(u32)
{
    // With no released frame the same picture stays up for another retrace. At most one frame is
    // consumed per retrace.
    if (mDoneCount <= 0) return;
    --mDoneCount;
    mDispXFB = mDispXFB == mXFB1 ? mXFB2 : mXFB1;
    if (mFirstFrame) {
        VISetBlack(FALSE);
        mFirstFrame = false;
    }
    VISetNextFrameBuffer(mDispXFB);
    // The new buffer address takes effect at the retrace only once it has been flushed.
    VIFlush();
    mBPGo = true;
    computeRetraceTime();
}

void FrameSync::OnPostRetraceCb(u32)
{
    // Release waits for the post-retrace because the old buffer is still being shown when the
    // pre-retrace callback runs.
    if (mBPWait && mBPGo) {
        setNextBreakPt();
        mBPWait = false;
        mBPGo = false;
    }
    FrameCounter = VIGetRetraceCount();
}

// The system calls a plain function without an object, so these three forward to the instance and
// then to the handler that was installed before.
void FrameSync::StaticBreakPtCb()
{
    FrameSync* sync = instance();
    sync->OnBreakPtCb();
    if (sync->mChainGXBreakPt != nullptr) sync->mChainGXBreakPt();
}

void FrameSync::StaticPreRetraceCb(u32 retraceCount)
{
    FrameSync* sync = instance();
    sync->OnPreRetraceCb(retraceCount);
    if (sync->mChainVIPreRetrace != nullptr) sync->mChainVIPreRetrace(retraceCount);
}

void FrameSync::StaticPostRetraceCb(u32 retraceCount)
{
    FrameSync* sync = instance();
    sync->OnPostRetraceCb(retraceCount);
    if (sync->mChainVIPostRetrace != nullptr) sync->mChainVIPostRetrace(retraceCount);
}
