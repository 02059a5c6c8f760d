// The curve tags of the loaded race and the zone queries the cars make every step.
#include "gameplay/GCurveTagManager.h"

#include "attrib/gen/AttribGen.h"
#include "core/umath/VU0.h"

// Sorts curve tags into lists by type and lets a car's position open or close its powerslide and
// boost zones. IsInZone picks the list to search from the car's stored zone state, finds the
// nearest eligible tag and hands it to FillTagInfo, which updates that state and copies the
// settings when a zone opens. The manager keeps nothing per car: a car must pass the same info
// object from query to query, because whether it is inside decides which tag it looks for next.
// Split tags have their own plain distance query.
float gSplitCollisionAvoidanceMinMeters = 20.0f;

namespace {

// A tag counts for a car within this height and horizontal distance (m).
constexpr float kTagMaxHeightDifference = 20.0f;
// IsInZone compares squares, so the limit there is 900.
constexpr float kTagMaxDistance = 30.0f;

bool IsPowerslideStart(eCurveTagType type)
{
    return type == eCurveTagType_PowerslideStart_Left || type == eCurveTagType_PowerslideStart_Right;
}

}  // namespace

// Reads the settings once, so later queries need no attribute lookup. Only the fields for the
// tag's type are filled; a stop or split tag keeps zeros and has just its tier flags.
CurveTag::CurveTag(const UMath::Vector3& position, const UMath::Vector3& direction, eCurveTagType type,
                   unsigned long collectionKey)
    : mPos(position), mDir(direction), mType(type), mAITypeLowSkill{}, mAITypeHighSkill{}, mAILowBoostSkill(0.0f),
      mAIHighBoostSkill(0.0f), mAIPowerslideLowBoostSkill(0.0f), mAIPowerslideHighBoostSkill(0.0f),
      mAIUseAllBoost(0.0f), mTierEnabled{}
{
    const Attrib::Gen::gameplay record(static_cast<unsigned int>(collectionKey), 0);
    if (IsPowerslideStart(type)) {
        mAITypeLowSkill = record.AIPowerslideLowSkill();
        mAITypeHighSkill = record.AIPowerslideHighSkill();
    } else if (type == eCurveTagType_BoostStart) {
        mAILowBoostSkill = record.AILowBoostSkill();
        mAIHighBoostSkill = record.AIHighBoostSkill();
        mAIPowerslideLowBoostSkill = record.AIPowerslideLowBoostSkill();
        mAIPowerslideHighBoostSkill = record.AIPowerslideHighBoostSkill();
        mAIUseAllBoost = static_cast<float>(record.AIUseAllBoost());
    }
    // Tiers count from 0 in the code and from 1 in the record: tier 0 is Tier1Enabled.
    mTierEnabled[0] = record.Tier1Enabled();
    mTierEnabled[1] = record.Tier2Enabled();
    mTierEnabled[2] = record.Tier3Enabled();
}

bool CurveTag::IsEnabledForTier(int tier) const { return tier >= 0 && tier < kNumTiers && mTierEnabled[tier]; }

void GCurveTagManager::ReleaseAll()
{
    for (TagList* list : {&mPowerslideStartTagList, &mPowerslideStopTagList, &mBoostStartTagList,
                          &mBoostStopTagList, &mSplitCollisionAvoidTagList})
        list->ReleaseAll();
}

void GCurveTagManager::AddCurveTag(const UMath::Vector3& position, const UMath::Vector3& direction,
                                   eCurveTagType type, unsigned long collectionKey)
{
    switch (type) {
    case eCurveTagType_PowerslideStart_Left:
    case eCurveTagType_PowerslideStart_Right:
        // Left and right starts share a list; the stored type tells them apart when the zone
        // opens.
        mPowerslideStartTagList.Create("CurveTagPowerslideStart", "mPowerslideStartTagList.size() <= gMaxCurveTags",
                                       position, direction, type, collectionKey);
        break;
    case eCurveTagType_PowerslideStop:
        mPowerslideStopTagList.Create("CurveTagPowerslideStop", "mPowerslideStopTagList.size() <= gMaxCurveTags",
                                      position, direction, type, collectionKey);
        break;
    case eCurveTagType_BoostStart:
        mBoostStartTagList.Create("CurveTagBoostStart", "mBoostStartTagList.size() <= gMaxCurveTags", position,
                                  direction, type, collectionKey);
        break;
    case eCurveTagType_BoostStop:
        mBoostStopTagList.Create("CurveTagBoostStop", "mBoostStopTagList.size() <= gMaxCurveTags", position,
                                 direction, type, collectionKey);
        break;
    case eCurveTagType_SplitCollisionAvoidance:
        mSplitCollisionAvoidTagList.Create("CurveTagSplitCollisionAvoid",
                                           "mSplitCollisionAvoidTagList.size() <= gMaxCurveTags", position,
                                           direction, type, collectionKey);
        break;
    default:
        break;
    }
}

