// Fuzz target: ".sub" subtitle files, taken by a subtitler of each kind and
// fired to their end on a clock that moves seven seconds a tick.
#include <initializer_list>

#include "FuzzSupport.h"
#include "frontend/subtitles/SubTitler.h"
#include "host/os/OSTime.h"

namespace {

constexpr unsigned int kTick = 0xC98356BAu;

void Body(const uint8_t* data, size_t size)
{
    OSHostUseVirtualClock(true, OSSecondsToTicks(1));
    for (const char* movie : {"Any", "Crew_A", "Tutorial_A", "BossDefeat_A"}) {
        SubTitler* subtitles = SubTitler::CreateSubTitler(movie);
        // The file as the loader keeps it: bytes of its own, freed with the subtitler.
        char* file = new char[size > 0 ? size : 1];
        if (size > 0) std::memcpy(file, data, size);
        subtitles->Adopt(file, static_cast<int>(size));
        SubTitler::NotifyFirstFrame();
        for (int tick = 0; tick < 2 * subtitles->m_NumKeyFrames + 4 && tick < 4000; ++tick) {
            OSHostAdvanceClock(OSSecondsToTicks(7));
            subtitles->Update(kTick);
        }
        delete subtitles;
    }
    OSHostUseVirtualClock(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzRun(Body, data, size); }
