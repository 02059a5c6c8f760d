// Prop spawner packs: loading and copying them, creating and releasing their
// models, the memory of knocked-out props per section, exclusions and the
// spawners' scenery instances.
#include <cstring>

#include "attrib/AttribSupport.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "core/umath/VU0.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"
#include "core/chunk/bChunkLoader.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlow.h"
#include "sim/Sim.h"
#include "world/PropModels.h"
#include "world/Props.h"
#include "world/SceneryOverrides.h"
#include "world/ScenerySection.h"
#include "world/TrackChunkByteOrder.h"

// Carries prop spawners from the loading of their chunk to its unloading. Loader checks a pack,
// wraps it in a holder and, in a single multiplayer race, adds a copy for each further local
// player; OnLoad then gives every spawner a model or hides its instance. OnUnload notes by section
// which props were gone, and the next OnLoad of that section reads the note. The functions on
// exclusions, restores and disabled groups walk the same list of holders at run time. Props::Init
// has to run before any model is created, since the attribute lookup asserts on the class it
// finds.
SpawnerPackList TheSpawnerPacks;
// One record per section, newest first, which outlives the packs themselves. Each bit in Rebuilds
// stands for a spawner by its index in the pack.
Props::PropSectionQ ThePropSections;
// A spawner that shares any bit of its mExcludeFlags with this gets no model in OnLoad or
// RestoreScenery.
unsigned int ThePropExclusions = 0;

namespace {
const Attrib::Class* TheSmackableClass = nullptr;
constexpr unsigned int kSmackableClassKey = 0xce70d7dbu;
constexpr unsigned int kViewCopyBit = 0x00100000u;  // bit 20: the copy of view 0
constexpr float kSectionMemorySeconds = 180.0f;

bChunkLoader bChunkLoaderPropSpawners(Props::kSpawnerPackChunk, Props::SpawnerPack::Loader,
                                      Props::SpawnerPack::Unloader);

// The view bit (0x00100000 << v) of the lowest copy bit set, or 0.
unsigned int ViewBit(unsigned int excludeFlags)
{
    for (int v = 0; v < 4; ++v) {
        // The lowest view wins: flags of 0x00600000 hold views 1 and 2 and give 0x00200000.
        if (excludeFlags & (kViewCopyBit << v)) return 0x00100000u << v;
    }
    return 0;
}

// The function passed in must not add or remove packs, because that would invalidate the iterators
// of the list being walked.
template <typename F>
void ForEachSpawner(F f)
{
    for (Props::SpawnerPackHolder* holder : TheSpawnerPacks) {
        for (Props::Spawner* s = holder->begin(); s != holder->end(); ++s) f(*s);
    }
}

// The pack at the chunk's 16-byte boundary when the chunk can hold its header
// and every spawner it claims, else null (with a message naming the chunk).
Props::SpawnerPack* CheckedPack(bChunk* chunk)
{
    const int size = chunk->GetAlignedSize(16);
    Props::SpawnerPack* pack = reinterpret_cast<Props::SpawnerPack*>(chunk->GetAlignedData(16));
    if (size < static_cast<int>(sizeof(Props::SpawnerPack))) {
        OSReport("Prop spawner pack chunk 0x%08X: %d bytes cannot hold its header\n", chunk->GetID(), size);
        return nullptr;
    }
    // The header may not have been swapped yet, so the count is converted on reading; nothing in
    // the chunk is changed before it has passed these checks.
    const int count = pack->EndianSwapped ? pack->NumSpawners : TrackChunkValue(pack->NumSpawners);
    // The count comes from the data, so it is held against the bytes that are really there;
    // trusting it would let the swap run past the end of the chunk.
    const int room = (size - static_cast<int>(sizeof(Props::SpawnerPack))) / static_cast<int>(sizeof(Props::Spawner));
    if (count < 0 || count > Props::kMaxSpawners || count > room) {
        OSReport("Prop spawner pack chunk 0x%08X of section %d: %d spawners, room for %d (at most %d)\n",
                 chunk->GetID(), TrackChunkValue(pack->ScenerySectionNumber), count, room, Props::kMaxSpawners);
        return nullptr;
    }
    return pack;
}

// Takes the holder off the list without deleting it, which is left to the caller. The return
// straight after the erase matters, as the iterator is no longer valid.
void RemoveHolder(Props::SpawnerPackHolder* holder)
{
    for (auto it = TheSpawnerPacks.begin(); it != TheSpawnerPacks.end(); ++it) {
        if (*it == holder) {
            TheSpawnerPacks.erase(it);
            return;
        }
    }
}

}  // namespace

