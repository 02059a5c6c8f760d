// Particle effects and their emitters: building them from attributes, the
// emitter timing machine and the per-frame update.
#include "render/particles/AcidEffect.h"

#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "render/EmitterSystem.h"
#include "render/particles/EmitterData.h"

// Builds particle effects from attribute groups and runs them frame by frame. An effect creates
// one emitter per group entry; its update turns the last move into a line segment and passes that,
// the matrix and the car state to each emitter. The emitter's timing machine then decides whether
// particles are spawned into its attached cloud. Place the effect with SetLocalWorld or MoveTo
// before Update. An emitter that reaches ECS_OFF is deleted within that same effect update.
unsigned int bGetTicker();

namespace {
constexpr unsigned int kEmitterRandomSeedStart = 0x23985727u;
}  // namespace

unsigned int EmitterRandomSeed = kEmitterRandomSeedStart;

void ForgetEmitterRandomSeed() { EmitterRandomSeed = kEmitterRandomSeedStart; }

namespace {
bool sAcidEmitterAllocFailed = false;
}  // namespace

// ---- emitter

AcidEmitter::AcidEmitter(const Attrib::Collection* collection, AcidEffect* effect)
    : mRandomSeed(u32(bRandom(2147483648.0f, &EmitterRandomSeed))),
      mFlags((effect->mFlags & 0xFFFF0000u) | 0x10u),
      mInheritVelocity(0.0f, 0.0f, 0.0f),
      mDynamicData(gEmitterSystem.GetEmitterData(collection)),
      mGroup(effect)
{
}

AcidEmitter::~AcidEmitter() { DropCloud(); }

// Disable and the destructor both come through here; clearing the pointer makes the second call do
// nothing, so the reference is released once.
void AcidEmitter::DropCloud()
{
    if (mCurrentlyAttachedCloud == nullptr) return;
    mCurrentlyAttachedCloud->RemoveReference();
    mCurrentlyAttachedCloud = nullptr;
}

void AcidEmitter::Reset()
{
    if (mCurrentlyAttachedCloud != nullptr) mCurrentlyAttachedCloud->Reset(mDynamicData);
}

// The timing state is left alone: after AcidEffect::Enable sets the flag again, the cycle resumes
// where it stopped, but without the old cloud.
void AcidEmitter::Disable()
{
    mFlags &= ~0x10u;
    DropCloud();
}

// Linked particles are tested first, so data that is both linked and a geometry emitter gets a
// linked cloud.
AcidParticleCloud* AcidEmitter::RequestUnusedParticleCloud(EmitterDataAttribWrapper* data)
{
    if (data->mStaticData.LinkedParticles()) return gEmitterSystem.RequestUnusedLinkedParticleCloud(data);
    if (data->mStaticData.GeometryEmitter() != 0) return gEmitterSystem.RequestUnusedGeometryCloud(data);
    return gEmitterSystem.RequestUnusedParticleCloud(data);
}

