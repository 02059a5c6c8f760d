// The world's effects: emitter libraries loaded from their chunks, the
// fixed effects of nearby sections and the trigger spheres that fire an
// effect when a racer drives through.
#include <algorithm>

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/DataError.h"
#include "core/chunk/bChunk.h"
#include "core/chunk/bChunkLoader.h"
#include "core/math/bCoordSys.h"
#include "core/random/bRandom.h"
#include "host/os/OSReport.h"
#include "main/TimeManager.h"
#include "render/EmitterSystem.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "world/TrackChunkByteOrder.h"

namespace {

// Loads emitter libraries from track chunks, keeps them in a table sorted by key, and creates or
// deletes their effects as the world needs them. Loader checks a chunk, puts it in native byte
// order, lists its libraries and links their triggers; Unloader undoes this. The table and the
// trigger list point straight into chunk memory, so both must be emptied before that memory goes.
// ServiceWorldEffects handles libraries without triggers by distance, while HandleFXTriggers fires
// the others and then lets UpdateTriggers move each trigger on. A library's mGroup is its live
// effect, or null when it has none.
constexpr u32 kWorldLibraryEffectFlags = 0x8000000u;
constexpr u32 kAlwaysNearFlags = 0x8020000u;
constexpr u32 kTriggerEffectFlags = 0xC000000u;
constexpr int kMaxFiredLibrariesPerRacer = 64;

// Returns 1, the same as a successful load, so a refused chunk still counts as handled; the reason
// goes only to the report.
int RefuseLibraryChunk(const char* why)
{
    OSReport("%s: emitter library chunk refused: %s\n", bDataFileBeingLoadedName(), why);
    return 1;
}

// Bytes of library i and its triggers; the triggers' count is read in the platform's order.
unsigned int EmitterLibraryBytes(const EmitterLibrary* library) { return 80u + 48u * library->mNumTriggers; }

bool LibraryListed(const EmitterSystem& system, const EmitterLibrary* library)
{
    for (int i = 0; i < system.mNumLibs; ++i)
        if (system.mLibs[i].library == library) return true;
    return false;
}

}  // namespace

// Converts the data in place once; EndianSwapped makes a second call do nothing. Each library's
// trigger count has to be swapped before the walk moves on, because GetLibrary steps over the
// earlier records by their counts.
void EmitterLibraryHeader::EndianSwap()
{
    if (EndianSwapped != 0) return;
    TrackChunkSwap32(&Version);
    TrackChunkSwap32(&NumEmitterLibraries);
    TrackChunkSwap32(&SectionNumber);
    for (int i = 0; i < NumEmitterLibraries; ++i) {
        EmitterLibrary* library = GetLibrary(this, i);
        for (float* w = &library->LocalWorld.v0.x; w < &library->LocalWorld.v0.x + 16; ++w) TrackChunkSwap32(w);
        TrackChunkSwap16(&library->SectionNumber);
        TrackChunkSwap16(&library->mNumTriggers);
        // Fetched only after the count above is swapped, since the lookup tests that count for
        // zero.
        WorldFXTrigger* triggers = GetLibraryTriggers(this, i);
        for (int t = 0; t < library->mNumTriggers; ++t) {
            TrackChunkSwap32(&triggers[t].mTriggerRadius);
            TrackChunkSwap32(&triggers[t].mWorldPos.x);
            TrackChunkSwap32(&triggers[t].mWorldPos.y);
            TrackChunkSwap32(&triggers[t].mWorldPos.z);
            TrackChunkSwap32(&triggers[t].mResetTime);
            TrackChunkSwap16(&triggers[t].mProbability);
        }
    }
    EndianSwapped = 1;
}

// Records vary in length, so there is no direct indexing: the walk starts right behind the header
// and steps over i records. The index is not checked here; callers keep it below
// NumEmitterLibraries.
EmitterLibrary* GetLibrary(EmitterLibraryHeader* header, int i)
{
    char* p = reinterpret_cast<char*>(header + 1);
    for (int k = 0; k < i; ++k) p += EmitterLibraryBytes(reinterpret_cast<EmitterLibrary*>(p));
    return reinterpret_cast<EmitterLibrary*>(p);
}

// Triggers sit directly behind their library record. A library without any yields null, so callers
// must test for it before using the pointer.
WorldFXTrigger* GetLibraryTriggers(EmitterLibraryHeader* header, int i)
{
    EmitterLibrary* library = GetLibrary(header, i);
    return library->mNumTriggers == 0 ? nullptr : reinterpret_cast<WorldFXTrigger*>(library + 1);
}

int GetLibraryNumTriggers(EmitterLibraryHeader* header, int i) { return GetLibrary(header, i)->mNumTriggers; }

