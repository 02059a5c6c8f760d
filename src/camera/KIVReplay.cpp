// Replay camera categories and their scores.
#include "camera/KIVReplay.h"

#include <cmath>

#include "camera/CameraAnchor.h"
#include "core/hash/bStringHash.h"

// Binds each driving situation to a scoring function and a mirror rule over the followed car's
// anchor, and hashes its names on construction. KIVManager::Resolve turns the category hashes into
// replay camera groups. The scores share no state and depend only on the anchor they are given.
KIVReplayCategory::KIVReplayCategory(const char* categoryName, const char* sceneName, KIVReplayScoreFunction score,
                                     KIVReplayMirrorFunction mirror)
    : pCategoryName(categoryName), nCategoryHash(bStringHash(categoryName)), pSceneName(sceneName),
      nSceneHash(bStringHash(sceneName)), ScoreFunction(score), MirrorFunction(mirror)
{
}

namespace KIVReplayCategoryTable {

// Three categories share one scene name, so the scene hash cannot tell them apart; the category
// hash can.
const KIVReplayCategory Table[6] = {
    {"NOS", "ReplaySpeed", KIVReplayScore::NosScore, KIVReplayScore::NosMirror},
    {"Jump", "ReplaySpeed", KIVReplayScore::JumpScore, KIVReplayScore::JumpMirror},
    {"Speed", "ReplaySpeed", KIVReplayScore::SpeedScore, KIVReplayScore::SpeedMirror},
    {"Corner", "ReplayCorner", KIVReplayScore::CornerScore, KIVReplayScore::CornerMirror},
    {"Burnout", "ReplayBurnout", KIVReplayScore::BurnoutScore, KIVReplayScore::BurnoutMirror},
    {"PowerSlide", "ReplaySlide", KIVReplayScore::PowerSlideScore, KIVReplayScore::PowerSlideMirror},
};

int GetNumElements() { return 6; }
// The index is not checked and must lie in 0 to 5.
unsigned int GetHash(int i) { return Table[i].nCategoryHash; }

}  // namespace KIVReplayCategoryTable

namespace KIVReplayScore {

namespace {
float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
}  // namespace

// Runs upward from 0.5 while engaged: a value of 0.5 left scores 0.625.
float NosScore(const CameraAnchor* a) { return a->mIsNosEngaged ? 0.5f + 0.25f * a->mNosPercentageLeft : 0.0f; }
// Upside down in the air.
float JumpScore(const CameraAnchor* a) { return a->mGeomRot.v2.z < 0.0f ? 5.0f : 0.0f; }
float CornerScore(const CameraAnchor*) { return 0.0f; }

float SpeedScore(const CameraAnchor* a)
{
    if (a->mVelMag <= 10.0f) return 0.0f;
    // Half the top speed scores 0.3 + 0.35 = 0.65, and the top speed scores 1.
    return Clamp01(0.3f + 0.7f * a->mVelMag / a->mTopSpeed);
}

float BurnoutScore(const CameraAnchor* a)
{
    if (a->mVelMag < -10.0f || a->mVelMag > 20.0f) return 0.0f;
    // Slip counts from 10 and is full at 20, so 15 gives 0.5.
    const float s = Clamp01(0.1f * a->mForwardSlip - 1.0f);
    if (std::fabs(a->mVelMag) > 1.0f) return s;
    // A car almost at rest with high revs gets a bonus that lifts it above every other category,
    // even the jump's 5.
    return a->mRPM > 3000.0f ? s + 10.99999f : s;
}

float PowerSlideScore(const CameraAnchor* a)
{
    if (a->mVelMag <= 4.0f) return 0.0f;
    // A slip angle of 0.05 becomes 18, and (18 - 5) / 40 + 0.1 scores 0.425. Up to 5 the score is
    // 0; just above, it starts at 0.1.
    const float x = (360.0f * std::fabs(a->mSlipAngle) - 5.0f) / 40.0f;
    return x <= 0.0f ? 0.0f : Clamp01(x + 0.1f);
}

bool NosMirror(const CameraAnchor*) { return false; }
bool JumpMirror(const CameraAnchor*) { return false; }
bool SpeedMirror(const CameraAnchor*) { return false; }
bool CornerMirror(const CameraAnchor*) { return false; }
bool BurnoutMirror(const CameraAnchor*) { return false; }
bool PowerSlideMirror(const CameraAnchor* a) { return a->mSlipAngle < 0.0f; }

}  // namespace KIVReplayScore

namespace KIVReplay {

int RecentlyUsedTakes[3] = {0, 0, 0};
int nRecentlyUsedIndex = 0;

void ClearRecentlyUsed()
{
    for (int& t : RecentlyUsedTakes) t = 0;
    nRecentlyUsedIndex = 0;
}

bool ChooseGoodCamera(KIVTake*, KIVGroup*, int) { return false; }

}  // namespace KIVReplay