bool EmitterControl::Update(float dt, AcidEmitter* emitter, float& overshoot)
{
    overshoot = 0.0f;
    if ((emitter->mFlags & 0x10) == 0 || emitter->mDynamicData == nullptr) return false;
    // Shared by all emitters, so the cycle lengths one emitter draws depend on which others drew
    // before it. ForgetEmitterRandomSeed does not reset it.
    static unsigned int aseed = 0xFEED0123u;
    const Attrib::Gen::emitterdata& d = emitter->mDynamicData->mStaticData;
    const bool oneShot = d.OneShot() || (emitter->mFlags & 0x400000) != 0;
    const bool hasOn = d.OnCycle() != 0.0f || d.OnCycleVariance() != 0.0f;
    const bool hasOff = d.OffCycle() != 0.0f || d.OffCycleVariance() != 0.0f;
    // An on time alone does not make a cycle: without an off time or one-shot the emitter goes to
    // ECS_ON and stays there. A one-shot with no on time does the same and never reaches ECS_OFF.
    const bool cycling = hasOn && (oneShot || hasOff);
    auto onDuration = [&] { return d.OnCycle() + bRandom(d.OnCycleVariance(), &aseed); };
    auto offDuration = [&] { return d.OffCycle() + bRandom(d.OffCycleVariance(), &aseed); };
    switch (mState) {
    case ECS_NOT_STARTED: {
        float delay = d.StartDelay();
        if (d.RandomDelay()) delay = bRandom(delay);
        if (delay != 0.0f) {
            mState = ECS_DELAYING;
            mTime = delay - dt;
            return false;
        }
        if (cycling) {
            mState = ECS_ON_CYCLE;
            // The current frame is already charged to the cycle. With an on time of 0.02 and dt
            // 0.05, mTime becomes 0 instead of -0.03, and the next update ends the cycle.
            mTime = std::fmax(onDuration() - dt, 0.0f);
            return true;
        }
        mState = ECS_ON;
        return true;
    }
    case ECS_DELAYING:
        mTime -= dt;
        if (mTime > 0.0f) return false;
        overshoot = mTime;
        if (cycling) {
            mState = ECS_ON_CYCLE;
            // Adding, not assigning, carries the time already overrun into the cycle: -0.01 left
            // over and an on time of 0.5 give 0.49.
            mTime += onDuration();
        } else {
            mState = ECS_ON;
            mTime = 0.0f;
        }
        return true;
    case ECS_ON_CYCLE:
        mTime -= dt;
        if (mTime <= 0.0f) {
            overshoot = mTime + dt;
            // The update that ends the cycle still returns true, so a one-shot emits once more
            // before the effect deletes it.
            if (oneShot) {
                mState = ECS_OFF;
                mTime = 0.0f;
            } else {
                mState = ECS_OFF_CYCLE;
                mTime += offDuration();
            }
        }
        return true;
    case ECS_OFF_CYCLE:
        mTime -= dt;
        if (mTime > 0.0f) return false;
        overshoot = mTime;
        mState = ECS_ON_CYCLE;
        mTime += onDuration();
        return true;
    case ECS_ON:
        return true;
    default:
        return false;
    }
}

void AcidEmitter::Update(float dt, float overshoot, bool close, float intensity, const bMatrix4& world,
                         const LineSegment& segment, float speedy, const AcidCarParams& car)
{
    mCar = car;
    if (!EnableParticleSystem || (mFlags & 0x10) == 0 || mDynamicData == nullptr) return;
    const bool emitting = mControl.Update(dt, this, overshoot);
    // The timing machine has already run, so an effect that is too far away spawns nothing yet
    // keeps its cycles going and its one-shots still end.
    if (emitting && close && dt + overshoot > 0.0f) SpawnParticles(dt + overshoot, intensity, world, segment, speedy);
    AcidParticleCloud* cloud = mCurrentlyAttachedCloud;
    // Done on updates without emission too. The count check keeps the index below from going under
    // zero.
    if (mDynamicData->mStaticData.LinkedParticles() && cloud != nullptr && cloud->GetNumParticles() > 0) {
        // The ribbon's head follows the emitter.
        ParticlePosition& head = cloud->Position(cloud->GetNumParticles() - 1);
        head.x = world.v3.x;
        head.y = world.v3.y;
        head.z = world.v3.z;
    }
}

// ---- effect

AcidEffect::AcidEffect(const Attrib::Collection* group, u32 flags)
    : mFlags(flags | 0x10u), mLastPosition(0.0f, 0.0f, 0.0f), mCreationTimeStamp(bGetTicker())
{
    mLocalWorld.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    mLocalWorld.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    mLocalWorld.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    mLocalWorld.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    // Without a group the effect stays valid but has no emitters. The identity matrix matches the
    // zero last position, so the first placement should be SetLocalWorld: MoveTo would give a path
    // starting at the origin.
    if (group == nullptr) return;
    mDynamicData = gEmitterSystem.GetAcidEffect(group);
    if (mDynamicData != nullptr) mGroupKey = mDynamicData->mStaticData.GetCollection();
    if (SetEmitters(flags)) mFlags |= 0x8u;
    else mFlags &= ~0x8u;
}