EmitterLibraryHeader* EmitterLibraryPayload(bChunk* chunk, unsigned int* bytes)
{
    const int size = chunk->GetAlignedSize(16);
    // sizeof is cast to int so that the comparison is signed and a negative size is refused too.
    // bytes is written only on success.
    if (size < int(sizeof(EmitterLibraryHeader))) return nullptr;
    *bytes = unsigned(size);
    return reinterpret_cast<EmitterLibraryHeader*>(chunk->GetAlignedData(16));
}

namespace {

// Checks every count and record walk against the chunk (in the order the
// data will be read once swapped); null with the reason when it does not fit.
const char* CheckEmitterLibraries(bChunk* chunk, EmitterLibraryHeader** out)
{
    unsigned int bytes = 0;
    EmitterLibraryHeader* header = EmitterLibraryPayload(chunk, &bytes);
    if (header == nullptr) return "header cut short";
    // The check works on copies and swaps only those, so a refused chunk keeps its bytes as they
    // were.
    EmitterLibraryHeader h = *header;
    const bool swap = h.EndianSwapped == 0 && kTrackChunksNeedSwap;
    if (swap) TrackChunkSwap32(&h.NumEmitterLibraries);
    if (h.NumEmitterLibraries < 0) return "negative library count";
    if (h.NumEmitterLibraries > EmitterSystem::kMaxLibraries) return "more libraries than the system holds";
    unsigned int at = sizeof(EmitterLibraryHeader);
    const char* base = reinterpret_cast<const char*>(header);
    for (int i = 0; i < h.NumEmitterLibraries; ++i) {
        // at never passes bytes, because the payload holds at least a header and each step below
        // is checked first; the unsigned subtraction therefore cannot wrap.
        if (bytes - at < sizeof(EmitterLibrary)) return "a library runs past the chunk";
        EmitterLibrary library;
        __builtin_memcpy(&library, base + at, sizeof(library));
        if (swap) TrackChunkSwap16(&library.mNumTriggers);
        // Dividing the space left gives the number of triggers that fit: 300 bytes hold 6, so a
        // count of 7 is refused.
        if ((bytes - at - sizeof(EmitterLibrary)) / 48u < library.mNumTriggers) return "triggers run past the chunk";
        at += EmitterLibraryBytes(&library);
    }
    *out = header;
    return nullptr;
}

}  // namespace

// Ties effect and library together both ways: the library points to the effect, and the deletion
// callback clears that pointer when the effect dies. Returns null, with the library unchanged,
// when no effect could be made.
AcidEffect* EmitterSystem::CreateLibraryEffect(EmitterLibrary* library, u32 flags)
{
    AcidEffect* effect = CreateAcidEffect(library->GroupKey, flags);
    if (effect == nullptr) return nullptr;
    effect->SubscribeToDeletion(library, &NotifyLibOfDeletion);
    library->mGroup = effect;
    effect->SetLocalWorld(&library->LocalWorld);
    effect->mFlags |= 0x1;
    return effect;
}

// Returns 0 for a chunk id it does not handle and 1 otherwise, refused chunks included. Nothing is
// listed or linked until the whole chunk has passed the check.
int EmitterSystem::Loader(bChunk* chunk)
{
    if (chunk->GetID() == kOldEffectImageChunk) {
        bAssertMsg(false, "0");
        return 1;
    }
    if (chunk->GetID() != kEmitterLibraryChunk) return 0;
    EmitterLibraryHeader* header = nullptr;
    if (const char* why = CheckEmitterLibraries(chunk, &header)) return RefuseLibraryChunk(why);
    EmitterSystem& system = gEmitterSystem;
    if (system.mNumLibs + header->NumEmitterLibraries > kMaxLibraries) return RefuseLibraryChunk("the library table is full");
    header->EndianSwap();
    for (int i = 0; i < header->NumEmitterLibraries; ++i) {
        EmitterLibrary* library = GetLibrary(header, i);
        TrackChunkSwap32(&library->GroupKey);
        library->mGroup = nullptr;
        system.AddLibrary(library);
        // A library of section 0 is only listed, to be found by key; it gets no effect here and
        // its triggers stay unlinked. Unloader tests the same condition before it unlinks
        // triggers.
        if (library->SectionNumber == 0) continue;
        WorldFXTrigger* triggers = GetLibraryTriggers(header, i);
        if (triggers == nullptr) {
            // ServiceWorldEffects skips this section, so its effect is created once here and not
            // by distance.
            if (library->SectionNumber == kAlwaysPresentSection) system.CreateLibraryEffect(library, kAlwaysNearFlags);
            continue;
        }
        for (int t = 0; t < library->mNumTriggers; ++t) {
            triggers[t].mState = 1;
            triggers[t].mLib = library;
            system.mWorldTriggers.AddTail(&triggers[t]);
            ++system.mNumTriggers;
        }
    }
    return 1;
}

