// Custom races: a copy whose record derives from the race it copies.
#include "gameplay/GRaceCustom.h"

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "gameplay/GActivity.h"
#include "gameplay/GObjectBlock.h"

// Builds a race that can be changed without touching the one it copies: the setters write to a
// record of its own. Laps and police are also kept in the object's own index data, so both places
// must change together. The opponent count and heat level are held as members too, and
// CreateRaceActivity brings them into the record before it builds the activity, so settings belong
// before that call. The activity is owned here and goes with the race.
GRaceCustom::GRaceCustom(const GRaceParameters& base)
    : GRaceParameters(base.GetCollectionKey(), nullptr), mRaceActivity(nullptr), mNumOpponents(0),
      mFreedByOwner(false), mNosEnabled(true), mHeatLevel(-1), mCustomIndexData{}
{
    // The copy's own collection reads through to the race it copies.
    mRaceRecord->Modify(mRaceRecord->GenerateUniqueKey("GRaceCustom"), 0);
    GenerateIndex(&mCustomIndexData);
    // The base was built without an index and now reads the one inside this object, so changes to
    // mCustomIndexData show at once. A plain member-by-member copy would still point into the old
    // object.
    mIndex = &mCustomIndexData;
    mNumOpponents = mRaceRecord->Num_Opponents();
    mHeatLevel = mRaceRecord->ForceHeatLevel();
}

GRaceCustom::~GRaceCustom()
{
    delete mRaceActivity;
    mRaceActivity = nullptr;
}

template <typename T>
void GRaceCustom::SetAttribute(unsigned int key, const T& value, unsigned int index)
{
    // The entry is added before it is fetched, so that there is one to write to; if it is still
    // not valid, the value is dropped.
    mRaceRecord->Add(key, 1);
    Attrib::Attribute attribute = mRaceRecord->Get(key);
    bAssert(attribute.IsValid());
    if (attribute.IsValid()) attribute.Set(index, value);
}

void GRaceCustom::GetCheckpointPosition(unsigned int index, UMath::Vector3& position) const
{
    EnsureLoaded();
    GRaceParameters::GetCheckpointPosition(index, position);
}

void GRaceCustom::GetCheckpointDirection(unsigned int index, UMath::Vector3& direction) const
{
    EnsureLoaded();
    GRaceParameters::GetCheckpointDirection(index, direction);
}

void GRaceCustom::SetNumLaps(int laps)
{
    // The index keeps the laps in one byte and the record a whole int, so the two agree only from
    // 0 to 255.
    mCustomIndexData.mNumLaps = static_cast<unsigned char>(laps);
    SetAttribute(Attrib::Hash::gameplay::key_NumLaps, laps);
}

void GRaceCustom::SetTrafficDensity(int density)
{
    // Held to 0 to 100: -5 is stored as 0 and 150 as 100.
    SetAttribute(Attrib::Hash::gameplay::key_TrafficLevel, density < 0 ? 0 : density > 100 ? 100 : density);
}

void GRaceCustom::SetDifficulty(GRace::Difficulty difficulty)
{
    // The level stays 0 for a difficulty that is none of the three below.
    int level = 0;
    switch (difficulty) {
    case GRace::kRaceDifficulty_Easy: level = 33; break;
    case GRace::kRaceDifficulty_Medium: level = 66; break;
    case GRace::kRaceDifficulty_Hard: level = 100; break;
    }
    SetAttribute(Attrib::Hash::gameplay::key_DifficultyLevel, level);
}

void GRaceCustom::SetCatchUp(bool catchUp) { SetAttribute(Attrib::Hash::gameplay::key_CatchUp, catchUp); }

void GRaceCustom::SetCopsEnabled(bool enabled)
{
    if (enabled)
        mCustomIndexData.mFlags |= GRaceIndexData::kFlag_CopsEnabled;
    else
        mCustomIndexData.mFlags &= ~GRaceIndexData::kFlag_CopsEnabled;
    SetAttribute(Attrib::Hash::gameplay::key_CopsInRace, enabled);
}

void GRaceCustom::SetForceHeatLevel(int level)
{
    mHeatLevel = level;
    SetAttribute(Attrib::Hash::gameplay::key_ForceHeatLevel, level);
}

GActivity* GRaceCustom::CreateRaceActivity()
{
    bAssertMsg(mRaceActivity == nullptr, "Custom race activity already exists");
    // A second call hands back the activity already made; settings changed in between are not
    // worked into it.
    if (mRaceActivity != nullptr) return mRaceActivity;
    EnsureLoaded();
    constexpr unsigned int kMaxOpponents = 8;
    const unsigned int count = mRaceRecord->Num_Opponents();
    // When the number asked for equals the record's own, the list of opponents is left as it is.
    if (count != mNumOpponents) {
        unsigned int keys[kMaxOpponents] = {};
        const unsigned int read = count < kMaxOpponents ? count : kMaxOpponents;
        for (unsigned int i = 0; i < read; ++i) keys[i] = mRaceRecord->Opponents(i).mCollectionKey;
        const unsigned int n = mNumOpponents < kMaxOpponents ? mNumOpponents : kMaxOpponents;
        mNumOpponents = n;
        // Too few opponents in the race: the ones it has come round again.
        if (read > 0)
            for (unsigned int i = read; i < n; ++i) keys[i] = keys[i % read];
        const unsigned int key = Attrib::Hash::gameplay::key_Opponents;
        mRaceRecord->Add(key, n);
        Attrib::Attribute opponents = mRaceRecord->Get(key);
        bAssert(opponents.IsValid());
        if (opponents.IsValid()) {
            for (unsigned int i = 0; i < n; ++i) {
                GCollectionKey opponent;
                opponent.mCollectionKey = keys[i];
                opponents.Set(i, opponent);
            }
        }
    }
    // The values -1 and 0 force nothing and leave the record as it stands.
    if (mHeatLevel != -1 && mHeatLevel != 0) SetForceHeatLevel(mHeatLevel);
    // Taken last, so the opponents and heat level are in the record before the activity is built
    // from its key; the connection buffer is sized from the same key.
    const unsigned int key = mRaceRecord->GetCollection();
    mRaceActivity = new (kMemCategory_Gameplay, "GActivity", 0) GActivity(key);
    mRaceActivity->AllocateConnectionBuffer(GObjectBlock::CalcNumConnections(key));
    return mRaceActivity;
}
