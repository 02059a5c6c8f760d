// The best-score and gameplay save blocks as binary savables.
#include "database/BinarySavableHelpers.h"

#include "core/Korb.hpp"
#include "gameplay/GManager.h"
#include "gameplay/RaceDatabase.h"

namespace {
unsigned char* BlockBytes(char* p) { return reinterpret_cast<unsigned char*>(p); }
unsigned int BlockRoom(const char* buffer, const char* end) { return end > buffer ? static_cast<unsigned int>(end - buffer) : 0; }
}  // namespace

char* RaceDataBinarySavableHelper::SaveData(char* buffer, char* endOfBuffer)
{
    if (!GRaceDatabase::Exists()) return buffer;
    // Nothing is written past the buffer: a short buffer stops the save there.
    const unsigned int written = GRaceDatabase::Get().SaveScoreTable(BlockBytes(buffer), BlockRoom(buffer, endOfBuffer));
    bAssertMsg(written != 0, "ERROR: Binary Memcard Savable Buffer not big enough!\n");
    return buffer + written;
}

char* RaceDataBinarySavableHelper::LoadData(char* buffer, char* endOfBuffer)
{
    if (!GRaceDatabase::Exists()) return buffer;
    // A damaged table (a count above the limit or past the buffer) is
    // refused with a message and nothing is read.
    return buffer + GRaceDatabase::Get().LoadScoreTable(BlockBytes(buffer), BlockRoom(buffer, endOfBuffer));
}

char* GameplayBinarySavableHelper::SaveData(char* buffer, char* endOfBuffer)
{
    bAssertMsg(BlockRoom(buffer, endOfBuffer) >= kSizeOfSaveData, "buffer + sizeOfData <= endOfBuffer");
    GManagerBase::Get()->SerializeGameplayData(BlockBytes(buffer), kSizeOfSaveData);
    return buffer + kSizeOfSaveData;
}

char* GameplayBinarySavableHelper::LoadData(char* buffer, char* endOfBuffer)
{
    bAssertMsg(BlockRoom(buffer, endOfBuffer) >= kSizeOfSaveData, "buffer + sizeOfData <= endOfBuffer");
    GManagerBase::Get()->DeserializeGameplayData(BlockBytes(buffer), kSizeOfSaveData);
    return buffer + kSizeOfSaveData;
}
