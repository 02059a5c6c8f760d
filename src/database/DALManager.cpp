// The data-access layer's value table (interim until the game database exists).
#include "database/DALManager.h"

#include <cstdio>

DALManager& DALManager::Get()
{
    static DALManager manager;
    return manager;
}

DALManager& gTheDALManager = DALManager::Get();

bool DALManager::GetInt(int id, int& value, int a, int, int)
{
    for (int i = 0; i < mCount; ++i) {
        if (mIds[i] == id && mParams[i] == a) {
            value = mValues[i];
            return true;
        }
    }
    return false;
}

void DALManager::SetInt(int id, int value, int a, int, int)
{
    for (int i = 0; i < mCount; ++i) {
        if (mIds[i] == id && mParams[i] == a) {
            mValues[i] = value;
            return;
        }
    }
    if (mCount < kMaxValues) {
        mIds[mCount] = id;
        mParams[mCount] = a;
        mValues[mCount] = value;
        ++mCount;
    }
}

void DALManager::SetString(int id, const char* text, int length, int a, int, int)
{
    int slot = 0;
    while (slot < mStringCount && !(mStringIds[slot] == id && mStringParams[slot] == a)) ++slot;
    if (slot == kMaxStrings) return;
    if (slot == mStringCount) ++mStringCount;
    mStringIds[slot] = id;
    mStringParams[slot] = a;
    const int limit = length < kStringSize - 1 ? length : kStringSize - 1;
    int n = 0;
    while (text != nullptr && n < limit && text[n] != '\0') {
        mStrings[slot][n] = text[n];
        ++n;
    }
    mStrings[slot][n] = '\0';
}

bool DALManager::GetString(int id, char* buffer, int size, int a, int, int)
{
    if (buffer == nullptr || size <= 0) return false;
    for (int i = 0; i < mStringCount; ++i) {
        if (mStringIds[i] != id || mStringParams[i] != a) continue;
        std::snprintf(buffer, static_cast<size_t>(size), "%s", mStrings[i]);
        return true;
    }
    return false;
}

void DALManager::Reset()
{
    mCount = 0;
    mStringCount = 0;
    SetInt(kNumLocalRacers, 1);
    SetInt(kSplitScreen, 0);
}
