// A cinematic scene's play status, clock, properties and binding to the game.
#include "anim/AnimScene.h"

#include "anim/AnimCarStates.h"
#include "anim/AnimChooser.h"
#include "anim/AnimLocator.h"
#include "core/Korb.hpp"
#include "core/math/bMatrix.h"
#include "devlink/ScreenPrintf.h"
#include "sim/interfaces/IVehicle.h"
#include "world/SpaceNode.h"
#include "world/VisibleSectionManager.h"

// Gives one scene its placement, its clock and its hold on the game. Init places the scene and its
// cars, then binds it; ChangePlayStatus binds when play starts from Stopped and unbinds on
// entering Stopped; UpdateTime moves the clock only while Playing. mIsBoundToGame guards the
// binding, so the one made by Init is not repeated by a later start. Purge gives back the
// controllers, the space node and the overlay.
bool bEnableNisTextDisplay = false;

namespace {
constexpr float kFramesPerSecond = 30.0f;
}  // namespace

CAnimScene::CAnimScene(CAnimSceneData* data, int cameraTrack) : mAnimSceneData(data), mCameraTrackNumber(cameraTrack)
{
    AnimIdentityMatrix(mSceneRotationMatrix);
    mSceneTranslationMatrix = mSceneRotationMatrix;
    mSceneTransformMatrix = mSceneRotationMatrix;
}

bool CAnimScene::Init()
{
    const int type = GetSceneType();
    // The other types get a zero origin and no turn, though the ground height is still looked up
    // at that point.
    const bool useOrigin = type == CAnimChooser::Unknown || type == CAnimChooser::Ending || type == CAnimChooser::World;
    CAnimLocator::GetInitialAnimMatricies(&mSceneRotationMatrix, &mSceneTranslationMatrix, useOrigin);
    bMulMatrix(&mSceneTransformMatrix, &mSceneTranslationMatrix, &mSceneRotationMatrix);
    mSpaceNode = CreateSpaceNode(nullptr);
    mSpaceNode->SetLocalMatrix(&mSceneTransformMatrix);

    ClearCarAnimationControllers();
    SetCarAnimationPositions();
    CreateCarAnimationControllers();
    for (CarAnimationState& state : gCarAnimationStates)
        if (state.CarIndex != -1 && state.mIVehicle != nullptr) state.mIVehicle->Activate();

    if (type == CAnimChooser::Unknown || type == CAnimChooser::World) {
        AddProperty(eAnimProp_ControlRaceCountdown, true);
        AddProperty(eAnimProp_UnBindRaceCars, true);
    }
    BindToGame();
    AnimatedCars_ResetToBeginning();
    const char* overlay = mAnimSceneData->mNisScene->PlombitorOverlayName;
    if (overlay[0] != '\0') {
        TheVisibleSectionManager.ActivateOverlay(overlay);
        // Remembers that this scene switched an overlay on, so Purge leaves the overlay state
        // alone for a scene that named none.
        mOverlayActive = true;
    }
    return true;
}

void CAnimScene::Purge()
{
    ClearCarAnimationControllers();
    if (mSpaceNode != nullptr) {
        DeleteSpaceNode(mSpaceNode);
        // The null here and the flag below let Purge run again without releasing the node or the
        // overlay twice.
        mSpaceNode = nullptr;
    }
    if (mOverlayActive) {
        TheVisibleSectionManager.UnactivateOverlay();
        mOverlayActive = false;
    }
}

void CAnimScene::ChangePlayStatus(ePlayStatus status)
{
    bAssertMsg(status == Stopped || status == Paused || status == Playing, "ePlayStatus");
    // A repeated status changes nothing, so asking a playing scene to play does not restart its
    // clock.
    if (status == mPlayStatus) return;
    switch (status) {
    case Stopped:
        mPlayStatus = Stopped;
        UnBindToGame();
        ResetTime();
        break;
    case Paused:
        // Pausing counts only while playing; a stopped scene stays stopped.
        if (mPlayStatus == Playing) mPlayStatus = Paused;
        break;
    case Playing:
        // Only a start from Stopped rewinds; from Paused the clock goes on where it was.
        if (mPlayStatus == Stopped) {
            ResetTime();
            BindToGame();
        }
        mPlayStatus = Playing;
        break;
    }
}

