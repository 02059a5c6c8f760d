// Cookies: cross-sections of the drivable corridor ahead, laid every 3 m by
// a navigator, kept in a ring that overwrites the oldest once full.
#pragma once

#include <cmath>

#include "core/Korb.hpp"
#include "core/umath/UMathTypes.h"

struct NavCookie {
    UMath::Vector2 Left;     // left edge (x, z)
    UMath::Vector2 Right;    // right edge (x, z)
    UMath::Vector2 Forward;  // unit direction of travel (x, z)
    float Length;            // metres from the previous cookie when laid
    float Curvature;
    float LeftOffset;   // of the left edge from Centre, negative is left
    float RightOffset;  // of the right edge from Centre
    unsigned int Flags;
    float LineParam;  // driving line across the cookie: 0 at Left, 1 at Right
    UMath::Vector3 Centre;
    unsigned short SegmentParameter;  // t x 65535
    unsigned short SegmentNodeInd : 1;
    unsigned short SegmentNumber : 15;

    UMath::Vector2 get_line_position() const
    {
        return {Left.x + LineParam * (Right.x - Left.x), Left.y + LineParam * (Right.y - Left.y)};
    }
    void SetSegmentParameter(float t)
    {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        SegmentParameter = static_cast<unsigned short>(t * 65535.0f + 0.5f);
    }
    float GetSegmentParameter() const { return static_cast<float>(SegmentParameter) / 65535.0f; }
};
static_assert(sizeof(NavCookie) == 64);

template <typename T, int N>
class CookieTrail {
public:
    int Count() const { return mCount; }
    bool IsFull() const { return mCount == mCapacity; }
    void Clear()
    {
        mCount = 0;
        mLast = -1;
    }
    // Appends, overwriting the oldest once full.
    void AddNew(const T& item)
    {
        mLast = (mLast + 1) % mCapacity;
        mData[mLast] = item;
        if (mCount < mCapacity) ++mCount;
    }
    const T& Newest() const
    {
        bAssert(mCount > 0);
        return mData[mLast];
    }
    // n = 0 is the oldest.
    const T& NthOldest(int n) const
    {
        bAssert(mCount > 0);
        return mData[IsFull() ? (n + mLast + 1) % mCapacity : n];
    }
    T& NthOldest(int n) { return const_cast<T&>(static_cast<const CookieTrail&>(*this).NthOldest(n)); }

    int mCount = 0;
    int mLast = -1;
    int mCapacity = N;
    int pad = 0;
    T mData[N];
};
