// Two ready-made binary savables: the race database's best scores and the
// gameplay manager's save block. Neither is registered, so save files carry
// no records of theirs.
#pragma once

#include "database/MemcardSavable.h"

class RaceDataBinarySavableHelper : public IBinaryMemcardSavable {
public:
    static constexpr unsigned int MAX_RACE_DATA_ENTRIES = 300;
    // The count, then that many 16-byte score records.
    static constexpr unsigned int kSizeOfSaveData = 4 + MAX_RACE_DATA_ENTRIES * 16;
    unsigned int GetSizeOfSaveData() override { return kSizeOfSaveData; }
    // Nothing is written or read while there is no race database.
    char* SaveData(char* buffer, char* endOfBuffer) override;
    char* LoadData(char* buffer, char* endOfBuffer) override;
    using IBinaryMemcardSavable::LoadData;
};

class GameplayBinarySavableHelper : public IBinaryMemcardSavable {
public:
    static constexpr unsigned int kSizeOfSaveData = 65536;
    unsigned int GetSizeOfSaveData() override { return kSizeOfSaveData; }
    char* SaveData(char* buffer, char* endOfBuffer) override;
    char* LoadData(char* buffer, char* endOfBuffer) override;
    using IBinaryMemcardSavable::LoadData;
};
