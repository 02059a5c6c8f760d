// A replay log in a scratch output folder: tests capture, then replay what
// they captured. The writer's throttle waits without running the main loop
// (on the virtual clock, each wait lets a millisecond pass).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host/hio/HIO2.h"
#include "host/os/OSTime.h"
#include "main/Joylog.h"
#include "main/JoylogThrottle.h"

class JoylogScratch {
public:
    JoylogScratch()
    {
        char tmpl[] = "/tmp/zyl-joylog-XXXXXX";
        mFolder = mkdtemp(tmpl);
        mPreviousFolder = HIOHostGetOutputDir();
        HIOHostSetOutputDir(mFolder.c_str());
        mPreviousWait = JoylogThrottleWait;
        JoylogThrottleWait = [] {
            if (OSHostIsVirtualClock()) OSHostAdvanceClock(OSMillisecondsToTicks(1));
        };
        Joylog::Shutdown();
    }
    ~JoylogScratch()
    {
        Joylog::Shutdown();
        JoylogThrottleWait = mPreviousWait;
        HIOHostSetOutputDir(mPreviousFolder.c_str());
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }
    JoylogScratch(const JoylogScratch&) = delete;
    JoylogScratch& operator=(const JoylogScratch&) = delete;

    void Capture() { Joylog::StartCapturing(); }
    // Ends the capture and replays it; false when nothing was captured.
    bool Replay()
    {
        Joylog::Save();
        Joylog::Shutdown();
        return Joylog::StartReplaying();
    }
    const std::string& Folder() const { return mFolder; }

private:
    std::string mFolder;
    std::string mPreviousFolder;
    void (*mPreviousWait)() = nullptr;
};
