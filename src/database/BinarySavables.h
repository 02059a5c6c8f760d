// The binary blocks of the save: the race database's best scores and the
// gameplay manager's save block. Each writes at a buffer position and
// returns the position after what it wrote or read.
// Interim: plain helpers until the memory-card save system holds them.
#pragma once

struct GRaceSaveInfo;

class RaceDataBinarySavableHelper {
public:
    static constexpr unsigned int MAX_RACE_DATA_ENTRIES = 300;
    // The count, then that many 16-byte score records.
    static constexpr unsigned int kSizeOfSaveData = 4 + MAX_RACE_DATA_ENTRIES * 16;
    unsigned int GetSizeOfSaveData() const { return kSizeOfSaveData; }
    unsigned char* SaveData(unsigned char* buffer, unsigned char* end) const;
    unsigned char* LoadData(unsigned char* buffer, unsigned char* end) const;
};

class GameplayBinarySavableHelper {
public:
    static constexpr unsigned int kSizeOfSaveData = 65536;
    unsigned int GetSizeOfSaveData() const { return kSizeOfSaveData; }
    unsigned char* SaveData(unsigned char* buffer, unsigned char* end) const;
    unsigned char* LoadData(unsigned char* buffer, unsigned char* end) const;
};
