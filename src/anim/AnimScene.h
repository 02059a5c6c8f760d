// One playing cinematic scene: its play status and clock, its frame in the
// world, the properties that say what it controls, and the race cars it
// drives through the car animation slots while bound to the game.
#pragma once

#include "anim/AnimSceneData.h"
#include "camera/KIVHelpers.h"
#include "core/list/bList.hpp"

class SpaceNode;

enum ePlayStatus { Stopped = 0, Paused = 1, Playing = 2 };

enum eAnimProperty : int {
    eAnimProp_ControlRaceCountdown = 0,
    eAnimProp_ControlRaceCars = 1,
    eAnimProp_UnBindRaceCars = 2,
};

struct CAnimProperty {
    eAnimProperty mType;
    bool mEnabled;
};

class CAnimScene : public KIVScene, public bTNode<CAnimScene> {
public:
    static constexpr int kNumPropertyTypes = 3;

    CAnimScene(CAnimSceneData* data, int cameraTrack);
    ~CAnimScene() override { Purge(); }
    CAnimScene(const CAnimScene&) = delete;
    CAnimScene& operator=(const CAnimScene&) = delete;

    // Places the scene, takes its cars and binds it to the game; true.
    bool Init();
    // Lets the cars and the scene's overlay go.
    void Purge();

    void Play() { ChangePlayStatus(Playing); }
    void Stop() { ChangePlayStatus(Stopped); }
    void Pause() override { ChangePlayStatus(Paused); }
    void UnPause() override { ChangePlayStatus(Playing); }
    bool IsPlaying() override { return mPlayStatus == Playing; }
    bool IsPaused() override { return mPlayStatus == Paused; }
    void ResetTime() { SetTime(0.0f); }
    void JumpToEnd() { SetTime(mTimeTotalLength); }
    void SetTime(float time) override;
    // The delta of one update is added at the next: the first update after
    // Play leaves the time where it was.
    void UpdateTime(float dt);

    // The scene takes the camera and its cars; its length is set (once).
    void BindToGame();
    void UnBindToGame();

    void AddProperty(eAnimProperty type, bool enabled);
    CAnimProperty* FindProperty(eAnimProperty type);
    // Sets an existing property and answers true; else adds it, false.
    bool SetPropertyEnabled(eAnimProperty type, bool enabled);
    bool IsPropertyEnabled(eAnimProperty type);

    // The scene's name (at most kNameSize bytes with the end).
    void GetSceneName(char* name) const;
    int GetSceneType() const { return mAnimSceneData->mNisScene->SceneType; }
    // The player drives again before the scene ends.
    void EnablePlayerCarControl() { AnimatedCars_UnBind(); }

    // The race cars the scene drives (the car animation slots).
    void AnimatedCars_Bind();
    void AnimatedCars_UnBind();
    void AnimatedCars_ResetToBeginning();
    void AnimatedCars_SetTime(float time);
    void AnimatedCars_Update(float dt);
    void AnimatedCars_SetMainAndWheels(int slot, class CAnimCtrl* controller, float dt);
    void SetCarAnimationPositions();
    void CreateCarAnimationControllers();

    unsigned int GetSceneHash() override { return mAnimSceneData->mNisScene->mSceneNameHash; }
    int GetCameraTrackNumber() override { return mCameraTrackNumber; }
    bool IsControllingCamera() override { return mControllingCamera; }
    bool IsCameraFixingElevation() override { return true; }
    float GetTimeTotalLength() override { return mTimeTotalLength; }
    float GetTimeElapsed() override { return mTimeElapsed; }
    const bMatrix4* GetSceneRotationMatrix() override { return &mSceneRotationMatrix; }
    const bMatrix4* GetSceneTransformMatrix() override { return &mSceneTransformMatrix; }

    static constexpr int kNameSize = 32;
    int mHandle = 0;
    CAnimSceneData* mAnimSceneData;
    ePlayStatus mPlayStatus = Stopped;
    float mTimeElapsed = 0.0f;
    float mTimeDelta = 0.0f;
    float mTimeTotalLength = 0.0f;
    CAnimProperty mAnimPropertyList[kNumPropertyTypes] = {};
    int mNumAnimProperties = 0;
    bool mIsBoundToGame = false;
    int mCameraTrackNumber;
    bool mControllingCamera = false;
    bMatrix4 mSceneRotationMatrix;
    bMatrix4 mSceneTranslationMatrix;
    bMatrix4 mSceneTransformMatrix;
    SpaceNode* mSpaceNode = nullptr;
    bool mOverlayActive = false;  // the scene turned its overlay on

private:
    void ChangePlayStatus(ePlayStatus status);
};

// Shows the scene's time, name, camera track and description on screen.
extern bool bEnableNisTextDisplay;
