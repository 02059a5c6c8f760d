// The gameplay scripts' named timer (see GEventTimer.h).
#include "gameplay/GEventTimer.h"

#include <bit>
#include <cstring>

#include "core/hash/bStringHash.h"
#include "core/Korb.hpp"
#include "events/messages/Messages.h"
#include "gameplay/GSaveWords.h"

namespace {

// The stored form of a name: at most 18 characters, zero-filled.
void CopyStoredName(char (&out)[GTIMER_MAX_NAME_LEN], const char* name)
{
    std::memset(out, 0, sizeof(out));
    if (name == nullptr) return;
    for (int i = 0; i < GEventTimer::kMaxStoredNameChars && name[i] != '\0'; ++i) out[i] = name[i];
}

}  // namespace

void WriteSavedTimerInfo(const SavedTimerInfo& info, unsigned char* out)
{
    std::memset(out, 0, kSavedTimerInfoBytes);
    PutSaveWord(out, std::bit_cast<unsigned int>(info.mInterval));
    out[4] = info.mRunning ? 1 : 0;
    PutSaveWord(out + 8, std::bit_cast<unsigned int>(info.mElapsed));
    std::memcpy(out + 12, info.mName, GTIMER_MAX_NAME_LEN);
}

void ReadSavedTimerInfo(const unsigned char* in, SavedTimerInfo& info)
{
    info.mInterval = std::bit_cast<float>(GetSaveWord(in));
    info.mRunning = in[4] != 0;
    info.mElapsed = std::bit_cast<float>(GetSaveWord(in + 8));
    std::memcpy(info.mName, in + 12, GTIMER_MAX_NAME_LEN);
    info.mName[GTIMER_MAX_NAME_LEN - 1] = '\0';
}

void GEventTimer::Reset()
{
    mInterval = 1.0f;
    mRunning = false;
    mElapsed = 0.0f;
    mNameHash = 0;
    std::memset(mName, 0, sizeof(mName));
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
    CopyStoredName(mName, name);
    mNameHash = bStringHash(mName);
}

unsigned int GEventTimer::StoredNameHash(const char* name)
{
    char stored[GTIMER_MAX_NAME_LEN];
    CopyStoredName(stored, name);
    return bStringHash(stored);
}

void GEventTimer::Update(float dt)
{
    if (!mRunning) return;
    mElapsed += dt;
    if (mElapsed < mInterval) return;
    // The queued message carries its own copy of the name, so renaming this
    // timer before the queue runs does not change what the scripts hear.
    MNotifyTimer(mName).Enqueue(EventSys::Hash32("Gameplay"), 0);
    mElapsed -= mInterval;
}

void GEventTimer::Serialize(SavedTimerInfo* info) const
{
    info->mInterval = mInterval;
    info->mRunning = mRunning;
    info->mElapsed = mElapsed;
    CopyStoredName(info->mName, mName);
}

void GEventTimer::Deserialize(const SavedTimerInfo* info)
{
    mInterval = info->mInterval;
    mRunning = info->mRunning;
    mElapsed = info->mElapsed;
    // The saved name need not be terminated: no more than 18 characters are read.
    SetName(info->mName);
}
