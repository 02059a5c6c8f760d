// The running race: its racers, play mode, race parameters, clock and time
// limit, lengths and route distances, rankings and lap records, the AI
// racers' profiles and the music's take-over probability. AI, HUD, audio,
// cameras and scripts read it; one exists while gameplay runs.
#pragma once

#include <map>
#include <vector>

#include "core/com/UCOM.h"
#include "core/containers/FixedHashMap.h"
#include "gameplay/GRaceAIProfiles.h"
#include "gameplay/GEliminationRace.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GTeamRace.h"
#include "gameplay/GTimer.h"
#include "gameplay/RaceDatabase.h"
#include "sim/interfaces/IVehicleCache.h"

namespace Physics { namespace Info { struct Performance; } }

class AcidEffect;
class eModel;
class eView;
class GActivity;
class GIcon;
class GMarker;
class GRaceBin;
class GRuntimeInstance;
class GTrigger;
class IVehicle;
class ISimable;
class WorldModel;

enum eAdaptiveGainReason {
    kAdaptiveGain_FromRestart = 1,
    kAdaptiveGain_FromVehicleDestroyed = 2,
    kAdaptiveGain_FromRacerFinished = 4,
};

enum PlayMode { kPlayMode_Roaming = 0, kPlayMode_Racing = 1 };
using ePlayMode = PlayMode;

// Debug switch: a race that never runs out of time.
extern bool bRaceNeverFinish;
// Tuning switch: races may have traffic.
extern bool Tweak_TrafficAllowInRace;

class GRaceStatus : public UCOM::Object, public IVehicleCache {
public:
    static constexpr int kMaxRacers = 8;
    static constexpr int kMaxLaps = 12;
    static constexpr int kMaxCheckpoints = 16;
    static constexpr int kMaxSpeedTraps = 16;
    static constexpr int kMaxLocalPlayers = 4;
    static constexpr int kMaxRaceSegments = 18;
    static constexpr unsigned int kMaxShortcuts = 64;

    static inline GRaceStatus* fObj = nullptr;  // null outside gameplay

    static void Init();
    static void Shutdown();
    static GRaceStatus& Get() { return *fObj; }
    static bool Exists() { return fObj != nullptr; }

    GRaceStatus();
    ~GRaceStatus() override;

    void Update(float dt);

    // Race kinds; false without a race status or race parameters.
    static bool IsDragRace() { return RaceTypeIs(kRaceType_Drag); }
    static bool IsEliminationRace() { return RaceTypeIs(kRaceType_EliminationRace); }
    static bool IsTeamRace() { return RaceTypeIs(kRaceType_TeamRace); }
    static bool IsDriftChallenge() { return RaceTypeIs(kRaceType_DriftChallenge); }
    static bool IsLuaTimedCircuit() { return RaceTypeIs(kRaceType_TimedCircuit); }
    static bool IsTutorialRace();
    static bool IsCareerMode() { return fObj != nullptr && fObj->mRaceContext == GRace::kRaceContext_Career; }

    PlayMode GetPlayMode() const { return mPlayMode; }
    GRaceParameters* GetRaceParameters() const { return mRaceParms; }
    int GetNumRacers() const { return mRacerCount; }
    void SetRaceContext(GRace::Context context) { mRaceContext = context; }

    // Any record below kMaxRacers, used or not; null for a negative index.
    GRacerInfo* GetRacerInfo(int index);
    GRacerInfo* GetRacerInfo(ISimable* simable);
    int GetRacerIndex(ISimable* simable);
    GRacerInfo* GetRaceLeader();
    GRacerInfo* GetWinningPlayerInfo();
    // Null when r exceeds the racer count; on a shared ranking the lower index.
    GRacerInfo* GetRacerInfoAtRanking(int r);
    int GetNumHumanRacers() const;
    // Racers not yet finished (0 without a race status).
    static int GetNumStillRacing();
    bool IsStatsArbitrating() const { return mStatsArbitrating; }
    bool IsLoading() const { return IsAudioLoading() || IsModelsLoading(); }
    bool IsAudioLoading() const;
    bool IsModelsLoading() const;
    float GetPlayerDamageValue() const;
    void ResetDamage();
    GTeamRace* GetTeamRace();
    GEliminationRace* GetEliminationRace();
    // The damage a racer may take, scaled by the damage option.
    int GetDamageLimit() const;

