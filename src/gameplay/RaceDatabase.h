// The race database, the race-start parameters and the direct race starter,
// as the game flow uses them.
// Interim: races are a small table their owner (or a test) fills; a custom
// race is a copy in one of four slots.
#pragma once

class RaceParameters {
public:
    void InitWithDefaults()
    {
        TrackNumber = 0;
        NumPlayerCars = 0;
    }
    int TrackNumber = 0;
    int NumPlayerCars = 0;
};
extern RaceParameters TheRaceParameters;

#include "core/umath/UMathTypes.h"

class GActivity;
class GMarker;

enum GRaceType {
    kRaceType_None = -1,
    kRaceType_P2P = 0,
    kRaceType_Circuit = 1,
    kRaceType_Drag = 2,
    kRaceType_SpeedTrap = 3,
    kRaceType_Checkpoint = 4,
    kRaceType_TimedCircuit = 5,
    kRaceType_EliminationRace = 6,
    kRaceType_DriftChallenge = 7,
    kRaceType_TimeAttack = 8,
    kRaceType_TeamRace = 9,
    kRaceType_NumTypes = 10,
};

class GRaceParameters {
public:
    static constexpr int kMaxPlayerCars = 4;

    const char* GetEventID() const { return mEventID; }
    unsigned int GetEventHash() const { return mEventHash; }
    GActivity* GetActivity() const { return mActivity; }
    // The race's type from its type text; kRaceType_None when it names none.
    GRaceType GetRaceType() const;
    const char* GetCountdownNIS() const { return mCountdownNIS; }
    const UMath::Vector3& GetIntroNISPosOffset() const { return mIntroNISPosOffset; }
    float GetIntroNISRotOffset() const { return mIntroNISRotOffset; }  // degrees
    unsigned int GetRaceOverNISWin() const { return mRaceOverNISWin; }
    bool GetIsLoopingRace() const { return mLooping; }
    // The car name of racer 1 to 4, or null.
    const char* GetPlayerCarType(int racer) const;
    unsigned int GetPlayerCarTypeHash(int racer) const;
    bool GetUsePresetRide() const { return mUsePresetRide; }
    float GetPlayerCarPerformance() const { return mPlayerCarPerformance; }  // 0..1
    const UMath::Vector3& GetStartPosition() const { return mStartPosition; }
    const UMath::Vector3& GetStartDirection() const { return mStartDirection; }
    int GetTrackNumber() const { return mTrackNumber; }
    bool GetGrandPrix() const { return mGrandPrix; }
    // Event id of the next race of the grand prix (may be null or empty).
    const char* GetGrandPrixNextEvent() const { return mNextEvent; }
    // The race's shortcut markers (their position and direction find each
    // shortcut's road); a missing one is null.
    unsigned int GetNumShortcuts() const { return mNumShortcuts; }
    GMarker* GetShortcut(unsigned int i) const { return i < mNumShortcuts ? mShortcuts[i] : nullptr; }
    int GetNumLaps() const { return mNumLaps; }
    float GetTimeLimit() const { return mTimeLimit; }  // seconds, 0 for none
    // Where the world takeover puts the start of the race, and its lap length (0 or less: none).
    float GetCTKDistanceOffset() const { return mCTKDistanceOffset; }
    float GetCTKLapDistance() const { return mCTKLapDistance; }
    // The scenery selection sets the race switches on, by name. Interim: a
    // list its owner (or a test) fills until the race's gameplay data is read.
    int GetEnabledSelectionSetCount() const { return mNumEnabledSelectionSets; }
    const char* GetEnabledSelectionSetName(int i) const
    {
        return i >= 0 && i < mNumEnabledSelectionSets ? mEnabledSelectionSets[i] : nullptr;
    }

    // Interim: one-line getters the race status reads, until the race
    // parameters are read from the race's record.
    float GetStartTime() const { return mStartTime; }
    float GetStartPercent() const { return mStartPercent; }
    float GetInitialPlayerSpeed() const { return mInitialPlayerSpeed; }
    bool GetRankPlayersByPoints() const { return mRankPlayersByPoints; }
    bool GetIsTutorialRace() const { return mTutorialRace; }
    int GetNumOpponents() const { return mNumOpponentsInRace; }
    bool HasFinishLine() const { return mHasFinishLine; }
    void GetFinishPosition(UMath::Vector3& out) const { out = mFinishPosition; }
    void GetFinishDirection(UMath::Vector3& out) const { out = mFinishDirection; }
    int GetNumCheckpoints() const { return mNumCheckpoints; }
    void GetCheckpointPosition(unsigned int i, UMath::Vector3& out) const { out = mCheckpointPositions[i]; }
    void GetCheckpointDirection(unsigned int i, UMath::Vector3& out) const { out = mCheckpointDirections[i]; }
    float mStartTime = 0.0f;
    float mStartPercent = 0.0f;
    float mInitialPlayerSpeed = 0.0f;
    bool mRankPlayersByPoints = false;
    bool mTutorialRace = false;
    int mNumOpponentsInRace = 0;
    bool mHasFinishLine = false;
    UMath::Vector3 mFinishPosition = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 mFinishDirection = {0.0f, 0.0f, 1.0f};
    static constexpr int kMaxCheckpoints = 16;
    int mNumCheckpoints = 0;
    UMath::Vector3 mCheckpointPositions[kMaxCheckpoints] = {};
    UMath::Vector3 mCheckpointDirections[kMaxCheckpoints] = {};

