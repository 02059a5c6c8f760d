// The props along the track (cones, barriers, signs, bins). Each track
// section's spawner pack says where its props stand and how they are tuned;
// while a simulation runs every spawner gets a model (Props::Scenery) unless
// it is excluded, its scenery group is off or it was knocked out a short
// while ago. Split-screen races copy every pack once per extra player so that
// each view has its own props. Animated props are bound to the world
// animation that moves them through a handle keyed by the spawner's id.
#pragma once

#include "core/containers/UCircularQueue.h"
#include "core/containers/UTLBitArray.h"
#include "core/containers/XVector.h"
#include "core/memory/MemCategory.h"
#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"

struct bChunk;
struct ModelHeirarchy;
struct SceneryInstance;
struct SceneryOverrideInfo;
namespace Attrib { class Collection; }

namespace Props {

class Scenery;
class AnimHandle;

enum State : int { kState_Visible = 0 };  // animators also take other numbers (1: held)

// What drives an animated prop (a world animation).
class IAnimator {
public:
    virtual bool GetPropPose(UMath::Matrix4* pose, UMath::Vector3* linear, UMath::Vector3* angular) = 0;
    virtual void SetPropState(State state, bool on) = 0;
    virtual bool GetPropState(State state) = 0;
    virtual ~IAnimator() {}
};

class IAnimationTarget {
public:
    virtual void ReleaseAnimator() = 0;
    virtual void FireEventTags(const unsigned int* tags, unsigned int count) = 0;
    virtual ~IAnimationTarget() {}
};

// Where one prop stands and what it is; 64 bytes, used in place in its pack.
struct Spawner {
    UMath::Vector4 mOrientation;  // quaternion
    UMath::Vector3 mPosition;
    UCrc32 mModel;
    UCrc32 mCollisionName;
    UCrc32 mAttributes;  // the prop's "smackable" collection
    unsigned int mSceneryOverrideInfoNumber;
    unsigned int mUniqueID;
    unsigned int mExcludeFlags;  // exclusion groups; bits 20 to 23: a copy for view 0 to 3 only
    unsigned int mSpawnFlags;    // bit 0: animated
    Scenery* mSimModel;
    AnimHandle* mAnimHandle;

    // A copy's record: the three name keys zero, the rest as copied over it.
    Spawner() : mModel(0u), mCollisionName(0u), mAttributes(0u) {}

    bool CreateModel();
    void ReleaseModel();
    void BindAnim();
    void ReleaseAnim();
    void ShowInstance() const;
    void HideInstance() const;
    bool IsInstanceVisible() const;
    bool IsSceneryGroupDisabled() const;
    bool IsPersistent() const;
    int GetExclusiveView() const;
    const ModelHeirarchy* GetRenderHeirarchy() const;
    unsigned int GetRenderMesh() const;
    bool Pose(UMath::Vector3* linear, UMath::Vector3* angular);
    void EndianSwap();

    SceneryOverrideInfo* GetOverrideInfo() const;
    SceneryInstance* GetInstance() const;
};
static_assert(sizeof(Spawner) == 64);

// The pack header; the spawners follow it.
struct SpawnerPack {
    int mLinks[2];  // run-time list links, cleared at load
    short ScenerySectionNumber;
    short NumSpawners;
    short EndianSwapped;
    short Pad;

    Spawner* Spawners() { return reinterpret_cast<Spawner*>(this + 1); }
    void EndianSwap();

    static int Loader(bChunk* chunk);
    static int Unloader(bChunk* chunk);
};
static_assert(sizeof(SpawnerPack) == 16);

constexpr unsigned int kSpawnerPackChunk = 0x00034027u;
constexpr int kMaxSpawners = 256;

class SpawnerPackHolder {
public:
    explicit SpawnerPackHolder(SpawnerPack* pack) : mSpawnerPack(pack) {}
    virtual ~SpawnerPackHolder() {}
    virtual Spawner* begin() = 0;
    virtual bool IsChunkPack() const { return false; }
    Spawner* end() { return begin() + mSpawnerPack->NumSpawners; }

    void OnLoad();
    void OnUnload();

    SpawnerPack* mSpawnerPack;
};

class SpawnerPackAllocated;

class SpawnerPackChunk : public SpawnerPackHolder {
public:
    explicit SpawnerPackChunk(SpawnerPack* pack);
    ~SpawnerPackChunk() override { OnUnload(); }
    Spawner* begin() override { return mSpawnerPack->Spawners(); }
    bool IsChunkPack() const override { return true; }

    SpawnerPackAllocated* mSpawnerPacksAllocated[4];
};

class SpawnerPackAllocated : public SpawnerPackHolder {
public:
    explicit SpawnerPackAllocated(SpawnerPack* pack);
    ~SpawnerPackAllocated() override;
    Spawner* begin() override { return mSpawners; }

    Spawner* mSpawners;
};

// The remembered state of one unloaded section.
struct PropSection {
    float LastLoadTime = 0.0f;
    int SectionID = -1;
    UTL::Collections::BitArray<unsigned int, kMaxSpawners> Rebuilds;  // knocked-out spawners
};

class PropSectionQ {
public:
    static constexpr int kMaxSections = 96;
    PropSection* Find(int section);
    // The record of the section, made the newest; a new one when there is none.
    PropSection* FindOrAdd(int section);
    void reset() { mQueue.reset(); }

    UCircularQueue<PropSection, kMaxSections> mQueue;
};

// The handle that binds an animated prop to its animator.
class AnimHandle : public IAnimationTarget, public UTL::Collections::Countable<AnimHandle> {
public:
    static constexpr int kMaxHandles = 64;
    static AnimHandle* Lock(unsigned int id, Spawner* spawner, IAnimator* animator);
    static AnimHandle* Find(unsigned int id);

    void ReleaseSpawner();
    void ReleaseAnimator() override;
    void FireEventTags(const unsigned int* tags, unsigned int count) override;
    ~AnimHandle() override;

    IAnimator* mAnimator = nullptr;
    Spawner* mSpawner = nullptr;
    unsigned int mID;

private:
    explicit AnimHandle(unsigned int id);
};

void Init();
// Forgets the class Init found in the attribute database (the game's shutdown).
void Shutdown();
const Attrib::Collection* FindAttributes(UCrc32 key);
void AddExclusions(unsigned int flags);
void RemoveExclusions(unsigned int flags);
void RestoreScenery();
void SyncSceneryGroupOverrides();
void ResetTimers();
// The prop's handle, now driven by the animator; null for id 0 or when every handle is in use.
AnimHandle* SetAnimator(unsigned int id, IAnimator* animator);
// Poses every animated prop (after the world animations have advanced).
void Pose();

}  // namespace Props

// Every holder of a loaded pack, in load order.
typedef xcore::xvector<Props::SpawnerPackHolder*, _kCategoryIndex_Gameplay, 0> SpawnerPackList;
extern SpawnerPackList TheSpawnerPacks;
extern Props::PropSectionQ ThePropSections;
extern unsigned int ThePropExclusions;

// Forgets the props' section memory (start and end of a simulation).
void ResetScenery();
