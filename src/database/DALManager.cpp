// The data-access manager: forwards each call to the interface of its id's block.
#include "database/DALManager.h"

#include "core/Korb.hpp"
#include "database/DALInterimValues.h"

DALManager& DALManager::Get()
{
    static DALManager manager(-1);
    return manager;
}

DALManager& gTheDALManager = DALManager::Get();

void DALManager::Init()
{
    bAssertMsg(!mInited, "!mInited");
    mInited = true;
    // Interim: until the domain interfaces are built, each block but the
    // empty one (12) is answered by the stand-in value table.
    static const int kCreationOrder[] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 13, 14};
    for (const int index : kCreationOrder) mInterfaces[index] = new DALInterimValues(index);
}

void DALManager::Reset()
{
    if (!mInited) Init();
    DALInterimValues::ResetTable();
}

DALInterface* DALManager::For(int valueType) const
{
    if (valueType < 0 || valueType >= kNumInterfaces * mDALEnumInterval) return nullptr;
    return mInterfaces[valueType / mDALEnumInterval];
}

bool DALManager::IsInterfaceValid(int, int, int, int) { return mInited; }

#define DAL_FORWARD(call)                       \
    DALInterface* target = For(valueType);      \
    return target != nullptr && target->call;

bool DALManager::GetFloat(int valueType, float& out, int p1, int p2, int p3)
{
    DAL_FORWARD(GetFloat(valueType, out, p1, p2, p3))
}
bool DALManager::SetFloat(int valueType, float value, int p1, int p2, int p3)
{
    DAL_FORWARD(SetFloat(valueType, value, p1, p2, p3))
}
bool DALManager::IncrementFloat(int valueType, float delta, int p1, int p2, int p3)
{
    DAL_FORWARD(IncrementFloat(valueType, delta, p1, p2, p3))
}
bool DALManager::DecrementFloat(int valueType, float delta, int p1, int p2, int p3)
{
    DAL_FORWARD(DecrementFloat(valueType, delta, p1, p2, p3))
}
bool DALManager::GetInt(int valueType, int& out, int p1, int p2, int p3)
{
    DAL_FORWARD(GetInt(valueType, out, p1, p2, p3))
}
bool DALManager::SetInt(int valueType, int value, int p1, int p2, int p3)
{
    DAL_FORWARD(SetInt(valueType, value, p1, p2, p3))
}
bool DALManager::IncrementInt(int valueType, int delta, int p1, int p2, int p3)
{
    DAL_FORWARD(IncrementInt(valueType, delta, p1, p2, p3))
}
bool DALManager::DecrementInt(int valueType, int delta, int p1, int p2, int p3)
{
    DAL_FORWARD(DecrementInt(valueType, delta, p1, p2, p3))
}
bool DALManager::GetString(int valueType, char* buffer, int bufferSize, int p1, int p2, int p3)
{
    DAL_FORWARD(GetString(valueType, buffer, bufferSize, p1, p2, p3))
}
bool DALManager::SetString(int valueType, const char* text, int textSize, int p1, int p2, int p3)
{
    DAL_FORWARD(SetString(valueType, text, textSize, p1, p2, p3))
}
bool DALManager::GetDefaultInt(int valueType, int& out, int p1, int p2, int p3)
{
    DAL_FORWARD(GetDefaultInt(valueType, out, p1, p2, p3))
}
bool DALManager::GetDefaultFloat(int valueType, float& out, int p1, int p2, int p3)
{
    DAL_FORWARD(GetDefaultFloat(valueType, out, p1, p2, p3))
}

#undef DAL_FORWARD
