// The gameplay scripts' named timer (see GEventTimer.h).
#include "gameplay/GEventTimer.h"

#include <cstring>

#include "core/hash/bStringHash.h"
#include "core/Korb.hpp"
#include "events/messages/Messages.h"

void GEventTimer::Reset()
{
    mInterval = 0.0f;
    mRunning = false;
    mElapsed = 0.0f;
    mNameHash = 0;
    mName[0] = '\0';
}

void GEventTimer::Start()
{
    mElapsed = 0.0f;
    mRunning = true;
}

void GEventTimer::Stop()
{
    mRunning = false;
    mElapsed = 0.0f;
}

void GEventTimer::SetInterval(float interval)
{
    mInterval = interval;
    mElapsed = 0.0f;
}

void GEventTimer::SetName(const char* name)
{
    bSafeStrCpy(mName, name, static_cast<int>(sizeof(mName)));
    mNameHash = bStringHash(mName);
}

void GEventTimer::Update(float dt)
{
    if (!mRunning) return;
    mElapsed += dt;
    // A zero interval would tell the port without end: it never fires.
    if (mInterval <= 0.0f || mElapsed < mInterval) return;
    MNotifyTimer(mName).Enqueue(EventSys::Hash32("Gameplay"), 0);
    mElapsed -= mInterval;
}

void GEventTimer::Serialize(SavedTimerInfo* info) const
{
    info->mInterval = mInterval;
    info->mRunning = mRunning;
    info->mElapsed = mElapsed;
    bSafeStrCpy(info->mName, mName, static_cast<int>(sizeof(info->mName)));
}

void GEventTimer::Deserialize(const SavedTimerInfo* info)
{
    mInterval = info->mInterval;
    mRunning = info->mRunning;
    mElapsed = info->mElapsed;
    // The saved name may not be terminated: it is cut to fit.
    char name[GTIMER_MAX_NAME_LEN];
    std::memcpy(name, info->mName, sizeof(name));
    name[sizeof(name) - 1] = '\0';
    SetName(name);
}
