// What the cinematic cameras see of the cut-scene machinery: the playing
// scene, its event tags and clock, the directory's scene names, the ground
// under scene-space cameras and the full-screen overlay package.
#pragma once

#include "camera/KIVTake.h"

// A playing cut scene as the cinematic cameras see it.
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

struct KivOverlay {
    unsigned char nOverlay;
    const char* sName;
};

namespace KIV {

// Ground height under the scene origin, taken when a cinematic camera starts.
extern float mAnimElevation;
extern const KivOverlay gKivOverlays[1];
// Low 7 bits: the overlay shown (0 none); top bit: it was hidden while its package was not pushed.
extern unsigned char gOverlay;

// The cut scene the cinematic activity plays; null without one.
KIVScene* FindAnimScene();
// True without a cinematic.
bool HasNISSkipped();
void FireEventTag(unsigned int tag);
void ResetAnimEvents(float t);
int GetSceneCount();
unsigned int GetSceneHash(int index);
void GetNameOfSceneHash(unsigned int hash, char* out);

// The placement (render axes) of the cinematic's car "car<avatar>"; identity
// without it. The result lives in one shared matrix.
const bMatrix4* GetAvatarTransformationMatrix(int avatar, bool renderCar);

void SetupAnimElevation();
// The stored scene elevation, or in a race the road's height under p (render axes).
float GetGroundElevation(const Vector3* p);
float GetAnimElevationFixup(const Vector3* p);
// Lifts a scene-space point onto the ground when the scene fixes elevation.
void FixAnimElevation(Vector3* v);

int GetOverlayIndex(int n);
void ShowOverlay(int n);
void HideOverlay();

}  // namespace KIV

// Fires the camera take's pending event tags at once: there are none to hold back.
void KIVCompleteEventTags();
