// Game clocks kept in OS ticks: per-frame real time and the world time the simulation advanced.
#include "main/TimeManager.h"

#include "core/Korb.hpp"
#include "host/os/OSTime.h"
#include "main/Joylog.h"
#include "sim/Sim.h"

namespace {

constexpr double kTicksPerSecond = static_cast<double>(OS_TIMER_CLOCK);
constexpr int kSimStateActive = 3;

}  // namespace

void TimeManager::PrepareRealTimestep(long long elapsed)
{
    static int recursion_checker = 0;
    if (recursion_checker++ != 0) {
        xcore::FailAssert("recursion_checker++ == 0", "Timer", 168);
        OSPanic("Timer", 168, "break");
    }
    // Keeps the replay log in step with the frames; the replayed value is not used.
    if (Joylog::CapturingFlag)
        Joylog::AddData(RealLoopCounter & 0xFFFF, 16, JOYLOG_CHANNEL_LOOP_COUNTER);
    else if (Joylog::IsReplaying())
        Joylog::GetData(16, JOYLOG_CHANNEL_LOOP_COUNTER);
    RealTimeElapsed = elapsed;
    --recursion_checker;
}

void TimeManager::AdvanceRealTime()
{
    RealTimeElapsedFrame += RealTimeElapsed;
    // From the running sum since start, so the fractions of frames are not lost.
    int n = static_cast<int>(60.0 * static_cast<double>(RealTimeElapsedFrame) / kTicksPerSecond);
    if (n == 0) n = 1;
    RealTimeFrames += n;
    RealTimeFramesElapsed = n;
    RealTimer.mOSTime += RealTimeElapsed;
    RealLoopCounter += 1;
}

void TimeManager::PrepareWorldTimestep(float seconds)
{
    if (!NeedToPrepareWorldTimestep) return;
    NeedToPrepareWorldTimestep = 0;
    WorldTimeElapsedSinceLastFrame = static_cast<u64>(static_cast<double>(seconds) * kTicksPerSecond);
}

void TimeManager::AdvanceWorldTime()
{
    if (Sim::GetState() != kSimStateActive || NeedToPrepareWorldTimestep) return;
    NeedToPrepareWorldTimestep = 1;
    const u64 e = WorldTimeElapsedSinceLastFrame;
    if (e == 0) return;
    WorldTimeElapsedAccumulator += e;
    WorldTimeFrames += static_cast<int>(60.0 * static_cast<double>(WorldTimeElapsedAccumulator) / kTicksPerSecond);
    WorldTimer.mOSTime = static_cast<s64>(static_cast<double>(Sim::GetTime()) * kTicksPerSecond);
    WorldTimeElapsedSinceLastFrame = 0;
    WorldLoopCounter += 1;
}

void TimeManager::ResetWorldTime()
{
    WorldTimer.mOSTime = static_cast<s64>(static_cast<double>(Sim::GetTime()) * kTicksPerSecond);
    WorldTimeFrames = 1;
    WorldTimeElapsedSinceLastFrame = 0;
    WorldTimeElapsedAccumulator = 0;
    WorldLoopCounter = 0;
}

float TimeManager::GetRealTimeElapsedInSeconds()
{
    return static_cast<float>(static_cast<double>(RealTimeElapsed) / kTicksPerSecond);
}

float TimeManager::GetWorldTimeElapsedInSeconds()
{
    return static_cast<float>(static_cast<double>(WorldTimeElapsedSinceLastFrame) / kTicksPerSecond);
}

// A count-down runs on the real time of the frame, which the main loop owns.
bool Timer::CountDown()
{
    if (IsSet()) {
        mOSTime -= TimeManager::RealTimeElapsed;
        if (mOSTime < 0) mOSTime = 0;
    }
    return IsSet();
}
