// Curve tags: zones along the track (boost zones among them) that tell the
// AI how to drive through them.
// Interim: no tags are laid yet, so no position is in a zone; the info
// record still moves its zone state on, as callers expect.
#pragma once

#include "core/umath/UMathTypes.h"

enum eCurveTagKind : int {
    kCurveTag_Boost = 0,
};

class GCurveTagManager {
public:
    struct GCurveTagInfo {
        bool isInZone = false;
        bool wasInZone = false;
        int tier = 0;
        float AILowBoostSkill = 0.0f;
        float AIHighBoostSkill = 0.0f;
        float AIPowerslideLowBoostSkill = 0.0f;
        float AIPowerslideHighBoostSkill = 0.0f;
        bool AIUseAllBoost = false;
    };

    // Updates the info for the tags of that kind at the position.
    void IsInZone(UMath::Vector3 position, eCurveTagKind kind, bool wrongWay, GCurveTagInfo* info) const
    {
        (void)position;
        (void)kind;
        (void)wrongWay;
        if (info == nullptr) return;
        info->wasInZone = info->isInZone;
        info->isInZone = false;
    }
    void ReleaseAll() {}
};
