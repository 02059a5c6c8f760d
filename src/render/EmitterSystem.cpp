// The particle system's owner: effects under the budgets, the cloud pool,
// the distance test and the per-frame update and drawing.
#include "render/EmitterSystem.h"

#include <algorithm>
#include <cmath>

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "camera/Camera.h"
#include "core/CallLog.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "devlink/ScreenPrintf.h"
#include "render/DisplayFrame.h"
#include "render/Profiler.h"
#include "render/View.h"
#include "render/particles/EmitterData.h"

// Owns the running particle effects and the fixed pool of clouds that hold their particles. Each
// cloud sits in one of four lists: available, or in use as ordinary, linked or geometry. Emitters
// request clouds, and Update hands a cloud back once it has neither particles nor references.
// Effects are created under two budgets, and a protected one may push others out. Init must run
// before clouds can be requested, and again after a shutdown, which frees the pool along with the
// cached attribute wrappers.
EmitterSystem gEmitterSystem;
// When false, no effect is created, and Update and Render return at once, so existing particles
// freeze and are not drawn.
bool EnableParticleSystem = true;
bool IsInNIS = false;
bool Tweak_UsePlaygroundEffects = false;
float Tweak_MinSpeedForLightBeams = 10.0f;
bool SkipFEDisableTrails = false;
// Hides the particles without stopping them: Render returns early, but Update goes on.
bool CarGuysCamera = false;
u32 EmitterSystem::mMaxParticles = 4096;
bool EmitterSystem::PrintStats = false;
// A running average that keeps nine tenths of the old value: 1.0 followed by a measured 2.0 gives
// 0.9 + 0.2 = 1.1.
float EmitterSystem::smoothTime = 0.0f;

namespace {

// Key of the default group. An effect that resolves to it is refused by CreateAcidEffect.
constexpr u32 kDefaultEmitterGroupKey = 0xEEC2271Au;
constexpr u32 kEmitterGroupClass = 0xABA86E60u;
bool sEmitterOverBudget = false;

}  // namespace

template <typename T>
T* EmitterWrapperMap<T>::Find(u32 key) const
{
    // Binary search, which works only because Insert keeps the nodes sorted by key. An empty map
    // gives null.
    const Node* end = mNodes + mCount;
    const Node* at = std::lower_bound(mNodes, end, key, [](const Node& n, u32 k) { return n.key < k; });
    return at != end && at->key == key ? at->value : nullptr;
}

template <typename T>
bool EmitterWrapperMap<T>::Insert(u32 key, T* value)
{
    // A full map refuses the entry and leaves ownership of the value with the caller. Otherwise
    // larger keys move up one place to open the gap: inserting 5 into 2, 4, 7 shifts 7 and stores
    // 5 at index 2. Duplicates are not checked, so callers look the key up first.
    if (mCount == kCapacity) return false;
    int i = mCount;
    for (; i > 0 && mNodes[i - 1].key > key; --i) mNodes[i] = mNodes[i - 1];
    mNodes[i] = Node{key, value};
    ++mCount;
    return true;
}

// The member functions are defined in this source file, so the two map types other code uses have
// to be instantiated here for it to link.
template struct EmitterWrapperMap<EmitterDataAttribWrapper>;
template struct EmitterWrapperMap<AcidEffectAttribWrapper>;

void AcidCloudList::AddHead(AcidParticleCloud* cloud)
{
    // Clouds only move between lists and the pool holds kNumClouds of them, so one list has room
    // for them all. The assert catches a cloud being listed twice.
    bAssertMsg(mCount < AcidParticleCloud::kNumClouds, "cloud list overflow");
    for (u32 i = mCount; i > 0; --i) mClouds[i] = mClouds[i - 1];
    mClouds[0] = cloud;
    ++mCount;
}

void AcidCloudList::Remove(u32 i)
{
    // Closes the gap and keeps the order. The index must be below mCount, and the cloud itself is
    // not deleted; the caller still has to place it somewhere.
    for (u32 j = i + 1; j < mCount; ++j) mClouds[j - 1] = mClouds[j];
    mClouds[--mCount] = nullptr;
}

EmitterSystem::EmitterSystem()
{
    // Until a camera has been seen, distances are measured from the world origin.
    for (int i = 0; i < 4; ++i) mInterestPoints[i] = mInterestVectors[i] = bVector3(0.0f, 0.0f, 0.0f);
}

