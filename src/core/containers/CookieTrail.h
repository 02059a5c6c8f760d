// Ring of the last N samples (cookies), read by age.
#pragma once

#include "core/Korb.hpp"

template <typename T, int N>
class CookieTrail {
public:
    CookieTrail() : mCount(0), mLast(-1), mCapacity(N) { bAssert(mCapacity>0); }

    void AddNew(const T& value)
    {
        mLast = (mLast + 1) % mCapacity;
        if (mCount < mCapacity) ++mCount;
        mData[mLast] = value;
    }

    T& Newest()
    {
        bAssert(mCount>0);
        return mData[mLast];
    }
    const T& Newest() const
    {
        bAssert(mCount>0);
        return mData[mLast];
    }

    T& Oldest()
    {
        bAssert(mCount>0);
        return mCount < mCapacity ? mData[0] : mData[(mLast + 1) % mCapacity];
    }

    // The cookie n places younger than the oldest; larger n wrap around.
    T& NthOldest(int n)
    {
        bAssert(mCount>0);
        return mCount < mCapacity ? mData[n % mCount] : mData[(n + mLast + 1) % mCapacity];
    }

    void Empty()
    {
        mCount = 0;
        mLast = -1;
    }
    bool IsEmpty() const { return mCount == 0; }

    int mCount;
    int mLast;
    int mCapacity;
    int pad;
    T mData[N];
};
