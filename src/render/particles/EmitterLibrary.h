// The emitter library chunk: a header, then per library its 80-byte record
// and its trigger spheres of 48 bytes, in the platform's byte order.
#pragma once

#include "core/CoreTypes.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"

class AcidEffect;
struct bChunk;
struct EmitterLibrary;

constexpr unsigned int kEmitterLibraryChunk = 0x0003BC00;
constexpr unsigned int kOldEffectImageChunk = 0x0003BB00;
// Section number of libraries that are always present.
constexpr u16 kAlwaysPresentSection = 2600;

struct EmitterLibraryHeader {
    s32 EndianSwapped;
    s32 Version;
    s32 NumEmitterLibraries;
    s32 SectionNumber;
    void EndianSwap();
};
static_assert(sizeof(EmitterLibraryHeader) == 16);

struct EmitterLibrary {
    u32 GroupKey;
    u32 Padding;
    u16 SectionNumber;  // 0 none, 2600 always present
    u16 mNumTriggers;
    AcidEffect* mGroup;  // the live effect
    bMatrix4 LocalWorld;
};
static_assert(sizeof(EmitterLibrary) == 80);

struct WorldFXTrigger : public bTNode<WorldFXTrigger> {
    EmitterLibrary* mLib;
    float mTriggerRadius;
    bVector3 mWorldPos;
    float mResetTime;
    u16 mProbability;  // 0 never, 0xFFFF always
    u8 mState;         // 1 armed, 2 fired, 3 cooling down
    u8 mFlags;         // 0x1 inside at the last test, 0x2 the last entry fired by chance
    float mLastEnd;
    u32 pad;
};
static_assert(sizeof(WorldFXTrigger) == 48);

// Walks of a checked chunk (the loader checks every count against it first).
EmitterLibrary* GetLibrary(EmitterLibraryHeader* header, int i);
WorldFXTrigger* GetLibraryTriggers(EmitterLibraryHeader* header, int i);
int GetLibraryNumTriggers(EmitterLibraryHeader* header, int i);
// The header of an emitter library chunk's payload (16-byte aligned), or
// null when the chunk cannot hold one.

EmitterLibraryHeader* EmitterLibraryPayload(bChunk* chunk, unsigned int* bytes);