EmitterSystem::~EmitterSystem()
{
    // The effects let go of their clouds before the clouds go; their owners
    // may be gone already at exit, so none is told.
    while (!mAcidEffects.IsEmpty()) {
        AcidEffect* effect = mAcidEffects.RemoveHead();
        effect->UnSubscribe();
        delete effect;
    }
    DeleteClouds();
}

void EmitterSystem::DeleteClouds()
{
    // A cloud is in exactly one list at a time, so walking the four lists deletes each one once.
    // Emitters must have let go of their clouds before this, or they would keep dangling pointers.
    for (AcidCloudList* list : {&mInUseClouds, &mInUseLinkedClouds, &mInUseGeometryClouds, &mAvailableClouds}) {
        for (u32 i = 0; i < list->mCount; ++i) delete list->mClouds[i];
        *list = AcidCloudList{};
    }
}

void EmitterSystem::Init()
{
    CallLog::Record("EmitterSystem::Init");
    // Allocates the shared position array first; the pool below is built only if that array
    // exists.
    AcidParticleCloud::AllocateStaticMembers();
    // The pool is made once: a second set would share the position blocks.
    const u32 held = mInUseClouds.mCount + mInUseLinkedClouds.mCount + mInUseGeometryClouds.mCount +
                     mAvailableClouds.mCount;
    if (held == 0 && AcidParticleCloud::sParticlePositionGlobalArray != nullptr)
        for (u32 i = 0; i < AcidParticleCloud::kNumClouds; ++i) {
            // The index ties the cloud to its block of the shared array. Clouds are added at the
            // head, so the last one made is the first one taken.
            AcidParticleCloud* cloud = new (kMemCategory_ParticleSystem, "AcidParticleCloud", 0) AcidParticleCloud(i);
            if (cloud != nullptr) mAvailableClouds.AddHead(cloud);
        }
    // One racer is assumed in case the lookup leaves the value alone.
    int racers = 1;
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, racers);
    // The particle limit shrinks as the screen is split: three local racers get 1000, four get
    // 300, and one or two keep 4096.
    mMaxParticles = racers == 3 ? 1000 : (racers == 4 ? 300 : 4096);
}

void EmitterSystem::Shutdown()
{
    CallLog::Record("EmitterSystem::Shutdown");
    ShutdownEverything();
}

void EmitterSystem::ShutdownEverything()
{
    // The next effect is fetched before the current one may be deleted. Effects flagged 0x2
    // survive and stay in the list.
    for (AcidEffect* effect = mAcidEffects.GetHead(); effect != mAcidEffects.EndOfList();) {
        AcidEffect* next = effect->GetNext();
        if ((effect->mFlags & 0x2) == 0) {
            DeleteEffect(effect);
        } else {
            // A spared effect lets go of its clouds, which go below.
            for (AcidEmitter* e = effect->mEmitters.GetHead(); e != effect->mEmitters.EndOfList(); e = e->GetNext())
                e->DropCloud();
        }
        effect = next;
    }
    // Both maps own their wrappers. Zeroing the counts afterwards is enough to empty them, as
    // lookups never read past mCount.
    for (int i = 0; i < mEmitterDataMap.mCount; ++i) delete mEmitterDataMap.mNodes[i].value;
    for (int i = 0; i < mAcidEffectMap.mCount; ++i) delete mAcidEffectMap.mNodes[i].value;
    mEmitterDataMap.mCount = mAcidEffectMap.mCount = 0;
    // Every cloud goes, in use or not: the position array they write into goes too.
    DeleteClouds();
    AcidParticleCloud::FlushStaticMembers();
    // Back to the full limit, so a split-screen limit applies again only after the next Init.
    mMaxParticles = 4096;
}

void EmitterSystem::KillEverything()
{
    CallLog::Record("EmitterSystem::KillEverything");
    ShutdownEverything();
    SetParticleSystemStats(0, int(mMaxParticles), 0, 54, int(mNumEmitters), int(kMaxEmitters), int(mNumAcidEffects),
                           int(kMaxAcidEffects));
    // The counters are checked, not reset. An effect spared through flag 0x2 is still counted and
    // raises the warning.
    bWarning(mNumAcidEffects == 0);
    bWarning(mNumEmitters == 0);
}

AcidEffect* EmitterSystem::CreateAcidEffect(const Attrib::StringKey& groupName, u32 flags)
{
    const u32 key = groupName.GetHash32();
    return CreateAcidEffect(key, flags);
}

