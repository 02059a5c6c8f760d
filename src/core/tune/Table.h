// Evenly spaced lookup tables over a float range, linear between entries.
#pragma once

#include "core/math/bScalar.h"

class TableBase {
public:
    TableBase(int numEntries, float minArg, float maxArg)
        : NumEntries(numEntries), MinArg(minArg), MaxArg(maxArg), IndexMultiplier(0.0f)
    {
        CalcIndexMultiplier();
    }

    void CalcIndexMultiplier() { IndexMultiplier = static_cast<float>(NumEntries - 1) / (MaxArg - MinArg); }

    // Where x falls: -1 before the first entry, NumEntries - 1 at or past the
    // last, otherwise the entry below x with the fraction towards the next.
    int Locate(float x, float* fraction) const;

    int NumEntries;
    float MinArg;           // argument of the first value
    float MaxArg;           // argument of the last value
    float IndexMultiplier;  // (NumEntries - 1) / (MaxArg - MinArg)
};

// A table of floats owned by someone else.
class Table : public TableBase {
public:
    Table(const float* data, int numEntries, float minArg, float maxArg)
        : TableBase(numEntries, minArg, maxArg), pTable(data)
    {
    }

    void SetData(const float* data, int numEntries);
    float GetValue(float x) const;

    const float* pTable;
};

template <typename T>
class tTable : public TableBase {
public:
    tTable(const T* data, int numEntries, float minArg, float maxArg)
        : TableBase(numEntries, minArg, maxArg), pTable(data)
    {
    }

    void SetData(const T* data, int numEntries)
    {
        pTable = data;
        if (numEntries != 0) {
            NumEntries = numEntries;
            CalcIndexMultiplier();
        }
    }

    static void Blend(T* out, const T* upper, const T* lower, float f) { *out = *lower * (1.0f - f) + *upper * f; }

    void GetValue(T* out, float x) const
    {
        float f;
        int i = Locate(x, &f);
        if (i < 0) {
            *out = pTable[0];
        } else if (i >= NumEntries - 1) {
            *out = pTable[NumEntries - 1];
        } else {
            Blend(out, &pTable[i + 1], &pTable[i], f);
        }
    }

    const T* pTable;
};
