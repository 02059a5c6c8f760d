// What the light four-wheeled suspensions (traffic, trailer, scripted
// scenes) share: the tyre of the traffic and trailer suspensions, and the
// owned tyres with their arms, wheel answers and seating on the ground.
#pragma once

#include <algorithm>
#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "physics/PhysicsInfo.h"
#include "physics/Wheel.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/Suspension.h"
#include "vehicle/SuspensionSimple.h"

class LightTire : public Wheel {
public:
    LightTire(float radius, int index, const Attrib::Gen::tires* specs, const Attrib::Gen::brakes* brakes);

    void BeginFrame();
    // Off the ground: no load or slip, and any brake stops the wheel.
    void UpdateFree(float dT);
    void MatchSpeed(float speed) { mAV = speed / mRadius; }
    // A handbraked wheel slides and gives no traction.
    float Traction() const { return mEBrake > 0.0f ? 0.0f : 1.0f; }

    float mRadius;
    float mBrake;
    float mEBrake;
    float mAV;
    float mLoad;
    float mLateralForce;
    float mLongitudeForce;
    float mAppliedTorque;
    float mSlip;
    float mLastTorque;
    int mWheelIndex;
    float mRoadSpeed;
    const Attrib::Gen::tires* mSpecs;
    const Attrib::Gen::brakes* mBrakes;
    int mAxleIndex;
    bool mSlipping;
    float mLateralSpeed;
};

// A suspension that owns four tyres of type TireT (fronts 0 and 1, rears 2
// and 3) and answers the wheel queries from them.
template <class TireT>
class LightSuspension : public Suspension {
public:
    static constexpr unsigned int MAX_TIRES = 4;

    // indexCheck is the text a bad tyre index halts with.
    LightSuspension(const BehaviorParams& bp, const char* indexCheck)
        : Suspension(bp),
          mTireInfo(GetIOwner(), 0),
          mSuspensionInfo(GetIOwner(), 0),
          mNumWheelsOnGround(0),
          mTires{},
          mIndexCheck(indexCheck)
    {
    }
    ~LightSuspension() override
    {
        for (TireT*& tire : mTires) {
            delete tire;
            tire = nullptr;
        }
    }

    // ---- ISuspension: the wheel answers
    unsigned int GetNumWheels() const override { return MAX_TIRES; }
    float GetWheelTraction(unsigned int i) const override { return GetWheel(i).Traction(); }
    const UMath::Vector3& GetWheelForce(unsigned int i) const override { return GetWheel(i).mForce; }
    const UMath::Vector3& GetWheelPos(unsigned int i) const override { return GetWheel(i).mPosition; }
    const UMath::Vector3& GetWheelLocalPos(unsigned int i) const override { return GetWheel(i).mLocalArm; }
    UMath::Vector3 GetWheelCenterPos(unsigned int i) const override
    {
        const TireT& tire = GetWheel(i);
        if (mRBComplex == nullptr) return tire.mPosition;
        return Handling::Sum(tire.mPosition, Handling::Scaled(mRBComplex->GetUpVector(), tire.mRadius));
    }
    float GetWheelLoad(unsigned int i) const override { return GetWheel(i).mLoad; }
    void ApplyVehicleEntryForces(bool, const UMath::Vector3&, bool) override {}
    float GetWheelRoadHeight(unsigned int i) const override { return GetWheel(i).mNormal.w; }
    bool IsWheelOnGround(unsigned int i) const override { return GetWheel(i).mCompression > 0.0f; }
    float GetCompression(unsigned int i) const override { return GetWheel(i).mCompression; }
    float GetWheelSlip(unsigned int i, bool) const override { return GetWheel(i).mSlip; }
    float GetToleratedSlip(unsigned int i) const override
    {
        GetWheel(i);
        return 1.0f;
    }
    float GetWheelSkid(unsigned int i, bool) const override { return GetWheel(i).mLateralSpeed; }
    const UMath::Vector4& GetWheelRoadNormal(unsigned int i) const override { return GetWheel(i).mNormal; }
    const SimSurface& GetWheelRoadSurface(unsigned int i, bool) const override { return GetWheel(i).mSurface; }
    const UMath::Vector3& GetWheelVelocity(unsigned int i) const override { return GetWheel(i).mVelocity; }
    int GetNumWheelsOnGround() const override { return static_cast<int>(mNumWheelsOnGround); }
    float GetWheelAngularVelocity(int i) const override { return GetWheel(static_cast<unsigned int>(i)).mAV; }
    void SetWheelAngularVelocity(int, float) override {}
    float GetWheelRadius(unsigned int i) const override { return GetWheel(i).mRadius; }
    void MatchSpeed(float speed) override
    {
        for (TireT* tire : mTires) tire->MatchSpeed(speed);
    }

protected:
    TireT& GetWheel(unsigned int i) const
    {
        if (!(i < MAX_TIRES)) bAssertFail(mIndexCheck, KORB_FILE, __LINE__);
        return *mTires[i < MAX_TIRES ? i : 0];
    }

    // Builds the four tyres at their wheels' radii, passing the tyre the
    // arguments given after its radius and index, and places their arms.
    template <class... Args>
    void CreateTires(Args&&... args)
    {
        for (unsigned int i = 0; i < MAX_TIRES; ++i)
            mTires[i] = new (kMemCategory_Physics, "Tire", 0)
                TireT(0.5f * Physics::Info::WheelDiameter(mTireInfo, i < 2), static_cast<int>(i), args...);
        const float height = mRB != nullptr ? mRB->GetDimension().y : 0.0f;
        Wheel* const wheels[MAX_TIRES] = {mTires[0], mTires[1], mTires[2], mTires[3]};
        SuspensionSimple::PlaceTireArms(wheels, mSuspensionInfo, mTireInfo, height);
    }

