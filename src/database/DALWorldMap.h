// The data interface of the world map: the world-map screens, the HUD and the
// career's trigger icons walk the career's tracks with a handle of their own
// and ask values of the track it stands on, or of a race named by its hash.
// Only the race-type keys (9022, 9023) go through the layer's ordinary calls;
// every other id is asked through the handle operations of the one instance.
#pragma once

#include "database/DALInterface.h"
#include "gameplay/GCareerElements.h"

class GRaceParameters;

// A caller's place in a walk of the career's tracks; a new handle stands on none.
class DALWorldMapHandle {
public:
    DALWorldMapHandle() = default;
    virtual ~DALWorldMapHandle() = default;

    GCareerElementSet<GCareerTrack>* mPtrTrackSet = nullptr;
    GCareerTrack* mPtrTrack = nullptr;
    GCareerElementIterator<GCareerTrack> mTrackIterator;
};

// One race type's keys on the world map.
struct WorldMapRaceIconInfo {
    int mRaceType;
    int mFEType;
    const char* mIconName;  // keeps its %d for the caller
    int mNameKey;
    int mModeIconKey;
};

class DALWorldMap : public DALInterface {
public:
    static constexpr int kNumRaceTypes = 10;
    static const WorldMapRaceIconInfo sWorldMapRaceIconInfo[kNumRaceTypes];

    explicit DALWorldMap(int interfaceIndex);
    ~DALWorldMap() override;
    DALWorldMap(const DALWorldMap&) = delete;
    DALWorldMap& operator=(const DALWorldMap&) = delete;

    // The instance the layer made; null (reported) before then.
    static DALWorldMap* Get();

    // ---- walking ----
    // Unless keepSet, the walk takes the career's track set anew.
    bool GetFirstTrack(DALWorldMapHandle& handle, bool keepSet);
    bool GetNextTrack(DALWorldMapHandle& handle);
    bool GetTrack(DALWorldMapHandle& handle, unsigned long key);
    bool GetTrackFromGRaceParameterKey(DALWorldMapHandle& handle, unsigned long key);
    bool GetTrackFromKey(DALWorldMapHandle& handle, unsigned long key);
    static bool IsOwned(unsigned int hash);
    static bool IsDominated(unsigned int hash);

    // ---- values: of race h, or with h = 0 of the handle's track ----
    bool GetBool(DALWorldMapHandle& handle, int id, bool& out, int h);
    bool GetBool(int id, bool& out);
    bool GetInt(DALWorldMapHandle& handle, int id, int& out, int h);
    bool GetFloat(DALWorldMapHandle& handle, int id, float& out, int h);
    bool GetAttribKey(DALWorldMapHandle& handle, int id, unsigned long& out, int h);
    bool GetString(DALWorldMapHandle& handle, int id, char* buffer, int bufferSize, int h);

    // ---- the layer's slots: only 9022 and 9023 ----
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool GetFloat(int, float&, int = -1, int = -1, int = -1) override { return KeepsState(); }
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return KeepsState(); }
    bool SetInt(int, int, int = -1, int = -1, int = -1) override { return KeepsState(); }
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return KeepsState(); }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return KeepsState(); }
    bool GetString(int, char*, int, int = -1, int = -1, int = -1) override { return KeepsState(); }
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return KeepsState(); }

private:
    static bool KeepsState();
    // The race of a call; null when there is none.
    static GRaceParameters* RaceOf(DALWorldMapHandle& handle, unsigned int h);
    // Whether the handle stands on a track (a caller's error when not).
    static bool NeedsTrack(const DALWorldMapHandle& handle);
    // The race's type when it is a type of the table, else -1.
    static int TableType(DALWorldMapHandle& handle, unsigned int h);
    bool GetIsTrackLocked(DALWorldMapHandle& handle, unsigned int h);
    bool GetTrackRecord(char* buffer, int bufferSize, const GRaceParameters& race);
    static bool GetActiveTriggerKey(unsigned long& out);

    static inline DALWorldMap* sInstance = nullptr;
};
