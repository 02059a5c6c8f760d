// One race as the game sees it: a read-only view of its gameplay record plus,
// for the races of the race database, a compact index record that answers
// the common questions while the race's vault is not loaded.
#pragma once

#include "core/PackedDecimal.h"
#include "core/umath/UMathTypes.h"

namespace Attrib { namespace Gen { class gameplay; } }
class GActivity;
class GCharacter;
class GMarker;
class GTrafficMarker;
class GTrigger;
class GVault;

namespace GRace {
// Race types; the name a race record gives for its type picks one.
enum Type {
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
// In which mode a race is run.
enum Context {
    kRaceContext_QuickRace = 0,
    kRaceContext_TimeTrial = 1,
    kRaceContext_Career = 2,
    kRaceContext_Arcade = 3,
    kRaceContext_Count = 4,
};
enum Difficulty { kRaceDifficulty_Easy = 0, kRaceDifficulty_Medium = 1, kRaceDifficulty_Hard = 2 };
}  // namespace GRace
typedef GRace::Type GRaceType;

// The index record of a race of the race database.
struct GRaceIndexData {
    enum Flags : unsigned int {
        kFlag_AvailableQuickRace = 0x1,
        kFlag_LoopingRace = 0x100,
        kFlag_RankByPoints = 0x200,
        kFlag_RankByDistance = 0x400,
        kFlag_CopsEnabled = 0x800,
        kFlag_ScriptedCops = 0x1000,
        kFlag_SunsetRace = 0x2000,
        kFlag_NeverInQuickRace = 0x4000,
        kFlag_MiddayRace = 0x20000,
        kFlag_TutorialRace = 0x40000,
        kFlag_UsePresetRide = 0x200000,
    };

    unsigned int mKey;
    char mEventID[12];
    unsigned int mRaceHash;
    unsigned int mFlags;
    float mLength;
    short mLocalizationTag;
    FloatingPoint<short, 10, 3, 5, 11> mCash;
    unsigned char mNumLaps;
    unsigned char mNumRacers;
    signed char mCopDensity;
    signed char mRaceType;
    signed char mRequiredRaces;
    unsigned int mPlayer1CarTypeHash;
    unsigned int mPlayer2CarTypeHash;
    unsigned int mPlayer3CarTypeHash;
    unsigned int mPlayer4CarTypeHash;
    float mTrackRecord;
    float mTrackPosX;
    float mTrackPosY;
};

class GRaceParameters {
public:
    // Binds the race record of `key`; with an index record, fills it.
    GRaceParameters(unsigned long key, GRaceIndexData* index);
    virtual void GetCheckpointPosition(unsigned int index, UMath::Vector3& position) const;
    virtual void GetCheckpointDirection(unsigned int index, UMath::Vector3& direction) const;
    virtual ~GRaceParameters();
    GRaceParameters(const GRaceParameters&) = delete;
    GRaceParameters& operator=(const GRaceParameters&) = delete;

    void GenerateIndex(GRaceIndexData* index);
    // Loads the parent vault, then the race's own vault, when not loaded.
    void EnsureLoaded() const;
    void BlockUntilLoaded() { EnsureLoaded(); }
    void NotifyParentVaultUnloading();
    void NotifyParentVaultLoaded();

    Attrib::Gen::gameplay* GetGameplayObj() const { return mRaceRecord; }
    GVault* GetParentVault() const { return mParentVault; }
    GVault* GetChildVault() const { return mChildVault; }
    GActivity* GetActivity() const;

    // Answered by the index record when there is one, else by the record.
    unsigned int GetCollectionKey() const;
    float GetRaceLengthMeters() const;
    float GetCashValue() const;
    int GetLocalizationTag() const;
    int GetNumRaceLaps() const;
    int GetNumLaps() const { return GetNumRaceLaps(); }
    int GetNumRacers() const;
    const char* GetEventID() const;
    float GetTrackRecord() const;
    int GetRequiredRaces() const;
    // The race's event within its city on the world tour; loads the race's vault.
    int GetCareerEventIndex() const;
    // (x, y, 0) of the race on the map; true when x or y is not 0.
    bool GetTrackLocation(UMath::Vector3& location) const;

    // Answered by the index record when there is one, else by the loaded record.
    unsigned int GetEventHash() const;
    GRace::Type GetRaceType() const;
    // Cop level 0..3.
    int GetCopDensity() const;
    bool GetInitiallyUnlockedQuickRace() const;
    bool GetIsLoopingRace() const;
    bool GetRankPlayersByPoints() const;
    bool GetRankPlayersByDistance() const;
    bool GetCopsEnabled() const;
    bool GetScriptedCopsInRace() const;
    bool GetIsSunsetRace() const;
    bool GetNeverInQuickRace() const;
    bool GetIsMiddayRace() const;
    bool GetIsTutorialRace() const;
    bool GetUsePresetRide() const;

