// The binary save blocks (interim; see BinarySavables.h).
#include "database/BinarySavables.h"

#include <cstring>

#include "core/Korb.hpp"
#include "gameplay/GManager.h"
#include "gameplay/GSaveWords.h"
#include "gameplay/RaceDatabase.h"

unsigned char* RaceDataBinarySavableHelper::SaveData(unsigned char* buffer, unsigned char* end) const
{
    const GRaceDatabase& db = GRaceDatabase::Get();
    unsigned int n = static_cast<unsigned int>(db.mNumRaces);
    bAssertMsg(n <= MAX_RACE_DATA_ENTRIES, "nEntries <= MAX_RACE_DATA_ENTRIES");
    if (n > MAX_RACE_DATA_ENTRIES) n = MAX_RACE_DATA_ENTRIES;
    // Nothing is written past the buffer: a short buffer stops the save there.
    if (end - buffer < static_cast<long>(4 + n * sizeof(GRaceSaveInfo))) {
        bAssertMsg(false, "ERROR: Binary Memcard Savable Buffer not big enough!\n");
        return buffer;
    }
    PutSaveWord(buffer, n);
    std::memcpy(buffer + 4, db.mScores, n * sizeof(GRaceSaveInfo));
    return buffer + 4 + n * sizeof(GRaceSaveInfo);
}

unsigned char* RaceDataBinarySavableHelper::LoadData(unsigned char* buffer, unsigned char* end) const
{
    if (end - buffer < 4) {
        bAssertMsg(false, "ERROR: Reading off the end of the memcard buffer!\n");
        return buffer;
    }
    unsigned int n = GetSaveWord(buffer);
    bAssertMsg(n <= MAX_RACE_DATA_ENTRIES, "n <= MAX_RACE_DATA_ENTRIES");
    if (n > MAX_RACE_DATA_ENTRIES) n = MAX_RACE_DATA_ENTRIES;
    // A count that claims more records than the buffer holds is not read past it.
    if (end - buffer < static_cast<long>(4 + n * sizeof(GRaceSaveInfo))) {
        bAssertMsg(false, "ERROR: Reading off the end of the memcard buffer!\n");
        return buffer;
    }
    GRaceSaveInfo table[MAX_RACE_DATA_ENTRIES];
    std::memcpy(table, buffer + 4, n * sizeof(GRaceSaveInfo));
    GRaceDatabase::Get().LoadBestScores(table, n);
    return buffer + 4 + n * sizeof(GRaceSaveInfo);
}

unsigned char* GameplayBinarySavableHelper::SaveData(unsigned char* buffer, unsigned char* end) const
{
    bAssertMsg(end - buffer >= static_cast<long>(kSizeOfSaveData), "buffer + sizeOfData <= endOfBuffer");
    if (end - buffer < static_cast<long>(kSizeOfSaveData)) return buffer;
    GManagerBase::Get()->SerializeGameplayData(buffer, kSizeOfSaveData);
    return buffer + kSizeOfSaveData;
}

unsigned char* GameplayBinarySavableHelper::LoadData(unsigned char* buffer, unsigned char* end) const
{
    bAssertMsg(end - buffer >= static_cast<long>(kSizeOfSaveData), "buffer + sizeOfData <= endOfBuffer");
    if (end - buffer < static_cast<long>(kSizeOfSaveData)) return buffer;
    GManagerBase::Get()->DeserializeGameplayData(buffer, kSizeOfSaveData);
    return buffer + kSizeOfSaveData;
}
