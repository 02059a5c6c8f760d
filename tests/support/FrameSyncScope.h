// The video output, the frame synchronisation and the vertex layouts
// started as the render start-up starts them, for tests of code that shows frames; both go again
// (the graphics processor back on the host's own FIFO) when the scope ends.
#pragma once

#include "host/gx/GXHostWrite.h"
#include "render/FrameSync.h"
#include "render/VideoOutput.h"
#include "render/VtxAttrMan.h"

class FrameSyncScope {
public:
    FrameSyncScope()
    {
        FrameSync::shutdown();
        VideoOutput::shutdown();
        VtxAttrMan::shutdown();
        VideoOutput::init();
        FrameSync::init();
        VtxAttrMan::init();
    }
    ~FrameSyncScope()
    {
        GXHostResetFifo();
        FrameSync::shutdown();
        VideoOutput::shutdown();
        VtxAttrMan::shutdown();
    }
    FrameSyncScope(const FrameSyncScope&) = delete;
    FrameSyncScope& operator=(const FrameSyncScope&) = delete;
};
