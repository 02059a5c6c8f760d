// The cinematic candidates (interim; see AnimCandidateData.h).
#include "anim/AnimCandidateData.h"

#include <cmath>

#include "core/math/bVector.h"

CAnimCandidateData TheAnimCandidateData;

CAnimCandidateMarker* CAnimCandidateData::GetClosestMarker(unsigned int sceneHash, bVector3& position, int* index,
                                                           float* distance, unsigned short)
{
    CAnimCandidateMarker* best = nullptr;
    float bestSquared = 0.0f;
    for (int i = 0; i < mNumMarkers; ++i) {
        if (mSceneHashes[i] != sceneHash) continue;
        const float dx = mMarkers[i].mPosition[0] - position.x;
        const float dy = mMarkers[i].mPosition[1] - position.y;
        const float dz = mMarkers[i].mPosition[2] - position.z;
        const float squared = dx * dx + dy * dy + dz * dz;
        if (best != nullptr && squared >= bestSquared) continue;
        best = &mMarkers[i];
        bestSquared = squared;
        if (index != nullptr) *index = i;
    }
    if (best != nullptr && distance != nullptr) *distance = std::sqrt(bestSquared);
    return best;
}

void CAnimCandidateData::AddMarker(unsigned int sceneHash, const CAnimCandidateMarker& marker)
{
    if (mNumMarkers == kMaxMarkers) return;
    mSceneHashes[mNumMarkers] = sceneHash;
    mMarkers[mNumMarkers++] = marker;
}

int CAnimCandidateData::GetSceneMomentMarkerType(unsigned int) { return -1; }

const char* CAnimCandidateData::GetMomentMarkerName(int) { return nullptr; }
