// Checks of bank objects, their records and skeletons: every pointer the
// runtime follows at load or in evaluation, and every count it walks, stays
// inside the image.
#include "anim/qxgl4/AnimBankCheck.h"

#include <algorithm>
#include <cstring>

#include "anim/qxgl4/CompoundChannel.h"
#include "anim/qxgl4/PoseAnim.h"
#include "anim/qxgl4/RawLinearChannel.h"
#include "anim/qxgl4/RawPoseChannel.h"
#include "core/DataError.h"

namespace QxGL4Anim {

namespace {
// Compounds inside compounds deeper than this are refused (a loop of them
// would never end).
constexpr int kMaxCompoundDepth = 8;

// A byte range the runtime reads as structure (tables, headers, names) or
// writes when it sets the records up (in-bank objects, bound signatures).
struct Range {
    const char* begin;
    const char* end;
    bool written;
};

// Ranges of the banks of one image; the setup may write no byte that is
// read as structure, nor two objects over each other.
constexpr int kMaxRanges = 8192;
Range sRanges[kMaxRanges];
int sNumRanges = 0;

struct Image {
    const char* begin;
    const char* end;
    const char* where;

    void Mark(const void* at, u64 bytes, bool written) const
    {
        if (sNumRanges == kMaxRanges) Refuse("record count", sNumRanges);
        const char* p = static_cast<const char*>(at);
        sRanges[sNumRanges++] = {p, p + bytes, written};
    }

