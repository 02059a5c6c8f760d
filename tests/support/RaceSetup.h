// Race parameters over a race record made for a test: the settings below
// (type, laps, time limit, switches, and start, checkpoint and finish
// markers at game positions) become a record when Bind() is called; the
// record and its parameters live until the next Bind() or the end of this.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "attrib/Database.h"
#include "gameplay/GRaceParameters.h"
#include "support/RaceRecords.h"

namespace RaceSetup {

class Race {
public:
    static constexpr int kMaxCheckpoints = 16;

    Race() = default;
    ~Race() { Release(); }
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    // A fresh record of the current settings and the race parameters over it.
    // A test's own database is made current again unless `keepRaceRecords`
    // (markers are looked up in the current database).
    GRaceParameters* Bind(bool keepRaceRecords = false)
    {
        Release();
        std::vector<RaceRecords::Record> records;
        if (mHasStart) records.push_back(Marker("m_start", mStartPosition, mStartDirection));
        for (int i = 0; i < mNumCheckpoints; ++i)
            records.push_back(Marker("m_check" + std::to_string(i), mCheckpointPositions[i], mCheckpointDirections[i]));
        if (mHasFinishLine) records.push_back(Marker("m_finish", mFinishPosition, mFinishDirection));
        for (size_t i = 0; i < mShortcuts.size(); ++i)
            records.push_back(Marker("m_cut" + std::to_string(i), mShortcuts[i], {0.0f, 0.0f, 1.0f}));
        const Race& s = *this;
        records.push_back(RaceRecords::Race("test_race", "test", mRaceTypeName, [&s](VaultWriter::CollectionBuilder& c) {
            RaceRecords::Int(c, "NumLaps", s.mNumLaps);
            RaceRecords::Bool(c, "IsLoopingRace", s.mLooping);
            RaceRecords::Bool(c, "RankPlayersByPoints", s.mRankPlayersByPoints);
            RaceRecords::Float(c, "TimeLimit", s.mTimeLimit);
            RaceRecords::Bool(c, "RollingStart", s.mRollingStart);
            RaceRecords::Bool(c, "TutorialRace", s.mTutorial);
            if (s.mHasStart) RaceRecords::Key(c, "racestart", "m_start");
            for (int i = 0; i < s.mNumCheckpoints; ++i)
                RaceRecords::Key(c, "Checkpoint", "m_check" + std::to_string(i), static_cast<unsigned int>(i));
            if (s.mHasFinishLine) RaceRecords::Key(c, "racefinish", "m_finish");
            for (size_t i = 0; i < s.mShortcuts.size(); ++i)
                RaceRecords::Key(c, "Shortcuts", "m_cut" + std::to_string(i), static_cast<unsigned int>(i));
            for (size_t i = 0; i < s.mOpponents.size(); ++i)
                RaceRecords::Key(c, "Opponents", s.mOpponents[i], static_cast<unsigned int>(i));
            if (!s.mReservedStockCar.empty()) RaceRecords::Text(c, "ReservedStockCar", s.mReservedStockCar);
            for (size_t i = 0; i < s.mSpeedTrapList.size(); ++i)
                RaceRecords::Key(c, "SpeedTrapList", s.mSpeedTrapList[i], static_cast<unsigned int>(i));
            if (s.mRaceFields) s.mRaceFields(c);
        }));
        records.insert(records.end(), mCharacters.begin(), mCharacters.end());
        Attrib::Database* other = Attrib::Database::sThis;
        mRecords = std::make_unique<RaceRecords::Database>(records, false);
        mParms = std::make_unique<GRaceParameters>(GameplayVault::Key("test_race"), nullptr);
        if (other != nullptr && !keepRaceRecords) mRecords->ShowOtherDatabase();
        return mParms.get();
    }
    GRaceParameters* Parms() const { return mParms.get(); }
    // Drops the record; before the test's own database goes.
    void Clear() { Release(); }

    std::string mRaceTypeName = "circuit";
    int mNumLaps = 0;
    bool mLooping = false;
    bool mRankPlayersByPoints = false;
    bool mRollingStart = false;
    bool mTutorial = false;
    float mTimeLimit = 0.0f;
    bool mHasStart = false;
    UMath::Vector3 mStartPosition = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 mStartDirection = {0.0f, 0.0f, 1.0f};
    int mNumCheckpoints = 0;
    UMath::Vector3 mCheckpointPositions[kMaxCheckpoints] = {};
    UMath::Vector3 mCheckpointDirections[kMaxCheckpoints] = {};
    bool mHasFinishLine = false;
    UMath::Vector3 mFinishPosition = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 mFinishDirection = {0.0f, 0.0f, 1.0f};
    // The race's shortcut markers "m_cut<i>" at these game positions.
    std::vector<UMath::Vector3> mShortcuts;
    // The race's opponents by character record name, and character records.
    std::vector<std::string> mOpponents;
    std::vector<RaceRecords::Record> mCharacters;
    // The stock car the race holds ready; none when empty.
    std::string mReservedStockCar;
    // The race's speed traps by record name, in order (a name may repeat).
    std::vector<std::string> mSpeedTrapList;
    // Further fields of the race record.
    RaceRecords::Fill mRaceFields;

private:
    // A marker record at game position p facing level direction d: records
    // keep (x, y, z) for the game's (-y, z, x) and a heading in degrees.
    static RaceRecords::Record Marker(const std::string& name, const UMath::Vector3& p, const UMath::Vector3& d)
    {
        return {name, "marker", [p, d](VaultWriter::CollectionBuilder& c) {
                    RaceRecords::Vector3(c, "Position", p.z, -p.x, p.y);
                    RaceRecords::Float(c, "Rotation", std::atan2(-d.x, d.z) * 180.0f / 3.14159265f);
                }};
    }
    void Release()
    {
        mParms.reset();
        mRecords.reset();
    }

    std::unique_ptr<RaceRecords::Database> mRecords;
    std::unique_ptr<GRaceParameters> mParms;
};

}  // namespace RaceSetup
