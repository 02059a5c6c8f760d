// The cinematic candidates: per-track choices of race start and end scenes
// and the moment scenes with the kind of world marker each plays at.
#pragma once

#include <cstddef>

#include "core/CoreTypes.h"

struct bVector3;
struct TrackPositionMarker;

#define ANIM_CANDIDATES_MAX_RACE_STARTS 8
#define ANIM_CANDIDATES_MAX_RACE_ENDS 8
#define ANIM_CANDIDATES_MAX_ONLINE_RACE_STARTS 8
#define ANIM_CANDIDATES_MAX_TRACK_RACE_ANIM_ENABLE_MASKS 120
#define ANIM_CANDIDATES_MAX_MOMENTS 64

struct CRaceStartAnimCandidate {
    u32 mSceneHash;
    u8 mCameraTrack;
    u8 mFlags;
    u8 mMinimumNumberOfCars;
    u8 mMaximumNumberOfCars;
    u8 mCarConfig;
    u8 mPad2;
    u8 mPad3;
    u8 mPad4;
};
static_assert(sizeof(CRaceStartAnimCandidate) == 12);

struct CRaceEndAnimCandidate {
    u32 mSceneHash;
    u8 mCameraTrack;
    u8 mFlags;
    u8 mWinnerCarNumber;
    u8 mLoserCarNumber;
};
static_assert(sizeof(CRaceEndAnimCandidate) == 8);

// An online race start: a race-start candidate with a camera track per car.
struct COnlineRaceStartAnimCandidate {
    CRaceStartAnimCandidate mStart;
    u8 mPerCarCameraTracks[8];
};
static_assert(sizeof(COnlineRaceStartAnimCandidate) == 20);

struct CTrackRaceAnimEnableMask {
    u16 mTrackNum;
    u16 mOnlineRaceStartAnimEnable;
    u32 mRaceStartAnimEnable1;
    u16 mRaceStartAnimEnable2;
    u16 mRaceEndAnimEnable;
};
static_assert(sizeof(CTrackRaceAnimEnableMask) == 12);

struct CMomentAnim {
    u32 mSceneHash;
    u32 mMomentType;
};
static_assert(sizeof(CMomentAnim) == 8);

// Moment types 0 to 29 name the markers their scenes play at.
constexpr int kNumMomentMarkerTypes = 30;

class CAnimCandidateData {
public:
    // The moment type of the first listed moment with the hash, or -1.
    int GetSceneMomentMarkerType(unsigned int sceneHash);
    // The marker name of a moment type; "" outside 0 to 29.
    const char* GetMomentMarkerName(int type);
    // The marker of the scene's moment type that best fits the position and
    // 16-bit angle (lowest 25 x angle turn + distance); its ordinal among the
    // markers of its name and its score when asked. Null when none.
    TrackPositionMarker* GetClosestMarker(unsigned int sceneHash, bVector3& position, int* index, float* score,
                                          unsigned short angle);

    u32 mRaceStartAnimCandidateCount;
    u32 mRaceEndAnimCandidateCount;
    u32 mOnlineRaceStartAnimCandidateCount;
    u32 mForwardTrackRaceAnimEnableMaskCount;
    u32 mReverseTrackRaceAnimEnableMaskCount;
    u32 mMomentAnimCount;
    CRaceStartAnimCandidate mRaceStartAnimCandidates[ANIM_CANDIDATES_MAX_RACE_STARTS];
    CRaceEndAnimCandidate mRaceEndAnimCandidates[ANIM_CANDIDATES_MAX_RACE_ENDS];
    COnlineRaceStartAnimCandidate mOnlineRaceStartAnimCandidates[ANIM_CANDIDATES_MAX_ONLINE_RACE_STARTS];
    CTrackRaceAnimEnableMask mForwardTrackRaceAnimEnableMasks[ANIM_CANDIDATES_MAX_TRACK_RACE_ANIM_ENABLE_MASKS];
    CTrackRaceAnimEnableMask mReverseTrackRaceAnimEnableMasks[ANIM_CANDIDATES_MAX_TRACK_RACE_ANIM_ENABLE_MASKS];
    CMomentAnim mMomentAnim[ANIM_CANDIDATES_MAX_MOMENTS];
};
static_assert(sizeof(CAnimCandidateData) == 3736);
static_assert(offsetof(CAnimCandidateData, mMomentAnim) == 3224);

// The loaded candidates, or null.
extern CAnimCandidateData* TheAnimCandidateData;