    bool Holds(const void* at, u64 bytes) const
    {
        const char* p = static_cast<const char*>(at);
        return p >= begin && p <= end && bytes <= static_cast<u64>(end - p);
    }
    [[noreturn]] void Refuse(const char* what, int index) const
    {
        bDataError(nullptr, where, "bad animation bank: %s (entry %d) lies outside the image", what, index);
    }
    void Require(const void* at, u64 bytes, const char* what, int index) const
    {
        if (!Holds(at, bytes)) Refuse(what, index);
    }
};

// Floats one frame of the signature copy reads; -1 for a code it does not know.
s64 SignatureFloats(const u32* sig, const u32* end)
{
    s64 floats = 0;
    while (sig < end) {
        const u32 count = *sig++;
        for (u32 e = 0; e < count && sig < end; ++e, ++sig) {
            if (*sig >= RawPoseChannel::kNumCodes) return floats;  // evaluation stops there
            floats += *sig == RawPoseChannel::kQuatF4 ? 4 : 3;
        }
    }
    return floats;
}

void CheckRecord(const Image& image, const AnimMemoryMap* anim, int index, int depth)
{
    image.Require(anim, sizeof(AnimMemoryMap), "record", index);
    image.Mark(anim, sizeof(AnimMemoryMap), false);
    const char* record = reinterpret_cast<const char*>(anim);
    switch (anim->mAnimTypeId.mId) {
    case AnimTypeId::ANIM_RAWPOSE: {
        image.Require(anim, sizeof(RawPoseChannel), "raw pose record", index);
        const auto* raw = static_cast<const RawPoseChannel*>(anim);
        if (raw->mSigSize < 0 || raw->mFrameSize < 0 || raw->mNumFrames < 0) image.Refuse("raw pose counts", index);
        const u64 bytes = sizeof(RawPoseChannel) + 8ull * raw->mSigSize + 4ull * raw->mFrameSize * raw->mNumFrames;
        image.Require(anim, bytes, "raw pose frames", index);
        const u32* sig = reinterpret_cast<const u32*>(FollowingBytes(raw));
        if (SignatureFloats(sig, sig + raw->mSigSize) > raw->mFrameSize) image.Refuse("raw pose signature", index);
        image.Mark(anim, sizeof(RawPoseChannel) + 4ull * raw->mSigSize, false);
        image.Mark(sig + raw->mSigSize, 4ull * raw->mSigSize, true);
        break;
    }
    case AnimTypeId::ANIM_RAWLINEAR: {
        image.Require(anim, sizeof(RawLinearChannel), "raw linear record", index);
        const auto* raw = static_cast<const RawLinearChannel*>(anim);
        const u64 bytes = sizeof(RawLinearChannel) + ((2ull * raw->mNumDofs + 3) & ~3ull) +
                          4ull * raw->mNumDofs * raw->mNumFrames;
        image.Require(anim, bytes, "raw linear frames", index);
        image.Mark(anim, sizeof(RawLinearChannel) + 2ull * raw->mNumDofs, false);
        break;
    }
    case AnimTypeId::ANIM_COMPOUND: {
        image.Require(anim, sizeof(CompoundChannel), "compound record", index);
        const auto* compound = static_cast<const CompoundChannel*>(anim);
        image.Require(anim, sizeof(CompoundChannel) + 4ull * compound->mNumChannels, "compound channels", index);
        image.Mark(anim, sizeof(CompoundChannel) + 4ull * compound->mNumChannels, false);
        if (compound->mAttributeBlock) {
            image.Require(compound->mAttributeBlock, sizeof(AttributeBlock), "attributes", index);
            const int count = compound->mAttributeBlock->mNumAttributes;
            if (count < 0) image.Refuse("attributes", index);
            image.Require(compound->mAttributeBlock, sizeof(AttributeBlock) + 8ull * count, "attributes", index);
            image.Mark(compound->mAttributeBlock, sizeof(AttributeBlock) + 8ull * count, false);
        }
        if (depth >= kMaxCompoundDepth) image.Refuse("compound nesting", index);
        AnimMemoryMap* const* channels = const_cast<CompoundChannel*>(compound)->Channels();
        for (int i = 0; i < compound->mNumChannels; ++i) CheckRecord(image, channels[i], index, depth + 1);
        break;
    }
    case AnimTypeId::ANIM_STATELESSQ:
    case AnimTypeId::ANIM_STATELESSF3:
        image.Require(record - 24, 24 + sizeof(AnimMemoryMap), "in-bank function object", index);
        image.Mark(record - 24, 24, true);
        break;
    case AnimTypeId::ANIM_POSEANIM: {
        image.Require(record - sizeof(FnPoseAnim), sizeof(FnPoseAnim) + sizeof(PoseAnim), "pose animation", index);
        image.Mark(record - sizeof(FnPoseAnim), sizeof(FnPoseAnim), true);
        image.Mark(anim, sizeof(PoseAnim), false);
        const auto* pose = static_cast<const PoseAnim*>(anim);
        image.Require(pose->mPoseIndices, pose->mNumKeys, "pose indices", index);
        image.Require(pose->mTimes, 2ull * pose->mNumKeys, "key times", index);
        break;
    }
    default:
        break;
    }
}
}  // namespace

void CheckSkeleton(const Skeleton* skeleton, const char* imageBegin, const char* imageEnd, const char* where)
{
    const Image image = {imageBegin, imageEnd, where};
    image.Require(skeleton, sizeof(SkeletonData), "skeleton", 0);
    const int bones = skeleton->mNumBones;
    if (bones < 0 || bones > 256) image.Refuse("bone count", bones);
    image.Require(skeleton, sizeof(SkeletonData) + u64(bones) * sizeof(BoneData), "bones", 0);
    if (skeleton->mInvBoneScales) image.Require(skeleton->mInvBoneScales, 4ull * bones, "inverse bone scales", 0);
    for (int i = 0; i < bones; ++i) {
        const BoneData& bone = skeleton->Bone(i);
        if (bone.mParentIdx >= i) image.Refuse("parent bone", i);
        if (bone.mLeftRightIdx < 0 || bone.mLeftRightIdx >= bones) image.Refuse("mirror bone", i);
    }
}

namespace {
void CheckOneBank(const Image& image, const AnimBank* bank)
{
    image.Require(bank, sizeof(AnimBank), "bank", 0);
    if (bank->mNumAnims < 0) image.Refuse("animation count", bank->mNumAnims);
    image.Require(bank->mAnims, 4ull * bank->mNumAnims, "animation table", 0);
    image.Require(bank->mNames, 4ull * bank->mNumAnims, "name table", 0);
    image.Mark(bank, sizeof(AnimBank), false);
    image.Mark(bank->mAnims, 4ull * bank->mNumAnims, false);
    image.Mark(bank->mNames, 4ull * bank->mNumAnims, false);
    for (int i = 0; i < bank->mNumAnims; ++i) {
        const char* name = bank->mNames[i];
        const void* zero = image.Holds(name, 1) ? std::memchr(name, 0, image.end - name) : nullptr;
        if (!zero) image.Refuse("name", i);
        image.Mark(name, static_cast<const char*>(zero) - name + 1, false);
        CheckRecord(image, bank->mAnims[i], i, 0);
    }
}

// Refuses the image when a written range meets a structure range or another
// written range (the same object named twice is one range).
void CheckOverlaps(const Image& image)
{
    std::sort(sRanges, sRanges + sNumRanges, [](const Range& a, const Range& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end != b.end ? a.end < b.end : a.written < b.written;
    });
    const char* structureEnd = nullptr;
    const char* writtenEnd = nullptr;
    const Range* lastWritten = nullptr;
    for (int i = 0; i < sNumRanges; ++i) {
        const Range& r = sRanges[i];
        if (r.begin == r.end) continue;
        if (r.written) {
            const bool same = lastWritten && lastWritten->begin == r.begin && lastWritten->end == r.end;
            if ((structureEnd && r.begin < structureEnd) || (!same && writtenEnd && r.begin < writtenEnd))
                image.Refuse("a record set up over another record's fields", i);
            if (!writtenEnd || r.end > writtenEnd) writtenEnd = r.end;
            lastWritten = &r;
        } else {
            if (writtenEnd && r.begin < writtenEnd) image.Refuse("a record set up over another record's fields", i);
            if (!structureEnd || r.end > structureEnd) structureEnd = r.end;
        }
    }
}
}  // namespace

void CheckAnimBanks(const AnimBank* const* banks, int count, const char* imageBegin, const char* imageEnd,
                    const char* where)
{
    const Image image = {imageBegin, imageEnd, where};
    sNumRanges = 0;
    for (int i = 0; i < count; ++i) CheckOneBank(image, banks[i]);
    CheckOverlaps(image);
}

}  // namespace QxGL4Anim
