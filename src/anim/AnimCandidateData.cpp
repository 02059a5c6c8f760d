// Moment scenes and the world markers they play at.
#include "anim/AnimCandidateData.h"

#include <cmath>

#include "core/hash/bStringHash.h"
#include "core/math/bVector.h"
#include "world/TrackPositionMarkers.h"

// Links cinematic moments to places in the world. A scene's hash is looked up for its moment type,
// the type indexes a table of marker names, and the markers of that name are scored by distance
// and turn to find the best one.
CAnimCandidateData* TheAnimCandidateData = nullptr;

namespace {
// The position in this table is the moment type, so the order must not change: type 1 is
// BustedMarker, type 29 BuildingCollapseMoment.
const char* const MarkerNameList[kNumMomentMarkerTypes] = {
    "CameraCutMoment",  "BustedMarker",       "GarageMarker",     "TollboothMarker",    "ScaffoldingMoment",
    "GasStationMoment", "CraneMoment",        "WaterTowerMoment", "CorporateMoment",    "ChickenMoment",
    "MotelMoment",      "TireShopMoment",     "HWSignMoment",     "DonutShopMoment",    "PawnShopMoment",
    "CasinoMoment",     "StartfishMoment",    "SharkBaitMoment",  "ArtsCinemaMoment",   "ConventionCentreMoment",
    "ShadyAcresMoment", "PopcornMoment",      "IcecreamMoment",   "TruckStopMoment",    "ObeliskMoment",
    "RadioTowerMoment", "SailBoatMoment",     "GasCanistersMoment", "CarWallMoment",    "BuildingCollapseMoment",
};
}  // namespace

int CAnimCandidateData::GetSceneMomentMarkerType(unsigned int sceneHash)
{
    // A count above 64 is cut off at the array's size.
    for (u32 i = 0; i < mMomentAnimCount && i < ANIM_CANDIDATES_MAX_MOMENTS; ++i)
        if (mMomentAnim[i].mSceneHash == sceneHash) return static_cast<int>(mMomentAnim[i].mMomentType);
    return -1;
}

const char* CAnimCandidateData::GetMomentMarkerName(int type)
{
    return type >= 0 && type < kNumMomentMarkerTypes ? MarkerNameList[type] : "";
}

TrackPositionMarker* CAnimCandidateData::GetClosestMarker(unsigned int sceneHash, bVector3& position, int* index,
                                                          float* score, unsigned short angle)
{
    const int type = GetSceneMomentMarkerType(sceneHash);
    if (type == -1) return nullptr;
    const char* name = GetMomentMarkerName(type);
    if (name[0] == '\0') return nullptr;
    TrackPositionMarker* best = nullptr;
    float bestScore = 0.0f;
    int bestIndex = 0;
    // Markers are numbered from 0 and their count is not known here; the first null ends the
    // search.
    for (int i = 0;; ++i) {
        TrackPositionMarker* marker = GetTrackPositionMarker(name, i);
        if (!marker) break;
        // Sixteen-bit subtraction wraps at a full turn, so the smaller difference is the short way
        // round: marker 1000 against angle 65000 gives 1536, not 64000.
        const unsigned short forward = static_cast<unsigned short>(marker->Angle - angle);
        const unsigned short back = static_cast<unsigned short>(angle - marker->Angle);
        const float turn = static_cast<float>(forward < back ? forward : back) / 65536.0f;
        const float dx = marker->Position.x - position.x, dy = marker->Position.y - position.y,
                    dz = marker->Position.z - position.z;
        // Facing the opposite way costs 12.5, as much as 12.5 units of distance.
        const float s = 25.0f * turn + std::sqrt(dx * dx + dy * dy + dz * dz);
        // On a tie the earlier marker stays.
        if (best && s >= bestScore) continue;
        best = marker;
        bestScore = s;
        bestIndex = i;
    }
    if (best) {
        if (index) *index = bestIndex;
        if (score) *score = bestScore;
    }
    return best;
}
