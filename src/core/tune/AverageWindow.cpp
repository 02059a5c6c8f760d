// Time-window averages.
#include "core/tune/AverageWindow.h"

#include "core/ConsoleArith.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"

static int WindowSlots(float window, float rate) { return FloatToInt32Sat(window * rate + 0.5f); }

AverageWindow::AverageWindow(float window, float rate)
    : Average(WindowSlots(window, rate)), fTimeWindow(window), iOldestValue(0), pTimeData(nullptr),
      AllocSize(nSlots * 4u)
{
    // A window too short for one slot has nothing to stamp; the memory
    // manager refuses zero-byte requests.
    if (nSlots > 0) pTimeData = new (kMemCategory_Debug, "AverageWindow::TimeData", MEM_TEMP) float[nSlots];
    for (int i = 0; i < nSlots; ++i) pTimeData[i] = 0.0f;
}

AverageWindow::~AverageWindow() { delete[] pTimeData; }

void AverageWindow::Record(float value, float time)
{
    bAssert(nSlots>0);
    int k = nCurrentSlot;
    // A slot holding 0 at time 0 reads as empty, so a sample of 0 stamped 0 is
    // not counted: counted, it would be counted again when the ring came round
    // to its slot, and never expire (a camera that records a car on the
    // world's centre line before the clock runs would average its side
    // offset towards 0 for the rest of the race).
    if (pData[k] == 0.0f && pTimeData[k] == 0.0f) {
        if (value != 0.0f || time != 0.0f) ++nSamples;
    } else {
        fTotal -= pData[k];
    }
    fTotal += value;
    pData[k] = value;
    pTimeData[k] = time;

    // Expire samples older than the window. The scan reaches slot k at the
    // latest, whose time is the new time; a full lap bounds it all the same
    // (a negative window would otherwise never stop).
    for (int steps = 0; steps < nSlots && time - pTimeData[iOldestValue] > fTimeWindow; ++steps) {
        if (pTimeData[iOldestValue] > 0.0f) {
            fTotal -= pData[iOldestValue];
            pData[iOldestValue] = 0.0f;
            pTimeData[iOldestValue] = 0.0f;
            --nSamples;
        }
        if (++iOldestValue >= nSlots) iOldestValue = 0;
    }

    fAverage = nSamples != 0 ? fTotal / static_cast<float>(nSamples) : fTotal;
    nCurrentSlot = static_cast<u8>((k + 1) % nSlots);
}

void AverageWindow::Reset(float v)
{
    for (int i = 0; i < nSlots; ++i) {
        pData[i] = v;
        pTimeData[i] = 0.0f;
    }
    fAverage = 0.0f;
    nSamples = 0;
    iOldestValue = 0;
    fTotal = v * static_cast<float>(nSlots);
    nCurrentSlot = 0;
}

void AverageWindowVector3::Record(const UMath::Vector3& v, float time)
{
    x.Record(v.x, time);
    y.Record(v.y, time);
    z.Record(v.z, time);
}

void AverageWindowVector3::Record(const bVector3& v, float time)
{
    x.Record(v.x, time);
    y.Record(v.y, time);
    z.Record(v.z, time);
}

UMath::Vector3 AverageWindowVector3::GetValue() const { return UMath::Vector3{x.fAverage, y.fAverage, z.fAverage}; }

UMath::Vector3 AverageWindowVector3::GetLastRecordedValue() const
{
    return UMath::Vector3{x.GetLastRecordedValue(), y.GetLastRecordedValue(), z.GetLastRecordedValue()};
}