// Forwards, a car outside a zone searches the starts and one inside the stops; in reverse, outside
// means stops and inside means starts. That is why searchingStart is simply reversed == inZone.
// The split kind has no zones and gives null.
const GCurveTagManager::TagList* GCurveTagManager::GetOptimalTagList(eCurveTagKind kind, bool reversed, bool inZone,
                                                                     bool& searchingStart) const
{
    // Outside a zone the car looks for the tag that opens one, inside for
    // the tag that closes it; the wrong way round a stop tag opens.
    searchingStart = reversed == inZone;
    switch (kind) {
    case eCurveTagKind_Powerslide:
        return searchingStart ? &mPowerslideStartTagList : &mPowerslideStopTagList;
    case eCurveTagKind_Boost:
        return searchingStart ? &mBoostStartTagList : &mBoostStopTagList;
    default:
        return nullptr;
    }
}

void GCurveTagManager::FillTagInfo(eCurveTagKind kind, bool searchingStart, bool passed, GCurveTagInfo* info,
                                   CurveTag* tag)
{
    const bool wasOpen = info->isInZone;
    // Having passed a start, or not yet having passed a stop, means inside; the other two cases
    // mean outside. This holds the wrong way round too: a car that crosses the stop tag backwards
    // has it unpassed again, so the zone opens.
    if (passed != searchingStart) {
        info->isInZone = false;
        if (kind == eCurveTagKind_Powerslide) static_cast<GCurveTagInfoPowerslide*>(info)->leftRight = false;
        return;
    }
    info->isInZone = true;
    // The zone keeps the settings of the tag that opened it: the tag that
    // will close it carries none, and nearing it must not wipe them before
    // the car leaves (the racers read them on the way out).
    if (wasOpen) return;
    if (kind == eCurveTagKind_Powerslide) {
        GCurveTagInfoPowerslide* slide = static_cast<GCurveTagInfoPowerslide*>(info);
        slide->leftRight = tag->mType == eCurveTagType_PowerslideStart_Right;
        slide->AITypeLowSkill = tag->mAITypeLowSkill;
        slide->AITypeHighSkill = tag->mAITypeHighSkill;
    } else if (kind == eCurveTagKind_Boost) {
        GCurveTagInfoBoost* boost = static_cast<GCurveTagInfoBoost*>(info);
        boost->AILowBoostSkill = tag->mAILowBoostSkill;
        boost->AIHighBoostSkill = tag->mAIHighBoostSkill;
        boost->AIPowerslideLowBoostSkill = tag->mAIPowerslideLowBoostSkill;
        boost->AIPowerslideHighBoostSkill = tag->mAIPowerslideHighBoostSkill;
        boost->AIUseAllBoost = tag->mAIUseAllBoost;
    }
}

void GCurveTagManager::IsInZone(UMath::Vector3 position, eCurveTagKind kind, bool reversed, GCurveTagInfo* info) const
{
    if (info == nullptr) return;
    info->triggerOut = nullptr;
    bool searchingStart = false;
    const TagList* list = GetOptimalTagList(kind, reversed, info->isInZone, searchingStart);
    if (list == nullptr) return;

    CurveTag* nearest = nullptr;
    float nearestDistSq = 0.0f;
    for (CurveTag* tag : *list) {
        if (!tag->IsEnabledForTier(info->tier)) continue;
        // Keeps tags on a road above or below from counting, as the distance test after it ignores
        // height.
        if (VU0_fabs(position.y - tag->mPos.y) > kTagMaxHeightDifference) continue;
        const float distSq = VU0_v3distancesquarexz(position, tag->mPos);
        if (distSq > kTagMaxDistance * kTagMaxDistance) continue;
        if (nearest == nullptr || distSq < nearestDistSq) {
            nearest = tag;
            nearestDistSq = distSq;
        }
    }
    // Taken before the update, so isInZone and wasInZone differ just after the query in which the
    // car enters or leaves.
    info->wasInZone = info->isInZone;
    // No tag in reach leaves the zone as it is, which keeps a long zone open while the car is far
    // from both ends.
    if (nearest == nullptr) return;
    UMath::Vector3 offset;
    VU0_v3sub(position, nearest->mPos, offset);
    // The dot product gives the side: with the tag facing +x, a car 5 m beyond it gives 5 and has
    // passed, one 5 m before it gives -5. Exactly level counts as passed.
    FillTagInfo(kind, searchingStart, VU0_v3dotprod(nearest->mDir, offset) >= 0.0f, info, nearest);
}

// Takes the first tag in reach rather than the nearest, and looks at neither height nor tier. With
// the default 20 m the squared limit is 400. The two outputs are written only on success.
bool GCurveTagManager::GetNearSplitCollisionAvoidTag(const UMath::Vector3& position, UMath::Vector3& tagPosition,
                                                     UMath::Vector3& tagDirection) const
{
    const float reachSq = gSplitCollisionAvoidanceMinMeters * gSplitCollisionAvoidanceMinMeters;
    for (const CurveTag* tag : mSplitCollisionAvoidTagList) {
        if (VU0_v3distancesquarexz(position, tag->mPos) > reachSq) continue;
        tagPosition = tag->mPos;
        tagDirection = tag->mDir;
        return true;
    }
    return false;
}
