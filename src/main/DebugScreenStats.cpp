// The frame statistics and the debug overlay.
#include "main/DebugScreenStats.h"

#include "main/DebugHotKeys.h"

#include "camera/Camera.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "core/memory/MemCategory.h"
#include "core/memory/XAllocator.h"
#include "devlink/ScreenPrintf.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceDatabase.h"
#include "main/MainLoop.h"
#include "main/TimeManager.h"
#include "render/RenderFrameServices.h"
#include "world/SceneryCulling.h"
#include "render/RenderServices.h"
#include "render/DebugTool.h"
#include "render/Profiler.h"
#include "render/View.h"
#include "sim/Sim.h"

// Gathers frame timings and draws the debug overlay. DisplayDebugScreenPrints is the entry point:
// it prints the camera position during a race, then calls ComputeFPS, ScreenPrintFPS and
// ScreenPrintMemStats in turn. ComputeFPS publishes its results in the Previous globals, whereas
// ScreenPrintFPS keeps smoothed figures of its own and goes by the debug tool's output mode. The
// memory table appears only while mPrintMemory is set.
bool DisplayGamma = false;
int DisplayCoordinatesInSimSpace = 0;
float wait_for_buffer_swap_time, PreviousRenderFrameTime, PreviousCpuFrameTime, PreviousGpuFrameTime,
    PreviousCpuFrameRate, PreviousGpuFrameRate, PreviousSimFrameTime, PreviousProfileTime;
int PreviousSimCallCount;
unsigned int FpsColor = kStatsGreen;

namespace {

// Compared with heap and small-block bytes together; a category of exactly this size still counts
// under "Other".
constexpr unsigned int kOwnLineBytes = 150 * 1024;  // larger categories get a line of their own
constexpr unsigned int kNumSmallBlockBuckets = 21;
constexpr const char* kMemLineFormat = "%-16s %-5d / %-5dkB MAX: %-5dkB  Num Allocs %-5d\n";

// The frame bit is 0 or 8, so -1 makes the first ComputeFPS call store its figures at once.
int sLastFrameBit = -1;
float sSmoothedFps = 0.0f;
float sSmoothedWorld = 0.0f;

// Rounds down, so 2047 bytes show as 1 kB.
int KiB(unsigned int bytes) { return static_cast<int>(bytes / 1024); }

}  // namespace

const char* ZYL::MemLogLabel(const char* label) { return label; }

unsigned int MemStatsColour(float fraction)
{
    // Exactly 0.9 is still green; yellow lies strictly between 0.9 and 1, and red starts at 1.
    if (fraction >= 1.0f) return kStatsRed;
    return fraction > 0.9f ? kStatsYellow : kStatsGreen;
}

void DisplayDebugScreenPrints()
{
    View* view = View::Get(1);
    if (view && view->pCamera) {
        bVector3 position = view->pCamera->CurrentKey.Position;
        if (DisplayCoordinatesInSimSpace) {
            // The conversion writes into position, so it reads from a copy.
            bVector3 render = position;
            bConvertToVesk(position, render);
        }
        if (GRaceStatus::fObj) {
            const GRaceParameters* parms = GRaceStatus::fObj->mRaceParms;
            // Without race parameters or an event ID the coordinates are printed with an empty
            // name.
            const char* event = parms && parms->GetEventID() ? parms->GetEventID() : "";
            ScreenPrintf(-300, -210, "(%.0f,%.0f,%.0f) %s", position.x, position.y, position.z, event);
        }
    }
    ComputeFPS();
    ScreenPrintFPS();
    ScreenPrintMemStats();
}

void ComputeFPS()
{
    // Refreshed on every call, ahead of the eight-frame gate below, unlike the Previous figures.
    wait_for_buffer_swap_time = GetWaitForBufferSwapTime();
    const float gpu = GetVifTime();
    // Time spent waiting for the buffer swap is taken out, leaving the render work itself.
    const float render = bGetTickerDifference(RenderTimingStart, RenderTimingEnd) - wait_for_buffer_swap_time;
    float cpu = bGetTickerDifference(FrameTimingStartTime, FrameTimingEndTime);
    // Keeps the division below away from zero and caps the CPU rate at 10000.
    if (cpu < 0.1f) cpu = 0.1f;
    const float cpuRate = 1000.0f / cpu;
    const float gpuRate = gpu > 0.1f ? 1000.0f / gpu : 0.0f;
    // The figures change every eight frames, so they can be read.
    const int frameBit = TimeManager::RealTimeFrames & 8;
    if (frameBit == sLastFrameBit) return;
    sLastFrameBit = frameBit;
    // A difference of zero is ignored and the last render time stays.
    if (render != 0.0f) PreviousRenderFrameTime = render;
    PreviousCpuFrameTime = cpu;
    PreviousGpuFrameTime = gpu;
    PreviousCpuFrameRate = cpuRate;
    PreviousGpuFrameRate = gpuRate;
    PreviousSimFrameTime = Sim::GetProfile();
    PreviousSimCallCount = Sim::GetCallCount();
    // A GPU time of 0.1 or less gives a rate of 0 above; the CPU rate then stands in for it.
    if (PreviousGpuFrameRate < 1.0f) PreviousGpuFrameRate = PreviousCpuFrameRate;
}