    unsigned int mEventHash = 0;
    int mTrackNumber = 0;
    bool mGrandPrix = false;
    const char* mNextEvent = nullptr;
    const char* mEventID = nullptr;
    const char* mRaceTypeName = nullptr;  // the race's type text
    GActivity* mActivity = nullptr;
    const char* mCountdownNIS = nullptr;
    UMath::Vector3 mIntroNISPosOffset = {0.0f, 0.0f, 0.0f};
    float mIntroNISRotOffset = 0.0f;
    unsigned int mRaceOverNISWin = 0;
    bool mLooping = false;
    bool mUsePresetRide = false;
    float mPlayerCarPerformance = 0.0f;
    const char* mPlayerCarTypes[kMaxPlayerCars] = {};
    UMath::Vector3 mStartPosition = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 mStartDirection = {0.0f, 0.0f, 1.0f};
    GMarker* const* mShortcuts = nullptr;
    unsigned int mNumShortcuts = 0;
    int mNumLaps = 0;
    float mTimeLimit = 0.0f;
    float mCTKDistanceOffset = 0.0f;
    float mCTKLapDistance = 0.0f;
    static constexpr int kMaxSelectionSets = 8;
    const char* mEnabledSelectionSets[kMaxSelectionSets] = {};
    int mNumEnabledSelectionSets = 0;
};

namespace GRace {
enum Context { kRaceContext_QuickRace = 0, kRaceContext_TimeTrial = 1, kRaceContext_Career = 2, kRaceContext_Arcade = 3 };
enum Difficulty { kRaceDifficulty_Easy = 0, kRaceDifficulty_Medium = 1, kRaceDifficulty_Hard = 2 };
}  // namespace GRace

// A race copy whose settings the front end or the debug start changes.
class GRaceCustom : public GRaceParameters {
public:
    void SetNumLaps(int laps) { mNumLaps = laps; }
    void SetTrafficDensity(int density) { mTrafficDensity = density; }
    void SetNumOpponents(int opponents) { mNumOpponents = opponents; }
    void SetDifficulty(GRace::Difficulty difficulty) { mDifficulty = difficulty; }
    void SetCopsEnabled(bool enabled) { mCopsEnabled = enabled; }

    int mTrafficDensity = 0;
    int mNumOpponents = 0;
    int mDifficulty = GRace::kRaceDifficulty_Medium;
    bool mCopsEnabled = false;
    bool mNosEnabled = true;
};

// A race's saved best scores.
struct GRaceSaveInfo {
    unsigned int mRaceKey;
    unsigned int mFlags;
    unsigned int mBestResult;  // a float time, distance or speed, or a point count, by race type
    unsigned short mTopSpeed;  // value x 100
    unsigned short mAverageSpeed;  // value x 100
};
static_assert(sizeof(GRaceSaveInfo) == 16, "saved 16 bytes apiece");

class GRaceDatabase {
public:
    static constexpr int kMaxRaces = 8;
    static constexpr int kMaxCustomRaces = 4;

    static GRaceDatabase& Get();
    // Start-up: the race database's tables (nothing to read yet).
    static void Init();

    // The race with that event hash, or null.
    GRaceParameters* GetRaceFromHash(unsigned int eventHash);
    GRaceCustom* AllocCustomRace(GRaceParameters* race);
    void FreeCustomRace(GRaceCustom* race);
    void SetStartupRace(GRaceCustom* race, GRace::Context context);
    // The custom race to start, or null.
    GRaceCustom* GetStartupRace() const { return mStartupRace; }
    // The race run by that gameplay activity, or null.
    GRaceParameters* GetRaceFromActivity(GActivity* activity);

    // Interim: fills the race table; false when it is full.
    bool AddRace(const GRaceParameters& race);
    void Reset();

    // Each saved record replaces the score record of the same race; records
    // of races this database does not have are ignored.
    void LoadBestScores(const GRaceSaveInfo* scores, unsigned int count);

    GRaceParameters mRaces[kMaxRaces];
    // Interim: one score record per race of the table, set by the owner.
    GRaceSaveInfo mScores[kMaxRaces] = {};
    int mNumRaces = 0;
    GRaceCustom mCustom[kMaxCustomRaces];
    bool mCustomUsed[kMaxCustomRaces] = {};
    // The start-up race's event hash and context, as last set.
    unsigned int mStartupEventHash = 0;
    int mStartupContext = -1;
    GRaceCustom* mStartupRace = nullptr;
};

namespace RaceStarter {
// Starts a race straight from the direct-start switches: the race-start
// parameters take the switches' player count and track, and the game flow
// goes on to load the track (leaving the front end first when it is in it).
// Interim: only the player count and the track are filled; the starts are
// counted.
void StartSkipFERace();
extern int gNumSkipFEStarts;
}  // namespace RaceStarter
