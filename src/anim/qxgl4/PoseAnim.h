// The pose animation: keyed poses taken from pose palettes, stepped or
// blended with a smoothstep weight. Its function object lives in the bank,
// 16 bytes before its record.
#pragma once

#include "anim/qxgl4/FnAnim.h"

namespace QxGL4Anim {

// One palette: its poses one after the other, each Q quaternion slots then
// V vector slots of four floats (vectors use three), and the output float
// offset of each slot.
struct PosePalette {
    float* mpData;
    u16* mpOffsets;  // Q + V entries
    u8 mNumQuats;    // Q
    u8 mNumVectors;  // V
    u16 mPadding;
};
static_assert(sizeof(PosePalette) == 12);

struct PosePaletteBank {
    u16 mSkelCheckSum;
    u16 mCheckSum;
    u16 mNumPalettes;
    u16 mPadding;
    // Then one pointer per palette.
    PosePalette* const* Palettes() const { return reinterpret_cast<PosePalette* const*>(this + 1); }
};
static_assert(sizeof(PosePaletteBank) == 8);

struct PoseAnim : AnimMemoryMap {
    u16 mNumKeys;
    u8 mPaletteIndex;
    u8 mPadding;
    u8* mPoseIndices;  // the pose of each key
    u16* mTimes;       // the frame of each key, ascending

    // Gives the in-bank object its class, keeping its fields.
    static void InitAnimMemoryMap(AnimMemoryMap* anim);
};
static_assert(sizeof(PoseAnim) == 16);

class FnPoseAnim : public FnAnimMemoryMap {
public:
    FnPoseAnim() : FnAnimMemoryMap(AnimTypeId::ANIM_POSEANIM) {}

    static void PatchVtbl(void* object);

    u16 GetTargetCheckSum() override { return mpAnim->mTargetCheckSum; }
    bool GetLength(float& length) override;
    bool EvalPose(float time, const PosePaletteBank* palettes, float* pose) override;

    u16 mPrevKey = 0;  // the key of the last evaluation
};
static_assert(sizeof(FnPoseAnim) == 16, "the object fills the 16 bytes before its record");

}  // namespace QxGL4Anim
