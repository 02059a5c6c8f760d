// A tyre's traces: the ground under it, skids, surface effects, the
// wheel-well force field, the pick-up poof and the boost trail.
#include "cars/TireState.h"

#include <cmath>

#include "attrib/AttribHash.h"
#include "attrib/Collection.h"
#include "core/math/bCoordSys.h"
#include "database/DALManager.h"
#include "gameplay/GDebugCommands.h"
#include "host/os/OSReport.h"
#include "render/EmitterSystem.h"
#include "render/eMath.h"

bTList<TireState> TireStateList;

namespace {

// How far a particle may stray from the wheel well's ring and still be pushed (m).
constexpr float kWheelWellRange = 0.3f;
// The force of the wheel well per radian a second of the wheel's spin.
constexpr float kWheelWellForcePerSpin = 0.08f;
// A skid value at or under this leaves no mark.
constexpr float kSkidThreshold = 0.1f;
// The least strength of a mark left sliding straight ahead.
constexpr float kMinSkidIntensity = 0.3f;
// Effects eased below this are off.
constexpr float kEffectOff = 0.01f;
// The ground query's search point sits this far above the tyre.
constexpr float kGroundQueryLift = 0.025f;

bool MoreThanTwoLocalRacers()
{
    int localRacers = 1;
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, localRacers);
    return localRacers > 2;
}

// Whether the surface is the oil slick or one made from it.
bool OnOilSlick(const SimSurface& surface)
{
    const Attrib::Collection* oil =
        Attrib::FindCollection(Attrib::Gen::simsurface::ClassKey(), Attrib::StringToKey("oilslick"));
    return oil != nullptr && surface.IsValid() && surface.IsTypeOf(SimSurface(oil));
}

// Eases the effect's strength towards the target: a quarter of the way a frame.
void Ease(TireState::Effect& effect, float target)
{
    effect.mIntensity = 0.25f * target + 0.75f * effect.mIntensity;
    if (effect.mIntensity < kEffectOff) effect.mIntensity = 0.0f;
}

}  // namespace

TireState::TireState() : mWPos(kGroundQueryLift), mWheelWellForceField(kNumForceFieldPoints, kWheelWellRange)
{
    TireStateList.AddTail(this);
    SetSurface(SimSurface());
}

TireState::~TireState()
{
    Remove();
    KillSkids();
    KillFX();
    if (mWheelPoofFX != nullptr) {
        mWheelPoofFX->UnSubscribe();
        delete mWheelPoofFX;
        mWheelPoofFX = nullptr;
    }
    gEmitterSystem.RemoveAcidForceField(&mWheelWellForceField);
}

void TireState::UpdateWorld(const WCollider* collider, bool raining, bool flat, const SimSurface& surface)
{
    // The ground is asked for in the simulation's axes (y up).
    bVector3 sim;
    CoordSys::RenderToSim(sim, bVector3(mTirePos.x, mTirePos.y, mTirePos.z));
    const UMath::Vector3 point{sim.x, sim.y, sim.z};
    mWPos.FindClosestFace(collider, point, true);
    if (mWPos.FaceValid()) sim.y = mWPos.HeightAtPoint(point);
    bVector3 ground;
    CoordSys::SimToRender(ground, sim);
    mGroundPos = bVector4(ground.x, ground.y, ground.z, mWPos.FaceValid() ? 1.0f : 0.0f);
    if (!mSurfaceSet || surface != mSurface || raining != mRaining || flat != mFlat) {
        mRaining = raining;
        mFlat = flat;
        SetSurface(surface);
    }
}

void TireState::SetSurface(const SimSurface& surface)
{
    mSurface = surface;
    mSurfaceSet = true;
    const bool valid = surface.IsValid();
    const unsigned int wet = mRaining ? 1u : 0u;
    auto pick = [&](Effect& effect, unsigned int count, auto entry) {
        if (!valid || count == 0) {
            effect.Set(0, 0.0f, 0.0f);
            return;
        }
        const TireEffectRecord& r = entry(wet < count ? wet : 0u);
        effect.Set(r.mEmitter.GetCollectionKey(), r.mMinSpeed, r.mMaxSpeed);
    };
    pick(mBurnFX, valid ? surface.Num_TireBurnEffect() : 0, [&](unsigned int i) -> const TireEffectRecord& {
        return surface.TireBurnEffect(i);
    });
    pick(mSlipFX, valid ? surface.Num_TireSlipEffects() : 0, [&](unsigned int i) -> const TireEffectRecord& {
        return surface.TireSlipEffects(i);
    });
    pick(mDriveFX, valid ? surface.Num_TireDriveEffects() : 0, [&](unsigned int i) -> const TireEffectRecord& {
        return surface.TireDriveEffects(i);
    });
    pick(mSkidFX, valid ? surface.Num_TireSlideEffects() : 0, [&](unsigned int i) -> const TireEffectRecord& {
        return surface.TireSlideEffects(i);
    });
    pick(mSkidFXHard, valid ? surface.Num_TireSlideEffectsDark() : 0, [&](unsigned int i) -> const TireEffectRecord& {
        return surface.TireSlideEffectsDark(i);
    });
}

