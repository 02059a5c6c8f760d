// Checks of bank objects, their records and skeletons: every pointer the
// runtime follows at load or in evaluation, and every count it walks, stays
// inside the image.
#include "anim/qxgl4/AnimBankCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "anim/qxgl4/CompoundChannel.h"
#include "anim/qxgl4/DeltaChannels.h"
#include "anim/qxgl4/DeltaFloatChannels.h"
#include "anim/qxgl4/DeltaQuatChannels.h"
#include "anim/qxgl4/DeltaSingleQChannel.h"
#include "anim/qxgl4/EventChannels.h"
#include "anim/qxgl4/MemoryPoolManager.h"
#include "anim/qxgl4/PhaseChannel.h"
#include "anim/qxgl4/PoseAnim.h"
#include "anim/qxgl4/RawLinearChannel.h"
#include "anim/qxgl4/RawPoseChannel.h"
#include "anim/qxgl4/RawStateChannel.h"
#include "anim/qxgl4/StatelessChannels.h"
#include "core/DataError.h"

namespace QxGL4Anim {

namespace {
// Compounds inside compounds deeper than this are refused (a loop of them
// would never end).
constexpr int kMaxCompoundDepth = 8;

// A byte range the runtime reads as structure (tables, headers, names) or
// writes when it sets the records up (in-bank objects, bound signatures).
struct Range {
    // The range is half open: end is one past the last byte, and a range with begin equal to end
    // covers nothing.
    const char* begin;
    const char* end;
    // Ranges read as structure may overlap one another; a written range may only coincide exactly
    // with another written one.
    bool written;
};

// Ranges of the banks of one image; the setup may write no byte that is
// read as structure, nor two objects over each other.
constexpr int kMaxRanges = 8192;
Range sRanges[kMaxRanges];
// Shared by all banks of one check: CheckAnimBanks sets it to 0 at the start and CheckOverlaps
// reads the result, so two checks can't run at the same time.
int sNumRanges = 0;

// The limits of one loaded image and the name that errors are reported under. Pointers are tested
// against the limits before they are followed, which is why the checks below go from fixed fields
// to counts and then to the arrays those counts size.
struct Image {
    const char* begin;
    const char* end;
    const char* where;

    // Doesn't test the range itself, so the bytes have to pass Require or Holds first. It can be
    // const because the ranges lie outside the Image object.
    void Mark(const void* at, u64 bytes, bool written) const
    {
        if (sNumRanges == kMaxRanges) Refuse("record count", sNumRanges);
        const char* p = static_cast<const char*>(at);
        sRanges[sNumRanges++] = {p, p + bytes, written};
    }