AcidEffect* EmitterSystem::CreateAcidEffect(const u32& key, u32 flags)
{
    // An unknown key gives null, as does a disabled system, so callers must be ready for no
    // effect.
    if (!EnableParticleSystem) return nullptr;
    const Attrib::Collection* group = Attrib::FindCollection(kEmitterGroupClass, key);
    return group != nullptr ? CreateAcidEffect(group, flags) : nullptr;
}

AcidEffect* EmitterSystem::CreateAcidEffect(const Attrib::Collection* groupSpec, u32 flags)
{
    if (!EnableParticleSystem || groupSpec == nullptr) return nullptr;
    const Attrib::Gen::emittergroup group(const_cast<Attrib::Collection*>(groupSpec), 0);
    if (!group.IsValid() || group.GetCollection() == kDefaultEmitterGroupKey) return nullptr;
    // Every emitter the group names must resolve before the budget is looked at, so a broken group
    // never costs another effect its place.
    const u32 k = group.Num_Emitters();
    for (u32 i = 0; i < k; ++i)
        if (group.Emitters(i).GetCollection() == nullptr) return nullptr;
    // Reads the counters afresh on each call, so the same test serves before and after effects
    // have been evicted. The emitter limit may be reached exactly, while the effect count must be
    // below its own limit to admit one more.
    auto over = [&] { return mNumEmitters + k > kMaxEmitters || mNumAcidEffects >= kMaxAcidEffects; };
    if (over() && (flags & 0x40000) != 0) {
        // Room for a protected effect: world effects go first, then any unprotected one.
        int excess = int(mNumEmitters + k) - int(kMaxEmitters);
        bool done = false, deleted = false;
        for (AcidEffect* e = mAcidEffects.GetHead(); e != mAcidEffects.EndOfList();) {
            AcidEffect* next = e->GetNext();
            // World effects carry 0x8000000; those also marked 0x40000 or 0x4000000 are passed
            // over.
            if ((e->mFlags & 0x8000000) != 0 && (e->mFlags & (0x40000 | 0x4000000)) == 0) {
                // Taken before the delete, while the effect can still be read. With an excess of
                // 3, deleting an effect of 2 emitters leaves 1 and the loop goes on; another of 1
                // brings it to 0 and stops it.
                excess -= e->mNumEmitters;
                DeleteEffect(e);
                deleted = true;
                if (excess < 1) {
                    done = true;
                    break;
                }
            }
            e = next;
        }
        done = done && deleted;
        if (!done) {
            // The world effects did not free enough, so the first effect without the protected
            // flag goes, whatever its size. Just one is removed here.
            for (AcidEffect* e = mAcidEffects.GetHead(); e != mAcidEffects.EndOfList(); e = e->GetNext())
                if ((e->mFlags & 0x40000) == 0) {
                    DeleteEffect(e);
                    done = true;
                    break;
                }
        }
        if (!done) bWarning(done);  // "done": no room could be made
    }
    // Tested again because one eviction may not have made enough room, and because unprotected
    // effects arrive here without any eviction.
    if (over()) {
        sEmitterOverBudget = true;
        return nullptr;
    }
    AcidEffect* effect = new (kMemCategory_ParticleSystem, "AcidEffect", 0) AcidEffect(groupSpec, flags);
    if (effect == nullptr) return nullptr;
    effect->Enable();
    const bVector3 still(0.0f, 0.0f, 0.0f);
    effect->SetInheritVelocity(&still);
    // If a library is found for this group, the effect starts at its placement.
    if (EmitterLibrary* library = FindLibrary(group.GetCollection())) effect->SetLocalWorld(&library->LocalWorld);
    // The emitters it holds: fewer than its group names when one could not be made.
    mNumEmitters += effect->mNumEmitters;
    ++mNumAcidEffects;
    mAcidEffects.AddTail(effect);
    return effect;
}

void EmitterSystem::AddAcidEffect(AcidEffect* effect)
{
    if (effect == nullptr) return;
    // An effect already in the list is ignored; adding it twice would count its emitters twice. No
    // budget is applied on this path.
    for (AcidEffect* e = mAcidEffects.GetHead(); e != mAcidEffects.EndOfList(); e = e->GetNext())
        if (e == effect) return;
    mAcidEffects.AddTail(effect);
    ++mNumAcidEffects;
    mNumEmitters += effect->mNumEmitters;
}

