// The camera-only scene of moments and the finish camera (see AnimMomentScene.h).
#include "activities/AnimMomentScene.h"

#include "camera/KIVManager.h"

CAnimMomentScene::CAnimMomentScene(unsigned int sceneHash, int cameraTrack, const bMatrix4& rotation,
                                   const bMatrix4& transform)
    : mSceneHash(sceneHash),
      mCamera_track_number(cameraTrack),
      mTotalTime(TheKIVManager.GetNisCameraLength(sceneHash, cameraTrack)),
      mSceneRotationMatrix(rotation),
      mSceneTransformMatrix(transform)
{
}
