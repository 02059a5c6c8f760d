// A race bin: a group of races streamed in together with their own vault,
// and the count of its races won.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "gameplay/GVault.h"

class GRaceBin {
public:
    struct BinStats {
        unsigned short mRacesWon;
    };

    explicit GRaceBin(unsigned int key);

    const Attrib::Gen::gameplay& GetGameplayObj() const { return mBinRecord; }
    GVault* GetChildVault() const { return mChildVault; }
    int GetBinNumber() const { return mBinRecord.BinIndex(); }
    unsigned int GetWorldRaceCount() const { return mBinRecord.Num_WorldRaces(); }
    // The event hash of world race `index`; 0 when the database lacks it.
    unsigned int GetWorldRaceHash(unsigned int index) const;
    const char* GetCup() const;
    const char* GetCity() const;
    void EnableBarriers();
    void DisableBarriers();
    // The bin's progress as saved; each returns the bytes written or read.
    static constexpr unsigned int kSerializedBytes = 2;
    unsigned int Serialize(unsigned char* out) const;
    unsigned int Deserialize(const unsigned char* in);
    // Counts the bin's races owned or dominated in the career.
    void RefreshProgress();
    // Marks `vault` as the vault of a race bin.
    static void SetRaceBinFlag(GVault* vault) { vault->AddFlag(GVault::kFlag_RaceBin); }

    Attrib::Gen::gameplay mBinRecord;
    GVault* mChildVault;
    BinStats mStats;
};
