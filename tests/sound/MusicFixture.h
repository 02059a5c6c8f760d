// A small music database (the tuning, the drag-race switch and a playlist of
// two tracks), a race of up to eight racers laid out by ranking and
// distance, and a player car whose speed, boost and staging a test sets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "gameplay/GRaceStatus.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/GameFlowManager.h"
#include "sound/music/MusicTracksManager.h"
#include "sound/music/SFXCTL_DynMusic.h"
#include "support/TestSound.h"
#include "tests/sim/InterfaceStubs.h"

namespace musictest {

// The tests are worked out from these numbers: a lead must exceed 5 m, a pass needs a car within
// 10 m closed on at more than 5 mph, and the hold-off lasts 2 s. Track a leaves its volume out and
// track b halves it, to show the default beside a set value. The third track is there to be
// refused, so two are loaded.
inline const char* const kVault = R"({"vaults": [{"name": "db", "database": true,
  "classes": ["interactive_music_settings"],
  "collections": [
    {"class": "interactive_music_settings", "name": "probability_settings",
     "fields": {"LeadGap": 5.0, "FarFromStartDistance": 100.0, "PassingHoldOff": 2.0, "PassingDistance": 10.0,
                "PassingMinClosingRate": 5.0}},
    {"class": "interactive_music_settings", "key": "0xe156a99d", "fields": {"DragRaceMusic": true}},
    {"class": "interactive_music_settings", "key": "0x41b22371",
     "fields": {"Music_Tracks": [{"name": "a", "screenName": "A"}, {"name": "b", "screenName": "B", "volume": 0.5},
                                 {"name": "..", "screenName": "Out of the music directory"}]}}
  ]}]})";

// A racer's car: the simable, its vehicle (speed, staging) and its engine (boost).
struct Car : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle, Stubs::StubEngine {
    // The object base is listed first and so is constructed before the three stubs are handed a
    // pointer to it.
    explicit Car(bool player = false)
        : UCOM::Object(3), StubSimable(this), StubVehicle(this), StubEngine(this), mPlayer(player)
    {
    }
    bool IsPlayer() const override { return mPlayer; }
    float GetSpeed() const override { return mSpeed; }
    // A car here reports that it is not staging, whatever the test; tests set mIsStagingFinished
    // on the controller instead.
    int IsStaging() const override { return 0; }
    // Both boost queries come from mBottles, so they cannot disagree.
    bool IsPowerslideNOSEngaged() const override { return mBottles > 0; }
    int GetNumberOfPowerslideNOSEngaged() const override { return mBottles; }

    bool mPlayer;
    float mSpeed = 0.0f;
    int mBottles = 0;
};

class MusicTest : public ::testing::Test {
protected:
    // The vault is loaded first because the playlist and the settings are read from it. If an
    // assertion fails here the test body is skipped but TearDown still runs, which is why it
    // checks what exists.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(kVault, mPack, error)) << error;
        mDb = LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        MusicTracksManager::Get().Init();
        // The track choice is static and would otherwise carry over from the test before.
        zyl::Audio::SFXCTL_DynMusic::ResetTrackChoice();
        GRaceStatus::Init();
        mSavedFlow = TheGameFlowManager.CurrentGameFlowState;
        TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
        mSound->SetSndGameMode(SND_STREETRACE);
        mCtl.InitSFX();
    }
    void TearDown() override
    {
        TheGameFlowManager.CurrentGameFlowState = mSavedFlow;
        // A test may already have shut the race status down in order to unload the vault itself.
        if (GRaceStatus::fObj != nullptr) GRaceStatus::Shutdown();
        mCtl.mSettingsAttrib = Attrib::Gen::interactive_music_settings();  // the vault goes first
        MusicTracksManager::Get() = MusicTracksManager();
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }

    // Racers 0.. at the given rankings and distances; racer `player` drives the player's car.
    void Race(const std::vector<std::pair<int, float>>& rankingAndDistance, int player = 0)
    {
        GRaceStatus& race = GRaceStatus::Get();
        race.mRacerCount = static_cast<int>(rankingAndDistance.size());
        // Index, ranking, distance and car are the fields written; others, such as mFinishReason,
        // keep what was set before, and so do entries past the new count.
        for (int i = 0; i < race.mRacerCount; ++i) {
            GRacerInfo& r = race.mRacerInfo[i];
            r.mIndex = i;
            r.mRanking = rankingAndDistance[i].first;
            r.mRaceDistanceCompleted = rankingAndDistance[i].second;
            // Other cars are matched by racer index, so racer 1 drives mOthers[1], and the entry
            // at the player's own index goes unused.
            r.mIsimable = i == player ? static_cast<ISimable*>(&mPlayer) : &mOthers[i];
        }
    }
    GRacerInfo& Racer(int i) { return GRaceStatus::Get().mRacerInfo[i]; }

    TestSound mSound;
    // A member, so that the bytes last as long as the vault loaded from them.
    std::vector<unsigned char> mPack;
    Attrib::Vault* mDb = nullptr;
    GameFlowState mSavedFlow = GameFlowState();
    zyl::Audio::SFXCTL_DynMusic mCtl;
    Car mPlayer{true};
    Car mOthers[8];
};

}  // namespace musictest
