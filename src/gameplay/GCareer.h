// The career singleton: the gameplay side of the career (stage, car class,
// event context, the career tracks, the play-once movies shown, the movie the
// front end plays next and the career vehicle) and the career data block it
// writes into every gameplay save. It also keeps the career vehicle from
// being taken by the police, the traffic or the race.
#pragma once

#include "core/com/UCOM.h"
#include "events/EventHandles.h"
#include "gameplay/GCareerElements.h"
#include "sim/interfaces/IVehicleCache.h"

class GRaceParameters;
class ISimable;
class IVehicle;
namespace Attrib { namespace Gen { class geoheatlevels; } }

enum RaceCarClass {
    kRaceCar_ClassNone = 0,
    kRaceCar_ClassExotic = 1,
    kRaceCar_ClassMuscle = 2,
    kRaceCar_ClassTuner = 3,
    kRaceCar_ClassCute_0 = 4,
    kRaceCar_ClassElectric_1 = 5,
    kRaceCar_ClassHeavy_2 = 6,
    kRaceCar_ClassPetrol_3 = 7,
    kRaceCar_NumClasses = 8,
};

enum EventContext {
    kEventContext_None = 0,
    kEventContext_TestDrive = 1,
    kEventContext_Tutorial = 2,
    kEventContext_RandomEncounter = 3,
    kEventContext_RaceWar = 4,
    kEventContext_Challenge = 5,
    kEventContext_StoryRace = 6,
};

enum ProgressionFlag {
    kProgressionContext_Normal = 0,
    kProgressionContext_StoryRace = 1,
};

// The movies that play only once, by key; only the first 32 have a bit in
// the career's mask.
constexpr int kNumPlayOnceMovies = 38;
extern unsigned int MoviePlayOnceHashRegister[kNumPlayOnceMovies];

class GCareer : public UCOM::Object, public IVehicleCache {
public:
    static constexpr unsigned char kCareerDataMagic = 189;
    // Non-zero switches career saving off: the block is neither written nor read.
    static float Tweak_DisableCareerDataSaving;

    // Makes the one career (there must be none yet) and resets it.
    static void Init();
    // The career, or null before Init.
    static GCareer* Get() { return mObj; }
    static GCareer* mObj;

    GCareer();
    ~GCareer() override;

    // A new career; the track set is kept.
    void ResetCareerData();
    // Writes the career block at the cursor (on a 16-byte boundary) and moves
    // the cursor past it; `written` is its size, which must stay below
    // `maxSize`. False, with nothing written, when it would not.
    bool SerializeCareerData(unsigned char*& cursor, unsigned char* base, unsigned int maxSize, unsigned int& written);
    // Resets the career, then reads a block written above. False when the
    // block does not start with the career magic (the cursor stays, the career
    // stays reset) or runs past `maxSize` bytes.
    bool DeserializeCareerData(unsigned char*& cursor, unsigned int maxSize);
    void PostLoadData() {}
    // The bytes SerializeCareerData writes now (0 while saving is switched off).
    unsigned int GetCareerDataSize() const;

    // The movie the front end plays next; null clears it. A name of 32
    // characters or more, or one that could leave the movie folder (a path
    // separator or ".."), is refused and the name left as it was.
    void SetPendingFEMovie(const char* movie);
    const char* GetPendingFEMovie() const { return mPendingFEMovie; }
    // True when the movie may play: not a play-once movie with a bit, or not
    // shown yet.
    bool CheckPlayOnceMovieRegister(const char* movie) const;
    void MarkMoviePlayed(const char* movie);

    // The career vehicle; a new one replaces (and kills) the old.
    void SetCareerVehicle(ISimable* car);
    ISimable* GetCareerVehicle() const;

    // The vehicle cache.
    const char* GetCacheName() const override { return "GCareer"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* asker) const override;
    void OnRemovedVehicleCache(IVehicle* vehicle) override;

    // Unlocks the race of every available career track for the career and,
    // unless it never runs as one, as a quick race.
    void ResolveQuickRaceUnlocks();
    // The unlocks above, then the engage icons refreshed to match.
    void ResolveTerritoryEvent();
    void RivalChallengeRejected(unsigned long crew, unsigned long track);
    // The career track of a race (taken as the race its event id names), or null.
    GCareerTrack* GetTrackByRaceParameter(GRaceParameters* race);

    // Whether the race's winner is a player's car.
    bool IsPlayerWinner() const;
    int GetOpponentVehicleTier(int) const { return 1; }
    void EnableCareerBarriers(bool enable) { (void)enable; }
    void DebugPrintCareerData() {}

    GCareerElementSet<GCareerTrack> mTracks;
    RaceCarClass mCarClass = kRaceCar_ClassTuner;
    int mCurrentEventContext = kEventContext_None;  // an EventContext
    GCareerTrack* mCachedTrack = nullptr;
    int mCurrentInstructionFlasher = 0;
    // The "default" heat levels, made again at every reset.
    Attrib::Gen::geoheatlevels* geoHeatLevelAttrib = nullptr;
    int mCurrentStage = 1;
    int mWonAttackRaces = 0;
    ProgressionFlag mProgressionFlag = kProgressionContext_Normal;
    unsigned int rivalChallengeTrack = 0;
    bool rivalChallengePending = false;
    unsigned int mCareerPendingAcitivy = 0;
    unsigned int mMoviePlayed = 0;
    HSIMABLE mCareerVehicle = nullptr;
    bool mShowCrewHireInPostBossFlow = false;
    char mPendingFEMovie[32] = {};
    float mCareerHeatTime = 0.0f;
};
