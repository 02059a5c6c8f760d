// The race database: every race and race bin of the game, up to four custom
// races, the race queued to start, and the score table of one saved entry
// per race with its big-endian save forms.
#pragma once

#include "core/PackedDecimal.h"
#include "gameplay/GRaceBin.h"
#include "gameplay/GRaceCustom.h"
#include "gameplay/GRaceParameters.h"

namespace Attrib { class Class; }
class GActivity;
class GVault;

// A race's saved best scores (16 bytes saved, most significant byte first).
struct GRaceSaveInfo {
    unsigned int mRaceHash;  // 0: a free entry
    unsigned int mFlags;
    union {
        float mBestTime;
        float mBestDistance;
        float mBestSpeed;
        unsigned int mBestPoints;
    } mHighScores;
    FixedPoint<unsigned short, 10, 2> mTopSpeed;
    FixedPoint<unsigned short, 10, 2> mAverageSpeed;
};
static_assert(sizeof(GRaceSaveInfo) == 16, "saved 16 bytes apiece");

class GRaceDatabase {
public:
    enum ScoreFlags : unsigned int {
        kCompleted_ContextQuickRace = 0x1,
        kCompleted_ContextCareer_Placed = 0x2,
        kCompleted_ContextCareer_Owned = 0x4,
        kCompleted_ContextCareer_Dominated = 0x8,
        kCompleted_ContextAny = 0xf,
        kUnlocked_QuickRace = 0x10,
        kUnlocked_Career = 0x20,
        kNewly_Completed = 0x40,
        kOld = 0x80,
    };
    static constexpr unsigned int kMaxCustomRaces = 4;
    static constexpr unsigned int kMaxSavedScores = 300;
    static constexpr unsigned int kScoreEntryBytes = 16;
    // The saved score table at its largest: the count, then the entries.
    static constexpr unsigned int kMaxScoreTableBytes = 4 + kMaxSavedScores * kScoreEntryBytes;

    // Walks the gameplay class: bins, races, then the score table.
    GRaceDatabase();
    ~GRaceDatabase();
    GRaceDatabase(const GRaceDatabase&) = delete;
    GRaceDatabase& operator=(const GRaceDatabase&) = delete;

    static void Init();
    static GRaceDatabase& Get();
    static bool Exists() { return mObj != nullptr; }
    // Ends the singleton (the program's end and tests).
    static void Shutdown();
    static GRaceDatabase* mObj;

    void NotifyVaultLoaded(GVault* vault);
    void NotifyVaultUnloading(GVault* vault);

    // ---- races ----
    unsigned int GetRaceCount() const { return mRaceCountStatic + mRaceCountDynamic; }
    unsigned int GetStaticRaceCount() const { return mRaceCountStatic; }
    GRaceParameters* GetRaceParameters(unsigned int index);
    GRaceParameters* GetRaceFromHash(unsigned int hash);
    GRaceParameters* GetRaceFromKey(unsigned long key);
    // The race whose event id is `name` (null for none, or a null or empty name).
    GRaceParameters* GetRaceFromName(const char* name);
    GRaceParameters* GetRaceFromActivity(GActivity* activity);
    bool IsRaceExcluded(unsigned int hash) { return GetRaceFromHash(hash) == nullptr; }
    bool GetLocationForMap(unsigned int hash, UMath::Vector3& position);
    float GetDefaultScore(unsigned int hash);

    // ---- bins ----
    unsigned int GetBinCount() const { return mBinCount; }
    GRaceBin* GetBin(unsigned int index);
    GRaceBin* GetBinNumber(int number);
    GRaceBin* GetBinFromName(const char* vaultName);
    void RefreshBinProgress();
    // The bins section of the gameplay save block: a u32 count, then per bin
    // its number, its data size and its data (u16 each). Returns the bytes
    // written.
    unsigned int SerializeBins(unsigned char* out) const;
    // The bytes SerializeBins writes now.
    unsigned int GetSerializedBinsSize() const { return 4 + mBinCount * (4 + GRaceBin::kSerializedBytes); }
    // Reads at most `size` bytes; returns the bytes read, 0 for a section
    // that does not fit them (nothing is changed then).
    unsigned int DeserializeBins(const unsigned char* in, unsigned int size);
    // The bytes a bins section at `in` takes, 0 when it runs past `size`.
    static unsigned int MeasureBins(const unsigned char* in, unsigned int size);

    // ---- custom races ----
    GRaceCustom* AllocCustomRace(GRaceParameters* race);
    void FreeCustomRace(GRaceCustom* race);
    void DestroyCustomRace(GRaceCustom* race);
    void SetStartupRace(GRaceCustom* race, GRace::Context context);
    void ClearStartupRace();
    GRaceCustom* GetStartupRace() const { return mStartupRace; }
    GRace::Context GetStartupRaceContext() const { return mStartupRaceContext; }

    // ---- scores ----
    // The entry of a race of the database (claimed when it had none), or null.
    GRaceSaveInfo* GetScoreInfo(unsigned int hash);
    bool CheckRaceScoreFlags(unsigned int hash, ScoreFlags mask);
    bool IsCareerRaceUnlocked(unsigned int hash);
    bool IsQuickRaceUnlocked(unsigned int hash);
    void ClearNewlyCompleted(unsigned int hash);
    float GetBestTime(unsigned int hash);
    float GetBestSpeed(unsigned int hash);
    float GetBestDistance(unsigned int hash);
    unsigned int GetBestCheckPoints(unsigned int hash);
    // Stores the running race's winner's results; with setComplete, also
    // marks the race completed.
    void UpdateRaceScore(int setComplete, GRaceParameters* race);
    void ClearRaceScores();
    void LoadBestScores(const GRaceSaveInfo* saveInfo, unsigned int numEntries);
    // The score table as saved: a u32 count, then 16 bytes an entry. Returns
    // the bytes written, 0 when they do not fit in `size`.
    unsigned int SaveScoreTable(unsigned char* out, unsigned int size) const;
    // Returns the bytes read, or 0 (nothing changed) for a count above 300 or
    // a table longer than `size`.
    unsigned int LoadScoreTable(const unsigned char* in, unsigned int size);
    static void WriteScoreEntry(const GRaceSaveInfo& info, unsigned char* out);
    static GRaceSaveInfo ReadScoreEntry(const unsigned char* in);

    // The hash of the static races' index records, as the memory card keeps it.
    unsigned int ComputeVersion() const;

    unsigned int mRaceCountStatic;
    unsigned int mRaceCountDynamic;
    GRaceIndexData* mRaceIndex;
    GRaceParameters* mRaceParameters;
    GRaceCustom* mRaceCustom[kMaxCustomRaces];
    unsigned int mBinCount;
    GRaceBin* mBins;
    Attrib::Class* mGameplayClass;
    GRaceCustom* mStartupRace;
    GRace::Context mStartupRaceContext;
    unsigned int mNumInitialUnlocks;
    unsigned int* mInitialUnlockHash;
    GRaceSaveInfo* mRaceScoreInfo;
    bool mBinWasUnlocked;
    bool newTracksUnlocked;

private:
    void BuildBinList();
    void BuildRaceList();
    void BuildScoreList();
    bool IsRace(unsigned int key) const;
    bool IsBin(unsigned int key) const;
};
