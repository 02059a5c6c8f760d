// The middleware's stopwatch: accumulates OS time-base (or CPU-cycle) spans
// and reports them in the unit it was set to.
#pragma once

#include "core/CoreTypes.h"

namespace qv {
namespace core {
namespace timer {

class Stopwatch {
public:
    enum Units {
        UnitsCycles = 0,  // the OS time base
        UnitsCPUCycles = 1,
        UnitsNanoseconds = 2,
        UnitsMicroseconds = 3,
        UnitsMilliseconds = 4,
        UnitsSeconds = 5,
        UnitsMinutes = 6,
        UnitsUserDefined = 1000,
    };

    Stopwatch(Units units, bool startNow);
    virtual ~Stopwatch() {}

    void SetUnits(Units units);
    void Start();
    void Stop();
    bool IsRunning() const { return mStartTime != 0; }
    // The accumulated time, running part included, in the stopwatch's units
    // (rounded to the nearest unit, exact halves down).
    unsigned long long GetElapsedTime() const;

    // Computes every conversion coefficient and the reading overheads.
    static void GetCoefficients();

    static u64 mStopwatchFrequency;  // 0 before set-up
    static u64 mCPUFrequency;
    static float mStopwatchCyclesToMinutesCoefficient;
    static float mStopwatchCyclesToSecondsCoefficient;
    static float mStopwatchCyclesToMillisecondsCoefficient;
    static float mStopwatchCyclesToMicrosecondsCoefficient;
    static float mStopwatchCyclesToNanosecondsCoefficient;
    static float mMinutesToStopwatchCyclesCoefficient;
    static float mSecondsToStopwatchCyclesCoefficient;
    static float mMillisecondsToStopwatchCyclesCoefficient;
    static float mMicrosecondsToStopwatchCyclesCoefficient;
    static float mNanosecondsToStopwatchCyclesCoefficient;
    static float mCPUCyclesToMinutesCoefficient;
    static float mCPUCyclesToSecondsCoefficient;
    static float mCPUCyclesToMillisecondsCoefficient;
    static float mCPUCyclesToMicrosecondsCoefficient;
    static float mCPUCyclesToNanosecondsCoefficient;
    static float mMinutesToCPUCyclesCoefficient;
    static float mSecondsToCPUCyclesCoefficient;
    static float mMillisecondsToCPUCyclesCoefficient;
    static float mMicrosecondsToCPUCyclesCoefficient;
    static float mNanosecondsToCPUCyclesCoefficient;
    static u64 mStopwatchCycleReadingOverhead;
    static u64 mCPUCycleReadingOverhead;
    static float mTimeBaseCoefficient;

private:
    u64 Now() const;
    u64 RunningPart() const;

    Units mUnits;
    u64 mStartTime;         // 0 while stopped
    u64 mTotalElapsedTime;  // stopwatch cycles
    float mStopwatchCyclesToUnitsCoefficient;
};

// Performs the first-use set-up at static initialisation.
struct AutoStopwatchSetup {
    AutoStopwatchSetup();
};

}  // namespace timer
}  // namespace core
}  // namespace qv
