// The data-access layer's value table (interim until the game database exists).
#include "database/DALManager.h"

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

void DALManager::Reset()
{
    mCount = 0;
    SetInt(kNumLocalRacers, 1);
    SetInt(kSplitScreen, 0);
}
