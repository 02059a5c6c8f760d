// The video output and the frame synchronisation started as the render
// start-up starts them, for tests of code that shows frames; both go again
// (the graphics processor back on the host's own FIFO) when the scope ends.
#pragma once

#include "host/gx/GXHostWrite.h"
#include "render/FrameSync.h"
#include "render/VideoOutput.h"

class FrameSyncScope {
public:
    FrameSyncScope()
    {
        FrameSync::shutdown();
        VideoOutput::shutdown();
        VideoOutput::init();
        FrameSync::init();
    }
    ~FrameSyncScope()
    {
        GXHostResetFifo();
        FrameSync::shutdown();
        VideoOutput::shutdown();
    }
    FrameSyncScope(const FrameSyncScope&) = delete;
    FrameSyncScope& operator=(const FrameSyncScope&) = delete;
};
