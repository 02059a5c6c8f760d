// The pose animation: key search and palette pose copy or blend.
#include "anim/qxgl4/PoseAnim.h"

#include <cstring>
#include <new>

#include "anim/qxgl4/MemoryPoolManager.h"
#include "anim/qxgl4/Transform.h"

namespace QxGL4Anim {

void PoseAnim::InitAnimMemoryMap(AnimMemoryMap* anim) { FnPoseAnim::PatchVtbl(InBankFnAnim(anim)); }

void FnPoseAnim::PatchVtbl(void* object)
{
    // The class (dispatch word and type) is the pose animation's; the other
    // fields are the bank's.
    unsigned char fields[sizeof(FnPoseAnim)];
    std::memcpy(fields, object, sizeof(fields));
    FnPoseAnim* anim = new (object) FnPoseAnim();
    std::memcpy(&anim->mpAnim, fields + (reinterpret_cast<char*>(&anim->mpAnim) - static_cast<char*>(object)),
                sizeof(anim->mpAnim));
    std::memcpy(&anim->mPrevKey, fields + (reinterpret_cast<char*>(&anim->mPrevKey) - static_cast<char*>(object)),
                sizeof(anim->mPrevKey));
}

bool FnPoseAnim::GetLength(float& length)
{
    length = 0.0f;
    return true;
}

bool FnPoseAnim::EvalPose(float time, const PosePaletteBank* palettes, float* pose)
{
    const PoseAnim* record = static_cast<const PoseAnim*>(mpAnim);
    const int last = record->mNumKeys - 1;
    if (last < 0) return true;
    const u16* times = record->mTimes;
    int key;
    bool blend = false;
    if (time <= times[0]) {
        key = 0;
    } else if (time >= times[last]) {
        key = last;
    } else {
        // Start from the last key found: playback mostly moves by a key or none.
        const float frame = static_cast<float>(static_cast<int>(time));
        key = mPrevKey < last ? mPrevKey : last;
        while (key > 0 && times[key] > frame) --key;
        while (key < last && times[key + 1] <= frame) ++key;
        blend = time != times[key];
    }
    mPrevKey = static_cast<u16>(key);

    // A palette the bank does not hold gives no pose.
    if (!palettes || record->mPaletteIndex >= palettes->mNumPalettes) return false;
    const PosePalette* palette = palettes->Palettes()[record->mPaletteIndex];
    if (!palette) return false;
    const int slots = palette->mNumQuats + palette->mNumVectors;
    const float* a = palette->mpData + record->mPoseIndices[key] * slots * 4;
    if (!blend) {
        for (int s = 0; s < slots; ++s) {
            const int floats = s < palette->mNumQuats ? 4 : 3;
            std::memcpy(pose + palette->mpOffsets[s], a + s * 4, floats * sizeof(float));
        }
        return true;
    }
    const float* b = palette->mpData + record->mPoseIndices[key + 1] * slots * 4;
    const float f = (time - times[key]) / (times[key + 1] - times[key]);
    const float w = f * f * (3 - 2 * f);
    for (int s = 0; s < slots; ++s) {
        float* out = pose + palette->mpOffsets[s];
        if (s < palette->mNumQuats) FastQuatBlendF4(w, a + s * 4, b + s * 4, out);
        else LinearBlendF3(w, a + s * 4, b + s * 4, out);
    }
    return true;
}

}  // namespace QxGL4Anim