AcidEffect::~AcidEffect()
{
    UnloadEmitters(true);
    gEmitterSystem.RemoveAcidEffect(this);
    // Runs last, when the emitters are already gone. A subscriber that dies before the effect must
    // call UnSubscribe, or its stale pointer is passed here.
    if (mSubscriber != nullptr && mDeleteCallback != nullptr) mDeleteCallback(mSubscriber, this);
}

// The group's count, not the live one: it does not drop as emitters finish, unlike mNumEmitters.
unsigned int AcidEffect::NumEmitters() const
{
    return mDynamicData != nullptr ? mDynamicData->mStaticData.Num_Emitters() : 0;
}

bool AcidEffect::SetEmitters(u32)
{
    if (mDynamicData == nullptr || !mDynamicData->mStaticData.IsValid()) return false;
    const Attrib::Gen::emittergroup& group = mDynamicData->mStaticData;
    const unsigned int count = group.Num_Emitters();
    if (count == 0) return false;
    // Ranges count only when there is exactly one per emitter; otherwise all get the wide default
    // below.
    const bool ranges = group.Num_IntensityRanges() == count;
    for (unsigned int i = 0; i < count; ++i) {
        const Attrib::Collection* data = group.Emitters(i).GetCollection();
        bAssertMsg(data != nullptr, "0");
        // The emitter copies the effect's upper sixteen flag bits now: 0x00400005 gives
        // 0x00400010. Later changes to the effect's bits do not reach it.
        AcidEmitter* emitter = new (kMemCategory_ParticleSystem, "AcidEmitter", 0) AcidEmitter(data, this);
        if (emitter == nullptr || emitter->mDynamicData == nullptr) {
            delete emitter;
            sAcidEmitterAllocFailed = true;
            // Emitters added before the failure stay in the list, and mFarClip is not set.
            return false;
        }
        if (ranges) {
            const UMath::Vector2& r = group.IntensityRanges(i);
            // An empty or reversed range counts as unset: (0, 0) becomes 0 to 1, while (0.2, 0.8)
            // is kept.
            if (r.x >= r.y) emitter->SetIntensityRange(0.0f, 1.0f);
            else emitter->SetIntensityRange(r.x, r.y);
        } else {
            emitter->SetIntensityRange(0.0f, 999999.0f);
        }
        mEmitters.AddTail(emitter);
        ++mNumEmitters;
    }
    mFarClip = group.FarClip();
    return true;
}

void AcidEffect::UnloadEmitters(bool reset)
{
    while (!mEmitters.IsEmpty()) {
        AcidEmitter* emitter = mEmitters.RemoveHead();
        // Must precede the delete, whose destructor lets go of the cloud that Reset works on.
        if (reset) emitter->Reset();
        delete emitter;
        bAssertMsg(mNumEmitters != 0, "mNumEmitters");
        --mNumEmitters;
        if (gEmitterSystem.mNumEmitters > 0) --gEmitterSystem.mNumEmitters;
    }
}

void AcidEffect::Enable()
{
    for (AcidEmitter* e = mEmitters.GetHead(); e != mEmitters.EndOfList(); e = e->GetNext()) e->mFlags |= 0x10u;
    mFlags |= 0x10u;
}

void AcidEffect::Disable()
{
    for (AcidEmitter* e = mEmitters.GetHead(); e != mEmitters.EndOfList(); e = e->GetNext()) e->Disable();
    mFlags &= ~0x10u;
}

void AcidEffect::SetLocalWorld(const bMatrix4* m)
{
    mLastPosition = bVector3(m->v3.x, m->v3.y, m->v3.z);
    mLocalWorld = *m;
}

void AcidEffect::MoveTo(const bMatrix4* m)
{
    // Saved before the matrix is overwritten: moving from x = 2 to x = 5 leaves a path of length
    // 3. A second move before the next update drops the first stretch.
    mLastPosition = bVector3(mLocalWorld.v3.x, mLocalWorld.v3.y, mLocalWorld.v3.z);
    mLocalWorld = *m;
}

