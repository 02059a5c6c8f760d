// What a drawn race shows while its cars wait on the grid: the countdown
// with the racers' cars loaded, and the picture the display shows.
#pragma once

#include <string>
#include <vector>

#include "gameplay/GRaceStatus.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostFrameOutput.h"
#include "tests/race/HeadlessDemoRace.h"

// The countdown with the racers' cars loaded: until they are, the race's
// loading screen still covers the picture.
inline bool GridCountdown()
{
    const char* state = RaceActivityState();
    return state != nullptr && std::string(state) == "countdown" && !GRaceStatus::fObj->IsLoading();
}

// The picture the display shows once the frame is drawn.
struct ShownPicture {
    std::vector<u8> rgb;
    u32 width = 0, height = 0;
    int At(int x, int y, int c) const { return rgb[(size_t(y) * width + size_t(x)) * 3 + size_t(c)]; }
};
inline ShownPicture Shown()
{
    GXDrawDone();
    ShownPicture p;
    GXHostShownPicture(&p.rgb, &p.width, &p.height);
    return p;
}