namespace Props {

void Init()
{
    bAssertMsg(Attrib::Database::sThis != nullptr, "Attrib::Database::sThis");
    TheSmackableClass = Attrib::Database::sThis->GetClass(kSmackableClassKey);
    // The class comes with the game's attribute vault: without it that file is damaged.
    if (TheSmackableClass == nullptr) {
        const char* file = Attrib::GetVaultFileName(gDatabaseVault);
        bDataError(file != nullptr ? file : "the attribute vault", "class smackable", "the vault has no such class");
    }
    TheSpawnerPacks.reserve(256);
}

void Shutdown() { TheSmackableClass = nullptr; }

// Returns null for an unknown key, and Spawner::CreateModel then makes no model.
const Attrib::Collection* FindAttributes(UCrc32 key)
{
    bAssertMsg(TheSmackableClass != nullptr, "TheSmackableClass!=NULL");
    return Attrib::FindCollection(kSmackableClassKey, key.GetValue());
}

// ---- packs -----------------------------------------------------------------------

void SpawnerPack::EndianSwap()
{
    // Swapping twice would turn the values back into the wrong order, so the flag in the pack lets
    // this run once for the same memory.
    if (EndianSwapped) return;
    EndianSwapped = 1;
    TrackChunkSwap16(&ScenerySectionNumber);
    // Has to come before the loop, which uses the count in native order.
    TrackChunkSwap16(&NumSpawners);
    for (int i = 0; i < NumSpawners; ++i) Spawners()[i].EndianSwap();
}

// Has no guard of its own and relies on the pack's flag. The two pointers are left out because the
// holder's constructor overwrites them.
void Spawner::EndianSwap()
{
    TrackChunkSwapVector(&mOrientation);
    TrackChunkSwapVector(&mPosition);
    TrackChunkSwap32(&mModel);
    TrackChunkSwap32(&mCollisionName);
    TrackChunkSwap32(&mAttributes);
    TrackChunkSwap32(&mSceneryOverrideInfoNumber);
    TrackChunkSwap32(&mUniqueID);
    TrackChunkSwap32(&mExcludeFlags);
    TrackChunkSwap32(&mSpawnFlags);
}

SpawnerPackChunk::SpawnerPackChunk(SpawnerPack* pack) : SpawnerPackHolder(pack), mSpawnerPacksAllocated()
{
    pack->mLinks[0] = 0;
    pack->mLinks[1] = 0;
    pack->EndianSwap();
    for (Spawner* s = begin(); s != end(); ++s) {
        // The bytes loaded here are not pointers. Left as they are, CreateModel would take the
        // spawner for one that already has a model.
        s->mSimModel = nullptr;
        s->mAnimHandle = nullptr;
    }
}

SpawnerPackAllocated::SpawnerPackAllocated(SpawnerPack* pack) : SpawnerPackHolder(pack)
{
    mSpawners = new (kMemCategory_Gameplay, "Props::SpawnerPackAllocated::Spawner", 0) Spawner[pack->NumSpawners];
    // Copies the spawners as they stand, so the pack must be swapped by now; Loader makes sure by
    // building the chunk's holder first.
    std::memcpy(static_cast<void*>(mSpawners), pack->Spawners(), sizeof(Spawner) * pack->NumSpawners);
    for (Spawner* s = begin(); s != end(); ++s) {
        // A model or handle belongs to one spawner, so the copy starts with none rather than
        // sharing those of the source.
        s->mSimModel = nullptr;
        s->mAnimHandle = nullptr;
    }
}

SpawnerPackAllocated::~SpawnerPackAllocated()
{
    // The models point at these spawners, so they must be released before the array is deleted.
    OnUnload();
    delete[] mSpawners;
}

int SpawnerPack::Loader(bChunk* chunk)
{
    if (chunk->GetID() != kSpawnerPackChunk) return 0;
    SpawnerPack* pack = CheckedPack(chunk);
    // Returning 1 still marks the chunk as dealt with.
    if (pack == nullptr) return 1;  // refused: nothing of it is used
    SpawnerPackChunk* holder = new (kMemCategory_Gameplay, "Props::SpawnerPackChunk", 0) SpawnerPackChunk(pack);
    TheSpawnerPacks.push_back(holder);
    if (GManager::IsSingleMultiplayerRace()) {
        // Stays at one player, and so makes no copies, if the lookup writes nothing.
        int players = 1;
        gTheDALManager.GetInt(DALManager::kNumLocalRacers, players);
        bAssertMsg(players <= 4, "nMultiplayerSpawn <= 4");
        for (int k = 1; k < players; ++k) {
            SpawnerPackAllocated* copy =
                new (kMemCategory_Gameplay, "Props::SpawnerAllocated", 0) SpawnerPackAllocated(pack);
            holder->mSpawnerPacksAllocated[k] = copy;
            TheSpawnerPacks.push_back(copy);
            // With three players the copies for k = 1 and 2 get 0x00200000 and 0x00400000, and the
            // chunk's own spawners get 0x00100000 below.
            for (Spawner* s = copy->begin(); s != copy->end(); ++s) s->mExcludeFlags |= kViewCopyBit << k;
            if (Sim::Exists()) copy->OnLoad();
        }
        // Done after the copies are made; earlier, each copy would inherit the bit of view 0, and
        // GetExclusiveView would answer 0 for all of them.
        for (Spawner* s = holder->begin(); s != holder->end(); ++s) s->mExcludeFlags |= kViewCopyBit;
    }
    if (Sim::Exists()) holder->OnLoad();
    return 1;
}

int SpawnerPack::Unloader(bChunk* chunk)
{
    if (chunk->GetID() != kSpawnerPackChunk) return 0;
    SpawnerPack* pack = reinterpret_cast<SpawnerPack*>(chunk->GetAlignedData(16));
    for (SpawnerPackHolder* holder : TheSpawnerPacks) {
        if (!holder->IsChunkPack() || holder->mSpawnerPack != pack) continue;
        SpawnerPackChunk* chunkHolder = static_cast<SpawnerPackChunk*>(holder);
        // The copies were built from this pack's memory and still refer to it, so they go before
        // the chunk does.
        for (SpawnerPackAllocated*& copy : chunkHolder->mSpawnerPacksAllocated) {
            if (copy == nullptr) continue;
            RemoveHolder(copy);
            delete copy;
            copy = nullptr;
        }
        RemoveHolder(chunkHolder);
        delete chunkHolder;
        // The erases above have invalidated the loop's iterators, so the loop must not take
        // another step.
        break;
    }
    return 1;
}

void SpawnerPackHolder::OnLoad()
{
    PropSection* section = ThePropSections.Find(mSpawnerPack->ScenerySectionNumber);
    const bool activelyRacing = GRaceStatus::fObj != nullptr && GRaceStatus::fObj->mActivelyRacing;
    // Outside active racing a record lapses after 180 seconds: one stamped at 100 still counts at
    // 280 and is dropped at 281. While racing it does not lapse.
    if (!activelyRacing && section != nullptr && Sim::GetTime() > section->LastLoadTime + kSectionMemorySeconds) {
        section->Rebuilds.Clear();
        section = nullptr;
    }
    int i = 0;
    for (Spawner* s = begin(); s != end(); ++s, ++i) {
        // Must precede CreateModel, which builds an Animation only if the handle is already there.
        s->BindAnim();
        // Three cases leave the prop out of sight: it was gone when the section was last unloaded,
        // it is excluded, or no model could be made.
        if (section != nullptr && i < kMaxSpawners && section->Rebuilds.TestBit(i)) {
            s->HideInstance();
        } else if (s->mExcludeFlags & ThePropExclusions) {
            s->HideInstance();
        } else if (!s->CreateModel()) {
            s->HideInstance();
        } else if (SceneryInstance* instance = s->GetInstance()) {
            instance->InstanceFlags |= ViewBit(s->mExcludeFlags);
        }
    }
}

void SpawnerPackHolder::OnUnload()
{
    PropSection* section = nullptr;
    // Without a running simulation no record is made or changed; the models and handles are
    // released all the same.
    if (Sim::Exists()) {
        section = ThePropSections.FindOrAdd(mSpawnerPack->ScenerySectionNumber);
        bAssertMsg(section != nullptr, "section != NULL");
        bAssertMsg(section->SectionID == mSpawnerPack->ScenerySectionNumber,
                   "section->SectionID == mSpawnerPack->ScenerySectionNumber");
        section->LastLoadTime = Sim::GetTime();
    }
    int i = 0;
    for (Spawner* s = begin(); s != end(); ++s, ++i) {
        if (section != nullptr && i < kMaxSpawners) {
            // Only a prop that is really gone is remembered. Persistent props come back on every
            // load, and a prop hidden because its group is disabled was not knocked out.
            if (s->IsInstanceVisible() || s->IsPersistent() || s->IsSceneryGroupDisabled()) {
                section->Rebuilds.ClearBit(i);
            } else {
                section->Rebuilds.SetBit(i);
            }
        }
        // The bit must be settled first: releasing the model shows the instance again and removes
        // the attributes that IsPersistent reads. The handle goes last because showing an animated
        // prop works through it.
        s->ReleaseModel();
        s->ReleaseAnim();
    }
}

// ---- section memory ------------------------------------------------------------------

PropSection* PropSectionQ::Find(int section)
{
    for (int i = 0; i < mQueue.Size; ++i) {
        if (mQueue[i].SectionID == section) return &mQueue[i];
    }
    return nullptr;
}

// With records A, B, C, asking for C leaves C, A, B. The pointer returned is good only until the
// next call, which may shift the records.
PropSection* PropSectionQ::FindOrAdd(int section)
{
    for (int i = 0; i < mQueue.Size; ++i) {
        if (mQueue[i].SectionID != section) continue;
        // Move the found record to the newest place; every other section's
        // record stays (the newer ones move one place older).
        const PropSection found = mQueue[i];
        // Runs from the old place down to 1, so each record is copied before it is overwritten;
        // the found one was saved above.
        for (int j = i; j > 0; --j) mQueue[j] = mQueue[j - 1];
        mQueue[0] = found;
        return &mQueue[0];
    }
    PropSection fresh;
    fresh.SectionID = section;
    mQueue.enqueue(fresh);
    return &mQueue[0];
}

// ---- spawners ----------------------------------------------------------------------

SceneryOverrideInfo* Spawner::GetOverrideInfo() const
{
    // The unsigned comparison also turns away a number of 0xFFFFFFFF, so such a spawner simply has
    // no override info.
    if (SceneryOverrideInfoTable == nullptr || mSceneryOverrideInfoNumber >= static_cast<unsigned int>(NumSceneryOverrideInfos))
        return nullptr;
    return GetSceneryOverrideInfo(static_cast<int>(mSceneryOverrideInfoNumber));
}

// The copies made for other views keep the same override number, so they all reach one shared
// instance.
SceneryInstance* Spawner::GetInstance() const
{
    SceneryOverrideInfo* info = GetOverrideInfo();
    if (info == nullptr) return nullptr;
    ScenerySectionHeader* header = GetScenerySectionHeader(info->SectionNumber);
    if (header == nullptr || info->InstanceNumber >= header->NumSceneryInstances) return nullptr;
    return &header->pSceneryInstance[info->InstanceNumber];
}

// Calling it again is harmless: a model that exists is kept and the answer is true. A disabled
// group gets no new model.
bool Spawner::CreateModel()
{
    if (mSimModel == nullptr && !IsSceneryGroupDisabled()) {
        const Attrib::Collection* collection = FindAttributes(mAttributes);
        mSimModel = collection != nullptr ? Scenery::CreateInstance(this, collection) : nullptr;
    }
    return mSimModel != nullptr;
}

void Spawner::ReleaseModel()
{
    if (mSimModel == nullptr) return;
    Scenery::DestroyInstance(mSimModel);
    mSimModel = nullptr;
}

void Spawner::BindAnim()
{
    // Bit 0 of mSpawnFlags marks a spawner with an animation; a handle already held is not locked
    // a second time.
    if (mAnimHandle == nullptr && (mSpawnFlags & 1)) mAnimHandle = AnimHandle::Lock(mUniqueID, this, nullptr);
}

void Spawner::ReleaseAnim()
{
    if (mAnimHandle == nullptr) return;
    mAnimHandle->ReleaseSpawner();
    mAnimHandle = nullptr;
}

// Gives -1 for a spawner that belongs to no single view, which SetInstanceShown takes as shown or
// hidden for everyone.
int Spawner::GetExclusiveView() const
{
    for (int v = 0; v < 4; ++v) {
        if (mExcludeFlags & (kViewCopyBit << v)) return v;
    }
    return -1;
}

bool Spawner::IsSceneryGroupDisabled() const
{
    const SceneryOverrideInfo* info = GetOverrideInfo();
    return info != nullptr && (info->ExcludeFlags & 0x10) != 0;
}

bool Spawner::IsInstanceVisible() const
{
    // An animated prop keeps its visibility in the animator, so the override info is not asked;
    // without an animator it counts as not visible.
    if (mAnimHandle != nullptr) return mAnimHandle->mAnimator != nullptr && mAnimHandle->mAnimator->GetPropState(kState_Visible);
    const SceneryOverrideInfo* info = GetOverrideInfo();
    // Either bit hides the instance: 0x08 is set by HideInstance and 0x10 marks a disabled group.
    // Flags of 0x04 leave it visible.
    return info != nullptr && (info->ExcludeFlags & 0x18) == 0;
}

static void SetInstanceShown(const Spawner& s, bool show)
{
    if (s.mAnimHandle != nullptr) {
        if (s.mAnimHandle->mAnimator != nullptr) s.mAnimHandle->mAnimator->SetPropState(kState_Visible, show);
        return;
    }
    SceneryOverrideInfo* info = s.GetOverrideInfo();
    if (info == nullptr) return;
    const int view = s.GetExclusiveView();
    if (view == -1) {
        // The mask 0xFFF7 leaves out only the bit of value 8, so showing a prop does not touch the
        // 0x10 of a disabled group.
        info->SetExcludeFlags(0xFFF7, show ? 0 : 8);
        return;
    }
    if (SceneryInstance* instance = s.GetInstance()) {
        // The instance is shared between the views, so each view hides it with its own bit: view 2
        // uses 0x04000000 and the others go on seeing it.
        const unsigned int bit = 0x01000000u << view;
        instance->InstanceFlags = show ? (instance->InstanceFlags & ~bit) : (instance->InstanceFlags | bit);
    }
}

void Spawner::ShowInstance() const { SetInstanceShown(*this, true); }
void Spawner::HideInstance() const { SetInstanceShown(*this, false); }

// Reads the attributes through the model, so a spawner without one counts as not persistent.
bool Spawner::IsPersistent() const { return mSimModel != nullptr && mSimModel->smackable.PERSISTENT(); }

static const SceneryInfo* RenderInfo(const Spawner& s)
{
    const SceneryOverrideInfo* info = s.GetOverrideInfo();
    if (info == nullptr) return nullptr;
    ScenerySectionHeader* header = GetScenerySectionHeader(info->SectionNumber);
    if (header == nullptr || info->InstanceNumber >= header->NumSceneryInstances) return nullptr;
    const SceneryInstance& instance = header->pSceneryInstance[info->InstanceNumber];
    // Both the instance number and the info number are checked against the section's header before
    // they are used as indexes.
    if (instance.SceneryInfoNumber < 0 || instance.SceneryInfoNumber >= header->NumSceneryInfo) return nullptr;
    return &header->pSceneryInfo[instance.SceneryInfoNumber];
}

const ModelHeirarchy* Spawner::GetRenderHeirarchy() const
{
    const SceneryInfo* info = RenderInfo(*this);
    return info != nullptr ? info->mHeirarchy : nullptr;
}

unsigned int Spawner::GetRenderMesh() const
{
    if (const SceneryInfo* info = RenderInfo(*this)) {
        // Takes the first hash that is not zero; only when there is none, or no scenery info at
        // all, does the fallback model serve.
        for (unsigned int hash : info->NameHash) {
            if (hash != 0) return hash;
        }
    }
    return kFallbackModelKey;
}

// Stores the animator's pose as the spawner's own place, from which Scenery works out its
// transform. On failure the place stays as it was and both velocities are set to zero.
bool Spawner::Pose(UMath::Vector3* linear, UMath::Vector3* angular)
{
    if (mAnimHandle != nullptr && mAnimHandle->mAnimator != nullptr) {
        UMath::Matrix4 matrix;
        if (mAnimHandle->mAnimator->GetPropPose(&matrix, linear, angular)) {
            mPosition = UMath::Vector3{matrix.v3.x, matrix.v3.y, matrix.v3.z};
            VU0_m4toquat(matrix, mOrientation);
            return true;
        }
    }
    *linear = UMath::Vector3{0.0f, 0.0f, 0.0f};
    *angular = UMath::Vector3{0.0f, 0.0f, 0.0f};
    return false;
}

// ---- exclusions and restores ---------------------------------------------------------------

void AddExclusions(unsigned int flags)
{
    // Stops only if all the bits are already set: with 0x3 in force, adding 0x2 does nothing,
    // while adding 0x6 goes on for the sake of 0x4.
    if ((ThePropExclusions & flags) == flags) return;
    ThePropExclusions |= flags;
    ForEachSpawner([flags](Spawner& s) {
        if (s.mExcludeFlags & flags) {
            s.ReleaseModel();
            // Comes after the release because the model's destructor shows the instance again.
            s.HideInstance();
        }
    });
}

// A model made here shows its scenery instance again, since building a Scenery runs InitScene.
void RemoveExclusions(unsigned int flags)
{
    if ((ThePropExclusions & flags) == 0) return;
    ThePropExclusions &= ~flags;
    ForEachSpawner([flags](Spawner& s) {
        if (s.mExcludeFlags & flags) s.CreateModel();
    });
}

void RestoreScenery()
{
    ForEachSpawner([](Spawner& s) {
        // The return leaves only this spawner out; the walk goes on with the next.
        if (s.mExcludeFlags & ThePropExclusions) return;
        if (s.mSimModel != nullptr) {
            // Puts an existing model back to rest in place, even when the prop was knocked away; a
            // missing one is created, which ends in the same state.
            s.mSimModel->RestoreScene();
        } else {
            s.CreateModel();
        }
    });
}

void SyncSceneryGroupOverrides()
{
    ForEachSpawner([](Spawner& s) {
        if (!s.IsSceneryGroupDisabled()) return;
        // Same order as in AddExclusions: release first, then hide, or the instance would be left
        // showing.
        s.ReleaseModel();
        s.HideInstance();
    });
}

// Clears the record of every section at once, so props noted as gone are created again when their
// section next loads. Sections loaded now are not changed.
void ResetTimers() { ThePropSections.reset(); }

}  // namespace Props

void ResetScenery() { ThePropSections.reset(); }
