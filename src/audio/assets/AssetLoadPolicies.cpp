// The two loading policies of the audio asset manager.
#include "audio/assets/AudioAssetManager.h"
#include "core/Korb.hpp"

namespace zyl { namespace Audio { namespace AssetManagement {

// Decides when queued requests start loading and when finished ones are taken in, as part of each
// update. The sequential policy works only on the head of the queue and switches between idle and
// loading, so a file is started in one update and polled in later ones. The burst policy finishes
// at most one record, then starts those that have no load yet. Both take a record out of the queue
// before finishing it, because finishing signals objects by scanning that queue.
void SequentialAssetMan::UpdateAsyncLoads()
{
    switch (mAsyncStatus) {
        case eAsyncStatus_Idle:
            if (mNumCurrentAsync > 0) {
                // A false return leaves the state idle, so the same head is tried again in the
                // next update.
                if (StartRequest(mCurrentAsyncList[0])) mAsyncStatus = eAsyncStatus_Loading;
            } else {
                bAssertMsg(mNumAvailableAsync == mMaxNumAsynLoads, "%s",
                           "mAvailableAsyncList.size() == mMaxNumAsynLoads");
            }
            break;
        case eAsyncStatus_Loading: {
            tAsyncInfo* info = mCurrentAsyncList[0];
            const eASyncLoadStatus status = info->pLoadOp->GetStatus();
            bAssertMsg(status != kASyncLoadStatus_Canceled, "%s", "status != kASyncLoadStatus_Canceled");
            if (status == kASyncLoadStatus_Busy) break;
            RemoveFromQueue(0);
            FinishRequest(info);
            mAsyncStatus = bDisableAsyncs ? eAsyncStatus_Disabled : eAsyncStatus_Idle;
            break;
        }
        case eAsyncStatus_Disabled: break;
    }
}

// Rederives the state after requests were abandoned: the head may have gone in the middle of its
// load, and the new head may not have been started.
void SequentialAssetMan::SetupAsyncStatus()
{
    if (mAsyncStatus == eAsyncStatus_Disabled) return;
    if (mNumCurrentAsync > 0)
        mAsyncStatus = mCurrentAsyncList[0]->pLoadOp ? eAsyncStatus_Loading : eAsyncStatus_Idle;
    else
        mAsyncStatus = eAsyncStatus_Idle;
}

void BurstAssetMan::UpdateAsyncLoads()
{
    if (mAsyncStatus == eAsyncStatus_Disabled) return;
    for (int i = 0; i < mNumCurrentAsync; ++i) {
        tAsyncInfo* info = mCurrentAsyncList[i];
        if (!info->pLoadOp) continue;
        const eASyncLoadStatus status = info->pLoadOp->GetStatus();
        if (status != kASyncLoadStatus_Failed && status != kASyncLoadStatus_Complete) continue;
        RemoveFromQueue(i);
        FinishRequest(info);
        break;  // one completion per update
    }
    for (int i = 0; i < mNumCurrentAsync; ++i)
        if (!mCurrentAsyncList[i]->pLoadOp) StartRequest(mCurrentAsyncList[i]);
    SetupAsyncStatus();
}

void BurstAssetMan::SetupAsyncStatus()
{
    if (mAsyncStatus == eAsyncStatus_Disabled) return;
    mAsyncStatus = mNumCurrentAsync > 0 ? eAsyncStatus_Loading : eAsyncStatus_Idle;
}

}}}  // namespace zyl::Audio::AssetManagement
