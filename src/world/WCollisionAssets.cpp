// The collision assets (interim; see WCollisionAssets.h).
#include "world/WCollisionAssets.h"

#include "core/chunk/bChunk.h"

void WCollisionAssets::LoadCollisionPack(bChunk* chunk)
{
    if (chunk != nullptr && chunk->GetID() == 0x0003B801u) ++mNumPacks;
}

void WCollisionAssets::UnLoadCollisionPack(bChunk* chunk)
{
    if (chunk != nullptr && chunk->GetID() == 0x0003B801u && mNumPacks > 0) --mNumPacks;
}

bool WCollisionAssets::HasTrigger(const WTrigger* trigger) const
{
    for (int i = 0; i < mNumTriggers; ++i) {
        if (mTriggers[i] == trigger) return true;
    }
    return false;
}

bool WCollisionAssets::AddTrigger(WTrigger* trigger)
{
    if (trigger == nullptr || HasTrigger(trigger) || mNumTriggers == kMaxTriggers) return false;
    mTriggers[mNumTriggers++] = trigger;
    return true;
}

bool WCollisionAssets::RemoveTrigger(WTrigger* trigger)
{
    for (int i = 0; i < mNumTriggers; ++i) {
        if (mTriggers[i] != trigger) continue;
        for (int j = i + 1; j < mNumTriggers; ++j) mTriggers[j - 1] = mTriggers[j];
        --mNumTriggers;
        return true;
    }
    return false;
}
