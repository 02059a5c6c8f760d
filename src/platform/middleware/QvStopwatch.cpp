// The middleware's stopwatch and its conversion coefficients.
#include "platform/middleware/QvStopwatch.h"

#include "host/os/OSTime.h"

namespace qv {
namespace core {
namespace timer {

// Zero doubles as the mark that setup has not run. It is a constant initialiser, so a stopwatch
// built during static initialisation already sees it.
u64 Stopwatch::mStopwatchFrequency = 0;
u64 Stopwatch::mCPUFrequency = 0;
float Stopwatch::mStopwatchCyclesToMinutesCoefficient = 0;
float Stopwatch::mStopwatchCyclesToSecondsCoefficient = 0;
float Stopwatch::mStopwatchCyclesToMillisecondsCoefficient = 0;
float Stopwatch::mStopwatchCyclesToMicrosecondsCoefficient = 0;
float Stopwatch::mStopwatchCyclesToNanosecondsCoefficient = 0;
float Stopwatch::mMinutesToStopwatchCyclesCoefficient = 0;
float Stopwatch::mSecondsToStopwatchCyclesCoefficient = 0;
float Stopwatch::mMillisecondsToStopwatchCyclesCoefficient = 0;
float Stopwatch::mMicrosecondsToStopwatchCyclesCoefficient = 0;
float Stopwatch::mNanosecondsToStopwatchCyclesCoefficient = 0;
float Stopwatch::mCPUCyclesToMinutesCoefficient = 0;
float Stopwatch::mCPUCyclesToSecondsCoefficient = 0;
float Stopwatch::mCPUCyclesToMillisecondsCoefficient = 0;
float Stopwatch::mCPUCyclesToMicrosecondsCoefficient = 0;
float Stopwatch::mCPUCyclesToNanosecondsCoefficient = 0;
float Stopwatch::mMinutesToCPUCyclesCoefficient = 0;
float Stopwatch::mSecondsToCPUCyclesCoefficient = 0;
float Stopwatch::mMillisecondsToCPUCyclesCoefficient = 0;
float Stopwatch::mMicrosecondsToCPUCyclesCoefficient = 0;
float Stopwatch::mNanosecondsToCPUCyclesCoefficient = 0;
u64 Stopwatch::mStopwatchCycleReadingOverhead = 0;
u64 Stopwatch::mCPUCycleReadingOverhead = 0;
float Stopwatch::mTimeBaseCoefficient = 0;

namespace {

constexpr u64 kTimeBaseFrequency = 60750000;  // bus clock / 4
// Twelve times the time base (729 / 60.75), the same factor ReadCPUCycles applies; the three
// numbers have to change together.
constexpr u64 kProcessorFrequency = 729000000;
constexpr int kOverheadTries = 8;

u64 ReadTimeBase() { return static_cast<u64>(OSGetTime()); }
// The CPU-cycle clock: the 32-bit tick counter widened, times the ratio of
// the processor clock to the time base.
u64 ReadCPUCycles() { return static_cast<u64>(OSGetTick()) * 12; }

// Takes the cost of one reading as the smallest gap between two back-to-back readings. An
// interrupt can only lengthen a gap, so the minimum of several tries is the least disturbed.
u64 ReadingOverhead(u64 (*read)())
{
    u64 best = ~0ull;
    for (int i = 0; i < kOverheadTries; ++i) {
        const u64 a = read();
        const u64 b = read();
        if (b - a < best) best = b - a;
    }
    return best;
}

void FirstUseSetup()
{
    if (Stopwatch::mStopwatchFrequency != 0) return;
    // Both frequencies must be set before GetCoefficients, which divides by them.
    Stopwatch::mStopwatchFrequency = kTimeBaseFrequency;
    Stopwatch::mCPUFrequency = kProcessorFrequency;
    Stopwatch::GetCoefficients();
}

}  // namespace

void Stopwatch::GetCoefficients()
{
    const float f = static_cast<float>(mStopwatchFrequency);
    // 0.016666668 is 1/60, minutes per second.
    mStopwatchCyclesToMinutesCoefficient = 0.016666668f / f;
    mStopwatchCyclesToSecondsCoefficient = 1.0f / f;
    mStopwatchCyclesToMillisecondsCoefficient = 1000.0f / f;
    mStopwatchCyclesToMicrosecondsCoefficient = 1000000.0f / f;
    mStopwatchCyclesToNanosecondsCoefficient = 1000000000.0f / f;
    // The inverse coefficients are reciprocals of those just computed, so they have to follow
    // them. For milliseconds, 1000 / 60750000 gives about 0.00001646, and its reciprocal about
    // 60750 cycles.
    mMinutesToStopwatchCyclesCoefficient = 1.0f / mStopwatchCyclesToMinutesCoefficient;
    mSecondsToStopwatchCyclesCoefficient = 1.0f / mStopwatchCyclesToSecondsCoefficient;
    mMillisecondsToStopwatchCyclesCoefficient = 1.0f / mStopwatchCyclesToMillisecondsCoefficient;
    mMicrosecondsToStopwatchCyclesCoefficient = 1.0f / mStopwatchCyclesToMicrosecondsCoefficient;
    mNanosecondsToStopwatchCyclesCoefficient = 1.0f / mStopwatchCyclesToNanosecondsCoefficient;
    mStopwatchCycleReadingOverhead = ReadingOverhead(ReadTimeBase);

    const float c = static_cast<float>(mCPUFrequency);
    mCPUCyclesToMinutesCoefficient = 0.016666668f / c;
    mCPUCyclesToSecondsCoefficient = 1.0f / c;
    mCPUCyclesToMillisecondsCoefficient = 1000.0f / c;
    mCPUCyclesToMicrosecondsCoefficient = 1000000.0f / c;
    mCPUCyclesToNanosecondsCoefficient = 1000000000.0f / c;
    mMinutesToCPUCyclesCoefficient = 1.0f / mCPUCyclesToMinutesCoefficient;
    mSecondsToCPUCyclesCoefficient = 1.0f / mCPUCyclesToSecondsCoefficient;
    mMillisecondsToCPUCyclesCoefficient = 1.0f / mCPUCyclesToMillisecondsCoefficient;
    mMicrosecondsToCPUCyclesCoefficient = 1.0f / mCPUCyclesToMicrosecondsCoefficient;
    mNanosecondsToCPUCyclesCoefficient = 1.0f / mCPUCyclesToNanosecondsCoefficient;
    mCPUCycleReadingOverhead = ReadingOverhead(ReadCPUCycles);

    // CPU cycles per time-base cycle, 12 with the frequencies above.
    mTimeBaseCoefficient = c / f;
}

Stopwatch::Stopwatch(Units units, bool startNow)
    : mUnits(units), mStartTime(0), mTotalElapsedTime(0), mStopwatchCyclesToUnitsCoefficient(1.0f)
{
    // Has to precede SetUnits, which copies one of the shared coefficients; before setup they are
    // all zero and elapsed times would come out as 0.
    FirstUseSetup();
    SetUnits(units);
    if (startNow) Start();
}

// Only the scale changes; the start time and the total keep their raw counts. Going to or from
// UnitsCPUCycles also changes the clock that Now reads, so counts gathered before and after such a
// switch are not comparable.
void Stopwatch::SetUnits(Units units)
{
    mUnits = units;
    switch (units) {
    case UnitsNanoseconds: mStopwatchCyclesToUnitsCoefficient = mStopwatchCyclesToNanosecondsCoefficient; break;
    case UnitsMicroseconds: mStopwatchCyclesToUnitsCoefficient = mStopwatchCyclesToMicrosecondsCoefficient; break;
    case UnitsMilliseconds: mStopwatchCyclesToUnitsCoefficient = mStopwatchCyclesToMillisecondsCoefficient; break;
    case UnitsSeconds: mStopwatchCyclesToUnitsCoefficient = mStopwatchCyclesToSecondsCoefficient; break;
    case UnitsMinutes: mStopwatchCyclesToUnitsCoefficient = mStopwatchCyclesToMinutesCoefficient; break;
    case UnitsCycles:
    case UnitsCPUCycles:
    // These units report the raw count, which for UnitsCPUCycles is already in CPU cycles.
    case UnitsUserDefined: mStopwatchCyclesToUnitsCoefficient = 1.0f; break;
    default: break;
    }
}

u64 Stopwatch::Now() const { return mUnits == UnitsCPUCycles ? ReadCPUCycles() : ReadTimeBase(); }

u64 Stopwatch::RunningPart() const
{
    // A start time of 0 means the watch is stopped.
    if (mStartTime == 0) return 0;
    const u64 elapsed = Now() - mStartTime;
    const u64 overhead = mUnits == UnitsCPUCycles ? mCPUCycleReadingOverhead : mStopwatchCycleReadingOverhead;
    // The comparison keeps the unsigned subtraction from wrapping. A running watch contributes at
    // least 1 cycle: with an overhead of 10, 25 elapsed cycles give 15, and 10 or fewer give 1.
    return elapsed > overhead ? elapsed - overhead : 1;
}

// On a watch that is already running this discards the part since the last start; the accumulated
// total stays.
void Stopwatch::Start() { mStartTime = Now(); }

void Stopwatch::Stop()
{
    if (mStartTime == 0) return;
    // Added before the start time is cleared, since RunningPart returns 0 once it is.
    mTotalElapsedTime += RunningPart();
    mStartTime = 0;
}

unsigned long long Stopwatch::GetElapsedTime() const
{
    // Includes the current run, so the watch can be read without stopping it.
    const u64 total = mTotalElapsedTime + RunningPart();
    // Adding 0.49999 before truncation rounds to the nearest unit, an exact half going down:
    // 100000 time-base cycles are 1.646 ms and give 2. The total passes through a float, so counts
    // above 16777216 lose their low bits, even in cycle units.
    return static_cast<unsigned long long>(static_cast<float>(total) * mStopwatchCyclesToUnitsCoefficient + 0.49999f);
}

AutoStopwatchSetup::AutoStopwatchSetup() { FirstUseSetup(); }

// Runs the setup during static initialisation; if a stopwatch built earlier has already done it,
// this does nothing.
static AutoStopwatchSetup sAutoStopwatchSetup;

}  // namespace timer
}  // namespace core
}  // namespace qv
