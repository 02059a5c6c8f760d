// The sound side's snapshot of one car: its start from the car's attributes,
// the wheel queries, the rest state and the race position.
#include "sound/Zub_CarState.h"

#include <cmath>

#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "physics/PhysicsInfo.h"
#include "sim/interfaces/ISimable.h"

namespace {

// The collection of the class that the reference names, or the class's default.
template <typename Gen>
Gen OpenWithDefault(const Attrib::RefSpec& ref)
{
    return Gen(Attrib::FindCollectionWithDefault(Gen::ClassKey(), ref.GetCollectionKey()), 0);
}

void SetIdentity(bMatrix4& m)
{
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

// How far a car must lead the next one to count its own place.
float RankingGapDistance()
{
    const Attrib::Gen::audio_ranking tuning(Attrib::StringHash32("default"), 0);
    return tuning.RankingGapDistance();
}

}  // namespace

// Both blown states go to 0 together, so neither tire query below reports a change on a wheel that
// was just reset.
void Sound::Wheel::Reset()
{
    mWheelOnGround = 1;
    mWheelForceZ = 0.0f;
    mWheelSlip = bVector2(0.0f, 0.0f);
    mTerrainType = SimSurface::kNull;
    mPercentFsFkTransfer = 0.0f;
    mLoad = 0.0f;
    mBlownState = 0;
    mPrevBlownState = 0;
}

// Copies the engine and gearbox figures out of the car's attributes here, so the sound code can
// read them without opening the collections again.
Zub_CarState::Zub_CarState(const Attrib::Collection* vehicle, Sound::Context context, unsigned int worldID,
                           bool lowRez, HSIMABLE handle)
    : mAttributes(const_cast<Attrib::Collection*>(vehicle), 0), mContext(context), mWorldID(worldID),
      mHandle(handle), mLowRez(lowRez), mDebugUniqueId(mDebugUniqueIdCounter++)
{
    SetIdentity(mMatrix);
    const Attrib::Gen::engine engine(mAttributes.engine(0).GetCollectionKey(), 0);
    float peakRPM = 0.0f;
    mMaxTorque = Physics::Info::MaxTorque(engine, peakRPM);
    mMaxRPM = engine.MAX_RPM();
    mMinRPM = engine.IDLE();
    mRedline = engine.RED_LINE();
    const Attrib::Gen::transmission transmission(mAttributes.transmission(0).GetCollectionKey(), 0);
    // The highest index into the gear ratios: 8 ratios give 7, which is SIXTH_GEAR in the Gear
    // numbering because reverse and neutral take the first two values.
    mTopGear = static_cast<int>(transmission.Num_GEAR_RATIO()) - 1;
    // Only the player context gets the player engine audio; every other context opens the AI one.
    mEngineInfo = OpenWithDefault<Attrib::Gen::engineaudio>(
        context == Sound::CONTEXT_PLAYER ? mAttributes.PlayerEngineAudio() : mAttributes.AIEngineAudio());
    // These cars have no audio data of their own to wait for.
    mAssetsLoaded = context == Sound::CONTEXT_TRAFFIC || context == Sound::CONTEXT_TRACTOR ||
                    context == Sound::CONTEXT_TRAILER;
}

Zub_CarState* Zub_CarState::Find(unsigned int worldID)
{
    for (Zub_CarState* s : _mTable)
        if (s->mWorldID == worldID) return s;
    return nullptr;
}

SimSurface Zub_CarState::GetWheelTerrain(int i) const { return SimSurface(mWheel[i].mTerrainType.GetConstCollection()); }

SimSurface Zub_CarState::GetPrevWheelTerrain(int i) const
{
    return SimSurface(mWheel[i].mPrevTerrainType.GetConstCollection());
}

// True only on the step into state 2, whatever came before: 0 to 2 and 1 to 2 report a blow, 2 to
// 2 does not.
bool Zub_CarState::DidTireJustBlow(int i) const { return mWheel[i].mBlownState == 2 && mWheel[i].mPrevBlownState != 2; }

bool Zub_CarState::DidTireJustPucture(int i) const
{
    return mWheel[i].mBlownState == 1 && mWheel[i].mPrevBlownState != 1;
}

int Zub_CarState::GetWheelsOnGround() const
{
    int n = 0;
    for (const Sound::Wheel& w : mWheel)
        if (w.mWheelOnGround != 0) ++n;
    return n;
}

void Zub_CarState::ResetDynamicParams()
{
    // Both velocities are cleared along with the acceleration; a leftover in one of them would
    // show up as a jump in the next UpdateAccel.
    mAccel = mVel0 = mVel1 = bVector3(0.0f, 0.0f, 0.0f);
    mFWSpeed = 0.0f;
    for (Sound::Wheel& w : mWheel) w.Reset();
    mEngine.Reset();
}

void Zub_CarState::UpdateAccel(float dt)
{
    // A step of no time would make the acceleration infinite.
    if (dt <= 0.0f) return;
    // mVel0 is the newer velocity and mVel1 the older: 12 against 10 over 0.5 gives an
    // acceleration of 4.
    bSub(&mAccel, &mVel0, &mVel1);
    bScale(&mAccel, &mAccel, 1.0f / dt);
}

void Zub_CarState::UpdateRanking()
{
    ISimable* simable = ISimable::FindInstance(mHandle);
    GRaceStatus* race = GRaceStatus::fObj;
    if (simable == nullptr || race == nullptr) return;
    const GRacerInfo* racer = race->GetRacerInfo(simable);
    if (racer == nullptr) return;
    // The true place is stored before the next racer is looked up, so it is current even when that
    // lookup fails and mSmoothedRanking keeps its old value.
    mRanking = racer->mRanking;
    // The last car, or a lone one, has nobody behind it to be close to, so its place is taken as
    // it is.
    if (mRanking == race->mRacerCount || race->mRacerCount == 1) {
        mSmoothedRanking = mRanking;
        return;
    }
    const GRacerInfo* next = race->GetRacerInfoAtRanking(mRanking + 1);
    if (next == nullptr) return;
    const float gap = std::fabs(racer->mRaceDistanceCompleted - next->mRaceDistanceCompleted);
    // In second place, a gap to the third car no bigger than the tuned one counts as 3; a bigger
    // gap counts as 2.
    mSmoothedRanking = gap > RankingGapDistance() ? mRanking : mRanking + 1;
}