void CAnimScene::SetTime(float time)
{
    AnimatedCars_SetTime(time);
    mTimeElapsed = time;
    // UpdateTime adds the stored delta before it takes a new one, so a leftover delta would move
    // the time just set.
    mTimeDelta = 0.0f;
}

void CAnimScene::UpdateTime(float dt)
{
    if (mPlayStatus != Playing) {
        if (mPlayStatus == Paused) AnimatedCars_Update(0.0f);
        return;
    }
    if (bEnableNisTextDisplay) {
        char name[kNameSize];
        GetSceneName(name);
        const char* description = mAnimSceneData->mNisScene->Description;
        ScreenPrintf(-300, -185, "NIS Time %3.1f sec - Frame %3.1f", mTimeElapsed, mTimeElapsed * kFramesPerSecond);
        ScreenPrintf(-300, -165, "NIS Scene: %s", name);
        ScreenPrintf(-300, -145, "NIS CameraTrack: %d", mCameraTrackNumber);
        ScreenPrintf(-300, -125, "NIS Description: %s", description != nullptr ? description : "");
    }
    // A scene of no known kind lets the camera go once it has run out.
    if (GetSceneType() == CAnimChooser::Unknown && mTimeElapsed >= mTimeTotalLength && mControllingCamera)
        mControllingCamera = false;
    // The clock runs one call behind, as the step given now is added on the next call. With time
    // and delta at 0, calls of 0.1 and 0.2 leave the time at 0 and then at 0.1.
    mTimeElapsed += mTimeDelta;
    mTimeDelta = dt;
}

void CAnimScene::BindToGame()
{
    if (mIsBoundToGame) return;
    mControllingCamera = true;
    // VanishFrame becomes seconds at 30 frames a second: 450 gives 15.
    mTimeTotalLength = static_cast<float>(mAnimSceneData->mNisScene->VanishFrame) / kFramesPerSecond;
    AnimatedCars_Bind();
    mIsBoundToGame = true;
}

void CAnimScene::UnBindToGame()
{
    if (mControllingCamera) mControllingCamera = false;
    AnimatedCars_UnBind();
    mIsBoundToGame = false;
}

CAnimProperty* CAnimScene::FindProperty(eAnimProperty type)
{
    for (int i = 0; i < mNumAnimProperties; ++i)
        if (mAnimPropertyList[i].mType == type) return &mAnimPropertyList[i];
    return nullptr;
}

void CAnimScene::AddProperty(eAnimProperty type, bool enabled)
{
    // One of each type at most, so the list never outgrows its room.
    if (FindProperty(type) != nullptr || mNumAnimProperties == kNumPropertyTypes) return;
    mAnimPropertyList[mNumAnimProperties++] = CAnimProperty{type, enabled};
}

bool CAnimScene::SetPropertyEnabled(eAnimProperty type, bool enabled)
{
    if (CAnimProperty* property = FindProperty(type)) {
        property->mEnabled = enabled;
        return true;
    }
    // A new property is stored with the asked value, yet the result is false: true means only that
    // the property was already listed.
    AddProperty(type, enabled);
    return false;
}

bool CAnimScene::IsPropertyEnabled(eAnimProperty type)
{
    const CAnimProperty* property = FindProperty(type);
    // A property that was not added counts as disabled.
    return property != nullptr && property->mEnabled;
}

void CAnimScene::GetSceneName(char* name) const
{
    // The caller's buffer must hold kNameSize bytes.
    bSNPrintf(name, kNameSize, "%s", mAnimSceneData->mNisScene->mSceneName);
}