void TireState::DoSkids(float width, const bVector3* slipDirection, const bMatrix4* wheel, float intensity,
                        bool onGround, int playerID)
{
    if (MoreThanTwoLocalRacers() || !onGround || !(width > 0.0f) || !(intensity > kSkidThreshold) ||
        wheel == nullptr) {
        mSkidMaker.MakeNoSkid();
        return;
    }
    bVector3 axis(wheel->v1.x, wheel->v1.y, 0.0f);
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
    if (length > 0.0f) axis = bVector3(axis.x / length, axis.y / length, 0.0f);
    float strength = 1.0f;
    if (!OnOilSlick(mSurface)) {
        const float across =
            slipDirection != nullptr ? std::fabs(slipDirection->x * axis.x + slipDirection->y * axis.y) : 0.0f;
        strength = std::fmax(across * intensity, kMinSkidIntensity);
    }
    // The mark's centre on the ground and its half-width along the tyre.
    const bVector3 centre(mGroundPos.x, mGroundPos.y, mGroundPos.z);
    const bVector3 half(axis.x * width * 0.5f, axis.y * width * 0.5f, 0.0f);
    mSkidMaker.MakeSkid(nullptr, &centre, &half, 0, strength, 0, playerID);
}

void TireState::DoFX(float dt, float speed, const bVector3* velocity, const bMatrix4* wheel, float skid, float slip,
                     float burn, bool onGround, bool pressingGas, bool tireSmoke)
{
    const bool smoke = onGround && tireSmoke;
    Ease(mBurnFX, smoke ? burn * mBurnFX.SpeedRamp(speed) : 0.0f);
    Ease(mSlipFX, onGround ? slip * mSlipFX.SpeedRamp(speed) : 0.0f);
    Ease(mDriveFX, onGround && pressingGas ? mDriveFX.SpeedRamp(speed) : 0.0f);
    // A light slide from the first skid, a dark one only past half skid.
    Ease(mSkidFX, smoke ? skid * mSkidFX.SpeedRamp(speed) : 0.0f);
    Ease(mSkidFXHard, smoke ? std::fmax(2.0f * skid - 1.0f, 0.0f) * mSkidFXHard.SpeedRamp(speed) : 0.0f);
    if (Twk_DisplayDriftingSmokeInfo)
        OSReport("Hard Value %f, Light Value %f, Input %f", mSkidFXHard.mIntensity, mSkidFX.mIntensity, skid);
    bool any = false;
    for (Effect* effect : {&mBurnFX, &mSlipFX, &mDriveFX, &mSkidFX, &mSkidFXHard}) {
        any |= effect->mIntensity > 0.0f;
        effect->Update(dt, velocity, wheel, effect->mIntensity, mGroundPos, speed);
    }
    if (!any) KillFX();
}

void TireState::DoBoost(int nosLevel, float intensity, float height, bool leftSide, float dt)
{
    const float dx = mTirePos.x - mPrevTirePos.x, dy = mTirePos.y - mPrevTirePos.y;
    const float moved = std::sqrt(dx * dx + dy * dy);
    if (nosLevel > 1 && intensity > 0.0f && mWPos.FaceValid() && moved > 0.0f) {
        // Across the way the tyre went, level with the road; the first point
        // on the wheel's own side of the car.
        const float side = leftSide ? 1.0f : -1.0f;
        const float half = 0.5f * mBoost.randomWidth();
        const bVector3 across(-dy / moved * half * side, dx / moved * half * side, 0.0f);
        const bVector3 p0(mGroundPos.x + across.x, mGroundPos.y + across.y, mGroundPos.z);
        const bVector3 p1(mGroundPos.x - across.x, mGroundPos.y - across.y, mGroundPos.z);
        mBoost.addSegment(p0, p1, intensity, height);
    }
    mBoost.update(dt);
}

void TireState::UpdatePoof(float dt, const bMatrix4* wheel, bool start)
{
    if (wheel == nullptr) return;
    if (start && mWheelPoofFX == nullptr) {
        const unsigned int key = Attrib::StringToKey("pickup_gather_poof");
        mWheelPoofFX = gEmitterSystem.CreateAcidEffect(key, 0x10800000u);
        if (mWheelPoofFX != nullptr) {
            mWheelPoofFX->SubscribeToDeletion(this, NotifyPoofDelete);
            mWheelPoofFX->SetLocalWorld(wheel);
            mWheelPoofFX->MakeOneShot(true);
        }
    }
    // Once its one-shot emitters have played, the particle system lets it go.
    if (mWheelPoofFX != nullptr) {
        mWheelPoofFX->MoveTo(wheel);
        mWheelPoofFX->Update(dt);
    }
}

void TireState::NotifyPoofDelete(void* owner, AcidEffect* effect)
{
    TireState* tyre = static_cast<TireState*>(owner);
    if (tyre->mWheelPoofFX == effect) tyre->mWheelPoofFX = nullptr;
}

void TireState::UpdateWheelWellForces(const bMatrix4* wheel, float spin)
{
    if (mTireLocalForceFieldSpline == nullptr || wheel == nullptr) return;
    for (int i = 0; i < kNumForceFieldPoints; ++i) {
        bVector3 p;
        eMulVector(&p, wheel, &mTireLocalForceFieldSpline[i]);
        mWheelWellForceField.SetPoint(i, &p);
    }
    mWheelWellForceField.SetForce(std::fabs(spin) * kWheelWellForcePerSpin);
}

void TireState::KillFX()
{
    for (Effect* effect : {&mBurnFX, &mSlipFX, &mDriveFX, &mSkidFX, &mSkidFXHard}) {
        effect->ReleaseFX();
        effect->mIntensity = 0.0f;
    }
}

void TireState::KillSkids() { mSkidMaker.MakeNoSkid(); }

void TireState::KillSkidsOnRaceRestart()
{
    DeleteAllSkids();
    for (TireState* tyre = TireStateList.GetHead(); tyre != TireStateList.EndOfList(); tyre = tyre->GetNext())
        tyre->KillSkids();
}
