// The curve tags the level designers lay along the roads: where AI drivers
// (and the player's assisted driver) start and stop a powerslide or their
// nitrous, and where two road branches split. The gameplay manager keeps
// the tags of the loaded race in five lists and answers, for a car's
// position, whether it is inside a powerslide or boost zone and with which
// settings.
#pragma once

#include "attrib/gen/AttribGenTypes.h"
#include "core/umath/UMathTypes.h"
#include "gameplay/GOwnedList.h"
#include "gameplay/eTagTypes.h"

enum eCurveTagKind : int {
    eCurveTagKind_Powerslide = 0,
    eCurveTagKind_Boost = 1,
    eCurveTagKind_SplitCollisionAvoidance = 2,
    eCurveTagKind_Num = 3,
};

constexpr unsigned int gMaxCurveTags = 40;
// How far (horizontally, m) a split tag may be from a car that asks for one.
extern float gSplitCollisionAvoidanceMinMeters;

// One tag: a point passed in a direction, with the settings its gameplay
// record gives (zero where the record has none).
struct CurveTag {
    static constexpr int kNumTiers = 3;

    CurveTag(const UMath::Vector3& position, const UMath::Vector3& direction, eCurveTagType type,
             unsigned long collectionKey);
    // Tiers other than 0 to 2 have no flag, and no tag is active for them.
    bool IsEnabledForTier(int tier) const;

    UMath::Vector3 mPos;
    UMath::Vector3 mDir;
    eCurveTagType mType;
    GAIPowerslideTypeSkill mAITypeLowSkill;
    GAIPowerslideTypeSkill mAITypeHighSkill;
    float mAILowBoostSkill;
    float mAIHighBoostSkill;
    float mAIPowerslideLowBoostSkill;
    float mAIPowerslideHighBoostSkill;
    float mAIUseAllBoost;
    bool mTierEnabled[kNumTiers];
};

class GCurveTagManager {
public:
    typedef GOwnedList<CurveTag, gMaxCurveTags> TagList;

    // What a car keeps between its queries.
    struct GCurveTagInfo {
        CurveTag* triggerOut = nullptr;
        bool isInZone = false;
        bool wasInZone = false;
        int tier = 0;  // 0 to 2, chosen by the car
    };
    struct GCurveTagInfoPowerslide : GCurveTagInfo {
        bool leftRight = false;  // a right-hand powerslide
        GAIPowerslideTypeSkill AITypeLowSkill{};
        GAIPowerslideTypeSkill AITypeHighSkill{};
    };
    struct GCurveTagInfoBoost : GCurveTagInfo {
        float AILowBoostSkill = 0.0f;
        float AIHighBoostSkill = 0.0f;
        float AIPowerslideLowBoostSkill = 0.0f;
        float AIPowerslideHighBoostSkill = 0.0f;
        float AIUseAllBoost = 0.0f;
    };

    // The gameplay manager's tags, which the cars ask every step; null
    // while there is no gameplay manager.
    static inline GCurveTagManager* fObj = nullptr;

    GCurveTagManager() = default;
    GCurveTagManager(const GCurveTagManager&) = delete;
    GCurveTagManager& operator=(const GCurveTagManager&) = delete;

    void Init() { ReleaseAll(); }
    void ReleaseAll();
    // A type outside the six kinds adds nothing.
    void AddCurveTag(const UMath::Vector3& position, const UMath::Vector3& direction, eCurveTagType type,
                     unsigned long collectionKey);

    // Moves the info's zone state on for the position: a zone opens when
    // the car passes a start tag in its direction and closes when it
    // passes the stop tag; driving the wrong way swaps the two. `info` is
    // the powerslide or boost form that matches `kind`.
    void IsInZone(UMath::Vector3 position, eCurveTagKind kind, bool reversed, GCurveTagInfo* info) const;
    // The list the query searches, and whether it holds start tags; null
    // for a kind that has no zones.
    const TagList* GetOptimalTagList(eCurveTagKind kind, bool reversed, bool inZone, bool& searchingStart) const;
    static void FillTagInfo(eCurveTagKind kind, bool searchingStart, bool passed, GCurveTagInfo* info,
                            CurveTag* tag);
    // The first split tag within gSplitCollisionAvoidanceMinMeters of the
    // position (horizontally); false when there is none.
    bool GetNearSplitCollisionAvoidTag(const UMath::Vector3& position, UMath::Vector3& tagPosition,
                                       UMath::Vector3& tagDirection) const;

    TagList mPowerslideStartTagList;  // left and right starts
    TagList mPowerslideStopTagList;
    TagList mBoostStartTagList;
    TagList mBoostStopTagList;
    TagList mSplitCollisionAvoidTagList;
};
