// Running averages over a fixed number of slots.
#include "core/tune/Average.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"

// The slots form a ring: nCurrentSlot is the next one written, and nSamples counts the filled ones
// up to nSlots.
AverageBase::AverageBase(int size, int slots)
{
    bAssert(slots < 256);
    nSize = static_cast<u8>(size);
    nSlots = static_cast<u8>(slots);
    nSamples = 0;
    nCurrentSlot = 0;
}

// Has no slots until Init is called, which must come before the first Record.
Average::Average() : AverageBase(4, 0), fTotal(0.0f), fAverage(0.0f), pData(nullptr), SmallDataBuffer{} {}

Average::Average(int slots) : AverageBase(4, slots), fTotal(0.0f), fAverage(0.0f), pData(nullptr), SmallDataBuffer{}
{
    Init(slots);
}

Average::~Average() { ReleaseData(); }

void Average::ReleaseData()
{
    // The inline buffer is part of the object and must not reach delete[]. Nulling the pointer
    // afterwards makes a second call harmless.
    if (pData != nullptr && pData != SmallDataBuffer) delete[] pData;
    pData = nullptr;
}

void Average::Init(int slots)
{
    bAssert(slots < 256);
    ReleaseData();
    nSlots = static_cast<u8>(slots);
    if (nSlots <= 5) {
        pData = SmallDataBuffer;
    } else {
        pData = new (kMemCategory_Debug, "Average::pData", MEM_TEMP) float[nSlots];
    }
    for (int i = 0; i < nSlots; ++i) pData[i] = 0.0f;
    // Shrinking must not leave the next write outside the new slots.
    if (nSamples > nSlots) nSamples = nSlots;
    if (nCurrentSlot >= nSlots) nCurrentSlot = 0;
}

void Average::Record(float x)
{
    bAssert(nSlots>0);
    if (nSamples < nSlots) ++nSamples;
    // The outgoing sample leaves the sum before its slot is overwritten; after Init, unfilled
    // slots hold 0 and subtract nothing. With 3 slots holding 3, 6 and 9, recording 12 gives 18 +
    // 12 - 3 = 27, a mean of 9.
    fTotal = (fTotal + x) - pData[nCurrentSlot];
    pData[nCurrentSlot] = x;
    fAverage = fTotal / static_cast<float>(nSamples);
    if (++nCurrentSlot >= nSlots) nCurrentSlot = 0;
}

void Average::Recalculate()
{
    fTotal = 0.0f;
    // Summing afresh drops the rounding error that Record's repeated adding and subtracting builds
    // up.
    for (int i = 0; i < nSlots; ++i) fTotal += pData[i];
    fAverage = fTotal / static_cast<float>(nSamples > 1 ? nSamples : 1);
}

void Average::Reset(float v)
{
    for (int i = 0; i < nSlots; ++i) pData[i] = v;
    nSamples = 0;
    fTotal = v * static_cast<float>(nSlots);
}

void Average::Flush(float v)
{
    for (int i = 0; i < nSlots; ++i) pData[i] = v;
    // Counting the slots as full makes later samples displace v one by one: 4 slots flushed to 2,
    // then a 6, give 12 / 4 = 3.
    nSamples = nSlots;
    fAverage = v;
    fTotal = v * static_cast<float>(nSlots);
}

float Average::GetLastRecordedValue() const
{
    if (nSamples == 0) return 0.0f;
    // nCurrentSlot has already moved on, so the latest sample is one slot back, wrapping from 0 to
    // the last.
    return pData[nCurrentSlot == 0 ? nSlots - 1 : nCurrentSlot - 1];
}

tAverage<bVector3>::tAverage(int slots) : AverageBase(16, slots), Total(0.0f, 0.0f, 0.0f), Average(0.0f, 0.0f, 0.0f)
{
    // No slots, no storage: the memory manager refuses zero-byte requests.
    pData = nullptr;
    if (nSlots > 0) {
        pData = new (kMemCategory_System, "tAverage Data", MEM_TEMP) bVector3[nSlots];
        // Record subtracts a slot's old contents even on first use, so they must begin at zero.
        std::memset(static_cast<void*>(pData), 0, nSlots * sizeof(bVector3));
    }
}

tAverage<bVector3>::~tAverage() { delete[] pData; }

void tAverage<bVector3>::Record(const bVector3& v)
{
    bAssert(nSlots>0);
    if (nSamples < nSlots) ++nSamples;
    bVector3& slot = pData[nCurrentSlot];
    Total.x = (Total.x - slot.x) + v.x;
    Total.y = (Total.y - slot.y) + v.y;
    Total.z = (Total.z - slot.z) + v.z;
    slot.x = v.x;
    slot.y = v.y;
    slot.z = v.z;
    float inv = 1.0f / static_cast<float>(nSamples);
    Average.x = Total.x * inv;
    Average.y = Total.y * inv;
    Average.z = Total.z * inv;
    if (++nCurrentSlot >= nSlots) nCurrentSlot = 0;
}

void tAverage<bVector3>::Recalculate()
{
    Total = bVector3(0.0f, 0.0f, 0.0f);
    // Slots fill upwards from 0, so the first nSamples are the occupied ones.
    for (int i = 0; i < nSamples; ++i) {
        Total.x += pData[i].x;
        Total.y += pData[i].y;
        Total.z += pData[i].z;
    }
    float inv = 1.0f / static_cast<float>(nSamples > 1 ? nSamples : 1);
    Average.x = Total.x * inv;
    Average.y = Total.y * inv;
    Average.z = Total.z * inv;
}
