// The elements of a customisation's part and vinyl lists: the car stable
// keeps them in two fixed pools, linked by 16-bit indexes.
#pragma once

#include "cars/PresetCar.h"

// One owned part: bit 15 marks it fitted, bits 0 to 14 hold its car part
// database index (32767: free pool entry).
class FECarPartRecord {
public:
    static constexpr unsigned short kFreeValue = 32767;
    static constexpr unsigned short kEndOfList = 65535;
    static constexpr unsigned short kInstalledBit = 0x8000;

    FECarPartRecord() = default;
    explicit FECarPartRecord(unsigned short value) : mBits(value & kFreeValue) {}
    // A copy never takes the source's link: the link belongs to the pool.
    FECarPartRecord(const FECarPartRecord& other) : mBits(other.mBits) {}
    FECarPartRecord& operator=(const FECarPartRecord& other)
    {
        if (this != &other) mBits = other.mBits;
        return *this;
    }

    // Frees the entry; the fitted flag stays as it was.
    void Default()
    {
        mBits = static_cast<unsigned short>((mBits & kInstalledBit) | kFreeValue);
        mNextElement = kEndOfList;
    }
    unsigned short GetValue() const { return mBits & kFreeValue; }
    void SetValue(unsigned short value) { mBits = static_cast<unsigned short>((mBits & kInstalledBit) | (value & kFreeValue)); }
    bool IsInstalled() const { return (mBits & kInstalledBit) != 0; }
    void SetInstalled(bool installed)
    {
        mBits = static_cast<unsigned short>(installed ? (mBits | kInstalledBit) : (mBits & ~kInstalledBit));
    }
    bool IsFree() const { return GetValue() == kFreeValue; }

    unsigned short mBits = kFreeValue;
    unsigned short mNextElement = kEndOfList;
};
static_assert(sizeof(FECarPartRecord) == 4);

// A vinyl colour area: hue part index (0x7FFF: none) and two steps.
struct FEModifiedColour {
    unsigned short colour = 0x7FFF;
    unsigned char s = 0;  // saturation step 0 to 14
    unsigned char b = 0;  // brightness step 0 to 9
};

// One vinyl layer of a customisation.
class FEVinylRecord {
public:
    static constexpr unsigned short kFreeValue = 32767;
    static constexpr unsigned short kEndOfList = 65535;
    static constexpr int kNumColours = 4;

    FEVinylRecord() = default;
    explicit FEVinylRecord(unsigned short value) : mValue(value & kFreeValue) {}

    // Frees the entry; transform and colours stay as they were.
    void Default()
    {
        mIsMirrored = false;
        mIsFlipped = 0;
        mValue = kFreeValue;
        mNextElement = kEndOfList;
    }
    unsigned short GetValue() const { return mValue; }
    void SetValue(unsigned short value) { mValue = value & kFreeValue; }
    bool IsFree() const { return mValue == kFreeValue; }

    PackedVinylTransform mTransform{};
    bool mIsMirrored = false;
    unsigned short mIsFlipped = 0;
    unsigned short mValue = kFreeValue;  // 15 bits
    unsigned short mNextElement = kEndOfList;
    FEModifiedColour mc[kNumColours];
};
