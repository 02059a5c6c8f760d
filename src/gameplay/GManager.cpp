// The gameplay manager (interim; see GManager.h).
#include "gameplay/GManager.h"

#include <cstring>

#include "database/DALManager.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GCareer.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/GSpeedTrap.h"
#include "gameplay/GVault.h"
#include "world/CTKManager.h"
#include "world/CustomWorld.h"

GManager& GManager::Get()
{
    static GManager manager;
    return manager;
}

void GManager::Init(const char* vaultPack)
{
    GManager& manager = Get();
    manager.mVaultPackFileName = vaultPack;
    // Interim: start-up goes on without gameplay vaults while the disc
    // carries no gameplay pack.
    if (VaultPackPresent(vaultPack)) manager.InitializeVaults();
    CustomWorld_AddKeyboardFunctions();
}

void GManager::Update(float dt)
{
    CallLog::Record("GManager::Update %g", static_cast<double>(dt));
    CTK::Manager::instance()->update();
    CustomWorld::Instance()->UpdateGame(dt);
}

GManagerBase* GManagerBase::Get() { return &GManager::Get(); }

GManagerBase::GManagerBase()
{
    AllocateInstanceMap();
    AllocateObjectStateStorage();
}

GManagerBase::~GManagerBase()
{
    GManagerBase::ReleaseStreamingBuffers();
    ReleasePackImage();
    ReleaseVaultTable();
    ReleaseObjectStateStorage();
    ReleaseInstanceMap();
}

bool GManager::IsSingleMultiplayerRace()
{
    int mode = 0;
    if (!gTheDALManager.GetInt(DALManager::kEventInterface, mode)) return false;
    return mode == 3 || mode == 7 || mode == 8;
}

void GManagerBase::CalculateVaultStorage(GVault& vault, unsigned long collectionKey, unsigned int paddedObjectSize)
{
    const unsigned int connections = 8u * GObjectBlock::CalcNumConnections(collectionKey);
    vault.mGameObjSize += ((connections + 15u) & ~15u) + paddedObjectSize;
    vault.mGameObjCount += 1;
}

namespace {
constexpr unsigned int kCareerDataLimit = 3072;
}

void GManagerBase::SerializeGameplayData(unsigned char* buffer, unsigned int size)
{
    std::memset(buffer, 0, size);
    unsigned char* cursor = buffer;
    unsigned int written = 0;
    GCareer::Get()->SerializeCareerData(cursor, buffer, size < kCareerDataLimit ? size : kCareerDataLimit, written);
}

void GManagerBase::DeserializeGameplayData(unsigned char* buffer, unsigned int size)
{
    unsigned char* cursor = buffer;
    GCareer::Get()->DeserializeCareerData(cursor, size < kCareerDataLimit ? size : kCareerDataLimit);
}

void* GManagerBase::AllocateResidentVaultStorage(unsigned int size)
{
    return operator new[](size, kMemCategory_Gameplay, "Gameplay resident objects", 0, 16, 0);
}

void* GManagerBase::AllocateVaultBuffer(unsigned int size)
{
    return operator new[](size, kMemCategory_Attrib, "Gameplay vault tracking array", 0);
}

void* GManagerBase::AllocateBuffer(unsigned int size, const char* name)
{
    return operator new[](size, kMemCategory_Attrib, name, 0);
}

void GManager::ReleaseSpeedTraps()
{
    mSpeedTraps = nullptr;
    mNumSpeedTraps = 0;
}

void GManager::ResetSpeedTraps()
{
    for (unsigned int i = 0; i < mNumSpeedTraps; ++i) mSpeedTraps[i].Init(mSpeedTraps[i].mSpeedTrapKey);
}

unsigned int GManager::SaveSpeedTraps(GSpeedTrap* dest) const
{
    for (unsigned int i = 0; i < mNumSpeedTraps; ++i) dest[i] = mSpeedTraps[i];
    return mNumSpeedTraps;
}

void GManager::LoadSpeedTraps(GSpeedTrap* src, unsigned int count)
{
    for (unsigned int s = 0; s < count; ++s) {
        for (unsigned int i = 0; i < mNumSpeedTraps; ++i) {
            if (mSpeedTraps[i].mSpeedTrapKey != src[s].mSpeedTrapKey) continue;
            mSpeedTraps[i] = src[s];
            break;
        }
    }
}
