// The animation player: loaded cinematic scenes and the scenes that play them.
// Interim: the player only keeps which scene hashes are loaded and a small pool
// of playing scenes with their clocks; no skeleton or car is animated until the
// animation system is built.
#pragma once

#include "camera/KIVHelpers.h"

// One playing cinematic scene, seen by the cinematic camera as a KIVScene.
class CAnimScene : public KIVScene {
public:
    static constexpr int kDriverScene = 2;  // GetSceneType() of a driver scene

    // A stopped scene with identity matrices.
    CAnimScene();

    void Play();
    void UpdateTime(float dt);
    void AnimatedCars_Update(float dt);
    void JumpToEnd();
    void UnBindToGame();
    void EnablePlayerCarControl();
    int GetSceneType() const { return mSceneType; }
    // Writes the scene's name (at most kNameSize bytes with the terminator).
    void GetSceneName(char* name) const;

    unsigned int GetSceneHash() override { return mSceneHash; }
    int GetCameraTrackNumber() override { return mTrack; }
    bool IsControllingCamera() override { return mControllingCamera; }
    bool IsCameraFixingElevation() override { return false; }
    void SetTime(float time) override;
    void Pause() override { mPaused = true; }
    void UnPause() override { mPaused = false; }
    bool IsPlaying() override { return mPlaying; }
    bool IsPaused() override { return mPaused; }
    float GetTimeTotalLength() override { return mTotalLength; }
    float GetTimeElapsed() override { return mTimeElapsed; }
    const bMatrix4* GetSceneRotationMatrix() override { return &mRotation; }
    const bMatrix4* GetSceneTransformMatrix() override { return &mTransform; }

    static constexpr int kNameSize = 32;
    unsigned int mSceneHash = 0;
    int mTrack = 0;
    int mSceneType = 0;
    float mTotalLength = 0.0f;
    float mTimeElapsed = 0.0f;
    bool mPlaying = false;
    bool mPaused = false;
    bool mBound = true;                 // the scene drives the game's cars
    bool mPlayerCarControl = false;     // the player drives again before the scene ends
    bool mControllingCamera = false;
    bMatrix4 mRotation;
    bMatrix4 mTransform;
};

class CAnimPlayer {
public:
    static constexpr int kMaxLoaded = 8;
    static constexpr int kMaxScenes = 4;

    // Interim: the player has nothing to set up until scenes are built.
    void Init() {}
    // Stops keeping the global scene playing.
    void ResetGlobalAnims();
    void Load(unsigned int sceneHash, int track, bool blocking);
    bool IsLoaded(unsigned int sceneHash) const;
    // A handle (never 0) of a new playing scene; 0 when the scene is not
    // loaded or no scene is free.
    int CreateAndPlayAnim(unsigned int sceneHash, int track);
    // The scene of a handle; null for 0 or a stopped handle.
    CAnimScene* FindAnimScene(int handle);
    void Stop(int handle, bool release);
    void Unload(unsigned int sceneHash);
    // Keeps the scene playing after its cinematic ends.
    void SetGlobalAnim(CAnimScene* scene) { mGlobalAnim = scene; }

    unsigned int mLoaded[kMaxLoaded] = {};
    int mNumLoaded = 0;
    CAnimScene mScenes[kMaxScenes];
    int mHandles[kMaxScenes] = {};  // 0: the scene is free
    int mNextHandle = 1;
    CAnimScene* mGlobalAnim = nullptr;
};

extern CAnimPlayer TheAnimPlayer;
