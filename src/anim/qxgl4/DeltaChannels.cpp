// Delta-compressed channels: step decoding and the four function objects.
#include "anim/qxgl4/DeltaChannels.h"

#include <cstring>

#include "anim/qxgl4/KeyChoice.h"
#include "anim/qxgl4/MemoryPoolManager.h"
#include "anim/qxgl4/Transform.h"

namespace QxGL4Anim {

// Decodes channels stored as start values plus quantised steps, where row s leads from frame or
// key s to s + 1. The function objects hold the last decoded whole frame in mPrevValues and add
// only the rows passed since, so playing forward is cheap and stepping back replays from the start
// values. The part between two frames goes straight to the output and leaves the held values
// exact. Masked evaluation decodes just the entries of mDofMask and leaves the others stale, so a
// change of mask resets the held frame or key to -1. SetAnimMemoryMap must come before evaluation.
u32 DeltaCompressedData::RowSize() const
{
    switch (mNumQuantBits) {
    case 16: return 2u * mNumDofs;
    case 8: return mNumDofs;
    // Two dofs share a byte and an odd count rounds up: 5 dofs take 3 bytes.
    case 4: return (mNumDofs + 1u) / 2;
    default: return 0;
    }
}

float DeltaCompressedData::StepValue(const u8* row, int dof) const
{
    u32 code = 0;
    switch (mNumQuantBits) {
    case 16: {
        u16 word;
        // The row is a byte pointer, so the copy avoids an unaligned or aliased read.
        std::memcpy(&word, row + 2 * dof, 2);
        code = word;
        break;
    }
    case 8: code = row[dof]; break;
    // Even dofs sit in the low half: byte 0xA3 holds 3 for dof 0 and 10 for dof 1.
    case 4: code = (dof & 1) ? row[dof / 2] >> 4 : row[dof / 2] & 0xF; break;
    default: return 0;
    }
    const DofInfo& info = Dofs()[dof];
    return static_cast<float>(code) * info.mQuantRange + info.mQuantMin;
}

template <typename DofOf, typename ValueOf>
void DeltaCompressedData::AddRows(int from, int to, int count, DofOf dofs, ValueOf values, float weight) const
{
    const u32 rowSize = RowSize();
    if (rowSize == 0) return;
    for (int s = from; s < to; ++s) {
        const u8* row = Rows() + u64(s) * rowSize;
        for (int i = 0; i < count; ++i) values(i) += weight * StepValue(row, dofs(i));
    }
}

namespace {
// Decoding restarts from the start values.
bool Restarts(int prevFrame, int currFrame) { return currFrame < prevFrame || currFrame == 0 || prevFrame == -1; }
}  // namespace

// From frame 7 to 10 this adds rows 7, 8 and 9; from 10 back to 7 it reloads the start values and
// adds rows 0 to 6. Both value arrays are indexed from startDof, so element 0 is that dof.
void DeltaCompressedData::DecompressValues(int startDof, int numDofs, int prevFrame, int currFrame,
                                           const float* previous, float* currValues) const
{
    // Nothing is written here, so currValues must already hold this frame.
    if (currFrame == prevFrame) return;
    int from = prevFrame;
    if (Restarts(prevFrame, currFrame)) {
        for (int i = 0; i < numDofs; ++i) currValues[i] = Dofs()[startDof + i].mStartValue;
        from = 0;
    } else if (previous != currValues) {
        std::memcpy(currValues, previous, sizeof(float) * numDofs);
    }
    AddRows(from, currFrame, numDofs, [&](int i) { return startDof + i; }, [&](int i) -> float& { return currValues[i]; },
            1.0f);
}

void DeltaCompressedData::DecompressValuesIndexed(int startDof, int numDofs, int prevFrame, int currFrame,
                                                  const float* previous, float* output, int dofsPerGroup,
                                                  const u16* indices, float weight) const
{
    if (currFrame == prevFrame) return;
    const int g = dofsPerGroup;
    // Output is addressed by group: with groups of 4, element 5 goes to indices[1] + 1.
    auto slot = [&](int i) -> float& { return output[indices[i / g] + i % g]; };
    const bool restart = Restarts(prevFrame, currFrame);
    for (int i = 0; i < numDofs; ++i) slot(i) = restart ? Dofs()[startDof + i].mStartValue : previous[i];
    AddRows(restart ? 0 : prevFrame, currFrame, numDofs, [&](int i) { return startDof + i; }, slot, weight);
}

void DeltaCompressedData::DecompressValues(int dofsPerGroup, int prevFrame, int currFrame, const float* previous,
                                           float* output, int count, const u16* dofMask) const
{
    if (currFrame == prevFrame) return;
    const int g = dofsPerGroup;
    // With groups of 4 and dofMask[1] = 3, element 6 is dof 14.
    auto dof = [&](int i) { return g * dofMask[i / g] + i % g; };
    const bool restart = Restarts(prevFrame, currFrame);
    for (int i = 0; i < count * g; ++i) {
        if (restart) output[dof(i)] = Dofs()[dof(i)].mStartValue;
        else if (previous != output) output[dof(i)] = previous[dof(i)];
    }
    AddRows(restart ? 0 : prevFrame, currFrame, count * g, dof, [&](int i) -> float& { return output[dof(i)]; }, 1.0f);
}

void DeltaCompressedData::DecompressValuesIndexed(int prevFrame, int currFrame, const float* previous, float* output,
                                                  int dofsPerGroup, const u16* indices, float weight, int count,
                                                  const u16* dofMask) const
{
    if (currFrame == prevFrame) return;
    const int g = dofsPerGroup;
    auto dof = [&](int i) { return g * dofMask[i / g] + i % g; };
    // The mask picks the entry and the entry picks its output position, while previous is read at
    // the full-size dof index.
    auto slot = [&](int i) -> float& { return output[indices[dofMask[i / g]] + i % g]; };
    const bool restart = Restarts(prevFrame, currFrame);
    for (int i = 0; i < count * g; ++i) slot(i) = restart ? Dofs()[dof(i)].mStartValue : previous[dof(i)];
    AddRows(restart ? 0 : prevFrame, currFrame, count * g, dof, slot, weight);
}

// --- the shared decoder state ----------------------------------------------------

FnDeltaDecoder::~FnDeltaDecoder()
{
    gMemoryManager->DeleteBlockAux(mPrevValues);
    gMemoryManager->DeleteBlockAux(mDofMask);
}

int FnDeltaDecoder::Group() const
{
    return mType == AnimTypeId::ANIM_DELTAQUAT || mType == AnimTypeId::ANIM_KEYQUAT ? 4 : 1;
}

bool FnDeltaDecoder::Bind(int numDofs)
{
    gMemoryManager->DeleteBlockAux(mPrevValues);
    gMemoryManager->DeleteBlockAux(mDofMask);
    mPrevValues = nullptr;
    mDofMask = nullptr;
    mNumDofs = 0;
    mBoneMask = nullptr;
    if (numDofs > 0) mPrevValues = static_cast<float*>(gMemoryManager->NewBlockAux(4u * numDofs));
    return mPrevValues || numDofs == 0;
}

bool FnDeltaDecoder::BuildDofMask(const BoneMask* mask, const u16* indices, int numEntries)
{
    // The block has room for every entry, so it serves any later mask of the same record without a
    // new allocation.
    if (!mDofMask && numEntries > 0) mDofMask = static_cast<u16*>(gMemoryManager->NewBlockAux(2u * numEntries));
    if (!mDofMask && numEntries > 0) return false;
    mNumDofs = 0;
    for (int e = 0; e < numEntries; ++e)
        if (mask->GetBone((indices[e] / kPoseFloatsPerBone) & 0xFF)) mDofMask[mNumDofs++] = static_cast<u16>(e);
    return true;
}

// Masks are told apart by address alone, so the contents of one must stay fixed between calls, or
// the old list stays in use.
bool FnDeltaDecoder::FollowMask(const BoneMask* mask, const u16* indices, int numEntries, int& held)
{
    if (mask == mBoneMask) return true;
    // Entries outside the old mask were not kept up to date, so decoding has to restart for the
    // new list.
    held = -1;
    mBoneMask = mask;
    if (BuildDofMask(mask, indices, numEntries)) return true;
    // Forgetting the mask makes the next call try again instead of taking the early return with no
    // list.
    mBoneMask = nullptr;
    return false;
}

void FnDeltaDecoder::CopyHeld(const u16* indices, int numEntries, float* out, bool masked) const
{
    const int g = Group();
    const int count = masked ? mNumDofs : numEntries;
    for (int i = 0; i < count; ++i) {
        const int e = masked ? mDofMask[i] : i;
        // Held values are packed by entry, the output by position: quaternion 2 is read from
        // floats 8 to 11 and written from indices[2].
        for (int k = 0; k < g; ++k) out[indices[e] + k] = mPrevValues[g * e + k];
    }
}

// --- per-frame channels ----------------------------------------------------------

int FnDeltaChan::Entries() const { return DeltaEntries(Record()->mData->mNumDofs, Group() == 4); }

// The record must have its data, since mData is read at once. Bind's result is dropped: a failed
// allocation shows later as a null mPrevValues, which the evaluations test.
void FnDeltaChan::SetAnimMemoryMap(AnimMemoryMap* anim)
{
    mpAnim = anim;
    mPrevFrame = -1;
    Bind(Record()->mData->mNumDofs);
}

bool FnDeltaChan::GetLength(float& length)
{
    length = Record()->mNumFrames;
    return true;
}

void FnDeltaChan::EvalToPrevValues(int frame)
{
    const int last = Record()->mNumFrames - 1;
    // A time past the end holds the last frame, so no row beyond it is read.
    if (frame > last) frame = last;
    if (frame < 0) frame = 0;
    Record()->mData->DecompressValues(0, Record()->mData->mNumDofs, mPrevFrame, frame, mPrevValues, mPrevValues);
    mPrevFrame = frame;
}

// Afterwards mPrevFrame speaks for the listed entries only; the rest keep older values.
void FnDeltaChan::EvalToPrevValues(int frame, int numDofPerBone, int count, const u16* list)
{
    const int last = Record()->mNumFrames - 1;
    if (frame > last) frame = last;
    if (frame < 0) frame = 0;
    Record()->mData->DecompressValues(numDofPerBone, mPrevFrame, frame, mPrevValues, mPrevValues, count, list);
    mPrevFrame = frame;
}

void FnDeltaChan::EvalAll(float time, float* out)
{
    // The held values of a masked evaluation are only partly current.
    if (mBoneMask) mPrevFrame = -1, mBoneMask = nullptr;
    // Neither case is reported: out is left untouched and EvalSQT still returns true.
    if (!mPrevValues || Record()->mNumFrames == 0) return;
    const int f = TruncTime(time);
    const DeltaCompressedData* data = Record()->mData;
    // Times before frame -1 would address rows before the first: they hold frame 0.
    if (time <= -1) {
        EvalToPrevValues(0);
        CopyHeld(Record()->DofIndices(), Entries(), out, false);
        return;
    }
    EvalToPrevValues(f);
    const int g = Group();
    // At time 7.25 frame 7 is held and a quarter of row 7 is added on the way to the output. The
    // last frame has no following row and is copied as it is. Quaternions too go component by
    // component here, without the FastQuatBlendF4 of the keyed channels.
    if (time != static_cast<float>(f) && f + 1 < Record()->mNumFrames)
        data->DecompressValuesIndexed(0, g * Entries(), mPrevFrame, mPrevFrame + 1, mPrevValues, out, g,
                                      Record()->DofIndices(), time - static_cast<float>(f));
    else
        CopyHeld(Record()->DofIndices(), Entries(), out, false);
}

void FnDeltaChan::Eval(float, float currentTime, float* out) { EvalAll(currentTime, out); }

bool FnDeltaChan::EvalSQT(float time, float* sqt, const BoneMask* mask)
{
    if (mask) return EvalSQTMask(time, sqt, mask);
    EvalAll(time, sqt);
    return true;
}

bool FnDeltaChan::EvalSQTMask(float time, float* sqt, const BoneMask* mask)
{
    if (!FollowMask(mask, Record()->DofIndices(), Entries(), mPrevFrame)) return false;
    if (!mPrevValues || Record()->mNumFrames == 0) return true;
    const int g = Group();
    const int f = time <= -1 ? 0 : TruncTime(time);
    // mNumDofs counts the listed entries, so it is passed as a count of groups, not of floats.
    EvalToPrevValues(f, g, mNumDofs, mDofMask);
    if (time > -1 && time != static_cast<float>(f) && f + 1 < Record()->mNumFrames)
        Record()->mData->DecompressValuesIndexed(mPrevFrame, mPrevFrame + 1, mPrevValues, sqt, g, Record()->DofIndices(),
                                                 time - static_cast<float>(f), mNumDofs, mDofMask);
    else
        CopyHeld(Record()->DofIndices(), Entries(), sqt, true);
    return true;
}

// --- keyed channels -----------------------------------------------------------------

int FnKeyDeltaChan::Entries() const { return DeltaEntries(Record()->mData->mNumDofs, Group() == 4); }

void FnKeyDeltaChan::SetAnimMemoryMap(AnimMemoryMap* anim)
{
    mpAnim = anim;
    mPrevKey = -1;
    Bind(Record()->mData->mNumDofs);
}

bool FnKeyDeltaChan::GetLength(float& length)
{
    length = static_cast<float>(KeyedFrames(Record()->mKeyTimes, Record()->mNumKeys));
    return true;
}

int FnKeyDeltaChan::FindLowerKey(float time) const
{
    return ChooseKey(time, Record()->mKeyTimes, Record()->mNumKeys, mPrevKey).floorKey;
}

void FnKeyDeltaChan::EvalToPrevValues(int key)
{
    Record()->mData->DecompressValues(0, Record()->mData->mNumDofs, mPrevKey, key, mPrevValues, mPrevValues);
    mPrevKey = key;
}

void FnKeyDeltaChan::EvalToPrevValues(int key, int numDofPerBone, int count, const u16* list)
{
    Record()->mData->DecompressValues(numDofPerBone, mPrevKey, key, mPrevValues, mPrevValues, count, list);
    mPrevKey = key;
}

bool FnKeyDeltaChan::Evaluate(float time, float* sqt, bool masked)
{
    if (!mPrevValues || Record()->mNumKeys == 0) return true;
    KeyChoice choice = ChooseKey(time, Record()->mKeyTimes, Record()->mNumKeys, mPrevKey);
    if (time < 0) choice.blend = false;  // key channels hold key 0 before it
    const int k = choice.floorKey;
    const int g = Group();
    const u16* indices = Record()->DofIndices();
    // The held key must reach k first, because both blends below start from mPrevValues and add
    // only row k.
    if (masked) EvalToPrevValues(k, g, mNumDofs, mDofMask);
    else EvalToPrevValues(k);
    if (!choice.blend) {
        CopyHeld(indices, Entries(), sqt, masked);
        return true;
    }
    const DeltaCompressedData* data = Record()->mData;
    // Single dofs are linear, so adding the weighted step equals blending the two keys.
    if (g == 1) {
        if (masked)
            data->DecompressValuesIndexed(k, k + 1, mPrevValues, sqt, 1, indices, choice.weight, mNumDofs, mDofMask);
        else
            data->DecompressValuesIndexed(0, Entries(), k, k + 1, mPrevValues, sqt, 1, indices, choice.weight);
        return true;
    }
    const int count = masked ? mNumDofs : Entries();
    for (int i = 0; i < count; ++i) {
        const int q = masked ? mDofMask[i] : i;
        float next[4];
        // A quaternion needs both ends whole: key k + 1 is decoded at full weight into next, and
        // mPrevValues stays at k for the following call.
        data->DecompressValues(4 * q, 4, k, k + 1, mPrevValues + 4 * q, next);
        FastQuatBlendF4(choice.weight, mPrevValues + 4 * q, next, sqt + indices[q]);
    }
    return true;
}

void FnKeyDeltaChan::Eval(float, float currentTime, float* out) { EvalSQT(currentTime, out, nullptr); }

bool FnKeyDeltaChan::EvalSQT(float time, float* sqt, const BoneMask* mask)
{
    if (mask) return EvalSQTMask(time, sqt, mask);
    // After a masked call only the listed entries are current, so a full one starts over.
    if (mBoneMask) mPrevKey = -1, mBoneMask = nullptr;
    return Evaluate(time, sqt, false);
}

bool FnKeyDeltaChan::EvalSQTMask(float time, float* sqt, const BoneMask* mask)
{
    if (!FollowMask(mask, Record()->DofIndices(), Entries(), mPrevKey)) return false;
    return Evaluate(time, sqt, true);
}

}  // namespace QxGL4Anim
