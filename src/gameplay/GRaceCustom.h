// A custom race: an editable copy of a race that the front end, a script or
// a direct start tunes before starting it. Its record is a collection of its
// own whose parent is the race it copies, so every setting not changed reads
// through to that race.
#pragma once

#include "gameplay/GRaceParameters.h"

class GRaceCustom : public GRaceParameters {
public:
    explicit GRaceCustom(const GRaceParameters& base);
    ~GRaceCustom() override;

    void GetCheckpointPosition(unsigned int index, UMath::Vector3& position) const override;
    void GetCheckpointDirection(unsigned int index, UMath::Vector3& direction) const override;

    void SetNumLaps(int laps);
    // Clamped to 0..100.
    void SetTrafficDensity(int density);
    // Applied when the race's activity is made.
    void SetNumOpponents(int opponents) { mNumOpponents = static_cast<unsigned int>(opponents); }
    void SetDifficulty(GRace::Difficulty difficulty);
    void SetCatchUp(bool catchUp);
    void SetCopsEnabled(bool enabled);
    void SetForceHeatLevel(int level);
    // The race's activity, made once.
    GActivity* CreateRaceActivity();
    GActivity* GetRaceActivity() const { return mRaceActivity; }

    GActivity* mRaceActivity;
    unsigned int mNumOpponents;
    bool mFreedByOwner;
    bool mNosEnabled;
    int mHeatLevel;
    GRaceIndexData mCustomIndexData;

private:
    // Adds the attribute to the race's own collection and sets entry `index`.
    template <typename T>
    void SetAttribute(unsigned int key, const T& value, unsigned int index = 0);
};
