// The formations cops fly round a pursued car: slots in the car's own frame
// (x across, z along its heading), the goal a cop takes when the finisher
// fires, and the timings and tolerances of the finisher.
#pragma once

#include "core/containers/UTLVector.h"
#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"

class AIPursuit;

class PursuitFormation {
public:
    struct TargetOffset {
        UMath::Vector3 mOffset;
        UMath::Vector3 mInPositionOffset;
        int mMinTargets;  // the number of cops the slot takes
        UCrc32 mInPositionGoal;
    };
    static constexpr unsigned int kMaxOffsets = 16;
    typedef UTL::FixedVector<TargetOffset, kMaxOffsets, 16> TargetOffsetList;

    virtual ~PursuitFormation() { Reset(); }
    PursuitFormation(const PursuitFormation&) = delete;
    PursuitFormation& operator=(const PursuitFormation&) = delete;

    virtual void Update(float, AIPursuit*) {}
    virtual float GetFinisherTolerance() const { return 1.0f; }
    virtual float GetFinisherTime() const { return 2.0f; }
    virtual float GetTimeToFinisher() const { return 4.0f; }
    virtual float GetOffsetTolerance() const { return 1.0f; }

    void Reset() { mTargetOffsets.make_empty(); }
    void AddTargetOffset(const UMath::Vector3& offset, int minTargets, const UCrc32& goal,
                         const UMath::Vector3& inPositionOffset);

    unsigned int mMaxCops = 0;
    unsigned int mMinFinisherCops = 1;
    bool mHasFinisher = false;
    float mPursuitDistance = 0.0f;
    TargetOffsetList mTargetOffsets;

protected:
    PursuitFormation() = default;
    // Adds each of the slots for minTargets cops, with the goal and no
    // in-position offset.
    void AddSlots(const UMath::Vector3* slots, int count, int minTargets, const UCrc32& goal);
};

class PitFormation : public PursuitFormation {
public:
    explicit PitFormation(int numCops);
    float GetFinisherTolerance() const override { return 0.5f; }
    float GetFinisherTime() const override { return 5.0f; }
    float GetTimeToFinisher() const override { return 0.0f; }
};

class BlockFormation : public PursuitFormation {
public:
    explicit BlockFormation(int numCops);
    float GetFinisherTime() const override { return 5.0f; }
    float GetTimeToFinisher() const override { return 0.0f; }

protected:
    BlockFormation(int numCops, const char* goal);
};

class FollowFarFormation : public PursuitFormation {
public:
    explicit FollowFarFormation(int numCops);
};

class FollowNearFormation : public PursuitFormation {
public:
    explicit FollowNearFormation(int numCops);
};

class FollowCloseFormation : public PursuitFormation {
public:
    explicit FollowCloseFormation(int numCops);
};

// Follows nearer the hotter the pursued car is.
class FollowHeatFormation : public PursuitFormation {
public:
    static constexpr int kNumFollowDistances = 11;
    static const float FollowDistance[kNumFollowDistances];
    explicit FollowHeatFormation(int numCops);
    void Update(float dt, AIPursuit* pursuit) override;
    // The following distance (m, negative behind) at a heat; heat beyond the
    // table's ends reads its end.
    static float DistanceForHeat(float heat);
};

class SideRamFormation : public PursuitFormation {
public:
    explicit SideRamFormation(int numCops);
    float GetFinisherTolerance() const override { return 4.0f; }
    float GetFinisherTime() const override { return 40.0f; }
    float GetTimeToFinisher() const override { return 0.0f; }
    float GetOffsetTolerance() const override { return 4.0f; }
};

class NosRamFormation : public PursuitFormation {
public:
    explicit NosRamFormation(int numCops);
    float GetFinisherTolerance() const override { return 0.5f; }
    float GetFinisherTime() const override { return 5.0f; }
    float GetTimeToFinisher() const override { return 0.0f; }
};

class BlockNoFollowFormation : public BlockFormation {
public:
    explicit BlockNoFollowFormation(int numCops);
};

class BlockHandbrakeFormation : public PursuitFormation {
public:
    explicit BlockHandbrakeFormation(int numCops);
    float GetFinisherTolerance() const override { return 10.0f; }
    float GetFinisherTime() const override { return 40.0f; }
    float GetTimeToFinisher() const override { return 0.0f; }
};
