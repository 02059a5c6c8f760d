// The cinematic candidates (interim; see AnimCandidateData.h).
#include "anim/AnimCandidateData.h"

CAnimCandidateData TheAnimCandidateData;

CAnimCandidateMarker* CAnimCandidateData::GetClosestMarker(unsigned int, bVector3&, int*, float*, unsigned short)
{
    return nullptr;
}

int CAnimCandidateData::GetSceneMomentMarkerType(unsigned int) { return -1; }

const char* CAnimCandidateData::GetMomentMarkerName(int) { return nullptr; }
