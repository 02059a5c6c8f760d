// A list of model hashes without duplicates, as the car loader requests them.
#pragma once

#include <cstring>

#include "cars/CarLoaderServices.h"

// Collects hashes without duplicates: a 4096-bit filter (byte from bits 3 to
// 11, bit from bits 0 to 2) settles most hashes at once; a hash whose bit is
// already set is compared with those kept.
class CarModelHashList {
public:
    CarModelHashList(unsigned int* out, int max, bool forUnload) : mOut(out), mMax(max), mForUnload(forUnload)
    {
        std::memset(mFilter, 0, sizeof(mFilter));
    }
    void Add(unsigned int hash)
    {
        if (hash == 0) return;
        if (mKept >= mMax) return;
        // An unload lists only models the solid loader holds.
        if (mForUnload && !gCarLoaderServices->HasSolid(hash)) return;
        unsigned char& byte = mFilter[(hash >> 3) & 0x1FF];
        const unsigned char bit = static_cast<unsigned char>(1u << (hash & 7));
        if ((byte & bit) != 0) {
            for (int i = 0; i < mKept; ++i)
                if (mOut[i] == hash) return;
        }
        byte |= bit;
        mOut[mKept++] = hash;
    }
    int Kept() const { return mKept; }

private:
    unsigned int* mOut;
    int mMax;
    bool mForUnload;
    int mKept = 0;
    unsigned char mFilter[512];
};