    // Answered by the record, its vaults loaded first.
    float GetTimeLimit() const;
    float GetTimeOfDay() const;
    int GetTrafficDensity() const;
    void GetIntroNISPosOffset(UMath::Vector3& offset) const;
    float GetIntroNISRotOffset() const;  // degrees
    bool GetNoPostRaceScreen() const;
    bool GetIsRollingStart() const;
    bool GetCheckpointsVisible() const;
    bool GetGrandPrix() const;
    float GetInitialPlayerSpeed() const;
    float GetPlayerCarPerformance() const;
    float GetStartTime() const;
    float GetStartPercent() const;
    // Where the world takeover puts the start of the race, and its lap length.
    float GetCTKDistanceOffset() const;
    float GetCTKLapDistance() const;
    float GetTargetBronze() const;
    float GetTargetSilver() const;
    float GetTargetGold() const;
    // The lap time of the best-lap star; 0 when the race has none.
    float GetTargetBestLapTime() const;
    // The style points of the star gauge; 0 when the race has none.
    int GetTargetStylePoints() const;
    const char* GetPlayer1CarType() const;
    const char* GetPlayer2CarType() const;
    const char* GetPlayer3CarType() const;
    const char* GetPlayer4CarType() const;
    // The car name of racer 1 to 4; null for any other racer.
    const char* GetPlayerCarType(int racer) const;
    // The car hash of racer 1 to 4 (the preset hash when the race uses preset
    // rides, else the vehicle key); -1 for any other racer.
    unsigned int GetPlayerCarTypeHash(int racer) const;
    const char* GetTrafficPattern() const;
    const char* GetRaceOverNISWin() const;
    const char* GetCountdownNIS() const;
    // Event id of the next race of the grand prix (may be empty).
    const char* GetGrandPrixNextEvent() const;
    int GetTrackNumber() const;
    // A sunset race sets the world to 0.9 of the day, a midday race to 0.
    void SetupTimeOfDay() const;
    bool GetIsAvailable(GRace::Context context) const;

    // Markers, characters and lists.
    GMarker* GetStartMarker() const;
    void GetStartPosition(UMath::Vector3& position) const;
    void GetStartDirection(UMath::Vector3& direction) const;
    void GetFinishPosition(UMath::Vector3& position) const;
    void GetFinishDirection(UMath::Vector3& direction) const;
    bool HasFinishLine() const;
    GTrigger* GetFinishTrigger() const;
    unsigned int GetNumCheckpoints() const;
    unsigned int GetNumShortcuts() const;
    int GetNumScriptedCars() const;
    int GetNumOpponents() const;
    unsigned int GetNumberOfTrafficSpawners() const;
    int GetNumSpeedTrapMarkers() const;
    bool GetSpeedTrapMarkerPosition(int index, UMath::Vector3& position) const;
    bool GetSpeedTrapMarkerDirection(int index, UMath::Vector3& direction) const;
    GCharacter* GetScriptedCar(unsigned int index) const;
    GCharacter* GetOpponentChar(unsigned int index) const;
    GTrafficMarker* GetTrafficMarker(unsigned int index) const;
    GMarker* GetShortcut(unsigned int index) const;
    int GetDisabledSelectionSetCount() const;
    int GetEnabledSelectionSetCount() const;
    const char* GetDisabledSelectionSetName(int index) const;
    const char* GetEnabledSelectionSetName(int index) const;
    unsigned int GetBarrierCount() const;
    // "BARRIER_SPLINE_<n>" for entry n (or -n); out is untouched past the end.
    void GetBarrierName(unsigned int index, char* out) const;
    bool GetBarrierIsFlipped(unsigned int index) const;

    // A marker record's place in game coordinates: its (x, y, z) becomes
    // (-y, z, x); its direction is +z turned about the vertical by -Rotation.
    static void GetMarkerPosition(unsigned int markerKey, UMath::Vector3& position);
    static void GetMarkerDirection(unsigned int markerKey, UMath::Vector3& direction);

    GRaceIndexData* mIndex;
    Attrib::Gen::gameplay* mRaceRecord;
    GVault* mParentVault;
    GVault* mChildVault;

protected:
    // The record, after its vaults are loaded (asserting that it exists).
    const Attrib::Gen::gameplay& Loaded() const;
    // The record for getters that read it without loading.
    const Attrib::Gen::gameplay& Record() const;
    static Attrib::Gen::gameplay* NewRecord(unsigned int key);
    static void DeleteRecord(Attrib::Gen::gameplay* record);
};
