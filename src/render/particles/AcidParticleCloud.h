// A particle cloud: up to 1200 particles of one emitter's data, moved, aged
// and recoloured each step, and drawn per view as camera-facing quads or as
// one ribbon strip for linked emitters.
#pragma once

#include "core/list/bList.hpp"
#include "render/particles/EmitterParticle.h"

class EmitterDataAttribWrapper;
class IAcidForceField;
class eView;
struct TextureInfo;

enum EmitterPostProcessingEffect {
    EmitterPostProcessingEffect_NONE = 0,
    EmitterPostProcessingEffect_SMOKE = 1,
    EmitterPostProcessingEffect_ALL = 2,
};

struct ParticleAnimationInfo;

// The force fields a step applies (null entries end it).
struct AcidForceFieldList {
    static constexpr int kCapacity = 16;
    IAcidForceField* mFields[kCapacity] = {};
    int mCount = 0;
};

class AcidParticleCloud {
public:
    static constexpr u32 NUM_PARTICLES_PER_CLOUD = 1200;
    static constexpr u32 kNumClouds = 25;

    explicit AcidParticleCloud(unsigned int index);

    static void AllocateStaticMembers();
    static void FlushStaticMembers();
    static ParticlePosition* sParticlePositionGlobalArray;

    void Reset(EmitterDataAttribWrapper* data);
    // The slot the particle went to, or -1 when the cloud is full.
    int AddParticle(const EmitterParticle& particle, const EmitterDataAttribWrapper* data);
    void GetParticle(unsigned int idx, EmitterParticle* particle) const;
    void Update(float dt, const AcidForceFieldList* pAcidForceFieldList);
    void Render(eView* view);
    void RenderLinked(eView* view);
    // Orders the live particles by remaining life, shortest first, their
    // position records with them.
    void Sort();
    EmitterPostProcessingEffect GetEmitterPostProcessingEffect() const;
    void AddReference() { ++mReferenceCount; }
    void RemoveReference();
    u32 GetReferenceCount() const { return mReferenceCount; }
    u32 GetNumParticles() const { return m_NumActiveParticles; }
    const EmitterDataAttribWrapper* GetEmitterData() const { return mEmitterData; }
    ParticlePosition& Position(u32 slot) const
    {
        return sParticlePositionGlobalArray[mParticleCloudGlobalIndex * NUM_PARTICLES_PER_CLOUD + slot];
    }
    EmitterParticle& Particle(u32 slot) { return m_ParticleArray[slot]; }

    static int GetAnimatedTextureFrameIndex(unsigned int grid, float fps, float dt, int cur,
                                            unsigned int* out_curr_frame);
    // The ribbon's side at particle i: across the ribbon and the line of sight.
    bVector3 GetLinkedParticleUpVector(eView* view, u32 particleIndex) const;
    // The ribbon's vertex colour from the cloud's colour bytes c0..c3 (in
    // memory order): halved colour, doubled alpha that saturates at 255.
    static u32 rgbatoargb(u32 colour);

    u32 mParticleCloudGlobalIndex;
    EmitterParticle m_ParticleArray[NUM_PARTICLES_PER_CLOUD];
    u32 m_NumActiveParticles = 0;
    EmitterDataAttribWrapper* mEmitterData = nullptr;
    bool mbEmitterDataDirty = true;
    u32 mReferenceCount = 0;
    u32 mCachedAnimType = 0;
    u8 mCachedFPS = 0;
    float mCached_drag = 0.0f;
    float mCached_gravity = 0.0f;
    float mCached_RotationalVelocity = 0.0f;
    TextureInfo* mCached_texture = nullptr;
    bool mUseTextureAnimation = false;
    bool mUseSimpleParticleUpdate = false;
    bool mAffectedByForceField = false;

private:
    void UpdateColorSize(EmitterParticle& particle, u32 slot);
};
