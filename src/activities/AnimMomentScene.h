// The camera-only scene of a world moment or the finish camera: no animated
// cars, just the cinematic camera take played over its length.
#pragma once

#include "camera/KIVHelpers.h"
#include "core/math/bVector.h"

class CAnimMomentScene : public KIVScene {
public:
    // The take's length comes from the camera manager's take of the scene and track.
    CAnimMomentScene(unsigned int sceneHash, int cameraTrack, const bMatrix4& rotation, const bMatrix4& transform);

    unsigned int GetSceneHash() override { return mSceneHash; }
    int GetCameraTrackNumber() override { return mCamera_track_number; }
    bool IsControllingCamera() override { return true; }
    bool IsCameraFixingElevation() override { return false; }
    void SetTime(float) override {}
    void Pause() override {}
    void UnPause() override {}
    bool IsPlaying() override { return true; }
    bool IsPaused() override { return false; }
    float GetTimeTotalLength() override { return mTotalTime; }
    float GetTimeElapsed() override { return mTimeElapsed; }
    const bMatrix4* GetSceneRotationMatrix() override { return &mSceneRotationMatrix; }
    const bMatrix4* GetSceneTransformMatrix() override { return &mSceneTransformMatrix; }
    ~CAnimMomentScene() override {}

    void Advance(float dt) { mTimeElapsed += dt; }

    unsigned int mSceneHash;
    int mCamera_track_number;
    float mTimeElapsed = 0.0f;
    float mTotalTime;
    bMatrix4 mSceneRotationMatrix;
    bMatrix4 mSceneTransformMatrix;
};
