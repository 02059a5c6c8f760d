/*
 * Owns the mix master and the snapshot mixer and passes the game's calls on to them. CreateMixer
 * has to come before InitMap, which otherwise returns false; ProcessMixMap and DestroyMap do
 * nothing while the objects are missing.
 */
#include "audio/mixer/IDynamicMixer.h"

#include "audio/mixer/SnapshotMixer.h"
#include "audio/mixer/ZYLMixMaster.h"

namespace Morvex {

// The camera state stays -1 until SetCameraState is called, and ProcessMixMap hands it on as it
// is.
IDynamicMixer::IDynamicMixer()
    : miCamState(-1), mMixMaster(nullptr), mLiveLink(nullptr), mpSnapshot(nullptr), mpRefreshedMapData(nullptr)
{
}

IDynamicMixer::~IDynamicMixer()
{
    delete mMixMaster;
    mMixMaster = nullptr;
    delete mpSnapshot;
    mpSnapshot = nullptr;
}

void IDynamicMixer::CreateMixer(MAP_CREATE_PARAMS& params)
{
    MixerMemBase::pPermAllocator = params.MixerPermAllocator;
    MixerMemBase::pTempAllocator = params.MixerTempAllocator;
    MixerMemBase::pDebugAllocator = params.MixerDebugAllocator;
    // A repeated call replaces both objects, and with them the map that the old master held.
    delete mMixMaster;
    mMixMaster = new ("ZYLMixMaster", 1, false) ZYLMixMaster();
    if (mMixMaster != nullptr) mMixMaster->mNumStates = params.NumMixStates;
    delete mpSnapshot;
    mpSnapshot = new ("SnapshotMixer", 1, false) SnapshotMixer();
    if (mpSnapshot != nullptr) mpSnapshot->meState = SnapshotMixer::E_STATE_NOT_INITIALISED;
}

bool IDynamicMixer::InitMap(int* mapData, size_t size, const char* fileName)
{
    if (mMixMaster == nullptr) return false;
    mMixMaster->CreateMainMainMap(mapData, nullptr);
    mMixMaster->m_MainMixMapSize = size;
    mMixMaster->m_pMainMixMapName = fileName;
    // The master needs this object's callbacks before InitMixMap runs.
    mMixMaster->AssignSFXCallbacks(this);
    const bool built = mMixMaster->InitMixMap();
    if (mpSnapshot != nullptr) mpSnapshot->AttachMap(mMixMaster->m_pMainMixMap);
    return built;
}

void IDynamicMixer::ProcessMixMap(float dt)
{
    // Snapshots are advanced first, so the map pass of the same frame comes after their update.
    if (mpSnapshot != nullptr) mpSnapshot->Update(dt);
    if (mMixMaster != nullptr) mMixMaster->ProcessMixMap(dt, miCamState);
}

void IDynamicMixer::DestroyMap()
{
    if (mMixMaster != nullptr) mMixMaster->DestroyMainMainMap();
    if (mpSnapshot != nullptr) mpSnapshot->Reset();
}

}  // namespace Morvex