int EmitterSystem::Unloader(bChunk* chunk)
{
    // Nothing of an old effect image was ever listed: its loader refuses it.
    if (chunk->GetID() == kOldEffectImageChunk) return 1;
    if (chunk->GetID() != kEmitterLibraryChunk) return 0;
    unsigned int bytes = 0;
    EmitterLibraryHeader* header = EmitterLibraryPayload(chunk, &bytes);
    EmitterSystem& system = gEmitterSystem;
    // Only a chunk the loader took has its libraries listed.
    if (header == nullptr || header->NumEmitterLibraries <= 0 || header->EndianSwapped == 0 ||
        !LibraryListed(system, GetLibrary(header, 0)))
        return 1;
    for (int i = 0; i < header->NumEmitterLibraries; ++i) {
        EmitterLibrary* library = GetLibrary(header, i);
        if (library->mGroup != nullptr) {
            AcidEffect* effect = library->mGroup;
            // Unsubscribed first, so deleting the effect does not call back into the library; the
            // pointer is cleared by hand instead.
            effect->UnSubscribe();
            library->mGroup = nullptr;
            system.RemoveAcidEffect(effect);
            delete effect;
        }
        WorldFXTrigger* triggers = GetLibraryTriggers(header, i);
        if (library->SectionNumber != 0)
            for (int t = 0; triggers != nullptr && t < library->mNumTriggers; ++t) {
                // The list links through the trigger records themselves, so each must leave it
                // before the chunk's memory is released. mNumTriggers has to match, as
                // HandleFXTriggers skips the scan when it is 0.
                triggers[t].Remove();
                --system.mNumTriggers;
            }
        system.RemoveLibrary(library);
    }
    return 1;
}

namespace {
// Both chunk ids share the same two functions, which tell them apart by GetID.
bChunkLoader sOldEffectLoader(kOldEffectImageChunk, &EmitterSystem::Loader, &EmitterSystem::Unloader);
bChunkLoader sLibraryLoader(kEmitterLibraryChunk, &EmitterSystem::Loader, &EmitterSystem::Unloader);
}  // namespace

// Binary search that relies on the order AddLibrary keeps. When several libraries share a key, the
// first one added is returned.
EmitterLibrary* EmitterSystem::FindLibrary(u32 key) const
{
    const LibEntry* end = mLibs + mNumLibs;
    const LibEntry* at = std::lower_bound(mLibs, end, key, [](const LibEntry& e, u32 k) { return e.key < k; });
    return at != end && at->key == key ? at->library : nullptr;
}

bool EmitterSystem::AddLibrary(EmitterLibrary* library)
{
    if (mNumLibs == kMaxLibraries) return false;
    int i = mNumLibs;
    // Shifts larger keys up by one. The strict comparison puts an equal key behind those already
    // present: adding 7 to 3, 7, 9 gives 3, 7, 7, 9 with the new one third.
    for (; i > 0 && mLibs[i - 1].key > library->GroupKey; --i) mLibs[i] = mLibs[i - 1];
    mLibs[i] = LibEntry{library->GroupKey, library};
    ++mNumLibs;
    return true;
}

void EmitterSystem::RemoveLibrary(EmitterLibrary* library)
{
    for (int i = 0; i < mNumLibs; ++i)
        if (mLibs[i].key == library->GroupKey && mLibs[i].library == library) {
            for (int j = i + 1; j < mNumLibs; ++j) mLibs[j - 1] = mLibs[j];
            --mNumLibs;
            return;
        }
    bAssertMsg(false, "0");
}

void NotifyLibOfDeletion(void* library, AcidEffect*) { static_cast<EmitterLibrary*>(library)->mGroup = nullptr; }

void EmitterSystem::ServiceWorldEffects()
{
    for (int i = 0; i < mNumLibs; ++i) {
        EmitterLibrary* library = mLibs[i].library;
        if (library->SectionNumber == 0 || library->SectionNumber == kAlwaysPresentSection) continue;
        if (library->mNumTriggers != 0) continue;
        const Attrib::Gen::emittergroup group(library->GroupKey, 0);
        // The margin of 20 is added to the group's far clip: a FarClip of 100 gives a distance of
        // 120.
        const bool near = IsCloseEnough(&library->LocalWorld.v3, 20.0f + group.FarClip(), true, 0.55f);
        if (near && library->mGroup == nullptr) {
            CreateLibraryEffect(library, kWorldLibraryEffectFlags);
        } else if (!near && library->mGroup != nullptr) {
            AcidEffect* effect = library->mGroup;
            RemoveAcidEffect(effect);
            delete effect;  // its deletion callback forgets it in the library
        }
    }
}

