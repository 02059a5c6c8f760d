// A particle effect: a group of emitters built from one emittergroup
// collection, with its world matrix, the position it had last frame, its
// intensity, car parameters and one deletion subscriber. Each emitter runs
// its timing machine and spawns particles into a borrowed particle cloud.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "vehicle/GearboxTypes.h"

namespace Attrib { class Collection; }
class AcidEffect;
class AcidEffectAttribWrapper;
class AcidParticleCloud;
class EmitterDataAttribWrapper;

enum EmitterControlState {
    ECS_ERROR = 0,
    ECS_NOT_STARTED = 1,
    ECS_DELAYING = 2,
    ECS_ON_CYCLE = 3,
    ECS_OFF_CYCLE = 4,
    ECS_ON = 5,
    ECS_OFF = 6,
};

class AcidEmitter;

// The start delay, on and off cycles and one-shot end of an emitter.
struct EmitterControl {
    // Whether the emitter emits this frame; `overshoot` is the part of the
    // frame past a state change that still emits.
    bool Update(float dt, AcidEmitter* emitter, float& overshoot);
    EmitterControlState mState = ECS_NOT_STARTED;
    float mTime = 0.0f;
};

// The car's state as effects tied to it read it.
struct AcidCarParams {
    float mEnginePower = -1.0f;
    float mEngineRPM = -1.0f;
    GearID mGear = G_MAX;
    bool mNOSActive = false;
    bool mIsAccelerating = false;
    float mCarSpeed = 0.0f;
};

// The shared seed from which each new emitter draws its own.
extern unsigned int EmitterRandomSeed;
// The seed as at power-on (the game's shutdown): the next start's emitters draw the first's numbers.
void ForgetEmitterRandomSeed();

class AcidEmitter : public bTNode<AcidEmitter> {
public:
    struct LineSegment {
        bVector3 endPosition;
        bVector3 toStartPosition;  // unit, toward the previous position, or zero
        float length;
    };

    AcidEmitter(const Attrib::Collection* collection, AcidEffect* effect);
    ~AcidEmitter();
    void Reset();
    void Disable();
    void SetIntensityRange(float min, float max)
    {
        mMinIntensity = min;
        mMaxIntensity = max;
    }
    EmitterDataAttribWrapper* GetAttributes() const { return mDynamicData; }
    AcidParticleCloud* RequestUnusedParticleCloud(EmitterDataAttribWrapper* data);
    void Update(float dt, float overshoot, bool close, float intensity, const bMatrix4& world,
                const LineSegment& segment, float speedy, const AcidCarParams& car);
    void SpawnParticles(float t, float intensity, const bMatrix4& world, const LineSegment& segment, float speedy);
    void GetConeVelocity(const bMatrix4& world, float& x, float& y, float& z, unsigned int& seed);
    void GetDiscVelocity(const bMatrix4& world, float& x, float& y, float& z, unsigned int& seed);
    float GetNbTrailParticles() const;
    // Lets go of the attached cloud.
    void DropCloud();

    EmitterControl mControl;
    float mParticleAccumulation = 0.0f;
    u32 mRandomSeed;
    u32 mFlags;  // the effect's upper flag bits, 0x10 enabled, 0x1 one-shot
    u16 mNumParticles = 0;
    u16 mListIndex = 0;
    bVector3 mInheritVelocity;
    float mMinIntensity = 0.0f;
    float mMaxIntensity = 1.0f;
    void* mTexturePageRange = nullptr;
    EmitterDataAttribWrapper* mDynamicData;
    AcidEffect* mGroup;
    AcidParticleCloud* mCurrentlyAttachedCloud = nullptr;
    AcidCarParams mCar;
    bool mAttribIsTrailFXIdle = false;
};

class AcidEffect : public bTNode<AcidEffect> {
public:
    AcidEffect(const Attrib::Collection* group, u32 flags);
    ~AcidEffect();
    AcidEffect(const AcidEffect&) = delete;
    AcidEffect& operator=(const AcidEffect&) = delete;

    bool SetEmitters(u32 flags);
    void UnloadEmitters(bool reset);
    unsigned int NumEmitters() const;
    bool IsEnabled() const { return (mFlags & 0x10) != 0; }
    void Enable();
    void Disable();
    // A jump: the particles of the next update start at the new place.
    void SetLocalWorld(const bMatrix4* m);
    // A move: the next update spreads the first emitter's particles along the way.
    void MoveTo(const bMatrix4* m);
    void SetInheritVelocity(const bVector3* v);
    void SetCarParams(float enginePower, float engineRPM, GearID gear, bool nosActive, bool accelerating,
                      float carSpeed);
    bool MakeOneShot(bool all);
    void SubscribeToDeletion(void* subscriber, void (*callback)(void*, AcidEffect*));
    void UnSubscribe()
    {
        mSubscriber = nullptr;
        mDeleteCallback = nullptr;
    }
    static void CreateLineSegment(const bMatrix4& world, const bVector3& last, AcidEmitter::LineSegment* out);
    void Update(float dt);

    bTList<AcidEmitter> mEmitters;
    u32 mGroupKey = 0;
    u32 Padding = 0;
    u32 mFlags;
    u16 mNumEmitters = 0;
    u16 mSectionNumber = 0;
    bMatrix4 mLocalWorld;
    void* mSubscriber = nullptr;
    void (*mDeleteCallback)(void*, AcidEffect*) = nullptr;
    float mFarClip = 0.0f;
    float mIntensity = 1.0f;
    AcidCarParams mCar;
    float mSpeedyModifier = 1.0f;
    bVector3 mLastPosition;
    AcidEffectAttribWrapper* mDynamicData = nullptr;
    u32 mNumZeroParticleFrames = 0;
    u32 mCreationTimeStamp = 0;
};
