// The camera directors: one per player view, each picking the camera action
// that runs on its view by rules, timers and requests; the per-frame entry
// point, the lookups and controls used by events, scripts and cinematics, and
// the bodies the cameras keep clear of.
#pragma once

#include "attrib/AttribHash.h"
#include "core/com/UCOM.h"
#include "core/com/UCOMFactory.h"
#include "core/math/bVector.h"
#include "core/utl/UListable.h"
#include "events/EventHandles.h"
#include "platform/input/ActionQueue.h"
#include "render/View.h"

class IBody;
class IPlayer;
class ISimable;
class IVehicle;
class CameraMover;

namespace CameraAI {

class Director;

// One camera action: owns its mover and, for most, follows the player's car.
// Made by the factory under the hash of its class name, with the director.
class Action : public UCOM::Object, public UCOM::Factory<Director*, Action, UCrc32> {
public:
    Action() : UCOM::Object(1) {}
    virtual ~Action() {}
    virtual void Update(float dt) = 0;
    virtual void Reset() = 0;
    virtual const Attrib::StringKey& GetName() const = 0;
    // The action the director should switch to; empty to stay.
    virtual Attrib::StringKey GetNext() const = 0;
    virtual CameraMover* GetMover() = 0;
    virtual void SetSpecial(float value) { (void)value; }
};

// The bodies the cameras keep clear of, in the order they were added.
class Avoidables {
public:
    static constexpr int kCapacity = 64;
    int size() const { return mCount; }
    IBody* operator[](int i) const { return mBodies[i]; }
    bool Contains(const IBody* body) const;
    // False when the list is full.
    bool Add(IBody* body);
    void Remove(const IBody* body);

private:
    IBody* mBodies[kCapacity] = {};
    int mCount = 0;
};

class Director : public UTL::Collections::Listable<Director, 4> {
public:
    explicit Director(EVIEW_ID view);
    virtual ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void SetAction(Attrib::StringKey key);
    void Update(float dt);
    void Reset();
    CameraMover* GetMover();
    Action* GetAction() const { return mAction; }
    EVIEW_ID GetViewID() const { return mViewID; }
    HSIMABLE GetCarHandle() const { return mCarHandle; }
    void SetCarHandleOverride(HSIMABLE handle) { mCarHandleOverride = handle; }
    bool IsCinematicMomement() const { return mIsCinematicMomement; }
    void TotaledStart();
    // From the track-car camera when its jump cut ends.
    void JumpEnd();
    // From the track-cop camera when its pursuit cut ends.
    void PursuitEnd();

    EVIEW_ID mViewID;
    HSIMABLE mCarHandle;
    HSIMABLE mCarHandleOverride;
    Attrib::StringKey mDesiredMode;
    Action* mAction;
    Action* mDriveAction;
    ActionQueue mInputQ;
    bool mPrepareToEnableKiv;
    float mPursuitStartTime;
    float mRivalStartTime;
    float mTrackCarTime;
    float mTrackCarWait;
    bool mIsCinematicMomement;
    float mCinematicSlowdownSeconds;
    bVector3 mStartPosition;
    unsigned short mStartAngle;
    bMatrix4 mCachedCameraMatrix;

private:
    void SelectAction();
    Attrib::StringKey SelectDebugAction();
    // Creates the named action, or null when none is registered or it cannot follow a car.
    Action* CreateAction(const Attrib::StringKey& mode);
    bool mTrackCopTestStarted;
};

extern Avoidables* TheAvoidables;
extern bool TheRaceStartCamOn;
extern bool TheRaceStartCamOff;
extern bool TheSmoothTransition;

// The "CameraAI" sub-system.
void Init();
void Shutdown();
// Creates and deletes directors as local players come and go, then updates them.
void Update(float dt);
void Reset();
void SetAction(EVIEW_ID view, const char* actionName);
// The running action's mover of the view, or null.
CameraMover* GetMover(EVIEW_ID view);
void SetCarHandleOverride(EVIEW_ID view, HSIMABLE handle);
// A totalled finish in single-player mode cuts to the track-car camera.
void MaybeDoTotaledCam(IPlayer* player);
void MaybeDoPursuitCam(IVehicle* vehicle);
void MaybeDoRivalCam(IVehicle* vehicle);
void MaybeDoJumpCam(ISimable* simable);
// Whether a cinematic should hold the view's camera.
bool MaybeDoKIVCam(EVIEW_ID view);
void KIVMoverResetState();
// Adds or removes a body the cameras avoid (no duplicates).
void AddAvoidable(IBody* body);
void RemoveAvoidable(IBody* body);

IPlayer* FindPlayer(EVIEW_ID view);
Director* FindDirector(EVIEW_ID view);
Director* FindDirector(unsigned int worldID);
HSIMABLE FindPlayerCarHandle(EVIEW_ID view);

}  // namespace CameraAI

// Debug switches the directors read.
extern bool bShowcaseTest;
extern bool Tweak_EnableRoadEditor;
extern bool Tweak_EnableKIVAuthoring;
extern bool Tweak_ForceKIVReplay;
extern bool Tweak_CameraDebugWatchCar;
extern bool Tweak_TrackCopTest;