void EmitterSystem::RemoveAcidEffect(AcidEffect* effect)
{
    // Searches first, so an effect that was never added changes neither the list nor the count.
    for (AcidEffect* e = mAcidEffects.GetHead(); e != mAcidEffects.EndOfList(); e = e->GetNext())
        if (e == effect) {
            mAcidEffects.Remove(effect);
            --mNumAcidEffects;
            return;
        }
}

void EmitterSystem::DeleteEffect(AcidEffect* effect)
{
    // The effect carries its own list links, so it must be unlinked before its memory goes.
    RemoveAcidEffect(effect);
    delete effect;
}

void EmitterSystem::AddAcidForceField(IAcidForceField* field)
{
    // A null field or a full list is ignored without notice. A field added twice takes two
    // entries, and each removal takes out one.
    if (field == nullptr || mAcidForceFields.mCount == AcidForceFieldList::kCapacity) return;
    mAcidForceFields.mFields[mAcidForceFields.mCount++] = field;
}

void EmitterSystem::RemoveAcidForceField(IAcidForceField* field)
{
    if (field == nullptr) return;
    AcidForceFieldList& l = mAcidForceFields;
    for (int i = 0; i < l.mCount; ++i)
        if (l.mFields[i] == field) {
            for (int j = i + 1; j < l.mCount; ++j) l.mFields[j - 1] = l.mFields[j];
            l.mFields[--l.mCount] = nullptr;
            return;
        }
}

EmitterDataAttribWrapper* EmitterSystem::GetEmitterData(const Attrib::Collection* collection)
{
    const u32 key = Attrib::Gen::emitterdata(const_cast<Attrib::Collection*>(collection), 0).GetCollection();
    if (EmitterDataAttribWrapper* found = mEmitterDataMap.Find(key)) return found;
    // Checked before allocating, so a wrapper is never made that the map cannot take. The map owns
    // what is returned here; callers must not delete it, and it lasts until ShutdownEverything.
    if (mEmitterDataMap.mCount == EmitterWrapperMap<EmitterDataAttribWrapper>::kCapacity) return nullptr;
    EmitterDataAttribWrapper* w =
        new (kMemCategory_ParticleSystem, "EmitterDataAttribWrapper", 0) EmitterDataAttribWrapper(collection);
    if (w != nullptr) mEmitterDataMap.Insert(key, w);
    return w;
}

AcidEffectAttribWrapper* EmitterSystem::GetAcidEffect(const Attrib::Collection* collection)
{
    const u32 key = Attrib::Gen::emittergroup(const_cast<Attrib::Collection*>(collection), 0).GetCollection();
    if (AcidEffectAttribWrapper* found = mAcidEffectMap.Find(key)) return found;
    // Same rule as for emitter data: a full map gives null instead of a wrapper nobody would free.
    if (mAcidEffectMap.mCount == EmitterWrapperMap<AcidEffectAttribWrapper>::kCapacity) return nullptr;
    AcidEffectAttribWrapper* w =
        new (kMemCategory_ParticleSystem, "AcidEffectAttribWrapper", 0) AcidEffectAttribWrapper(collection);
    if (w != nullptr) mAcidEffectMap.Insert(key, w);
    return w;
}

namespace {

// Interest points in use for each view mode.
int EmitterInterestPointsInUse()
{
    // Indexed by view mode, one entry for each of seven modes. Mode 3 uses two points and mode 6
    // all four; a mode outside the table falls back to one.
    static const int kPoints[] = {1, 1, 1, 2, 2, 3, 4};
    const int mode = int(ViewMode::GetCurrent());
    return mode >= 0 && mode < 7 ? kPoints[mode] : 1;
}

}  // namespace

bool EmitterSystem::IsCloseEnough(const bVector3* position, float farClip, bool useCone, float coneCos) const
{
    const int n = EmitterInterestPointsInUse();
    // Squared distances are compared, so the plain test needs no square root.
    const float far2 = farClip * farClip;
    for (int i = 0; i < n; ++i) {
        const bVector3& p = mInterestPoints[i];
        const float dx = position->x - p.x, dy = position->y - p.y, dz = position->z - p.z;
        const float d2 = dx * dx + dy * dy + dz * dz;
        if (!useCone) {
            if (d2 < far2) return true;
            continue;
        }
        // Within 20 units (400 squared) the view direction is ignored, so effects beside or just
        // behind the camera still count.
        if (d2 < 400.0f) return true;
        const bVector3& dir = mInterestVectors[i];
        // The dot product is distance times the cosine of the angle, given a direction of unit
        // length. A point 30 units straight ahead gives 30, which beats 0.5 * 30 = 15 for a cone
        // cosine of 0.5; the same point straight behind gives -30 and fails.
        if (d2 < far2 && dx * dir.x + dy * dir.y + dz * dir.z > coneCos * std::sqrt(d2)) return true;
    }
    return false;
}

