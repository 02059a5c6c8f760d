// The audio's world-marker registries, filled from the race data as a race loads.
#include "gameplay/GWorldSoundTags.h"

#include "attrib/gen/AttribGen.h"
#include "core/math/bCoordSys.h"
#include "core/umath/VU0.h"
#include "gameplay/GTrigger.h"

namespace {

// Copies race triggers and markers into three lists and answers the audio's position queries
// against them. Each registry is a single shared instance reached through its Get. Tunnel tags
// keep simulation coordinates while whoosh triggers and audio objects are converted to render
// coordinates on entry, so a caller must query each registry in its own system.
bVector3 ToRender(const UMath::Vector3& simulation)
{
    bVector3 render;
    CoordSys::SimToRender(render, bVector3(simulation.x, simulation.y, simulation.z));
    return render;
}

UMath::Vector3 WorldPosition(const GTrigger& trigger)
{
    // Starting from zero keeps the result defined even if GetPosition writes nothing.
    UMath::Vector3 position = {0.0f, 0.0f, 0.0f};
    trigger.GetPosition(position);
    return position;
}

}  // namespace

GTunnelTagManager* GTunnelTagManager::Get()
{
    // Constructed on the first call and kept until the program ends, so the pointer stays valid
    // between races.
    static GTunnelTagManager instance;
    return &instance;
}

void GTunnelTagManager::AddTunnelTag(GTrigger* trigger)
{
    if (trigger == nullptr) return;
    const Attrib::Gen::gameplay record(trigger->mTriggerKey, 0);
    mTagList.Create("TunnelTag", "mTagList.size() <= twkMaxTunnelTags", WorldPosition(*trigger), trigger->mDirection,
                    trigger->GetTunnelTagType(), record.size());
}

void GTunnelTagManager::IsInZone(UMath::Vector3 position, bool& inside) const
{
    const TunnelTag* nearest = nullptr;
    float nearestDistSq = 0.0f;
    for (const TunnelTag* tag : mTagList) {
        // Height is ignored when choosing the tag: only the x and z distance counts.
        const float distSq = VU0_v3distancesquarexz(position, tag->mPos);
        // The sign is tested first because squaring would turn a negative size into a valid
        // radius. A position exactly on the radius still counts.
        if (tag->mSize < 0.0f || distSq > tag->mSize * tag->mSize) continue;
        // On equal distances the earlier tag in the list wins.
        if (nearest == nullptr || distSq < nearestDistSq) {
            nearest = tag;
            nearestDistSq = distSq;
        }
    }
    if (nearest == nullptr) return;
    UMath::Vector3 offset;
    VU0_v3sub(position, nearest->mPos, offset);
    // The sign tells which side of the tag the position is on. For a tag at x = 100 facing +x, x =
    // 110 gives a positive product, so a start tag answers true and a stop tag false; x = 90
    // reverses both. Zero counts as passed.
    const bool passed = VU0_v3dotprod(nearest->mDir, offset) >= 0.0f;
    inside = nearest->mType == (passed ? eTunnelTagType_Start : eTunnelTagType_Stop);
}

GWooshTriggerManager* GWooshTriggerManager::Get()
{
    static GWooshTriggerManager instance;
    return &instance;
}

void GWooshTriggerManager::AddWhooshTrigger(GTrigger* trigger)
{
    if (trigger == nullptr) return;
    const Attrib::Gen::gameplay record(trigger->mTriggerKey, 0);
    mWooshTriggerList.Create("WooshTrigger", "mWooshTriggerList.size() <= twkMaxWooshTrigger",
                             ToRender(WorldPosition(*trigger)), record.WooshRadius());
}

WooshTrigger* GWooshTriggerManager::GetClosestTrigger(bVector3 position) const
{
    // Squared distance against squared radius: the radius is a plain
    // distance in metres.
    for (WooshTrigger* trigger : mWooshTriggerList) {
        const float dx = position.x - trigger->mPos.x;
        const float dy = position.y - trigger->mPos.y;
        const float dz = position.z - trigger->mPos.z;
        // With radius 10, an offset of (6, 8, 0) gives 100 < 100 and misses. The test above zero
        // keeps a negative radius from matching once squared.
        if (trigger->mRadius > 0.0f && dx * dx + dy * dy + dz * dz < trigger->mRadius * trigger->mRadius)
            return trigger;
    }
    return nullptr;
}

GAudioObjectManager* GAudioObjectManager::Get()
{
    static GAudioObjectManager instance;
    return &instance;
}

void GAudioObjectManager::AddAudioObject(GMarker* marker)
{
    if (marker == nullptr) return;
    mAudioObjList.Create("AudioWorldObject", "mAudioObjList.size() <= twkMaxAudioObjects", ToRender(marker->mPosition),
                         marker->GetAudioObjectType());
}

AudioWorldObject* GAudioObjectManager::GetAudioObject(int index) const
{
    // The sign is checked before the cast to unsigned; with 3 objects, indices 0 to 2 are valid.
    return index >= 0 && static_cast<unsigned int>(index) < mAudioObjList.size() ? mAudioObjList[index] : nullptr;
}
