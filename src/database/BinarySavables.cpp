// The binary save blocks (interim; see BinarySavables.h).
#include "database/BinarySavables.h"

#include <cstring>

#include "core/Korb.hpp"
#include "gameplay/GManager.h"
#include "gameplay/GSaveWords.h"
#include "gameplay/RaceDatabase.h"

unsigned char* RaceDataBinarySavableHelper::SaveData(unsigned char* buffer, unsigned char* end) const
{
    // Nothing is written past the buffer: a short buffer stops the save there.
    const unsigned int written =
        GRaceDatabase::Get().SaveScoreTable(buffer, static_cast<unsigned int>(end - buffer));
    bAssertMsg(written != 0, "ERROR: Binary Memcard Savable Buffer not big enough!\n");
    return buffer + written;
}

unsigned char* RaceDataBinarySavableHelper::LoadData(unsigned char* buffer, unsigned char* end) const
{
    // A damaged table (a count above the limit or past the buffer) is
    // refused with a message and nothing is read.
    return buffer + GRaceDatabase::Get().LoadScoreTable(buffer, static_cast<unsigned int>(end - buffer));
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