    // Adaptive difficulty and catch-up data are asked for by the race flow,
    // but this game keeps none: both do nothing.
    void MakeCatchUpData() {}
    void UpdateAdaptiveDifficulty(eAdaptiveGainReason, ISimable*) {}

    // Script setters.
    void SetActivelyRacing(bool on) { mActivelyRacing = on; }
    void SetTaskTime(float t) { mTaskTime = t; }
    void SetHasBeenWon(bool won) { mHasBeenWon = won; }
    void SetDamageLimit(int limit) { mDamageLimit = limit; }
    void SetTrafficDensity(int density) { mTrafficDensity = density; }
    void SetInPostRaceFlow(bool on) { mInPostRaceFlow = on; }
    void NotifyScriptWhenLoaded() { mScriptWaitingForLoad = true; }
    // A script waits for the music's transition; only with interactive music.
    void SetWaitForMusicTransition();
    void SetMidNIS() { mQueueMidNIS = 1; }
    bool IsMidNISQueued() const { return mQueueMidNIS > 0; }
    void SetRaceActivity(GActivity* activity);

    // Play modes.
    void SetRacing(bool copsActLikeFreeRoam);
    void SetRoaming();

    // Race bins and barriers.
    void EnterBin(unsigned int bin);
    void EnableBinBarriers();
    void EnableBarriers(bool enable);
    void DisableBarriers();

    // The race's world objects, kept by their own managers.
    void InitPickUps();
    void AddFixedPickUpSpawner(GRuntimeInstance* pickUpMarker);
    // Also resets every racer car's arcade state.
    void ClearAllPickUps();
    void InitCurveTags();
    // Single curve tags come only in bins.
    void AddCurveTag(GRuntimeInstance*) {}
    // Every child of the bin is a curve-tag trigger.
    void AddCurveTagBin(GRuntimeInstance* bin);
    void ClearAllCurveTags();
    void InitAudioObjects();
    void AddAudioObject(GMarker* marker);
    void ClearAudioObjects();
    void InitWooshMarkers();
    void AddWooshTrigger(GTrigger* trigger);
    void ClearWooshTriggers();
    void InitTunnelTags();
    void AddTunnelTag(GTrigger* trigger);
    void ClearTunnelTags();
    // The world map shows no events or speed traps of the race.
    void AddAvailableEventToMap(GRuntimeInstance*, GRuntimeInstance*) {}
    void AddSpeedTrapToMap(GRuntimeInstance*) {}
    // The race's scripted cars, each at its spawn marker heading for its
    // target marker.
    void InitScriptedCars();
    void ClearScriptedCars();
    void ResetScriptedCars();

    // Markers over the other human players' cars (or team mates').
    struct PlayerIndicator {
        const GRacerInfo* racer = nullptr;
        unsigned char red = 0, green = 0, blue = 0, alpha = 0;
        UMath::Vector3 position = {0.0f, 0.0f, 0.0f};
    };
    // The indicators the view shows (at most kMaxRacers); the count.
    int GetPlayerIndicators(const eView* view, PlayerIndicator* out);
    void RenderPlayerIndicators(eView* view);

    // The race's checkpoints in order.
    void ClearCheckpoints();
    void AddCheckpoint(GTrigger* trigger);
    // The last index holding the trigger; -1 for none.
    int FindCheckpointIndex(const GTrigger* trigger) const;
    // The checkpoint the players head for next (may be null).
    GTrigger* GetNextCheckpoint() const { return mNextCheckpoint; }
    // The checkpoint the players head for next; its marker model stands over
    // it while the race shows its checkpoints. Anything but a trigger (null
    // included), or a race that hides them, takes the marker away.
    void SetNextCheckpointPos(GRuntimeInstance* trigger);
    static constexpr unsigned int kCheckpointModelHash = 0x738B1F9Bu;

