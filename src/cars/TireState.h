// One drawn wheel's traces on the road: its skid strip, the surface's
// particle effects (burn-out, slip, drive spray, slide and dark slide), the
// wheel-well force field that pushes particles round the wheel, the one-off
// poof of a gathered pick-up and the NOS boost trail.
#pragma once

#include "cars/TireBoost.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "render/particles/EmitterData.h"
#include "sim/SimSurface.h"
#include "world/SkidMarks.h"
#include "world/WWorldPos.h"

class AcidEffect;
class WCollider;

class TireState : public bTNode<TireState> {
public:
    static constexpr int kNumForceFieldPoints = 8;

    // One surface effect under the tyre: the emitter group the surface names
    // and the speeds over which it rises to full strength.
    class Effect {
    public:
        Effect() = default;
        ~Effect() { ReleaseFX(); }
        Effect(const Effect&) = delete;
        Effect& operator=(const Effect&) = delete;

        void Set(unsigned int key, float minVel, float maxVel);
        // Makes the effect when none is live or the key changed, then moves,
        // feeds and advances it; a zero intensity releases it.
        void Update(float dt, const bVector3* velocity, const bMatrix4* world, float intensity, const bVector4& position,
                    float speed);
        void CreateFX(const bMatrix4& world);
        void ReleaseFX();
        void SetFlags(unsigned int flags);
        // 0 below mMinVel rising to 1 at mMaxVel (a step when they meet).
        float SpeedRamp(float speed) const;
        static void NotifyTireStateEffectOfEmitterDelete(void* owner, AcidEffect* effect);

        unsigned int mEmitterKey = 0;
        AcidEffect* mGroup = nullptr;
        unsigned int mGroupKey = 0;
        float mMinVel = 0.0f, mMaxVel = 0.0f;
        unsigned int mFlags = 0;
        float mIntensity = 0.0f;  // smoothed from frame to frame
    };

    TireState();
    ~TireState();
    TireState(const TireState&) = delete;
    TireState& operator=(const TireState&) = delete;

    // The ground under mTirePos through the car's collider; a change of
    // surface, rain or flat tyre selects the surface's effects again.
    void UpdateWorld(const WCollider* collider, bool raining, bool flat, const SimSurface& surface);
    // The five effects from the surface's effect arrays; on a wet road the
    // second entry of an array, when it has one.
    void SetSurface(const SimSurface& surface);
    // A skid segment across the tyre (tyre axis the wheel matrix's second
    // row) at the ground, or the end of the strip.
    void DoSkids(float width, const bVector3* slipDirection, const bMatrix4* wheel, float intensity, bool onGround,
                 int playerID);
    // The surface effects: skid, slip and burn values of the packet, each
    // eased towards the car's speed ramp of its effect.
    void DoFX(float dt, float speed, const bVector3* velocity, const bMatrix4* wheel, float skid, float slip,
              float burn, bool onGround, bool pressingGas, bool tireSmoke);
    // A boost-trail segment under the tyre while the NOS is past its first level.
    void DoBoost(int nosLevel, float intensity, float height, bool leftSide, float dt);
    // The gathered pick-up's poof at the wheel: made when `start`, then
    // carried along until it has played.
    void UpdatePoof(float dt, const bMatrix4* wheel, bool start);
    // The ring of points round the wheel in the world, pushing as the wheel spins.
    void UpdateWheelWellForces(const bMatrix4* wheel, float spin);

    void KillFX();
    void KillSkids();
    // On the race-restart event: every skid goes and every strip ends.
    static void KillSkidsOnRaceRestart();

    bVector4 mPrevTirePos{0.0f, 0.0f, 0.0f, 1.0f};
    WWorldPos mWPos;
    SkidMaker mSkidMaker;
    TireBoost mBoost;
    bVector4 mTirePos{0.0f, 0.0f, 0.0f, 1.0f};
    bVector4 mGroundPos{0.0f, 0.0f, 0.0f, 1.0f};
    float mRoll = 0.0f;
    bool mRaining = false;
    bool mFlat = false;
    SimSurface mSurface;
    Effect mBurnFX, mSlipFX, mSkidFX, mSkidFXHard, mDriveFX;
    const bVector3* mTireLocalForceFieldSpline = nullptr;  // the car's ring of 8 points
    WheelWellForceField mWheelWellForceField;
    AcidEffect* mWheelPoofFX = nullptr;

private:
    static void NotifyPoofDelete(void* owner, AcidEffect* effect);
    bool mSurfaceSet = false;
};

// Every live tyre state, in order of making.
extern bTList<TireState> TireStateList;
