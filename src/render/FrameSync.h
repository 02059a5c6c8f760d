// Frame pacing against the graphics processor and the video retrace. Each
// finished frame is copied into one of two external frame buffers and shown
// at a retrace; a FIFO breakpoint at the end of every frame's commands holds
// the processor whenever its copy would overwrite the buffer on screen.
#pragma once

#include "host/gx/GXEnum.h"
#include "host/gx/GXRenderMode.h"

// The video retrace count, written at every post-retrace.
extern unsigned int FrameCounter;

class FrameSync {
public:
    // One queued frame: where its display copy starts in the FIFO and the
    // external frame buffer it writes.
    struct FifoBreakPt {
        void* fifoAddr;
        void* copyXFB;
    };
    static constexpr unsigned int kFifoSize = 0x140000;
    static constexpr int kBreakPtRoom = 4;

    // Creates the instance (the video output must exist), starts the
    // profiler and installs the interrupt callbacks.
    static void init();
    static FrameSync* instance();
    static bool exists() { return msInstance != nullptr; }
    // Puts the callbacks back and frees the buffers; the graphics processor
    // must already read another FIFO (tests start afresh with it).
    static void shutdown();

    // Waits until fewer frames than the limit are queued, then starts a frame.
    void newFrame();
    // Queues the frame's breakpoint and its copy into the next frame buffer.
    void endFrame();
    // Clears both frame buffers; the next flip lifts the video black-out.
    void clearXFB();
    bool ready() const;
    void* getCurrentXFB() const { return mCopyXFB; }
    float getFPS() const;
    void* getFifoWritePtr() const;
    void swapCPUBuffers();
    void setGamma(unsigned int g);
    unsigned int getGamma() const { return mGamma; }
    static unsigned int getGammaMax() { return 30; }
    // Bytes of an external frame buffer: two a pixel, the width rounded up to 16.
    static u32 getXFBSize(const GXRenderModeObj* mode);

    bool mFirstFrame;
    GXColor mClearColor;
    float mRetraceTime;  // seconds between the last two flips
    void* mXFB1;
    void* mXFB2;
    void* mCopyXFB;  // where this frame will be copied
    void* mDispXFB;  // on screen
    unsigned int mGamma;
    bool mBPGo;
    bool mBPSet;
    bool mBPWait;
    int mDoneCount;  // frames released past their breakpoint, not yet flipped
    // Oldest first; the frame limit keeps it at two at most.
    FifoBreakPt mBreakPtQueue[kBreakPtRoom];
    int mBreakPtCount;
    GXBreakPtCallback mChainGXBreakPt;
    void (*mChainVIPreRetrace)(u32);
    void (*mChainVIPostRetrace)(u32);
    int mMaxFramesInFifo;
    void* mFifo;

private:
    FrameSync();
    void setNextBreakPt();
    void computeRetraceTime();
    void OnBreakPtCb();
    void OnPreRetraceCb(u32 retraceCount);
    void OnPostRetraceCb(u32 retraceCount);
    static void StaticBreakPtCb();
    static void StaticPreRetraceCb(u32 retraceCount);
    static void StaticPostRetraceCb(u32 retraceCount);
    static inline FrameSync* msInstance = nullptr;
};
