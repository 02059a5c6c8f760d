// The sound side's snapshot of one car: engine, wheels, pedals, gear, pursuit
// and race position, refreshed by the car's sound connection every service
// and read by the car sound states, controllers and objects. At most 16 live
// at once, listed oldest first and found by world id.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"
#include "core/utl/UListable.h"
#include "sim/SimSurface.h"
#include "sound/SoundConn.h"

namespace zyl { namespace Audio { class LodInfoState; } }

// The physics controller's gears.
enum Gear {
    REVERSE = 0,
    NEUTRAL = 1,
    FIRST_GEAR = 2,
    SECOND_GEAR = 3,
    THIRD_GEAR = 4,
    FOURTH_GEAR = 5,
    FIFTH_GEAR = 6,
    SIXTH_GEAR = 7,
    SEVENTH_GEAR = 8,
};

enum PlayerZones {
    PLAYER_ZONE_NONE = 0,
};

struct Driveline {
    int mGearShiftFlag = 0;  // 1 on the service where the gear changed
    Gear mGear = NEUTRAL;
};

namespace Sound {

struct Wheel {
    // On the ground, no force, slip or load, on the null surface; the previous surface is kept.
    void Reset();

    bVector2 mWheelSlip = {0.0f, 0.0f};
    float mWheelForceZ = 0.0f;
    float mPercentFsFkTransfer = 0.0f;  // 1 - traction
    int mWheelOnGround = 1;
    SimSurface mTerrainType;
    SimSurface mPrevTerrainType;
    float mLoad = 0.0f;
    unsigned char mBlownState = 0;  // 0 intact, 1 punctured, 2 blown
    unsigned char mPrevBlownState = 0;
};

struct Engine {
    void Reset() { *this = Engine(); }

    int mBoostFlag = 0;
    int mNOSFlag = 0;
    float mNOS = 0.0f;     // nitrous left
    float mRPMPct = 0.0f;  // the smoothed engine fraction the engine sound plays
    float mThrottle = 0.0f;
    float mBoost = 0.0f;
    int mBlownFlag = 0;
    float mLoad = 0.0f;
};

}  // namespace Sound

class Zub_CarState : public UTL::Collections::Listable<Zub_CarState, 16> {
public:
    static constexpr int kMaxCars = 16;

    Zub_CarState(const Attrib::Collection* vehicle, Sound::Context context, unsigned int worldID, bool lowRez,
                 HSIMABLE handle);
    Zub_CarState(const Zub_CarState&) = delete;
    Zub_CarState& operator=(const Zub_CarState&) = delete;

    // The first car state of that world id, or null.
    static Zub_CarState* Find(unsigned int worldID);

    SimSurface GetWheelTerrain(int i) const;
    SimSurface GetPrevWheelTerrain(int i) const;
    bool DidTireJustBlow(int i) const;
    bool DidTireJustPucture(int i) const;
    bool IsTruckCarContext() const { return mContext == Sound::CONTEXT_TRACTOR || mContext == Sound::CONTEXT_TRAILER; }
    int GetWheelsOnGround() const;
    zyl::Audio::LodInfoState* GetAttachedState() const { return mpAttachedState; }
    // A car at rest: no acceleration, velocity or speed, wheels and engine reset.
    void ResetDynamicParams();
    // The acceleration over the last step; a step of no time keeps the last value.
    void UpdateAccel(float dt);
    // The race position, and the one that counts a car just ahead of the next one place back.
    void UpdateRanking();

    float mMaxTorque = 0.0f;
    float mMaxRPM = 0.0f;
    float mMinRPM = 0.0f;
    float mRedline = 0.0f;
    bMatrix4 mMatrix;
    bVector3 mVel0 = {0.0f, 0.0f, 0.0f};
    bVector3 mVel1 = {0.0f, 0.0f, 0.0f};
    float mBrake = 0.0f;
    bVector3 mAccel = {0.0f, 0.0f, 0.0f};
    float mEBrake = 0.0f;
    float mFWSpeed = 0.0f;
    bool mIsShocked = false;
    float mHealth = 1.0f;
    bool mNosEmptyFlag = false;
    PlayerZones mPlayerZone = PLAYER_ZONE_NONE;
    Sound::Wheel mWheel[4];
    unsigned short mSteering = 0;  // 65536 to a turn
    unsigned short mAngle = 0;
    Sound::Engine mEngine;
    Driveline mDriveline;
    SirenState mSirenState = SIREN_OFF;
    bool mHotPursuit = false;
    int mTopGear = 0;
    Attrib::Gen::pvehicle mAttributes;
    Attrib::Gen::engineaudio mEngineInfo;
    Sound::Context mContext;
    bool mSimUpdating = false;
    bool mAssetsLoaded = false;  // sound is serviced only once the car's audio data is in
    unsigned int mWorldID;
    HSIMABLE mHandle;
    bool mLowRez;
    unsigned int mTrailerID = 0;
    float mOversteer = 0.0f;
    float mUndersteer = 0.0f;
    float mSlipAngle = 0.0f;
    float mDriftMode = 0.0f;
    float mVisualRPM = 0.0f;  // the engine fraction last heard, sent back to the car
    float mTimeSinceSeen = 0.0f;
    int mNISCarID = -1;
    float mDesiredSpeed = 0.0f;
    ControlSource mControlSource = CONTROL_AI;
    int mIsStaging = 0;
    float mStagingSuccess = 0.0f;
    bool mIsPowersliding = false;
    int mRanking = -1;
    int mSmoothedRanking = -1;
    zyl::Audio::LodInfoState* mpAttachedState = nullptr;
    int mDebugUniqueId;

    static inline int mDebugUniqueIdCounter = 0;
};
