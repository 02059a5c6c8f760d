// Replay camera categories: the driving situations the replay camera groups
// are named after, each with a score and a mirror rule over the followed car.
#pragma once

class CameraAnchor;
class KIVGroup;
class KIVTake;

typedef float (*KIVReplayScoreFunction)(const CameraAnchor* anchor);
typedef bool (*KIVReplayMirrorFunction)(const CameraAnchor* anchor);

struct KIVReplayCategory {
    KIVReplayCategory(const char* categoryName, const char* sceneName, KIVReplayScoreFunction score,
                      KIVReplayMirrorFunction mirror);

    const char* pCategoryName;
    unsigned int nCategoryHash;
    const char* pSceneName;
    unsigned int nSceneHash;
    KIVReplayScoreFunction ScoreFunction;
    KIVReplayMirrorFunction MirrorFunction;
};

namespace KIVReplayCategoryTable {
extern const KIVReplayCategory Table[6];
int GetNumElements();
unsigned int GetHash(int i);
}  // namespace KIVReplayCategoryTable

namespace KIVReplayScore {
float NosScore(const CameraAnchor* a);
float JumpScore(const CameraAnchor* a);
float SpeedScore(const CameraAnchor* a);
float CornerScore(const CameraAnchor* a);
float BurnoutScore(const CameraAnchor* a);
float PowerSlideScore(const CameraAnchor* a);
bool NosMirror(const CameraAnchor* a);
bool JumpMirror(const CameraAnchor* a);
bool SpeedMirror(const CameraAnchor* a);
bool CornerMirror(const CameraAnchor* a);
bool BurnoutMirror(const CameraAnchor* a);
bool PowerSlideMirror(const CameraAnchor* a);
}  // namespace KIVReplayScore

namespace KIVReplay {
extern int RecentlyUsedTakes[3];
extern int nRecentlyUsedIndex;
void ClearRecentlyUsed();
// Sets no camera: replays are not cut from these takes.
bool ChooseGoodCamera(KIVTake* take, KIVGroup* groups, int groupCount);
}  // namespace KIVReplay
