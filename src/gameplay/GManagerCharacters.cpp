// The gameplay manager's service of the characters it lists, and its stock cars.
#include "gameplay/GManager.h"

#include "attrib/AttribHash.h"
#include "gameplay/GCharacter.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

void GManager::ServicePendingCharacters()
{
    for (GCharacter* character : mActiveCharacters) {
        const unsigned char state = character->GetState();
        if (state != GCharacter::kCharState_WaitingForLoad && state != GCharacter::kCharState_Placing) continue;
        if (character->AttemptSpawn()) return;
    }
}

void GManager::UnspawnUselessCharacters()
{
    for (GCharacter* character : mActiveCharacters) {
        if (character->IsNoLongerUseful()) {
            character->Unspawn();  // leaves the list: stop walking it
            return;
        }
    }
}

void GManager::AddStockCar(const char* carType, ISimable* car) { mStockCars[Attrib::StringToKey(carType)] = car; }

ISimable* GManager::GetStockCar(const char* carType)
{
    if (carType == nullptr || carType[0] == '\0') return nullptr;
    const StockCarMap::iterator found = mStockCars.find(Attrib::StringToKey(carType));
    if (found == mStockCars.end() || found->second == nullptr) return nullptr;
    const IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(found->second);
    return vehicle != nullptr && !vehicle->IsActive() ? found->second : nullptr;
}

void GManager::ReleaseStockCar(ISimable* car)
{
    // The car stays listed; being inactive makes it available again.
    (void)car;
}
