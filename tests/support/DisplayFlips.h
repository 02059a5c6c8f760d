// The display's flips counted after each frame of a run in this process. A
// dump of every frame the display takes (zyl --frame-dump) numbers its files
// by the flips, so they tell which file shows the picture after a frame, and
// after which frame a file shows (zyl --dump-frames names frames).
#pragma once

#include <vector>

#include "host/vi/VI.h"

class DisplayFlips {
public:
    // Counts from here: call before the game starts, as zyl's dump does.
    void Start()
    {
        mBase = VIHostFlipCount();
        mAfter.clear();
    }
    // After each frame.
    void Note() { mAfter.push_back(static_cast<long>(VIHostFlipCount() - mBase)); }

    long Total() const { return mAfter.empty() ? 0 : mAfter.back(); }

    // The dump file that shows the picture after `frames` frames: the last
    // flip's; -1 when that many have not run.
    long FileAfter(long frames) const
    {
        return frames >= 1 && frames <= static_cast<long>(mAfter.size()) ? mAfter[static_cast<size_t>(frames - 1)] - 1
                                                                         : -1;
    }
    // The fewest frames after which the dump file `file` shows; -1 when it
    // shows after none (a flip between two frames' ends, or none so far).
    long FramesShowing(long file) const
    {
        for (size_t i = 0; i < mAfter.size(); ++i)
            if (mAfter[i] - 1 == file) return static_cast<long>(i) + 1;
        return -1;
    }

private:
    u32 mBase = 0;
    std::vector<long> mAfter;
};
