// The cinematic candidates: the world markers where moment scenes may play.
// Interim: the candidate data loader is not built; markers are only those
// added to the interim's small table.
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

    // Interim: adds a moment marker of a scene; Clear forgets every marker.
    void AddMarker(unsigned int sceneHash, const CAnimCandidateMarker& marker);
    void Clear() { mNumMarkers = 0; }

    static constexpr int kMaxMarkers = 8;
    unsigned int mSceneHashes[kMaxMarkers] = {};
    CAnimCandidateMarker mMarkers[kMaxMarkers] = {};
    int mNumMarkers = 0;
};

extern CAnimCandidateData TheAnimCandidateData;