bool EmitterSystem::IsCloseEnough(const bVector4* position, float farClip, bool useCone, float coneCos) const
{
    const bVector3 p(position->x, position->y, position->z);
    return IsCloseEnough(&p, farClip, useCone, coneCos);
}

bool EmitterSystem::IsCloseEnough(const AcidEffect* effect, bool useCone, float coneCos) const
{
    // Flag 0x20000 exempts an effect from the distance test altogether.
    if ((effect->mFlags & 0x20000) != 0) return true;
    bAssertMsg(!((effect->mFlags & 0x40000) != 0 && useCone), "frustrum == 0");
    return IsCloseEnough(&effect->mLocalWorld.v3, effect->mFarClip, useCone, coneCos);
}

AcidParticleCloud* EmitterSystem::FindNonFullParticleCloud(const AcidCloudList& list,
                                                           const EmitterDataAttribWrapper* data)
{
    // A lookup only: the cloud found gains no reference, unlike one obtained through the request
    // methods.
    for (u32 i = 0; i < list.mCount; ++i)
        if (list.mClouds[i]->GetEmitterData() == data &&
            list.mClouds[i]->GetNumParticles() != AcidParticleCloud::NUM_PARTICLES_PER_CLOUD)
            return list.mClouds[i];
    return nullptr;
}

namespace {

// The first available cloud moved to the front of `list`, referenced and reset.
AcidParticleCloud* TakeAvailableCloud(AcidCloudList& available, AcidCloudList& list, EmitterDataAttribWrapper* data)
{
    if (available.mCount == 0) return nullptr;
    AcidParticleCloud* cloud = available.mClouds[0];
    available.Remove(0);
    list.AddHead(cloud);
    // The reference keeps UpdateCloudList from returning the cloud to the pool while it is still
    // empty.
    cloud->AddReference();
    cloud->Reset(data);
    return cloud;
}

AcidParticleCloud* ShareOrTakeCloud(AcidCloudList& available, AcidCloudList& list, EmitterDataAttribWrapper* data)
{
    // Prefers a cloud that already holds the same emitter data and has space, so several emitters
    // can fill one cloud. Only then is one taken from the pool; null means the pool is empty.
    for (u32 i = 0; i < list.mCount; ++i) {
        AcidParticleCloud* c = list.mClouds[i];
        if (c->GetEmitterData() == data && c->GetNumParticles() < AcidParticleCloud::NUM_PARTICLES_PER_CLOUD) {
            c->AddReference();
            return c;
        }
    }
    return TakeAvailableCloud(available, list, data);
}

}  // namespace

AcidParticleCloud* EmitterSystem::RequestUnusedParticleCloud(EmitterDataAttribWrapper* data)
{
    return ShareOrTakeCloud(mAvailableClouds, mInUseClouds, data);
}

AcidParticleCloud* EmitterSystem::RequestUnusedGeometryCloud(EmitterDataAttribWrapper* data)
{
    return ShareOrTakeCloud(mAvailableClouds, mInUseGeometryClouds, data);
}

AcidParticleCloud* EmitterSystem::RequestUnusedLinkedParticleCloud(EmitterDataAttribWrapper* data)
{
    // Linked clouds are never shared: each request takes a fresh one, even if another with the
    // same data has space.
    return TakeAvailableCloud(mAvailableClouds, mInUseLinkedClouds, data);
}

u32 EmitterSystem::GetNumParticles(const AcidCloudList& list)
{
    u32 n = 0;
    for (u32 i = 0; i < list.mCount; ++i) n += list.mClouds[i]->GetNumParticles();
    return n;
}

u32 EmitterSystem::GetNumParticles() const
{
    return GetNumParticles(mInUseClouds) + GetNumParticles(mInUseGeometryClouds) + GetNumParticles(mInUseLinkedClouds);
}

