// Delta-compressed channels: a start value per dof and one quantised step
// per dof and frame (or key), decoded incrementally from the last frame
// decoded. Lerp kinds blend dof by dof; quaternion kinds in groups of four.
#pragma once

#include <cstdint>

#include "anim/qxgl4/FnAnim.h"

namespace QxGL4Anim {

struct DeltaCompressedData {
    u16 mNumDofs;
    u8 mNumQuantBits;  // 16, 8 or 4; any other width adds no steps
    u8 mPadding;
    struct DofInfo {
        float mQuantMin;    // added once per step
        float mQuantRange;  // multiplies the step code
        float mStartValue;  // at frame (key) 0
    };
    // Then mNumDofs DofInfo records and the step rows.

    const DofInfo* Dofs() const { return reinterpret_cast<const DofInfo*>(FollowingBytes(this)); }
    const u8* Rows() const { return reinterpret_cast<const u8*>(Dofs() + mNumDofs); }
    // Bytes of one row; 0 for a width without codes.
    u32 RowSize() const;
    float StepValue(const u8* row, int dof) const;

    // Dofs startDof .. startDof + numDofs - 1 brought from prevFrame to currFrame.
    void DecompressValues(int startDof, int numDofs, int prevFrame, int currFrame, const float* previous,
                          float* currValues) const;
    // The same scattered in groups of G to output[indices[g] + k], the steps weighted.
    void DecompressValuesIndexed(int startDof, int numDofs, int prevFrame, int currFrame, const float* previous,
                                 float* output, int dofsPerGroup, const u16* indices, float weight) const;
    // Only the groups listed in dofMask, both arrays full-size.
    void DecompressValues(int dofsPerGroup, int prevFrame, int currFrame, const float* previous, float* output,
                          int count, const u16* dofMask) const;
    void DecompressValuesIndexed(int prevFrame, int currFrame, const float* previous, float* output, int dofsPerGroup,
                                 const u16* indices, float weight, int count, const u16* dofMask) const;

private:
    // Adds weight x the steps of rows from .. to - 1 of the dofs of `dofs`
    // (element i reads dof dofs(i)) to values(i).
    template <typename DofOf, typename ValueOf>
    void AddRows(int from, int to, int count, DofOf dofs, ValueOf values, float weight) const;
};
static_assert(sizeof(DeltaCompressedData) == 4);

struct DeltaChan : AnimMemoryMap {
    DeltaCompressedData* mData;
    u16 mNumFrames;
    // Then mDofIndices at offset 10: one per dof (lerp) or per quaternion.
    const u16* DofIndices() const { return reinterpret_cast<const u16*>(RecordBytesAt(this, 10)); }
};
static_assert(sizeof(DeltaChan) == 12);

struct KeyDeltaChan : AnimMemoryMap {
    DeltaCompressedData* mData;
    u16* mKeyTimes;  // K - 1 frame times: entry i is the time of key i + 1
    u16 mNumKeys;
    // Then mDofIndices at offset 14.
    const u16* DofIndices() const { return reinterpret_cast<const u16*>(RecordBytesAt(this, 14)); }
};
static_assert(sizeof(KeyDeltaChan) == 16);
struct KeyLerpChan : KeyDeltaChan {};
struct KeyQuatChan : KeyDeltaChan {};

// The held values and the masked entry list the four kinds share.
class FnDeltaDecoder : public FnAnimMemoryMap {
public:
    explicit FnDeltaDecoder(Type type) : FnAnimMemoryMap(type) {}
    ~FnDeltaDecoder() override;

    float* mPrevValues = nullptr;   // N floats of the held frame or key
    int mNumDofs = 0;               // entries of mDofMask
    u16* mDofMask = nullptr;        // dofs (lerp) or quaternions (quat) of masked bones
    const BoneMask* mBoneMask = nullptr;  // of the last masked evaluation

protected:
    int Group() const;  // dofs per output entry: 1 or 4
    // Takes the held-value block for `numDofs` dofs, returning the old
    // blocks; the masked list belongs to the old record and goes too.
    bool Bind(int numDofs);
    // Lists the entries whose bone is in the mask; false when the pool is
    // exhausted. Rebuilt whenever the mask changes.
    bool BuildDofMask(const BoneMask* mask, const u16* indices, int numEntries);
    // A new mask restarts decoding (`held` = -1) and lists its entries.
    bool FollowMask(const BoneMask* mask, const u16* indices, int numEntries, int& held);
    // Writes the held values of every entry (or the listed ones) to their positions.
    void CopyHeld(const u16* indices, int numEntries, float* out, bool masked) const;
};

class FnDeltaChan : public FnDeltaDecoder {
public:
    explicit FnDeltaChan(Type type) : FnDeltaDecoder(type) {}

    void Eval(float previousTime, float currentTime, float* out) override;
    bool GetLength(float& length) override;
    bool EvalSQT(float time, float* sqt, const BoneMask* mask) override;
    void SetAnimMemoryMap(AnimMemoryMap* anim) override;

    void EvalToPrevValues(int frame);
    void EvalToPrevValues(int frame, int numDofPerBone, int count, const u16* list);
    bool EvalSQTMask(float time, float* sqt, const BoneMask* mask);

    int mPrevFrame = -1;

private:
    DeltaChan* Record() const { return static_cast<DeltaChan*>(mpAnim); }
    int Entries() const;
    void EvalAll(float time, float* out);
};

class FnDeltaLerpChan : public FnDeltaChan {
public:
    FnDeltaLerpChan() : FnDeltaChan(AnimTypeId::ANIM_DELTALERP) {}
    bool EvalVel2D(float time, float* out) override { return Eval(time, time, out), true; }
    bool EvalWeights(float time, float* out) override { return Eval(time, time, out), true; }
};

class FnDeltaQuatChan : public FnDeltaChan {
public:
    FnDeltaQuatChan() : FnDeltaChan(AnimTypeId::ANIM_DELTAQUAT) {}
};

class FnKeyDeltaChan : public FnDeltaDecoder {
public:
    explicit FnKeyDeltaChan(Type type) : FnDeltaDecoder(type) {}

    void Eval(float previousTime, float currentTime, float* out) override;
    bool GetLength(float& length) override;
    bool EvalSQT(float time, float* sqt, const BoneMask* mask) override;
    void SetAnimMemoryMap(AnimMemoryMap* anim) override;

    void EvalToPrevValues(int key);
    void EvalToPrevValues(int key, int numDofPerBone, int count, const u16* list);
    int FindLowerKey(float time) const;
    bool EvalSQTMask(float time, float* sqt, const BoneMask* mask);

    int mPrevKey = -1;

private:
    KeyDeltaChan* Record() const { return static_cast<KeyDeltaChan*>(mpAnim); }
    int Entries() const;
    bool Evaluate(float time, float* sqt, bool masked);
};

class FnKeyLerpChan : public FnKeyDeltaChan {
public:
    FnKeyLerpChan() : FnKeyDeltaChan(AnimTypeId::ANIM_KEYLERP) {}
};

class FnKeyQuatChan : public FnKeyDeltaChan {
public:
    FnKeyQuatChan() : FnKeyDeltaChan(AnimTypeId::ANIM_KEYQUAT) {}
};

// Entries (dofs or quaternions) of a record's output index table.
inline int DeltaEntries(int numDofs, bool quaternions) { return quaternions ? numDofs / 4 : numDofs; }

}  // namespace QxGL4Anim
