// The running race the race data answer from: race parameters of a kind,
// with or without police, put in the race status while this lives (a race
// status is made when there is none), and its race context.
#pragma once

#include "gameplay/GRaceStatus.h"
#include "support/RaceSetup.h"

class RunningRace {
public:
    explicit RunningRace(const char* type = "circuit", bool cops = false, int laps = 2)
    {
        mRace.mRaceTypeName = type;
        mRace.mNumLaps = laps;
        mRace.mRaceFields = [cops](VaultWriter::CollectionBuilder& c) { RaceRecords::Bool(c, "CopsInRace", cops); };
        mRace.Bind();
        if (GRaceStatus::fObj == nullptr) {
            GRaceStatus::Init();
            mMadeStatus = GRaceStatus::fObj;
        }
        mStatus = GRaceStatus::fObj;
        mSaved = mStatus->mRaceParms;
        mStatus->mRaceParms = mRace.Parms();
    }
    ~RunningRace()
    {
        if (GRaceStatus::fObj != mStatus) return;  // the test ended the race itself
        if (mMadeStatus != nullptr)
            GRaceStatus::Shutdown();
        else
            mStatus->mRaceParms = mSaved;
    }
    RunningRace(const RunningRace&) = delete;
    RunningRace& operator=(const RunningRace&) = delete;

    void SetContext(GRace::Context context) { mStatus->mRaceContext = context; }
    GRaceParameters* Parms() const { return mRace.Parms(); }

private:
    RaceSetup::Race mRace;
    GRaceStatus* mStatus = nullptr;
    GRaceStatus* mMadeStatus = nullptr;
    GRaceParameters* mSaved = nullptr;
};