// Rearms the triggers and gives each library outside section 0 an effect if it has none, without
// testing distance. The next ServiceWorldEffects pass removes those of its own libraries that are
// too far away.
void EmitterSystem::RefreshWorldEffects()
{
    for (WorldFXTrigger* t = mWorldTriggers.GetHead(); t != mWorldTriggers.EndOfList(); t = t->GetNext()) {
        t->mState = 1;
        t->mLastEnd = 0.0f;
    }
    for (int i = 0; i < mNumLibs; ++i) {
        EmitterLibrary* library = mLibs[i].library;
        if (library->SectionNumber == 0 || library->mGroup != nullptr) continue;
        AcidEffect* effect = CreateAcidEffect(library->GroupKey, kWorldLibraryEffectFlags);
        if (effect == nullptr) continue;
        effect->SubscribeToDeletion(library, &NotifyLibOfDeletion);
        library->mGroup = effect;
        effect->MoveTo(&library->LocalWorld);
        effect->mFlags |= 0x1;
    }
}

// Fires armed triggers around the point, at most once per visit. Bit 0 of mFlags marks a visit
// already judged and is cleared when an armed trigger finds the point outside, so standing still
// inside a sphere does not repeat the draw.
int EmitterSystem::GetAcidEffectsToTrigger(const bVector3& point, EmitterLibrary** fired, int capacity)
{
    static unsigned int random_seed = 0x69247365u;
    int count = 0;
    for (WorldFXTrigger* t = mWorldTriggers.GetHead(); t != mWorldTriggers.EndOfList(); t = t->GetNext()) {
        if (t->mState != 1) continue;
        const float dx = point.x - t->mWorldPos.x, dy = point.y - t->mWorldPos.y, dz = point.z - t->mWorldPos.z;
        // Squared distances avoid a square root; a point exactly on the sphere counts as outside.
        const bool inside = dx * dx + dy * dy + dz * dz < t->mTriggerRadius * t->mTriggerRadius;
        if (!inside) {
            t->mFlags &= u8(~0x3);
            continue;
        }
        if ((t->mFlags & 0x1) != 0) continue;
        bool fires = false;
        // 0xFFFF fires without a draw and 0 never fires. In between, the draw must fall below the
        // value, so 0x8000 fires on draws up to 32767.
        if (t->mProbability == 0xFFFF) {
            fires = true;
        } else if (t->mProbability != 0) {
            fires = bRandom(0xFFFF, &random_seed) < int(t->mProbability);
            t->mFlags = fires ? u8(t->mFlags | 0x2) : u8(t->mFlags & ~0x2);
        }
        t->mFlags |= 0x1;
        if (!fires) continue;
        // The state changes even when the output array is full. Such a trigger starts no effect
        // and goes on to its reset wait in UpdateTriggers, unless its library already has an
        // effect.
        t->mState = 2;
        if (count < capacity) fired[count++] = t->mLib;
    }
    return count;
}

// A trigger goes from 1 (armed) to 2 (fired) to 3 (waiting) and back to 1. The wait starts when
// the effect is gone, not when it fired: an effect found gone at 12 with a reset time of 5 rearms
// on the first call after 17.
void EmitterSystem::UpdateTriggers()
{
    const float now = TimeManager::WorldTimer.GetSeconds();
    for (WorldFXTrigger* t = mWorldTriggers.GetHead(); t != mWorldTriggers.EndOfList(); t = t->GetNext()) {
        if (t->mState == 2 && t->mLib->mGroup == nullptr) {
            t->mState = 3;
            t->mLastEnd = now;
        } else if (t->mState == 3 && now - t->mLastEnd > t->mResetTime) {
            t->mState = 1;
        }
    }
}

void EmitterSystem::HandleFXTriggers()
{
    if (mNumTriggers > 0) {
        for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
            const ISimable* car = player->GetSimable();
            if (car == nullptr) continue;
            UMath::Vector3 v;
            car->GetLinearVelocity(v);
            const UMath::Vector3& p = car->GetPosition();
            // Tests the point the car reaches in 0.15 seconds at its current velocity, so the
            // effect starts slightly early: at 40 units per second it looks 6 units ahead.
            bVector3 ahead(p.x + 0.15f * v.x, p.y + 0.15f * v.y, p.z + 0.15f * v.z);
            bVector3 point;
            bConvertFromVesk(point, ahead);
            EmitterLibrary* fired[kMaxFiredLibrariesPerRacer];
            const int n = GetAcidEffectsToTrigger(point, fired, kMaxFiredLibrariesPerRacer);
            for (int i = 0; i < n; ++i) {
                // A library holds one effect at a time, so one that is still running is left alone
                // and not replaced.
                if (fired[i]->mGroup != nullptr) continue;
                if (AcidEffect* effect = CreateLibraryEffect(fired[i], kTriggerEffectFlags)) effect->MakeOneShot(false);
            }
        }
    }
    // Must come after the effects are created: a trigger that has just fired would otherwise see
    // no effect in its library and start its reset wait at once.
    UpdateTriggers();
}
