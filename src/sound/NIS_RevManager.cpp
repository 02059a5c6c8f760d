// Cinematic engine revving: rev tracks loaded per scene slot, scene cars
// matched to live car states, and the start and end messages.
#include "sound/NIS_RevManager.h"

#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "platform/PlenkPrint.h"
#include "platform/gamefile/bFile.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/PlainFileName.h"
#include "sound/Zub_CarState.h"

// Set by the constructor and cleared by the destructor, so it is null whenever no manager has
// registered itself.
NIS_RevManager* g_pNISRevMgr = nullptr;

bool CinematicWithOwnAudio()
{
    const INIS* nis = INIS::mInstance;
    return nis != nullptr && nis->IsPlaying() && nis->UseNISAudio();
}

NIS_RevManager::NIS_RevManager() { g_pNISRevMgr = this; }

NIS_RevManager::~NIS_RevManager()
{
    // Leaves the pointer alone if another manager has registered since.
    if (g_pNISRevMgr == this) g_pNISRevMgr = nullptr;
    for (int i = 0; i < NIS_MAX_REVVING_CARS; ++i) FreeSlot(i);
}

void NIS_RevManager::FreeSlot(int slot)
{
    sEngRevvingDataSet& set = mEngineDataSet[slot];
    // Cast back to bytes because LoadRevvingFile allocates the points as a byte array. An empty
    // slot holds null, which delete[] accepts.
    delete[] reinterpret_cast<unsigned char*>(set.DataPoints);
    set.DataPoints = nullptr;
    set.NumPoints = 0;
}

void NIS_RevManager::LoadRevvingFile(const char* name, int slot)
{
    // Cleared first, so every early return below leaves it false; only a load that reaches the end
    // sets it.
    IsInitialized = false;
    if (!IsPlainFileName(name)) {
        OSReport("NIS_RevManager: rev file name \"%s\" refused: it must not hold a path\n", name != nullptr ? name : "");
        return;
    }
    if (slot < 0 || slot >= NIS_MAX_REVVING_CARS) {
        OSReport("NIS_RevManager: rev file \"%s\" refused: car slot %d is not 0 to 7\n", name, slot);
        return;
    }
    char path[128];
    const int length = std::snprintf(path, sizeof path, "sound\\NISRevData\\%s.bin", name);
    if (length < 0 || length >= static_cast<int>(sizeof path)) {
        OSReport("NIS_RevManager: rev file name \"%s\" refused: too long\n", name);
        return;
    }
    if (bFileExists(path) == 0) return;
    bFile* file = bOpen(path, 0);
    if (file == nullptr) return;
    // The old track goes only once the new file is open, so a missing file leaves the slot's data
    // as it was.
    FreeSlot(slot);
    const int size = bFileSize(file);
    // An empty file allocates nothing and ends as a slot with null data and 0 points.
    unsigned char* data = size > 0 ? new (kMemCategory_Audio, path, 0, 64, 0) unsigned char[size] : nullptr;
    const int read = data != nullptr ? bRead(file, data, size) : 0;
    bClose(file);
    // A point is six four-byte values, 24 bytes. Leftover bytes are dropped: 100 bytes read make 4
    // points.
    const int points = (read / 4) / 6;
    // A byte other than 0 or 1 is no bool: read the flag as a byte.
    for (int i = 0; i < points; ++i) data[i * 24 + 12] = data[i * 24 + 12] != 0 ? 1 : 0;
    sEngRevvingDataSet& set = mEngineDataSet[slot];
    set.DataPoints = reinterpret_cast<sNISRevvingPoint*>(data);
    set.NumPoints = points;
    IsInitialized = true;
    mIsNewRevData[slot] = true;
}

// Sends one message per live car state, numbered from 0 in table order.
void NIS_RevManager::StartNISReving()
{
    int i = 0;
    for (Zub_CarState* car : Zub_CarState::_mTable) {
        MAIEngineRev(static_cast<unsigned int>(i), car, 0).Send(EventSys::Hash32("QRev"));
        ++i;
    }
}

void NIS_RevManager::CloseNIS()
{
    for (int i = 0; i < NIS_MAX_REVVING_CARS; ++i) FreeSlot(i);
    // Changes at each close, so a generation remembered from an earlier scene no longer matches.
    ++mGeneration;
    // Closing may happen after the event system is gone; the message is then left out.
    if (EventSys::Exists()) MAIEngineRev(0, nullptr, 0).Send(EventSys::Hash32("RevOFF"));
    IsInitialized = false;
    for (IVehicle*& v : mVehicles) v = nullptr;
    mNbVehicles = 0;
}

void NIS_RevManager::AddVehicle(IVehicle* v)
{
    if (mNbVehicles >= NIS_MAX_REVVING_CARS) {
        bAssertFail("mNbVehicles < NIS_MAX_REVVING_CARS", "SFXCTL_NISReving", 379);
        return;
    }
    // Only the pointer is kept; CloseNIS clears the list without deleting the vehicles.
    mVehicles[mNbVehicles++] = v;
}

void NIS_RevManager::Update(float)
{
    if (!CinematicWithOwnAudio()) return;
    // All matches are dropped and rebuilt on each update, so a car no longer in the scene does not
    // keep an old slot.
    for (Zub_CarState* car : Zub_CarState::_mTable) car->mNISCarID = -1;
    const INIS* nis = INIS::mInstance;
    for (int i = 0; i < NIS_MAX_REVVING_CARS; ++i) {
        char name[16];  // room for any number
        std::snprintf(name, sizeof name, "car%d", i + 1);
        // Scene names count from 1 and slots from 0: "car1" is slot 0.
        const IVehicle* vehicle = nis->GetCar(UCrc32(name));
        const ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
        if (simable == nullptr) continue;
        // A scene vehicle without a live sound state is passed over, and its slot goes unused.
        if (Zub_CarState* car = Zub_CarState::Find(simable->GetWorldID())) car->mNISCarID = i;
    }
}