    // Seats every tyre that finds ground under it on its spring at ride
    // height (scaled by how level the ground lies, when tilted is set) and
    // counts the tyres that carry load.
    void SeatTires(bool tilted)
    {
        unsigned int onGround = 0;
        UMath::Vector3 up{0.0f, 1.0f, 0.0f};
        if (mRB != nullptr) mRB->GetUpVector(up);
        for (unsigned int i = 0; i < GetNumWheels(); ++i) {
            TireT& tire = *mTires[i];
            if (mRB == nullptr) continue;
            tire.InitPosition(*mRB, tire.mRadius);
            if (!tire.mWorldPos.FaceValid()) continue;
            float ride = GetRideHeight(i);
            if (tilted) {
                const UMath::Vector3 n{tire.mNormal.x, tire.mNormal.y, tire.mNormal.z};
                ride *= UMath::Clamp(Handling::Dot(n, up), 0.0f, 1.0f);
            }
            const float newC = std::fmax(tire.mNormal.w + ride, 0.0f);
            tire.mCompression = newC;
            if (newC > 0.0f) ++onGround;
        }
        mNumWheelsOnGround = onGround;
    }

    // The springs, dampers and anti-roll forces of this step.
    struct Springing {
        SuspensionSimple::AxleSprings springs;
        SuspensionSimple::AxleDampers dampers;
        float sway[MAX_TIRES];
        float blowout;  // damper force beyond which the damper gives way
    };
    // digressive: the dampers' own extension rate and digression, else one rate both ways.
    Springing ReadSpringing(const State& state, bool digressive) const
    {
        Springing s;
        s.springs = SuspensionSimple::ReadSprings(mSuspensionInfo);
        s.dampers = digressive ? SuspensionSimple::ReadDampers(mSuspensionInfo)
                               : SuspensionSimple::SingleRate(s.springs);
        Wheel* const wheels[MAX_TIRES] = {mTires[0], mTires[1], mTires[2], mTires[3]};
        SuspensionSimple::SwayForces(s.springs, wheels, s.sway);
        s.blowout = state.mass * 9.81f * mSuspensionInfo.SHOCK_BLOWOUT();
        return s;
    }

    // Tyre i's ground contact for this step, heading along f: the ground
    // normal and the tyre's sideways axis, how level the ground lies under
    // the body, the spring's new compression (a tyre sunk past its travel
    // raises maxDelta) and, while loaded, the spring's load and the
    // contact's sideways and forward speeds.
    struct Contact {
        UMath::Vector3 n, lateralNormal;
        float upness, newC;
        bool loaded;
        float load, xspeed, zspeed;
    };
    Contact Touch(unsigned int i, const State& state, const UMath::Vector3& f, const Springing& s,
                  float& maxDelta) const
    {
        // Above this cosine between the ground and the body's up axis a tyre carries load.
        constexpr float kRollStopsThreshold = 0.2f;
        TireT& tire = *mTires[i];
        const int a = static_cast<int>(i / 2);
        tire.UpdatePosition(state.angular_vel, state.linear_vel, state.matrix, state.world_cog, state.time,
                            tire.mRadius, true, state.collider, 2.0f * state.dimension.y);
        Contact c{};
        c.n = UMath::Vector3{tire.mNormal.x, tire.mNormal.y, tire.mNormal.z};
        c.lateralNormal = Handling::Unit(Handling::Cross(c.n, f));
        c.upness = UMath::Clamp(Handling::Dot(c.n, Handling::Row(state.matrix.v1)), 0.0f, 1.0f);
        c.newC = SuspensionSimple::Compress(tire, c.upness, s.springs.ride[a], s.springs.travel[a], maxDelta);
        c.loaded = c.newC > 0.0f && c.upness > kRollStopsThreshold;
        if (c.loaded) {
            c.load = SuspensionSimple::SpringLoad(s.springs, s.dampers, a, c.newC, tire.mCompression, state.time,
                                                  s.sway[i], s.blowout);
            c.xspeed = Handling::Dot(tire.mVelocity, c.lateralNormal);
            c.zspeed = Handling::Dot(tire.mVelocity, f);
        }
        return c;
    }
    // Ends tyre i's step at its new compression: its air time runs while it
    // hangs free.
    void Settle(unsigned int i, float newC, float T)
    {
        TireT& tire = *mTires[i];
        tire.mAirTime = newC == 0.0f ? tire.mAirTime + T : 0.0f;
        tire.mCompression = std::max(newC, 0.0f);
    }
    // A tyre sank past its travel: the body and the contacts rise by the excess.
    void Lift(float maxDelta)
    {
        if (!(maxDelta > 0.0f)) return;
        for (unsigned int i = 0; i < GetNumWheels(); ++i) mTires[i]->mPosition.y += maxDelta;
        mRB->ModifyYPos(maxDelta);
    }

    BehaviorSpecsPtr<Attrib::Gen::tires> mTireInfo;
    BehaviorSpecsPtr<Attrib::Gen::chassis> mSuspensionInfo;
    unsigned int mNumWheelsOnGround;
    TireT* mTires[MAX_TIRES];

private:
    const char* mIndexCheck;
};
