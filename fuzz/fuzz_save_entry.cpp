// Fuzz target: save entries loaded by the memory-card manager. The input is
// the 84-byte header part and the body part of a profiles entry holding the
// car stable, its vinyls and two text savables; the body is signed again
// before the load (the signature alone would stop nearly every input). The
// manager holds car-stable version 7 and race-database version 9.
#include <cstring>

#include "FuzzSupport.h"
#include "core/crypto/DigitalSig.h"
#include "core/script/VeldScript.h"
#include "database/MemcardSavable.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "database/memcard/WiiMemcardManager.h"

namespace {

constexpr unsigned int kTextRoom = 4096;

class FuzzNumber : public IMemcardSavable {
public:
    char* SaveData(char* buffer, char* end) override { return WriteIntToBuffer(value, buffer, end); }
    void LoadData(VeldScript* script) override
    {
        while (script->IsAnotherArgument()) value += script->GetNextArgumentInt();
    }
    int value = 0;
};

class FuzzCard : public WiiMemcardManager {
public:
    unsigned int GetSaveSize(eSaveType type) override
    {
        return MemcardManager::GetSaveSize(type) + (type == SAVETYPE_PROFILES ? kTextRoom : 0);
    }
};

FEPlayerCarDB* gStable = nullptr;
FuzzNumber gFirst, gSecond;

void SetUp(const uint8_t*, size_t)
{
    MemcardManager::ClearSavables();
    gStable = new FEPlayerCarDB();
    gStable->IBinaryMemcardSavable::RegisterForSave("CarStable", SAVETYPE_PROFILES, 0);
    gStable->mVinylSavable.RegisterForSave("Vinyls", SAVETYPE_PROFILES, 0);
    gFirst.RegisterForSave("First", SAVETYPE_PROFILES, 0);
    gSecond.RegisterForSave("Second", SAVETYPE_PROFILES, 0);
}

void Run(const uint8_t* data, size_t size)
{
    FuzzCard card;
    card.mCarStableVersionNumber = 7;
    card.mRaceDBVersionNumber = 9;
    card.mOperationSaveType = SAVETYPE_PROFILES;
    card.CreateLoadBuffers();
    const unsigned int bodySize = card.GetSaveSize(SAVETYPE_PROFILES);
    const size_t header = size < 84 ? size : 84;
    std::memcpy(card.mpHeaderBuffer, data, header);
    const size_t body = size - header < bodySize ? size - header : bodySize;
    std::memcpy(card.mpSaveBuffer, data + header, body);
    DigitalSig sig;
    sig.Calculate(card.mpSaveBuffer + 16, static_cast<int>(bodySize - 16));
    std::memcpy(card.mpSaveBuffer, sig.mBytes, 16);
    card.LoadSaveData(SAVETYPE_PROFILES, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInit();
    return FuzzRun(SetUp, nullptr, 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
