// The dynamic music controller: turns the race (rankings, leads,
// overtakes, boosts, finishes, restarts) into one-frame signals for the
// music object, keeps a smoothed notion of the leader, and chooses the
// music track among the enabled ones without recent repeats.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "sound/sfxctl/SFXCTL.h"

class ISimable;

namespace zyl { namespace Audio {

enum eSoloRanking {
    eSoloRanking_First = 0,
    eSoloRanking_Second = 1,
    eSoloRanking_Third = 2,
    eSoloRanking_BelowThird = 3,
    eSoloRanking_Num = 4,
};

// Both true; nothing in the game changes them.
extern bool PlayDynamicMusic;
extern bool IsSinglePlayerMusicAllowed;

class SFXCTL_DynMusic : public SFXCTL {
public:
    static constexpr int kRankingBufferSize = 80;
    static constexpr int kTracksMemory = 10;

    SFXCTL_DynMusic();
    void InitSFX() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int) override { return -1; }
    void AttachController(SFXCTL*) override {}
    void SetupSFX(CSTATE_Base*) override {}
    void UpdateParams(float dt) override;
    void UpdateMixerOutputs() override;

    void Reset();
    void ResetSignals();

    int GetWinner() const;
    int GetFirstPlayerIndex() const;
    void SetFirstPlayerIndex(int index);
    int GetCarTypeByPlayerIndex(int index) const;
    // The racer a take-over of the lead is likely for, and how likely;
    // false without a race status or while none is likely.
    static bool GetMusicTakeOverProbability(int& racerIdx, float& prob);
    bool IsGameModeWithMusic() const;

    bool IsPlayerInFirst(ISimable* player) const;
    bool IsPlayerInSecond(ISimable* player) const;
    bool IsPlayerInThird(ISimable* player) const;
    bool IsPlayerBelowThird(ISimable* player) const;
    bool IsPassing(ISimable* player) const;

    // Track choice; the track statics live for the program's run.
    static const char* GetCurrentTrackSubDir();
    static void SwitchTrack();
    static int GetNextTrackId();
    static bool HasBeenRecentlyPlayed(int track);
    static void AddRecentlyPlayedTrack(int track);
    static int GetTracksMemorySize();
    static float GetTrackVolume();
    // Forgets the track history (a new program run; tests).
    static void ResetTrackChoice();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_DynMusic>(allocator); }

    bool mbRaceStartSig, mbRaceWonSig, mbNewCarLeadSig, mbTransitionSig, mbAllFinishedSig, mIsQuittingSig,
        mbAtLeastOneCarFarFromStart;
    bool mIsRacingState;
    bool mIsInFirstPosSig, mIsInSecondPosSig, mIsInThirdPosSig, mIsBelowThirdPosSig, mIsSoloRaceFinished,
        mIsBoostTriggeredSig, mIsFinishBoostSig, mIsRaceStartedSig, mIsStartPassingSig, mIsDonePassingSig;
    bool mIsPassing, mIsBoosting;
    float mPassingTime;
    eSoloRanking mCurrentSoloRanking;
    bool mIsNisFinished, mIsNisRunning, mIsStagingFinished, mIsStaging;
    int mPrevWinner, mPrevLeader;
    int mPlayerRankingBuffer[kRankingBufferSize];
    int mPlayerRankingBufferIdx;
    Attrib::Gen::interactive_music_settings mSettingsAttrib;

    static int mCurrentTrackId;
    static int mLastTracksUsed[kTracksMemory];
    static int mTrackIterator;

private:
    void UpdatePlayerAudioRanking();
    void SetupSignals();
    void SetupSoloSignals(float dt);
    void UpdateRestart();
    // Reads the racer's staging flag; its end marks staging finished.
    bool UpdateStaging(int racerIndex);
    float LeadGap() const;
};

}}  // namespace zyl::Audio
