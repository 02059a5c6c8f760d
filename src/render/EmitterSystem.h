// The particle system's owner: every live effect under the budgets, the
// world's fixed and triggered effects from emitter libraries, the test of
// whether an effect is near a player view, and the pool of 25 particle
// clouds the emitters write into.
#pragma once

#include "core/list/bChunkRecordList.h"
#include "core/math/bVector.h"
#include "render/particles/AcidEffect.h"
#include "render/particles/AcidParticleCloud.h"
#include "render/particles/EmitterLibrary.h"

namespace Attrib { class Collection; class StringKey; }
class AcidEffectAttribWrapper;
class EmitterDataAttribWrapper;
class IAcidForceField;
class View;

// A fixed-capacity map from collection key to an owned wrapper, kept sorted.
template <typename T>
struct EmitterWrapperMap {
    static constexpr int kCapacity = 100;
    struct Node {
        u32 key;
        T* value;
    };
    Node mNodes[kCapacity];
    int mCount = 0;
    T* Find(u32 key) const;
    bool Insert(u32 key, T* value);
};

// A list of clouds; every cloud is in exactly one of the system's four.
struct AcidCloudList {
    AcidParticleCloud* mClouds[AcidParticleCloud::kNumClouds] = {};
    u32 mCount = 0;
    void AddHead(AcidParticleCloud* cloud);
    void Remove(u32 i);
};

class EmitterSystem {
public:
    static constexpr u32 kMaxEmitters = 500;
    static constexpr u32 kMaxAcidEffects = 500;
    static constexpr int kMaxLibraries = 400;

    struct LibEntry {
        u32 key;
        EmitterLibrary* library;
    };

    EmitterSystem();
    ~EmitterSystem();

    // Creates the clouds (once) and sets the particle budget by the number
    // of local racers.
    void Init();
    void Shutdown();
    void KillEverything();
    void RefreshWorldEffects();

    AcidEffect* CreateAcidEffect(const Attrib::StringKey& groupName, u32 flags);
    AcidEffect* CreateAcidEffect(const u32& key, u32 flags);
    AcidEffect* CreateAcidEffect(const Attrib::Collection* groupSpec, u32 flags);
    void AddAcidEffect(AcidEffect* effect);
    void RemoveAcidEffect(AcidEffect* effect);
    void AddAcidForceField(IAcidForceField* field);
    void RemoveAcidForceField(IAcidForceField* field);
    EmitterDataAttribWrapper* GetEmitterData(const Attrib::Collection* collection);
    AcidEffectAttribWrapper* GetAcidEffect(const Attrib::Collection* collection);

    EmitterLibrary* FindLibrary(u32 key) const;
    bool AddLibrary(EmitterLibrary* library);
    void RemoveLibrary(EmitterLibrary* library);

    bool IsCloseEnough(const bVector3* position, float farClip, bool useCone, float coneCos) const;
    bool IsCloseEnough(const bVector4* position, float farClip, bool useCone, float coneCos) const;
    bool IsCloseEnough(const AcidEffect* effect, bool useCone, float coneCos) const;

    AcidParticleCloud* RequestUnusedParticleCloud(EmitterDataAttribWrapper* data);
    AcidParticleCloud* RequestUnusedGeometryCloud(EmitterDataAttribWrapper* data);
    AcidParticleCloud* RequestUnusedLinkedParticleCloud(EmitterDataAttribWrapper* data);
    static AcidParticleCloud* FindNonFullParticleCloud(const AcidCloudList& list, const EmitterDataAttribWrapper* data);
    u32 GetNumParticles() const;
    static u32 GetNumParticles(const AcidCloudList& list);

    void Update(float dt);
    void Render(View* view, EmitterPostProcessingEffect effect);
    void ServiceWorldEffects();
    void HandleFXTriggers();
    // Arms, fires and cools the triggers for a racer at `point` (render axes);
    // the libraries whose triggers fired go to `fired`, their count is returned.
    int GetAcidEffectsToTrigger(const bVector3& point, EmitterLibrary** fired, int capacity);
    void UpdateTriggers();
    void UpdateInterestPoints();
    void KillEffectsMatchingFlag(u32 mask);
    static bool TogglePrintStats();

    // Chunk loading of emitter libraries.
    static int Loader(bChunk* chunk);
    static int Unloader(bChunk* chunk);

    bVector3 mInterestPoints[4];
    bVector3 mInterestVectors[4];
    EmitterWrapperMap<EmitterDataAttribWrapper> mEmitterDataMap;
    EmitterWrapperMap<AcidEffectAttribWrapper> mAcidEffectMap;
    bTList<AcidEffect> mAcidEffects;
    bChunkRecordList<WorldFXTrigger> mWorldTriggers;  // they live in their chunks
    s32 mNumTriggers = 0;
    void* mCurrentTexture = nullptr;
    u32 mNumAcidEffects = 0;
    u32 mNumEmitters = 0;
    AcidForceFieldList mAcidForceFields;
    LibEntry mLibs[kMaxLibraries];
    int mNumLibs = 0;
    AcidCloudList mInUseClouds;
    AcidCloudList mInUseLinkedClouds;
    AcidCloudList mInUseGeometryClouds;
    AcidCloudList mAvailableClouds;

    static u32 mMaxParticles;
    static bool PrintStats;
    static float smoothTime;

private:
    void ShutdownEverything();
    void UpdateCloudList(float dt, AcidCloudList& list);
    void DeleteEffect(AcidEffect* effect);
    AcidEffect* CreateLibraryEffect(EmitterLibrary* library, u32 flags);
    void DeleteClouds();
};

extern EmitterSystem gEmitterSystem;
extern bool EnableParticleSystem;
extern bool IsInNIS;
extern bool Tweak_UsePlaygroundEffects;
extern float Tweak_MinSpeedForLightBeams;
extern bool SkipFEDisableTrails;

void CleanParticlesOnRaceRestart();
void EmitterSystem_OnStartNIS();
void EmitterSystem_OnEndNis();
void NotifyLibOfDeletion(void* library, AcidEffect* effect);
