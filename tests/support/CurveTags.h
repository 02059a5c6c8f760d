// Curve tags laid straight on a tag manager, with no gameplay record behind
// them: active for every tier, carrying whatever settings the test gives.
#pragma once

#include "gameplay/GCurveTagManager.h"

namespace CurveTags {

inline GCurveTagManager::TagList& ListOf(GCurveTagManager& tags, eCurveTagType type)
{
    switch (type) {
    case eCurveTagType_PowerslideStart_Left:
    case eCurveTagType_PowerslideStart_Right:
        return tags.mPowerslideStartTagList;
    case eCurveTagType_PowerslideStop:
        return tags.mPowerslideStopTagList;
    case eCurveTagType_BoostStart:
        return tags.mBoostStartTagList;
    case eCurveTagType_BoostStop:
        return tags.mBoostStopTagList;
    default:
        return tags.mSplitCollisionAvoidTagList;
    }
}

inline CurveTag& Lay(GCurveTagManager& tags, eCurveTagType type, const UMath::Vector3& position,
                     const UMath::Vector3& direction)
{
    GCurveTagManager::TagList& list = ListOf(tags, type);
    tags.AddCurveTag(position, direction, type, 0);
    CurveTag& tag = *list[list.size() - 1];
    for (bool& on : tag.mTierEnabled) on = true;
    return tag;
}

}  // namespace CurveTags