    // Elimination and team races, drag set-up.
    void SetupTeamRace();
    void InitEliminationRace(float time);
    void ResetEliminationRace();
    void StartEliminationRaceCounter();
    void RestartEliminationRace();
    void SetCopPlayable(ISimable* simable);
    void SetupDragRaceEvent();

    // The finish line's flare, hidden until the leader nears the end of a lap.
    void UpdateFinishFlareVisibility();

    // Racer set-up: every player vehicle becomes a racer; the opponents come
    // from the race's characters.
    void InitRacers(GRuntimeInstance* startMarker);
    void AddPlayer(IVehicle* vehicle);
    void ClearRacers();
    // Null when the race already holds kMaxRacers racers.
    GRacerInfo* AddSimablePlayer(ISimable* simable);
    // An AI opponent's record, named by its character or at random.
    GRacerInfo* AddRacer(GCharacter* character);
    // Racer set-up: the race's opponents as racers, then the AI cars made
    // and placed on the grid of the start marker.
    void AddOpponents();
    void CreateOpponentVehicles(GRuntimeInstance& startMarker, int seed);
    // Up to count AI car keys into list, rated about performance; a car
    // class or tier of 0 takes any. False when none fits.
    static bool FindPerformanceCandidates(unsigned int* list, int count, const Physics::Info::Performance& performance,
                                          unsigned int carClass, int tier);
    void ResetRaceData();

    // Vehicle cache.
    const char* GetCacheName() const override { return "GRaceStatus"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* asker) const override;
    void OnRemovedVehicleCache(IVehicle*) override {}
    bool CanUnspawnRoamer(const IVehicle* vehicle) const;

    // Timing and time limits.
    void ResetMasterTimer();
    void StartMasterTimer();
    void StopMasterTimer() { mRaceMasterTimer.Stop(); }
    bool IsRaceTimeElapsing() const { return mRaceMasterTimer.IsRunning(); }
    float GetRaceTimeElapsed() const { return mRaceParms != nullptr ? mRaceMasterTimer.GetTime() : 0.0f; }
    bool GetIsTimeLimited() const;
    float GetRaceTimeRemaining() const;
    void AwardBonusTime(float seconds) { mBonusTime += seconds; }
    void DelayHideFlasher(int player, float delay);
    void UpdateHideFlasher(float dt);
    // Debug finishes: one racer through all checkpoints, the player in a
    // given place, or everybody level.
    void SkipToEndOfRaceForRacer(ISimable* simable, int racerIndex, float totalTime);
    void SkipToEndOfRaceInPlace(int place, float totalTime);
    void SkipToEndOfRaceTie();

    // Ranking and race progress.
    void CalculateRankings();
    bool UpdateLazyRankings(GRacerInfo** order, float margin);
    int GetLazyRacerRanking(GRacerInfo** order, const GRacerInfo* racer) const;
    void DetectPassing();
    // A player just passed by a close car gets a camera shake.
    void DetectOvertake();
    void CalculateCurrentBestHuman();
    int GetPlayerWon() const;
    void ComputeGrandPrixRankings();
    void ClearTimes();
    void SetLapTime(int lap, int racer, float time);
    float GetLapTime(int lap, int racer, bool cumulative) const;
    void SetCheckpointTime(int lap, int checkpoint, int racer, float time);
    int GetLapPosition(int lap, int racer, bool cumulative) const;
    float GetBestLapTime(int racer) const;
    float GetFinishTimeBehind(int racer) const;
    // The largest lap distance driven among the racers minus the racer's own:
    // metres with the metric units option, else feet.
    float GetFinishDistanceBehind(int racer) const;
    float GetRaceSpeedTrapSpeed(int racer, int trap) const { return mRacerInfo[racer].mSpeedTrapSpeed[trap]; }
    int GetRaceSpeedTrapPosition(int racer, int trap) const { return mRacerInfo[racer].mSpeedTrapPosition[trap]; }
    float GetBestSpeedTrapSpeed(int racer) const;
    float DATAtCheckpoint(int checkpoint, bool fromLastSegment) const;
    // Checkpoints of the race: from the race parameters.
    int GetCheckpointCount() const;
    void FinalizeRaceStats();
    void EndStopAll();

