// The animation player's scene table and the scene clocks (interim; see AnimPlayer.h).
#include "anim/AnimPlayer.h"

#include <cstdio>

CAnimPlayer TheAnimPlayer;

CAnimScene::CAnimScene()
{
    mRotation.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    mRotation.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    mRotation.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    mRotation.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    mTransform = mRotation;
}

void CAnimScene::Play()
{
    mPlaying = true;
    mPaused = false;
}

void CAnimScene::UpdateTime(float dt)
{
    if (!mPlaying || mPaused) return;
    mTimeElapsed += dt;
    if (mTimeElapsed >= mTotalLength) mTimeElapsed = mTotalLength;
}

// Interim: no car is animated yet.
void CAnimScene::AnimatedCars_Update(float) {}

void CAnimScene::JumpToEnd() { mTimeElapsed = mTotalLength; }

void CAnimScene::UnBindToGame() { mBound = false; }

void CAnimScene::EnablePlayerCarControl() { mPlayerCarControl = true; }

void CAnimScene::SetTime(float time) { mTimeElapsed = time < 0.0f ? 0.0f : (time > mTotalLength ? mTotalLength : time); }

// Interim: scenes have no text names yet, so the name is the hash in hex.
void CAnimScene::GetSceneName(char* name) const { std::snprintf(name, kNameSize, "%08X", mSceneHash); }

void CAnimPlayer::ResetGlobalAnims() { mGlobalAnim = nullptr; }

void CAnimPlayer::Load(unsigned int sceneHash, int, bool)
{
    if (IsLoaded(sceneHash) || mNumLoaded == kMaxLoaded) return;
    mLoaded[mNumLoaded++] = sceneHash;
}

bool CAnimPlayer::IsLoaded(unsigned int sceneHash) const
{
    for (int i = 0; i < mNumLoaded; ++i) {
        if (mLoaded[i] == sceneHash) return true;
    }
    return false;
}

int CAnimPlayer::CreateAndPlayAnim(unsigned int sceneHash, int track)
{
    if (!IsLoaded(sceneHash)) return 0;
    for (int i = 0; i < kMaxScenes; ++i) {
        if (mHandles[i] != 0) continue;
        mScenes[i] = CAnimScene();
        mScenes[i].mSceneHash = sceneHash;
        mScenes[i].mTrack = track;
        mScenes[i].Play();
        mHandles[i] = mNextHandle++;
        if (mNextHandle <= 0) mNextHandle = 1;
        return mHandles[i];
    }
    return 0;
}

CAnimScene* CAnimPlayer::FindAnimScene(int handle)
{
    if (handle == 0) return nullptr;
    for (int i = 0; i < kMaxScenes; ++i) {
        if (mHandles[i] == handle) return &mScenes[i];
    }
    return nullptr;
}

void CAnimPlayer::Stop(int handle, bool)
{
    for (int i = 0; i < kMaxScenes; ++i) {
        if (handle == 0 || mHandles[i] != handle) continue;
        if (mGlobalAnim == &mScenes[i]) mGlobalAnim = nullptr;
        mScenes[i].mPlaying = false;
        mHandles[i] = 0;
    }
}

void CAnimPlayer::Unload(unsigned int sceneHash)
{
    for (int i = 0; i < mNumLoaded; ++i) {
        if (mLoaded[i] != sceneHash) continue;
        mLoaded[i] = mLoaded[--mNumLoaded];
        return;
    }
}
