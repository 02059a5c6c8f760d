// The curve tags laid along the roads: powerslide zones with the AI's drift
// odds, and the split-collision avoidance tags.
// Interim: the least form until the curve tags are loaded from the world: one
// zone and one avoidance tag that the owner (or a test) places; without the
// manager every query finds nothing.
#pragma once

#include "core/umath/UMathTypes.h"

// Probabilities of each drift choice in a curve; they sum to 1.
struct GAIPowerslideTypeSkill {
    float mEasyLeft = 0.0f, mMedLeft = 0.0f, mHardLeft = 0.0f;
    float mEasyRight = 0.0f, mMedRight = 0.0f, mHardRight = 0.0f;
    float mNone = 1.0f;
};

class GCurveTagManager {
public:
    struct GCurveTagInfo {
        unsigned int triggerOut = 0;
        bool isInZone = false;
        bool wasInZone = false;
        int tier = 0;
    };
    struct GCurveTagInfoPowerslide : GCurveTagInfo {
        int leftRight = 0;
        GAIPowerslideTypeSkill AITypeLowSkill;
        GAIPowerslideTypeSkill AITypeHighSkill;
    };

    static inline GCurveTagManager* fObj = nullptr;  // null: no curve tags

    // Fills info for the zone of that kind the point lies in; false outside every zone.
    bool IsInZone(const UMath::Vector3& pos, int kind, bool wrongWay, GCurveTagInfoPowerslide& info) const
    {
        (void)pos;
        (void)kind;
        (void)wrongWay;
        info.wasInZone = info.isInZone;
        if (!mInZone) {
            info.isInZone = false;
            return false;
        }
        const int tier = info.tier;
        const bool was = info.wasInZone;
        info = mZone;
        info.tier = tier;
        info.wasInZone = was;
        info.isInZone = true;
        return true;
    }
    // The nearest avoidance tag's position and direction; false when none.
    bool GetNearSplitCollisionAvoidTag(const UMath::Vector3& pos, UMath::Vector3* tagPos,
                                       UMath::Vector3* tagDir) const
    {
        (void)pos;
        if (!mHasAvoidTag) return false;
        *tagPos = mAvoidPos;
        *tagDir = mAvoidDir;
        return true;
    }

    bool mInZone = false;
    GCurveTagInfoPowerslide mZone;
    bool mHasAvoidTag = false;
    UMath::Vector3 mAvoidPos{};
    UMath::Vector3 mAvoidDir{};
};
