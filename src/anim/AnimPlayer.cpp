// The animation player's scene instances and the global scene.
#include "anim/AnimPlayer.h"

#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "main/MainLoop.h"
#include "main/ResourceFile.h"
#include "world/TrackStreamer.h"

// Takes scenes through a fixed order: Load starts the chain of files, IsLoaded reports once the
// chain has ended and the scene data is found, CreateAnimInstance builds a scene and hands out its
// handle, and Play, Stop and DestroyAnimScene look the scene up by that handle. The instance list
// holds the scenes until they are destroyed, while mGlobalAnimScene is a second pointer that
// UpdateTime follows. gAnimLoader_InProgress is shared with the loader and makes Load, Unload and
// IsLoaded return false while files are still arriving.
CAnimPlayer TheAnimPlayer;

namespace {
constexpr int kMaxHandle = 0xFFFF;
}  // namespace

CAnimPlayer::CAnimPlayer() { CAnimMarker::mMarkerHash_StartCountdown = bStringHash("StartCountdown"); }

CAnimPlayer::~CAnimPlayer()
{
    // Leaving the program leaves the scenes alone: their controllers' pools
    // and space nodes may be gone already.
    mGlobalAnimScene = nullptr;
    mInstancedAnimSceneList.InitList();
}

bool CAnimPlayer::Load(unsigned int sceneHash, int, bool)
{
    if (gAnimLoader_InProgress || CAnimSceneData::FindAnimSceneData(sceneHash) != nullptr) return false;
    if (TheAnimDirectory == nullptr) return false;
    const AnimSceneLoadInfo* info = TheAnimDirectory->FindScene(sceneHash);
    if (info == nullptr) return false;
    gAnimLoader_Info = *info;
    // Waits out the track streaming in progress, running MiniMainLoop meanwhile, before the first
    // scene file is requested.
    TheTrackStreamer.RefreshLoading();
    while (TheTrackStreamer.IsLoadingInProgress()) MiniMainLoop();
    gAnimLoader_CurSharedFilePosition = 0;
    gAnimLoader_CurSceneFilePosition = 0;
    // Set before the first step, because AnimLoader_NextStep returns at once when it is clear.
    gAnimLoader_InProgress = true;
    AnimLoader_NextStep(sceneHash);
    return true;
}

bool CAnimPlayer::Unload(unsigned int sceneHash)
{
    if (gAnimLoader_InProgress) return false;
    TheTrackStreamer.EnableZoneSwitching();
    if (CAnimSceneData::FindAnimSceneData(sceneHash) == nullptr) return false;
    // Every file of the scene's load goes, not only the first.
    bool released = false;
    CAnimResourceFileProxy* proxy = gAnimLoader_ResourceFileList.GetHead();
    while (proxy != gAnimLoader_ResourceFileList.EndOfList()) {
        // Taken before the proxy is deleted, since its link goes with it.
        CAnimResourceFileProxy* next = proxy->GetNext();
        if (proxy->mResourceFile != nullptr && proxy->mAnimID == sceneHash) {
            UnloadResourceFile(proxy->mResourceFile);
            delete gAnimLoader_ResourceFileList.Remove(proxy);
            released = true;
        }
        proxy = next;
    }
    return released;
}

bool CAnimPlayer::IsLoaded(unsigned int sceneHash)
{
    if (gAnimLoader_InProgress) return false;
    if (CAnimSceneData::FindAnimSceneData(sceneHash) == nullptr) return false;
    m_audioQueued = false;
    return true;
}

bool CAnimPlayer::DoesSceneExist(unsigned int sceneHash) const
{
    return TheAnimDirectory != nullptr && TheAnimDirectory->FindScene(sceneHash) != nullptr;
}

int CAnimPlayer::CreateAnimInstance(unsigned int sceneHash, int cameraTrack)
{
    CAnimSceneData* data = CAnimSceneData::FindAnimSceneData(sceneHash);
    return data != nullptr ? CreateAnimScene(data, cameraTrack) : 0;
}

int CAnimPlayer::CreateAnimScene(CAnimSceneData* data, int cameraTrack)
{
    CAnimScene* scene = new (kMemCategory_Anim, "CAnimScene", 0) CAnimScene(data, cameraTrack);
    // Handles run from 1 to 0xFFFF and then start again at 1, so 0 stays free to mean no scene.
    mHandleCounter = mHandleCounter + 1 > kMaxHandle ? 1 : mHandleCounter + 1;
    scene->mHandle = mHandleCounter;
    if (!scene->Init()) {
        // The scene is not in the list yet, so it is deleted without Remove.
        delete scene;
        return 0;
    }
    mInstancedAnimSceneList.AddTail(scene);
    return scene->mHandle;
}

CAnimScene* CAnimPlayer::FindAnimScene(int handle)
{
    if (handle == 0) return nullptr;
    for (CAnimScene* scene = mInstancedAnimSceneList.GetHead(); scene != mInstancedAnimSceneList.EndOfList();
         scene = scene->GetNext())
        if (scene->mHandle == handle) return scene;
    return nullptr;
}

bool CAnimPlayer::Play(int handle)
{
    CAnimScene* scene = FindAnimScene(handle);
    if (scene == nullptr) return false;
    scene->Play();
    return true;
}

bool CAnimPlayer::Stop(int handle, bool destroy)
{
    CAnimScene* scene = FindAnimScene(handle);
    if (scene == nullptr) return false;
    scene->Stop();
    if (destroy) DestroyAnimScene(handle);
    return true;
}

bool CAnimPlayer::DestroyAnimScene(int handle)
{
    CAnimScene* scene = FindAnimScene(handle);
    if (scene == nullptr) return false;
    // UpdateTime follows this pointer on each call, so it must not outlive the scene.
    if (scene == mGlobalAnimScene) mGlobalAnimScene = nullptr;
    scene->Purge();
    delete mInstancedAnimSceneList.Remove(scene);
    return true;
}

int CAnimPlayer::CreateAndPlayAnim(unsigned int sceneHash, int cameraTrack)
{
    const int handle = CreateAnimInstance(sceneHash, cameraTrack);
    if (handle != 0) Play(handle);
    return handle;
}

void CAnimPlayer::ResetGlobalAnims()
{
    CAnimScene* scene = mGlobalAnimScene;
    if (scene == nullptr) return;
    // Hash and handle are copied out first, because Stop with destroy set deletes the scene.
    // Unload comes after that, once the scene pointing at the loaded data is gone.
    const unsigned int hash = scene->GetSceneHash();
    const int handle = scene->mHandle;
    if (handle != 0) Stop(handle, true);
    if (hash != 0) Unload(hash);
    mGlobalAnimScene = nullptr;
}

void CAnimPlayer::UpdateTime(float dt)
{
    if (mGlobalAnimScene == nullptr) return;
    // The test comes before the advance, so the call that carries the time to the end still
    // updates the scene, and a later call resets it.
    if (mGlobalAnimScene->GetTimeTotalLength() <= mGlobalAnimScene->GetTimeElapsed())
        ResetGlobalAnims();
    else
        mGlobalAnimScene->UpdateTime(dt);
}