    // Race length and route distances.
    void DetermineRaceLength();
    // A stretch of a measured path: main road, or one shortcut.
    struct RaceLeg {
        static constexpr int kMaxSegments = 510;
        short Segments[kMaxSegments];
        unsigned char ShortcutNumber = 0xFF;  // 0xFF: main road
        int NumSegments = 0;
        int WhichNode = 0;       // the end of the first segment it leaves from
        float SegParam = 0.0f;   // the part of the first segment behind its start
        float Length = 0.0f;     // metres, shortcuts scaled
        short Roads[kMaxSegments];  // the roads the leg uses, each once
        int NumRoads = 0;
        void UseRoad(short road)
        {
            for (int i = 0; i < NumRoads; ++i)
                if (Roads[i] == road) return;
            if (NumRoads < kMaxSegments) Roads[NumRoads++] = road;
        }
    };
    // The race distance at every node of the leg, from startDistance at its
    // start, wrapped at lapLength when that is above 0.
    void SetPathDistanceAtNodes(const RaceLeg* leg, float startDistance, float lapLength);
    void SetNodeRaceDistance(unsigned short node, float distance) { mRaceDistanceMap[node] = distance; }
    bool GetNodeRaceDistance(unsigned short node, float* distance) const;
    void ResetRuntimeShortcutData();
    void ResolveRuntimeShortcutData();
    void LinkSideRoutes() {}
    void UpdateRevealedShortcuts();

    // AI profiles and the music's take-over probability.
    void InitRacerAIProfile(int racerIndex);
    void UpdateTakeOverProbability();
    // False while no take-over is likely (the outputs are left alone).
    bool GetTakeOverProbability(int& racerIdx, float& prob) const;

    // The catch-up settings of an AI racer's profile.
    using DCBLimit = DCBLimiterRecord;
    struct DCBProfile {
        static constexpr int kMaxLimits = 11;
        DCBLimit limits[kMaxLimits] = {};
        int numLimits = 0;
        float DCBMaxDistance = 0.0f;
        float DCBBehindScale = 0.0f;
        float DCBAheadScale = 0.0f;
    };
    // The catch-up profile of the simable's AI car; false without one.
    static bool GetDCBProfile(ISimable* simable, DCBProfile& profile);
    // The catch-up skill of a racer at percent of the race, given the best
    // human's and its own race distance.
    static float DCBSkill(const DCBProfile& profile, float percent, float humanDistance, float ownDistance);

