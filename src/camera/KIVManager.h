// The cinematic-camera manager and the scene interface its cameras look at.
// Interim: no camera takes are loaded, so lengths are 0 and no eye is found.
#pragma once

#include "core/math/bVector.h"

namespace KIV {
struct Vector3 {
    float x, y, z;
};
void HideOverlay();
}  // namespace KIV

// Fires the camera take's pending event tags at once.
void KIVCompleteEventTags();

class KIVScene {
public:
    virtual unsigned int GetSceneHash() = 0;
    virtual int GetCameraTrackNumber() = 0;
    virtual bool IsControllingCamera() = 0;
    virtual bool IsCameraFixingElevation() = 0;
    virtual void SetTime(float time) = 0;
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    virtual float GetTimeTotalLength() = 0;
    virtual float GetTimeElapsed() = 0;
    virtual const bMatrix4* GetSceneRotationMatrix() = 0;
    virtual const bMatrix4* GetSceneTransformMatrix() = 0;
    virtual ~KIVScene() {}
};

class KIVManager {
public:
    void Init() {}
    void Update() {}
    // Sorts the loaded camera scenes into their groups. Interim: none are
    // loaded; the call enters the call log.
    void Resolve();
    // Seconds of the camera take; 0 when none.
    float GetNisCameraLength(unsigned int sceneHash, int track);
    // The eye at time 0 (space 1 world, 3 scene) when the take exists.
    bool GetNisCameraEyeAtTimeZero(unsigned int sceneHash, int track, KIV::Vector3* eye, int* space);
    // "" and -1 cancel.
    void SetGenericCameraToPlay(const char* group, int take);
    // Hash of the generic camera group to play; that of "" when none.
    unsigned int GetGenericCameraKey() const;

    const char* mGenericGroup = nullptr;
    int mGenericTake = -1;
};
extern KIVManager TheKIVManager;