void EmitterSystem::UpdateCloudList(float dt, AcidCloudList& list)
{
    for (u32 i = 0; i < list.mCount;) {
        AcidParticleCloud* cloud = list.mClouds[i];
        // Particles keep a cloud alive after its emitters have gone, so they can finish; a
        // reference keeps an empty cloud for an emitter that may still fill it.
        if (cloud->GetNumParticles() != 0 || cloud->GetReferenceCount() != 0) {
            cloud->Update(dt, &mAcidForceFields);
            ++i;
        } else {
            // The index stays where it is, because removal has moved the next cloud into this
            // place.
            list.Remove(i);
            mAvailableClouds.AddHead(cloud);
        }
    }
}

void EmitterSystem::UpdateInterestPoints()
{
    for (int i = 1; i <= 4; ++i) {
        View* view = View::Get(i);
        // A view without a camera keeps its last known point and direction. View ids 1 to 4 fill
        // entries 0 to 3.
        if (view == nullptr || view->GetCamera() == nullptr) continue;
        mInterestPoints[i - 1] = view->GetCamera()->CurrentKey.Position;
        mInterestVectors[i - 1] = view->GetCamera()->CurrentKey.Direction;
    }
}

void EmitterSystem::Update(float dt)
{
    if (!EnableParticleSystem) return;
    // Shown by the statistics print only; without the graphics (tests, no
    // drawing) there is no profiler and no time.
    if (Rendering::Profiler::exists())
        smoothTime = 0.9f * smoothTime +
                     0.1f * Rendering::Profiler::instance()->getCategoryTime(Rendering::Profiler::eCategory_FX);
    UpdateCloudList(dt, mInUseClouds);
    UpdateCloudList(dt, mInUseLinkedClouds);
    UpdateCloudList(dt, mInUseGeometryClouds);
    // World effects and triggers run before the interest points are refreshed; the effect updates
    // below see the new camera positions.
    ServiceWorldEffects();
    HandleFXTriggers();
    UpdateInterestPoints();
    for (AcidEffect* effect = mAcidEffects.GetHead(); effect != mAcidEffects.EndOfList();) {
        AcidEffect* next = effect->GetNext();
        if ((effect->mFlags & 0x1) != 0) effect->Update(dt);
        // An effect with no emitters left is dropped unless flag 0x2 keeps it; flag 0x80000
        // removes it regardless.
        if ((effect->mNumEmitters == 0 && (effect->mFlags & 0x2) == 0) || (effect->mFlags & 0x80000) != 0)
            DeleteEffect(effect);
        effect = next;
    }
}

void EmitterSystem::Render(View* view, EmitterPostProcessingEffect effect)
{
    if (!EnableParticleSystem || CarGuysCamera) return;
    if (PrintStats) {
        ScreenPrintf(-250, -170, "# Emitters: %d", int(mNumEmitters));
        ScreenPrintf(-250, -150, "# Sprites: %d", int(GetNumParticles(mInUseClouds)));
        ScreenPrintf(-250, -130, "GPU Time: %5.3f", double(smoothTime));
    }
    // Only ordinary clouds obey the effect filter. Linked clouds are drawn on every call, so
    // several filtered calls for one view would draw them repeatedly.
    for (u32 i = 0; i < mInUseClouds.mCount; ++i) {
        AcidParticleCloud* cloud = mInUseClouds.mClouds[i];
        if (effect == EmitterPostProcessingEffect_ALL || cloud->GetEmitterPostProcessingEffect() == effect)
            cloud->Render(view);
    }
    for (u32 i = 0; i < mInUseLinkedClouds.mCount; ++i) mInUseLinkedClouds.mClouds[i]->RenderLinked(view);
}

void EmitterSystem::KillEffectsMatchingFlag(u32 mask)
{
    for (AcidEffect* effect = mAcidEffects.GetHead(); effect != mAcidEffects.EndOfList();) {
        AcidEffect* next = effect->GetNext();
        // A single shared bit is enough for a match, and flag 0x2 gives no protection here.
        if ((effect->mFlags & mask) != 0) {
            effect->UnloadEmitters(true);
            DeleteEffect(effect);
        }
        effect = next;
    }
}

bool EmitterSystem::TogglePrintStats()
{
    PrintStats = !PrintStats;
    return true;
}

void CleanParticlesOnRaceRestart()
{
    CallLog::Record("CleanParticlesOnRaceRestart");
    // The mask covers the top byte except 0x8000000, so a world effect carrying only that bit
    // survives a restart, while one that also has 0x4000000 is removed.
    gEmitterSystem.KillEffectsMatchingFlag(0xF7000000u);
}
void EmitterSystem_OnStartNIS() { IsInNIS = true; }
void EmitterSystem_OnEndNis() { IsInNIS = false; }