    bool PrintSurfaceInfo = false;
    bool mDisplayNOSLevels = false;
    GRacerInfo mRacerInfo[kMaxRacers];
    GRacerInfo* mLazyRankingInfo[kMaxRacers];
    int mRacerCount = 0;
    int mCurrentBestHuman = -1;
    FixedHashMap<ISimable*, int, 70, 10> mRaceIndexLookup;
    bool mIsLoading = false;
    PlayMode mPlayMode = kPlayMode_Racing;
    GRace::Context mRaceContext = GRace::kRaceContext_Career;
    GRaceParameters* mRaceParms = nullptr;
    GRaceBin* mRaceBin = nullptr;
    GTimer mRaceMasterTimer;
    bool mCopsActLikeFreeRoam = false;
    float mBonusTime = 0.0f;
    float mTaskTime = 0.0f;
    bool mSuddenDeathMode = false;
    bool mTimeExpiredMsgSent = false;
    bool mActivelyRacing = false;
    int mLastSecondTickSent = 0;
    WorldModel* mCheckpointModel = nullptr;   // owned
    AcidEffect* mCheckpointEmitter = nullptr;  // owned
    bool mQueueBinChange = false;
    bool mScriptWaitingForLoad = false;
    bool mRefreshBinAfterRace = false;
    bool mWaitForMusicTransition = false;
    bool mPostRaceScreenShown = false;
    bool mInPostRaceFlow = false;
    std::vector<GTrigger*> mCheckpoints;
    GTrigger* mNextCheckpoint = nullptr;
    int mNumRaceSegments = 0;
    float mLapTimes[kMaxLaps][kMaxRacers] = {};
    float mCheckTimes[kMaxLaps][kMaxCheckpoints][kMaxRacers] = {};
    float mSegmentLengths[kMaxRaceSegments] = {};
    float fRaceLength = 0.0f;
    float fFirstLapLength = 0.0f;
    float fSubsequentLapLength = 0.0f;
    std::map<unsigned short, float> mRaceDistanceMap;
    unsigned char mRevealedShortcuts[kMaxShortcuts];
    short mSideRoutes[kMaxShortcuts];
    unsigned char mSlowcuts[kMaxShortcuts];
    int mShortcutPairs[kMaxShortcuts];
    unsigned char mShortcutsExitSegmentReachedByActivatedPathy[kMaxShortcuts];
    unsigned char mShortcutsExittedByActivatedPathy[kMaxShortcuts];
    int mIndexOfLastShortcutInRace = 255;
    float fAveragePercentComplete = 0.0f;
    int nSpeedTraps = 0;
    GTrigger* aSpeedTraps[kMaxSpeedTraps] = {};
    static constexpr int kMaxCriminalNames = 30;
    int iCriminalNameIndex[kMaxCriminalNames] = {};  // names already handed out to racers
    int iCriminalNamesUsed = 0;
    bool mVehicleCacheLocked = false;
    unsigned int mRaceRouteFlags = 0;
    int mTrafficDensity = 0;
    unsigned int mTrafficPattern = 0;
    bool mHasBeenWon = false;
    GTeamRace* mTeamRaceStatus = nullptr;
    GEliminationRace* mEliminationRace = nullptr;
    UMath::Vector3 mSavedEngagePos = {0.0f, 0.0f, 0.0f};
    unsigned int mFinishFlareState = 0;
    bool mRestartAllowed = true;
    int mDamageLimit = 0;
    bool mStatsArbitrating = false;
    GTimer mFreeRoamTimer;
    ISimable* mOldCar = nullptr;
    float mDelayHideFlasher[kMaxLocalPlayers] = {};
    bool mShouldHideFlasher[kMaxLocalPlayers] = {};
    int mNumFlashers[kMaxLocalPlayers] = {};
    bool bPause_Timer = false;
    bool mInitialisedSound = false;
    int mQueueMidNIS = 0;
    GIcon* mIcon = nullptr;  // freed through the gameplay manager
    // The take-over settings: lowest and highest speed advantage (mph) and
    // the largest gap (m).
    Attrib::Gen::interactive_music_settings mSettingskAttrib;
    int mTakeOverRacerIdx = -1;
    float mTakeOverProb = 0.0f;
    eModel* mPlayerIndicatorModel = nullptr;
    bool mIsRenderingPlayerIndicators = false;
    int mFinishLineSegmentIndex = -1;
    int mStartLineSegmentIndex = -1;

private:
    void InitModels();
    void ReleaseModels();
    void ReleaseCheckpointMarker();
    static bool RaceTypeIs(GRaceType type)
    {
        return fObj != nullptr && fObj->mRaceParms != nullptr && fObj->mRaceParms->GetRaceType() == type;
    }
    void UpdateRacing(float dt);
    void UpdateTimeExpiry();
    void UpdateLoadingAndMusic();
    void UpdateMidNIS();
    void PrintNOSLevels() const;
    void MarkRaceRoute(const UMath::Vector3& start, const UMath::Vector3& direction);
    void FindSpeedTraps();
    float DetermineRaceSegmentLength(const UMath::Vector3* points, const UMath::Vector3* dirs, int from, int to,
                                     float soFar, float lapLength);
};
