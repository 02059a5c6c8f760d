// The curve tags laid along the roads: powerslide and boost zones with the
// AI's odds, and the split-collision avoidance tags.
// Interim: the least form until the curve tags are loaded from the world: one
// zone and one avoidance tag that the owner (or a test) places; without them
// no position is in a zone, and the info record still moves its zone state
// on, as callers expect.
#pragma once

#include "attrib/gen/AttribGenTypes.h"
#include "core/umath/UMathTypes.h"

enum eCurveTagKind : int {
    eCurveTagKind_Powerslide = 0,
    eCurveTagKind_Boost = 1,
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
    struct GCurveTagInfoBoost : GCurveTagInfo {
        float AILowBoostSkill = 0.0f;
        float AIHighBoostSkill = 0.0f;
        float AIPowerslideLowBoostSkill = 0.0f;
        float AIPowerslideHighBoostSkill = 0.0f;
        bool AIUseAllBoost = false;
    };

    static inline GCurveTagManager* fObj = nullptr;  // null: no curve tags

    // Updates the info for the zone of that kind the position lies in (the
    // powerslide info of a powerslide query, the boost info of a boost one).
    void IsInZone(UMath::Vector3 position, eCurveTagKind kind, bool reversed, GCurveTagInfo* info) const
    {
        (void)position;
        (void)reversed;
        if (info == nullptr) return;
        info->wasInZone = info->isInZone;
        const bool placed = kind == eCurveTagKind_Powerslide ? mInZone : mInBoostZone;
        if (!placed) {
            info->isInZone = false;
            return;
        }
        const int tier = info->tier;
        const bool was = info->wasInZone;
        if (kind == eCurveTagKind_Powerslide)
            *static_cast<GCurveTagInfoPowerslide*>(info) = mZone;
        else
            *static_cast<GCurveTagInfoBoost*>(info) = mBoostZone;
        info->tier = tier;
        info->wasInZone = was;
        info->isInZone = true;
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
    void ReleaseAll()
    {
        for (int& n : mNumAdded) n = 0;
    }
    void Init() { ReleaseAll(); }
    // Interim: the tags laid by the race data are counted by type (0 to 5;
    // any other type adds nothing) until zones are made from them.
    void AddCurveTag(const UMath::Vector3& position, const UMath::Vector3& direction, int type,
                     unsigned long collectionKey)
    {
        (void)position;
        (void)direction;
        (void)collectionKey;
        if (type >= 0 && type < kNumTagTypes) ++mNumAdded[type];
    }
    static constexpr int kNumTagTypes = 6;
    int mNumAdded[kNumTagTypes] = {};

    bool mInZone = false;
    GCurveTagInfoPowerslide mZone;
    bool mInBoostZone = false;
    GCurveTagInfoBoost mBoostZone;
    bool mHasAvoidTag = false;
    UMath::Vector3 mAvoidPos{};
    UMath::Vector3 mAvoidDir{};
};