void ScreenPrintFPS()
{
    const int mode = Rendering::DebugTool::getOutputMode();
    if (mode != 0) {
        // Each call moves the figure a tenth of the way to the current rate. It starts at 0, so at
        // a steady 60 fps it reads 6.0, then 11.4, turns yellow on the fifth call and green on the
        // seventh. It stands still while the output mode is 0.
        sSmoothedFps = 0.9f * sSmoothedFps + 0.1f * FrameSync::instance()->getFPS();
        FpsColor = sSmoothedFps < 24.0f ? kStatsRed : sSmoothedFps < 29.0f ? kStatsYellow : kStatsGreen;
        ScreenPrintf(-61, -195, FpsColor, "F: %.2f fps", sSmoothedFps);
        if (DisplayGamma)
            ScreenPrintf(140, -160, kStatsWhite, "GAMMA: %u / %u", FrameSync::instance()->getGamma(),
                         FrameSync::getGammaMax());
    }
    if (mode == 2) {
        sSmoothedWorld = 0.9f * sSmoothedWorld +
                         0.1f * Rendering::Profiler::instance()->getCategoryTime(static_cast<Rendering::Profiler::eCategory>(1));
        const unsigned int world = sSmoothedWorld > 6.5f ? kStatsRed : sSmoothedWorld > 5.5f ? kStatsYellow : kStatsGreen;
        ScreenPrintf(-68, -175, world, "World:%.1f ms", sSmoothedWorld);
        const int objects = gNumberOfObjectRendered;
        const unsigned int colour = objects > 350 ? kStatsRed : objects > 300 ? kStatsYellow : kStatsGreen;
        // The text grows with the count: 0.95 for no objects, 1.09 for 300. The scale is reset
        // after the line so that later text keeps its normal size.
        setScreenPrintfScale(0.95f + 0.14f * static_cast<float>(objects) / 300.0f);
        ScreenPrintf(-68, -158, colour, "Objects:%d", objects);
        ResetScreenPrintfScale();
        // Starts the next count from zero; within this function that happens in mode 2 only.
        gNumberOfObjectRendered = 0;
    }
    if (mode == 3) Rendering::Profiler::instance()->ouputOnScreen();
}

void ScreenPrintMemStats()
{
    if (!mPrintMemory) return;
    const xcore::XAllocator& manager = xcore::XAllocator::Get();
    int y = kCategoryYPos;
    int otherUsed = 0;
    int otherAllocs = 0;
    for (unsigned int i = 0; i < manager.GetNumCategories(); ++i) {
        const xcore::tCategoryInfo& info = manager.GetCategoryInfo(xcore::MemCategoryID{i});
        const xcore::tMemStats& heap = info.mMemStats[0];
        const xcore::tMemStats& small = info.mMemStatsSmallBlock;
        const unsigned int used = heap.mAllocSize + small.mAllocSize;
        // The two peaks may have occurred at different times, so their sum can exceed the highest
        // combined use.
        const unsigned int high = heap.mHighWaterSize + small.mHighWaterSize;
        // Allocations minus frees, over heap and small blocks, gives those still live.
        const int allocs = static_cast<int>(heap.mNumAllocs + small.mNumAllocs - heap.mNumFrees - small.mNumFrees);
        const bool smallBlock = info.mName && bStrCmp(info.mName, "SmallBlock") == 0;
        unsigned int bucketBytes = 0;
        if (smallBlock) {
            // Blocks in use times block size, summed over the buckets, gives the part of the
            // small-block memory that is actually occupied.
            for (unsigned int b = 0; b < kNumSmallBlockBuckets; ++b)
                bucketBytes += (manager.GetNumBlocks(b) - manager.GetNumBlocksFree(b)) * manager.GetBucketSize(b);
        }
        if (used <= kOwnLineBytes) {
            // Each category is rounded down before it is added, so the "Other" total can fall
            // short by almost 1 kB per category.
            otherUsed += smallBlock ? KiB(bucketBytes) : KiB(used);
            otherAllocs += smallBlock ? static_cast<int>(manager.GetSmallBlockAllocs()) : allocs;
            continue;
        }
        float fraction;
        if (smallBlock) {
            // Here the line shows occupied bytes against the memory the category holds, not
            // against a limit. The divisor cannot be zero, since used is above kOwnLineBytes.
            fraction = static_cast<float>(bucketBytes) / static_cast<float>(used);
            ScreenPrintf(kCategoryXPos, y, MemStatsColour(fraction), kMemLineFormat, info.mName, KiB(bucketBytes),
                         KiB(used), KiB(manager.GetSmallBlockHighWater()), static_cast<int>(manager.GetSmallBlockAllocs()));
        } else {
            // A category without a limit counts as full, so its line is red and shows a limit of
            // 0.
            fraction = info.mLimit == 0 ? 1.0f : static_cast<float>(used) / static_cast<float>(info.mLimit);
            ScreenPrintf(kCategoryXPos, y, MemStatsColour(fraction), kMemLineFormat, info.mName ? info.mName : "",
                         KiB(used), KiB(info.mLimit), KiB(high), allocs);
        }
        y += kCategoryYInc;
    }
    // Printed below the last category line, even when no category was small enough to be added;
    // the zeros fill the limit and maximum columns.
    ScreenPrintf(kCategoryXPos, y, kStatsMagenta, kMemLineFormat, "Other", otherUsed, 0, 0, otherAllocs);
}
