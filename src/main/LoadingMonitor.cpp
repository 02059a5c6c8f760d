// The loading monitor: a bit set, not a counter, so a request set twice is
// cleared by one unset.
#include "main/LoadingMonitor.h"

#include "core/memory/MemoryOperators.h"
#include "main/MainLoop.h"

// Keeps the outstanding loading requests as bits of one mask, and loading lasts until the last bit
// is cleared. Initialize must run before mInstance is used.
LoadingMonitor* LoadingMonitor::mInstance = nullptr;
bool TweakShowloadingStates = false;

void LoadingMonitor::Initialize()
{
    if (!mInstance) mInstance = new (kMemCategory_System, "LoadingMonitor", 0) LoadingMonitor;
}

void LoadingMonitor::SetLoadingFlag(eLOADING_REQUESTS request)
{
    // Taken before the new bit is added, so it tells of earlier requests, including an earlier one
    // of the same kind.
    mIsAlreadyLoading = mLoadingStatesBitMask != 0;
    mLoadingStatesBitMask |= 1u << request;
    if (TweakShowloadingStates) PrintStatesBits();
}

void LoadingMonitor::UnsetLoadingFlag(eLOADING_REQUESTS request)
{
    // eLOADING_RESET_ALL is a command, not a bit of the mask.
    if (request == eLOADING_RESET_ALL)
        mLoadingStatesBitMask = 0;
    else
        mLoadingStatesBitMask &= ~(1u << request);
    if (TweakShowloadingStates) PrintStatesBits();
}

bool LoadingMonitor::IsLoading()
{
    if (TweakShowloadingStates && RealLoopCounter % 16 == 0) PrintStatesBits();
    return mLoadingStatesBitMask != 0;
}

void LoadingMonitor::PrintStatesBits() {}
