// Running averages over a fixed number of slots, for floats and for bVector3.
#pragma once

#include "core/CoreTypes.h"
#include "core/math/bVector.h"

class AverageBase {
public:
    AverageBase(int size, int slots);
    virtual ~AverageBase() {}
    virtual void Recalculate() {}

    AverageBase(const AverageBase&) = delete;
    AverageBase& operator=(const AverageBase&) = delete;

    u8 nSize;         // bytes in one sample
    u8 nSlots;        // number of slots, below 256
    u8 nSamples;      // slots that hold samples
    u8 nCurrentSlot;  // slot the next sample goes into
};

// The mean of the last nSlots floats recorded.
class Average : public AverageBase {
public:
    Average();
    explicit Average(int slots);
    ~Average() override;

    // Sets the slot count and zeroes the slots; samples and totals are kept.
    void Init(int slots);
    void Record(float x);
    void Recalculate() override;
    // Every slot = v, counted as empty.
    void Reset(float v);
    // Every slot = v, counted as full.
    void Flush(float v);
    float GetLastRecordedValue() const;

    float fTotal;     // running sum of the slots
    float fAverage;   // current mean
    float* pData;     // the slots: SmallDataBuffer for up to 5, else the heap
    float SmallDataBuffer[5];

protected:
    void ReleaseData();
};

template <typename T>
class tAverage;

// The mean of the last nSlots vectors recorded.
template <>
class tAverage<bVector3> : public AverageBase {
public:
    explicit tAverage(int slots);
    ~tAverage() override;

    void Record(const bVector3& v);
    void Recalculate() override;

    bVector3* pData;
    bVector3 Total;
    bVector3 Average;
};