// Reaches only the emitters now in the list; the effect keeps no copy.
void AcidEffect::SetInheritVelocity(const bVector3* v)
{
    for (AcidEmitter* e = mEmitters.GetHead(); e != mEmitters.EndOfList(); e = e->GetNext()) e->mInheritVelocity = *v;
}

void AcidEffect::SetCarParams(float enginePower, float engineRPM, GearID gear, bool nosActive, bool accelerating,
                              float carSpeed)
{
    mCar.mEnginePower = enginePower;
    mCar.mEngineRPM = engineRPM;
    mCar.mGear = gear;
    mCar.mNOSActive = nosActive;
    mCar.mIsAccelerating = accelerating;
    mCar.mCarSpeed = carSpeed;
}

bool AcidEffect::MakeOneShot(bool all)
{
    bool any = false;
    for (AcidEmitter* e = mEmitters.GetHead(); e != mEmitters.EndOfList(); e = e->GetNext())
        if (all || (e->mDynamicData != nullptr && e->mDynamicData->mStaticData.OneShot())) {
            e->mFlags |= 0x1u;
            any = true;
        }
    // With `all` set the result is true even when the list is empty.
    return all || any;
}

void AcidEffect::SubscribeToDeletion(void* subscriber, void (*callback)(void*, AcidEffect*))
{
    bAssertMsg(subscriber != nullptr && callback != nullptr, "(subscriber!=0) && (callback!=0)");
    // There is one slot: a new subscriber replaces the previous one, which is then not told.
    mSubscriber = subscriber;
    mDeleteCallback = callback;
}

void AcidEffect::CreateLineSegment(const bMatrix4& world, const bVector3& last, AcidEmitter::LineSegment* out)
{
    bAssertMsg(out != nullptr, "outLineSegment != NULL");
    out->endPosition = bVector3(world.v3.x, world.v3.y, world.v3.z);
    // Points backwards along the move. From (0, 0, 0) to (3, 4, 0) the length is 5 and the
    // direction (-0.6, -0.8, 0); an effect that stood still gets a zero direction instead of a
    // division by zero.
    const float vx = last.x - world.v3.x, vy = last.y - world.v3.y, vz = last.z - world.v3.z;
    out->length = std::sqrt(vx * vx + vy * vy + vz * vz);
    if (out->length > 0.0f)
        out->toStartPosition = bVector3(vx / out->length, vy / out->length, vz / out->length);
    else
        out->toStartPosition = bVector3(0.0f, 0.0f, 0.0f);
}

void AcidEffect::Update(float dt)
{
    if (!EnableParticleSystem || !IsEnabled()) return;
    const bool close = gEmitterSystem.IsCloseEnough(this, (mFlags & 0x40000) == 0, 0.7f);
    for (AcidEmitter* e = mEmitters.GetHead(); e != mEmitters.EndOfList();) {
        // Fetched first because the emitter may be deleted below.
        AcidEmitter* next = e->GetNext();
        AcidEmitter::LineSegment segment;
        CreateLineSegment(mLocalWorld, mLastPosition, &segment);
        e->Update(dt, 0.0f, close, mIntensity, mLocalWorld, segment, mSpeedyModifier, mCar);
        // Later emitters see no path: only the first spreads along the move.
        mLastPosition = bVector3(mLocalWorld.v3.x, mLocalWorld.v3.y, mLocalWorld.v3.z);
        // With 0x80000 set on the effect, every emitter gets a single update and is then removed.
        // The effect itself remains, with an empty list.
        if (e->mControl.mState == ECS_OFF || (mFlags & 0x80000) != 0) {
            mEmitters.Remove(e);
            delete e;
            --mNumEmitters;
            if (gEmitterSystem.mNumEmitters > 0) --gEmitterSystem.mNumEmitters;
        }
        e = next;
    }
}
