// The race database, the race-start parameters and the direct race starter,
// as the game flow uses them.
// Interim: races are a small table their owner (or a test) fills; a custom
// race is a copy in one of four slots.
#pragma once

class RaceParameters {
public:
    void InitWithDefaults() { TrackNumber = 0; }
    int TrackNumber = 0;
};
extern RaceParameters TheRaceParameters;

class GRaceParameters {
public:
    unsigned int GetEventHash() const { return mEventHash; }
    int GetTrackNumber() const { return mTrackNumber; }
    bool GetGrandPrix() const { return mGrandPrix; }
    // Event id of the next race of the grand prix (may be null or empty).
    const char* GetGrandPrixNextEvent() const { return mNextEvent; }

    unsigned int mEventHash = 0;
    int mTrackNumber = 0;
    bool mGrandPrix = false;
    const char* mNextEvent = nullptr;
};

class GRaceCustom : public GRaceParameters {};

namespace GRace {
enum Context { kRaceContext_QuickRace = 0, kRaceContext_Career = 2 };
}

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

    // Interim: fills the race table; false when it is full.
    bool AddRace(const GRaceParameters& race);
    void Reset();

    GRaceParameters mRaces[kMaxRaces];
    int mNumRaces = 0;
    GRaceCustom mCustom[kMaxCustomRaces];
    bool mCustomUsed[kMaxCustomRaces] = {};
    // The start-up race's event hash and context, as last set.
    unsigned int mStartupEventHash = 0;
    int mStartupContext = -1;
};

namespace RaceStarter {
// Starts a race straight from the direct-start switches.
// Interim: counts the starts.
void StartSkipFERace();
extern int gNumSkipFEStarts;
}  // namespace RaceStarter
