// The cinematic candidates: the world markers where moment scenes may play.
// Interim: no candidate data is loaded, so no marker is ever found.
#pragma once

struct bVector3;

// One place where a scene may play: a render-space position and a 16-bit angle.
struct CAnimCandidateMarker {
    float mPosition[3];
    unsigned short mAngle;
};

class CAnimCandidateData {
public:
    // The marker of the scene closest to the position; null when none.
    CAnimCandidateMarker* GetClosestMarker(unsigned int sceneHash, bVector3& position, int* index, float* distance,
                                           unsigned short angle);
    // The moment-marker type of a scene; -1 when it has none.
    int GetSceneMomentMarkerType(unsigned int sceneHash);
    // The name of a moment-marker type; null when none.
    const char* GetMomentMarkerName(int type);
};

extern CAnimCandidateData TheAnimCandidateData;