    bool Holds(const void* at, u64 bytes) const
    {
        const char* p = static_cast<const char*>(at);
        // Compares with the bytes left instead of adding to the pointer, so a huge count can't
        // wrap round. In an image of 100 bytes, offset 96 takes 4 bytes but not 5, and offset 100
        // takes 0, which lets an empty table sit at the very end.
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
    // Records and the arrays they point at are read in place as words.
    void RequireAligned(const void* at, u32 align, const char* what, int index) const
    {
        // Looks at the address alone and reads nothing through it, so it can run before or after
        // the bounds test.
        if (reinterpret_cast<uintptr_t>(at) % align != 0)
            bDataError(nullptr, where, "bad animation bank: %s (entry %d) is not on a multiple of %u", what, index, align);
    }
};

// Floats one frame of the signature copy reads; -1 for a code it does not know.
s64 SignatureFloats(const u32* sig, const u32* end)
{
    // The signature is a series of runs, each a count followed by that many codes. For the words
    // 2, kQuatF4, another known code, 1, another known code, the result is 4 + 3 + 3 = 10. A code
    // from kNumCodes up ends the sum with what was gathered so far.
    s64 floats = 0;
    while (sig < end) {
        const u32 count = *sig++;
        // The second test cuts off a run whose count reaches past the signature.
        for (u32 e = 0; e < count && sig < end; ++e, ++sig) {
            if (*sig >= RawPoseChannel::kNumCodes) return floats;  // evaluation stops there
            floats += *sig == RawPoseChannel::kQuatF4 ? 4 : 3;
        }
    }
    return floats;
}

// A record's fixed fields and the bytes after them, read as structure.
void RequireRecord(const Image& image, const void* record, u64 bytes, const char* what, int index)
{
    image.Require(record, bytes, what, index);
    image.Mark(record, bytes, false);
}

// Key times: K - 1 entries when there are two keys or more.
void RequireKeyTimes(const Image& image, const u16* times, int numKeys, int index)
{
    // A null table is allowed, and one key needs no times. The test for two keys also keeps K - 1
    // from going negative and becoming a huge unsigned size; 5 keys take 8 bytes.
    if (times && numKeys >= 2) image.Require(times, 2ull * (numKeys - 1), "key times", index);
    if (times) image.RequireAligned(times, 2, "key times", index);
}

void RequireAttributes(const Image& image, const AttributeBlock* block, int index)
{
    if (!block) return;
    // The count may be read only once the fixed part is known to be inside, and a negative count
    // has to be refused before it is widened to unsigned.
    image.Require(block, sizeof(AttributeBlock), "attributes", index);
    image.RequireAligned(block, 4, "attributes", index);
    const int count = block->mNumAttributes;
    if (count < 0) image.Refuse("attributes", index);
    RequireRecord(image, block, sizeof(AttributeBlock) + 8ull * count, "attributes", index);
}

// The shared step data of a delta channel over `steps` frames or keys.
void RequireDeltaData(const Image& image, const DeltaCompressedData* data, int steps, int index)
{
    image.Require(data, sizeof(DeltaCompressedData), "delta data", index);
    image.RequireAligned(data, 4, "delta data", index);
    // The held values are one pool block.
    if (4u * data->mNumDofs > MemoryPoolManager::kMaxBlockSize) image.Refuse("delta channel dof count", index);
    // Only the steps between frames take rows: 10 frames need 9, and a single frame needs none.
    // Widening before the product keeps it from overflowing an int.
    const u64 rows = steps > 1 ? u64(steps - 1) * data->RowSize() : 0;
    RequireRecord(image, data, sizeof(DeltaCompressedData) + 12ull * data->mNumDofs + rows, "delta steps", index);
}

// `bytes` at `offset` bytes after `base`, without forming an address outside the image.
void RequireAfter(const Image& image, const void* base, u64 offset, u64 bytes, const char* what, int index)
{
    const char* p = static_cast<const char*>(base);
    // Holds with 0 bytes puts the base inside first, so the subtraction can't go negative and the
    // sum below stays within the image.
    if (!image.Holds(p, 0) || offset > static_cast<u64>(image.end - p)) image.Refuse(what, index);
    image.Require(p + offset, bytes, what, index);
}

// Declared ahead because the two functions call each other: CheckRecord hands types on, and an
// ANIM_STATELESSQ record leads back to CheckRecord for its companion.
void CheckChannelRecord(const Image& image, const AnimMemoryMap* anim, int index, int depth);

// Checks one record and whatever it leads to; types without a case here go on to
// CheckChannelRecord. The index stays that of the bank's entry throughout, so an error deep in a
// compound names the outermost record.
void CheckRecord(const Image& image, const AnimMemoryMap* anim, int index, int depth)
{
    image.Require(anim, sizeof(AnimMemoryMap), "record", index);
    image.RequireAligned(anim, 4, "record", index);
    image.Mark(anim, sizeof(AnimMemoryMap), false);
    const char* record = reinterpret_cast<const char*>(anim);
    switch (anim->mAnimTypeId.mId) {
    case AnimTypeId::ANIM_RAWPOSE: {
        image.Require(anim, sizeof(RawPoseChannel), "raw pose record", index);
        const auto* raw = static_cast<const RawPoseChannel*>(anim);
        // Negative counts would turn into huge unsigned sizes in the sum below.
        if (raw->mSigSize < 0 || raw->mFrameSize < 0 || raw->mNumFrames < 0) image.Refuse("raw pose counts", index);
        // The 8 bytes per signature word make room for two arrays, the signature as stored and the
        // one bound at set-up. A signature of 5 words with 3 frames of 10 floats takes 40 + 120 =
        // 160 bytes after the fixed fields.
        const u64 bytes = sizeof(RawPoseChannel) + 8ull * raw->mSigSize + 4ull * raw->mFrameSize * raw->mNumFrames;
        image.Require(anim, bytes, "raw pose frames", index);
        const u32* sig = reinterpret_cast<const u32*>(FollowingBytes(raw));
        // A signature asking for more floats than a frame holds would read into the next frame, or
        // past the record in the last one.
        if (SignatureFloats(sig, sig + raw->mSigSize) > raw->mFrameSize) image.Refuse("raw pose signature", index);
        image.Mark(anim, sizeof(RawPoseChannel) + 4ull * raw->mSigSize, false);
        // The second array is what set-up writes, so it may not touch anything read as structure.
        image.Mark(sig + raw->mSigSize, 4ull * raw->mSigSize, true);
        break;
    }
    case AnimTypeId::ANIM_RAWLINEAR: {
        image.Require(anim, sizeof(RawLinearChannel), "raw linear record", index);
        const auto* raw = static_cast<const RawLinearChannel*>(anim);
        // The 2-byte entries are padded to a multiple of 4 so that the 4-byte values behind them
        // stay aligned: 3 dofs take 6 bytes, rounded to 8, plus 12 for each frame.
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
        // Bank entries start at depth 0, so compounds may sit at depths 0 to 7 and one at depth 8
        // is refused.
        if (depth >= kMaxCompoundDepth) image.Refuse("compound nesting", index);
        // The cast is there to call Channels() on a const record; the table is only read.
        AnimMemoryMap* const* channels = const_cast<CompoundChannel*>(compound)->Channels();
        for (int i = 0; i < compound->mNumChannels; ++i) CheckRecord(image, channels[i], index, depth + 1);
        break;
    }
    case AnimTypeId::ANIM_STATELESSQ:
    case AnimTypeId::ANIM_STATELESSF3:
        // The function object lies in the 24 bytes just before the record, so the tested range
        // starts ahead of the record. Those bytes are marked as written, while the record's own
        // fields count as structure.
        image.Require(record - 24, 24 + sizeof(AnimMemoryMap), "in-bank function object", index);
        image.Mark(record - 24, 24, true);
        CheckChannelRecord(image, anim, index, depth);
        break;
    case AnimTypeId::ANIM_POSEANIM: {
        image.Require(record - sizeof(FnPoseAnim), sizeof(FnPoseAnim) + sizeof(PoseAnim), "pose animation", index);
        image.Mark(record - sizeof(FnPoseAnim), sizeof(FnPoseAnim), true);
        image.Mark(anim, sizeof(PoseAnim), false);
        const auto* pose = static_cast<const PoseAnim*>(anim);
        image.Require(pose->mPoseIndices, pose->mNumKeys, "pose indices", index);
        // Every key has a time here and the table may not be null, unlike the tables
        // RequireKeyTimes accepts.
        image.Require(pose->mTimes, 2ull * pose->mNumKeys, "key times", index);
        break;
    }
    default:
        CheckChannelRecord(image, anim, index, depth);
        break;
    }
}

template <typename Record>
void RequireBinned(const Image& image, const Record* record, int index)
{
    // The limit is tested before Bytes() is asked for the record's size. The caller has to have
    // checked the fixed fields already.
    if (record->mBinLengthPower > kMaxBinPower) image.Refuse("bin length", index);
    RequireRecord(image, record, record->Bytes(), "binned keys", index);
}

void CheckChannelRecord(const Image& image, const AnimMemoryMap* anim, int index, int depth)
{
    switch (anim->mAnimTypeId.mId) {
    case AnimTypeId::ANIM_DELTALERP:
    case AnimTypeId::ANIM_DELTAQUAT: {
        image.Require(anim, sizeof(DeltaChan), "delta record", index);
        const auto* delta = static_cast<const DeltaChan*>(anim);
        // The shared data goes first, because its dof count decides how many output positions the
        // record needs.
        RequireDeltaData(image, delta->mData, delta->mNumFrames, index);
        const int entries = DeltaEntries(delta->mData->mNumDofs, anim->mAnimTypeId.mId == AnimTypeId::ANIM_DELTAQUAT);
        // Positions start at byte 10 and take 2 bytes each, so 6 entries make a record of 22
        // bytes.
        RequireRecord(image, anim, 10 + 2ull * entries, "delta output positions", index);
        break;
    }
    case AnimTypeId::ANIM_KEYLERP:
    case AnimTypeId::ANIM_KEYQUAT: {
        image.Require(anim, sizeof(KeyDeltaChan), "key record", index);
        const auto* key = static_cast<const KeyDeltaChan*>(anim);
        RequireDeltaData(image, key->mData, key->mNumKeys, index);
        RequireKeyTimes(image, key->mKeyTimes, key->mNumKeys, index);
        const int entries = DeltaEntries(key->mData->mNumDofs, anim->mAnimTypeId.mId == AnimTypeId::ANIM_KEYQUAT);
        RequireRecord(image, anim, 14 + 2ull * entries, "key output positions", index);
        break;
    }
    case AnimTypeId::ANIM_DELTAF1:
    case AnimTypeId::ANIM_DELTAF3: {
        const bool f1 = anim->mAnimTypeId.mId == AnimTypeId::ANIM_DELTAF1;
        image.Require(anim, sizeof(DeltaF1), "binned float record", index);
        // Both types are read through DeltaF1 for the fields they share, but the size is asked of
        // each record's own type.
        const auto* record = static_cast<const DeltaF1*>(anim);
        // A masked evaluation tells at most this many entries apart.
        if (record->mNumBones > kMaxMaskedDeltaFloatEntries) image.Refuse("binned float entry count", index);
        if (f1) RequireBinned(image, record, index);
        else RequireBinned(image, static_cast<const DeltaF3*>(anim), index);
        RequireKeyTimes(image, record->mTimes, record->mNumFrames, index);
        image.Require(record->mDofIdxs, 2ull * record->mNumBones, "output positions", index);
        image.RequireAligned(record->mDofIdxs, 2, "output positions", index);
        break;
    }
    case AnimTypeId::ANIM_DELTAQ:
    case AnimTypeId::ANIM_DELTAQFAST: {
        image.Require(anim, sizeof(DeltaQ), "binned quaternion record", index);
        const auto* record = static_cast<const DeltaQ*>(anim);
        if (anim->mAnimTypeId.mId == AnimTypeId::ANIM_DELTAQ) {
            RequireBinned(image, record, index);
        } else {
            if (record->mNumBones > kMaxDeltaQFastBones) image.Refuse("binned quaternion bone count", index);
            RequireBinned(image, static_cast<const DeltaQFast*>(anim), index);
        }
        RequireKeyTimes(image, record->mTimes, record->mNumKeys, index);
        // Bone numbers are single bytes, so there is no alignment to test.
        image.Require(record->mBoneIdxs, record->mNumBones, "bone numbers", index);
        break;
    }
    case AnimTypeId::ANIM_DELTASINGLEQ: {
        image.Require(anim, sizeof(DeltaSingleQ), "single-axis record", index);
        const auto* record = static_cast<const DeltaSingleQ*>(anim);
        RequireBinned(image, record, index);
        RequireKeyTimes(image, record->mTimes, record->mNumKeys, index);
        image.Require(record->mBoneIdxs, record->mNumBones, "bone numbers", index);
        break;
    }
    case AnimTypeId::ANIM_STATELESSF3: {
        image.Require(anim, sizeof(StatelessF3), "stateless record", index);
        const auto* record = static_cast<const StatelessF3*>(anim);
        if (record->mNumBones > kMaxMaskedStatelessEntries) image.Refuse("stateless entry count", index);
        RequireRecord(image, record, record->Bytes(), "stateless keys", index);
        RequireKeyTimes(image, record->mTimes, record->mNumKeys, index);
        RequireAttributes(image, record->mAttributeBlock, index);
        // One table serves both bone counts: 3 and 2 bones take 10 bytes.
        image.Require(record->mDofIdxs, 2ull * (record->mNumBones + record->mNumConstBones), "output positions", index);
        image.RequireAligned(record->mDofIdxs, 2, "output positions", index);
        break;
    }
    case AnimTypeId::ANIM_STATELESSQ: {
        image.Require(anim, sizeof(StatelessQ), "stateless record", index);
        const auto* record = static_cast<const StatelessQ*>(anim);
        RequireRecord(image, record, record->Bytes(), "stateless keys", index);
        RequireKeyTimes(image, record->mTimes, record->mNumKeys, index);
        RequireAttributes(image, record->mAttributeBlock, index);
        image.Require(record->mBoneIdxs, u64(record->mNumBones) + record->mNumConstBones, "bone numbers", index);
        // The companion is optional. With fewer keys than this record it would be read past its
        // last key, so the counts have to be equal.
        if (const AnimMemoryMap* companion = record->mF3Ptr) {
            // The companion is evaluated at this record's keys.
            image.Require(companion, sizeof(StatelessF3), "stateless companion", index);
            if (companion->mAnimTypeId.mId != AnimTypeId::ANIM_STATELESSF3 ||
                static_cast<const StatelessF3*>(companion)->mNumKeys != record->mNumKeys)
                image.Refuse("stateless companion", index);
            // Going on to a companion counts as one level of nesting, under the same limit as
            // compounds.
            if (depth >= kMaxCompoundDepth) image.Refuse("compound nesting", index);
            CheckRecord(image, companion, index, depth + 1);
        }
        break;
    }
    case AnimTypeId::ANIM_RAWSTATE: {
        image.Require(anim, sizeof(RawStateChan), "state record", index);
        const auto* record = static_cast<const RawStateChan*>(anim);
        // The decode words have to be inside the image before the field loop reads them.
        RequireRecord(image, record, sizeof(RawStateChan) + 2ull * record->mNumFields, "state decode words", index);
        const int packed = record->PackedBytes();
        // Each key needs 4 bytes besides its packed fields: with 10 packed bytes, mKeySize must be
        // at least 14.
        if (packed < 0 || record->mKeySize < 4 + packed) image.Refuse("state fields", index);
        for (int f = 0; f < record->mNumFields; ++f) {
            int e, size, offset;
            record->GetDecodeData(f, e, size, offset);
            // Each decoded field has to land inside the output state; a field of size 4 may start
            // at kStateBytes - 4 at the latest.
            if (offset + size > kStateBytes) image.Refuse("state field offset", index);
        }
        RequireRecord(image, record, record->Bytes(), "state keys", index);
        break;
    }
    case AnimTypeId::ANIM_RAWEVENT: {
        image.Require(anim, sizeof(RawEventChannel), "event record", index);
        const auto* record = static_cast<const RawEventChannel*>(anim);
        if (record->mNumEvents < 0) image.Refuse("event count", index);
        RequireRecord(image, record, sizeof(RawEventChannel) + 16ull * record->mNumEvents, "events", index);
        for (int i = 0; i < record->mNumEvents; ++i)
            if (record->Events()[i].eventId < 0 || record->Events()[i].eventId >= kNumEventHandlers)
                image.Refuse("event id", index);
        break;
    }
    case AnimTypeId::ANIM_TRELEVENT: {
        image.Require(anim, sizeof(TrelEventChannel), "event record", index);
        const auto* record = static_cast<const TrelEventChannel*>(anim);
        if (record->mNumEvents < 0) image.Refuse("event count", index);
        RequireRecord(image, record, sizeof(TrelEventChannel) + 8ull * record->mNumEvents, "events", index);
        // Without events the dictionary is not looked at, so its pointer doesn't matter.
        if (record->mNumEvents == 0) break;
        const TrelDictionary* dict = record->mTrelDict;
        image.Require(dict, sizeof(TrelDictionary), "event dictionary", index);
        image.RequireAligned(dict, 4, "event dictionary", index);
        image.RequireAligned(dict->mParamStartValue, 4, "parameter starts", index);
        image.RequireAligned(record->mTrelDataIndex, 2, "event data index", index);
        if (dict->mNumTrel < 0) image.Refuse("event dictionary", index);
        RequireRecord(image, dict, sizeof(TrelDictionary) + 12ull * dict->mNumTrel, "event dictionary", index);
        // The chain for one event runs from its global index to the dictionary's metadata, from
        // there to the start values and bit widths of its parameters, and by its local index to
        // its packed bits.
        for (int i = 0; i < record->mNumEvents; ++i) {
            const TrelEvent& event = record->Events()[i];
            if (event.mGlobalIndex >= dict->mNumTrel) image.Refuse("event dictionary entry", index);
            const TrelMetaData& meta = dict->MetaData()[event.mGlobalIndex];
            if (meta.mEventId < 0 || meta.mEventId >= kNumEventHandlers) image.Refuse("event id", index);
            if (meta.mNumParams > kMaxTrelParams || meta.mParamIdx < 0) image.Refuse("event parameters", index);
            RequireAfter(image, dict->mParamStartValue, 4ull * meta.mParamIdx, 4ull * meta.mNumParams,
                         "parameter starts", index);
            RequireAfter(image, dict->mParamNumBits, meta.mParamIdx, meta.mNumParams, "parameter widths", index);
            u64 bits = 0;
            for (int p = 0; p < meta.mNumParams; ++p) {
                const int width = dict->GetEventParamNumBits(event.mGlobalIndex, p);
                if (width > 32) image.Refuse("parameter width", index);
                bits += width;
            }
            image.Require(record->mTrelDataIndex + event.mLocalIndex, 2, "event data index", index);
            // Widths add up in bits and are rounded up to bytes: 3, 10 and 1 bits are 14 bits, so
            // 2 bytes have to be present. An event without parameters needs none, but its data
            // address still has to lie within the image.
            image.Require(record->mTrelData + record->mTrelDataIndex[event.mLocalIndex], (bits + 7) / 8,
                          "event parameters", index);
        }
        break;
    }
    case AnimTypeId::ANIM_PHASE: {
        image.Require(anim, sizeof(PhaseChan), "phase record", index);
        const auto* record = static_cast<const PhaseChan*>(anim);
        RequireRecord(image, record, record->Bytes(), "phase samples", index);
        break;
    }
    default:
        break;
    }
}
}  // namespace

// Marks no ranges, so it neither needs nor disturbs the list that CheckAnimBanks builds.
void CheckSkeleton(const Skeleton* skeleton, const char* imageBegin, const char* imageEnd, const char* where)
{
    const Image image = {imageBegin, imageEnd, where};
    image.Require(skeleton, sizeof(SkeletonData), "skeleton", 0);
    const int bones = skeleton->mNumBones;
    // Tested before the count sizes the bone table; 0 bones pass.
    if (bones < 0 || bones > 256) image.Refuse("bone count", bones);
    image.Require(skeleton, sizeof(SkeletonData) + u64(bones) * sizeof(BoneData), "bones", 0);
    if (skeleton->mInvBoneScales) image.Require(skeleton->mInvBoneScales, 4ull * bones, "inverse bone scales", 0);
    for (int i = 0; i < bones; ++i) {
        const BoneData& bone = skeleton->Bone(i);
        // A parent has to come earlier in the table, so one pass from first to last meets it
        // before its children. Bone 3 may name bone 2, but not 3 or 4; bone 0 passes only with a
        // negative number.
        if (bone.mParentIdx >= i) image.Refuse("parent bone", i);
        // Here a negative number is refused, so every bone has to name a bone of the table.
        if (bone.mLeftRightIdx < 0 || bone.mLeftRightIdx >= bones) image.Refuse("mirror bone", i);
    }
}

namespace {
// Goes from the bank object to its two tables and then to each entry's name and record; the tables
// are tested and marked before the loop reads through them.
void CheckOneBank(const Image& image, const AnimBank* bank)
{
    image.Require(bank, sizeof(AnimBank), "bank", 0);
    image.RequireAligned(bank, 4, "bank", 0);
    if (bank->mNumAnims < 0) image.Refuse("animation count", bank->mNumAnims);
    // Table entries are 4 bytes each because the image holds 32-bit pointers.
    image.Require(bank->mAnims, 4ull * bank->mNumAnims, "animation table", 0);
    image.Require(bank->mNames, 4ull * bank->mNumAnims, "name table", 0);
    image.RequireAligned(bank->mAnims, 4, "animation table", 0);
    image.RequireAligned(bank->mNames, 4, "name table", 0);
    image.Mark(bank, sizeof(AnimBank), false);
    image.Mark(bank->mAnims, 4ull * bank->mNumAnims, false);
    image.Mark(bank->mNames, 4ull * bank->mNumAnims, false);
    for (int i = 0; i < bank->mNumAnims; ++i) {
        const char* name = bank->mNames[i];
        // Holds makes sure that at least one byte is left before the search, and memchr stops at
        // the image's end, so an unterminated name is refused instead of being read on.
        const void* zero = image.Holds(name, 1) ? std::memchr(name, 0, image.end - name) : nullptr;
        if (!zero) image.Refuse("name", i);
        // The added 1 takes in the terminating zero; if set-up wrote over it, the strcmp in
        // AnimBank::GetAnimIndex could run on into other bytes.
        image.Mark(name, static_cast<const char*>(zero) - name + 1, false);
        CheckRecord(image, bank->mAnims[i], i, 0);
    }
}

// Refuses the image when a written range meets a structure range or another
// written range (the same object named twice is one range).
void CheckOverlaps(const Image& image)
{
    // Sorted by begin, the ranges can be compared in one pass with the farthest end seen so far.
    // Equal written ranges become neighbours, which the test for the same object relies on.
    std::sort(sRanges, sRanges + sNumRanges, [](const Range& a, const Range& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end != b.end ? a.end < b.end : a.written < b.written;
    });
    // Two farthest ends are kept because structure may overlap structure, while a written range is
    // compared with both kinds.
    const char* structureEnd = nullptr;
    const char* writtenEnd = nullptr;
    const Range* lastWritten = nullptr;
    for (int i = 0; i < sNumRanges; ++i) {
        const Range& r = sRanges[i];
        // An empty range has no byte to share, though its address may fall inside another range.
        if (r.begin == r.end) continue;
        if (r.written) {
            // With structure from 0 to 40, a written range from 32 to 56 is refused and one from
            // 40 to 64 passes, as ends are exclusive. The entry reported is the place in the
            // sorted list, not a record number.
            const bool same = lastWritten && lastWritten->begin == r.begin && lastWritten->end == r.end;
            if ((structureEnd && r.begin < structureEnd) || (!same && writtenEnd && r.begin < writtenEnd))
                image.Refuse("a record set up over another record's fields", i);
            if (!writtenEnd || r.end > writtenEnd) writtenEnd = r.end;
            lastWritten = &r;
        } else {
            // The mirror case: structure that begins inside an earlier written range. Equal begins
            // and ends sort structure first, so that clash is caught in the branch above.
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
    // All banks are gathered before any ranges are compared, so a clash between two banks is found
    // as well as one within a bank.
    for (int i = 0; i < count; ++i) CheckOneBank(image, banks[i]);
    CheckOverlaps(image);
}

}  // namespace QxGL4Anim
