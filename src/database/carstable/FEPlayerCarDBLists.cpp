// A customisation's part and vinyl lists in the stable's pools: which part
// of a slot is fitted, which are owned, and the vinyl layers.
#include "cars/CarPartDatabase.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "database/carstable/FEPlayerCarDB.h"

namespace {

// Keeps each customisation's parts and vinyl layers as linked lists inside two shared pools, where
// a list is known only by the index of its first entry, passed in as head. Part entries hold a
// catalogue index and a fitted flag, so a part can be owned without being fitted. Catalogue
// pointers are turned into indices on the way in and looked up again on the way out, and the slot
// a part belongs to is worked out from the catalogue, not stored.
constexpr int kHighestPartIndex = 32766;

bool BelongsToSlot(const DBCarPart* part, int slot)
{
    // The part ID is compared as a signed byte, so 0xFF counts as -1. An index without a catalogue
    // part belongs to no slot.
    return part != nullptr && static_cast<signed char>(part->GetPartID()) == GetCarPartFromSlot(slot);
}

DBCarPart* CatalogueOf(const FECarPartRecord& element, const char* tag)
{
    return CarPartDB.GetCarPartByIndex(tag, element.GetValue());
}

}  // namespace

DBCarPart* FEPlayerCarDB::GetInstalledPart(unsigned short& head, CarType, int slot)
{
    if (head == FECustomizationRecord::kNoList) return nullptr;
    FECarPartRecord* e = CarParts.GetElementByIndex(head);
    // The count stops the walk even if the links form a ring, since no list can be longer than the
    // pool.
    for (int i = 0; e != nullptr && i < kNumCarParts; ++i, e = CarParts.GetNextElement(e)) {
        DBCarPart* part = CatalogueOf(*e, "GetInstalledPart");
        if (e->IsInstalled() && BelongsToSlot(part, slot)) return part;
    }
    return nullptr;
}

bool FEPlayerCarDB::SetInstalledPart(unsigned short& head, CarType carType, int slot, DBCarPart* part)
{
    if (part == nullptr) {
        // A null part empties the slot, but the parts stay owned. While the stable is being built
        // it changes nothing and still reports success.
        if (!mInitializingCarStable) UnInstallPart(head, carType, slot);
        return true;
    }
    const int index = CarPartDB.GetPartIndex(part);
    // 32766 is 0x7FFE, so an accepted index fits in 15 bits. The saved vinyl record shifts it left
    // by one, and 65532 still fits in 16.
    if (index < 0 || index > kHighestPartIndex) return false;
    bool found = false;
    FECarPartRecord* e = CarParts.GetElementByIndex(head);
    for (int i = 0; e != nullptr && i < kNumCarParts; ++i, e = CarParts.GetNextElement(e)) {
        if (!BelongsToSlot(CatalogueOf(*e, "SetInstalledPart"), slot)) continue;
        // Fits the wanted part and unfits the slot's others in one pass. With 120 fitted and 121
        // owned, asking for 121 leaves both in the list and only 121 fitted.
        const bool match = e->GetValue() == index;
        e->SetInstalled(match);
        found = found || match;
    }
    if (found) return true;
    FECarPartRecord added(static_cast<unsigned short>(index));
    added.SetInstalled(true);
    return CarParts.InsertElement(head, added);
}

bool FEPlayerCarDB::SetOnlyInstalledPart(unsigned short& head, CarType carType, int slot, DBCarPart* part)
{
    if (part == nullptr) {
        if (!mInitializingCarStable) UnInstallAndRemovePart(head, carType, slot);
        return true;
    }
    const int index = CarPartDB.GetPartIndex(part);
    if (index < 0 || index > kHighestPartIndex) return false;
    bool found = false;
    int position = 0;
    // After a deletion the next entry moves into the same position, so position advances only past
    // entries that stay. With 10, 12, 12 in the slot and 12 wanted, 10 goes, the first 12 is kept
    // and fitted, and the second goes as a duplicate.
    for (int steps = 0; steps < kNumCarParts; ++steps) {
        FECarPartRecord* e = CarParts.GetElement(head, position);
        if (e == nullptr) break;
        if (!BelongsToSlot(CatalogueOf(*e, "SetOnlyInstalledPart"), slot)) {
            ++position;
        } else if (e->GetValue() != index || found) {
            CarParts.DeleteElement(head, position);
        } else {
            e->SetInstalled(true);
            found = true;
            ++position;
        }
    }
    if (found) return true;
    FECarPartRecord added(static_cast<unsigned short>(index));
    added.SetInstalled(true);
    return CarParts.InsertElement(head, added);
}

void FEPlayerCarDB::UnInstallPart(unsigned short& head, CarType carType, int slot)
{
    // Walks the catalogue's parts for this car type and slot, not the list, and clears the flag on
    // those the list holds.
    for (DBCarPart* part = CarPartDB.GetFirstCarPart("UninstallPart", carType, slot, 0, -1); part != nullptr;
         part = CarPartDB.GetNextCarPart("UninstallPart", part, carType, slot, 0, -1)) {
        const int index = CarPartDB.GetPartIndex(part);
        if (index < 0 || index > kHighestPartIndex) break;
        if (FECarPartRecord* e = CarParts.FindElement(head, static_cast<unsigned short>(index))) e->SetInstalled(false);
    }
}

void FEPlayerCarDB::UnInstallAndRemovePart(unsigned short& head, CarType carType, int slot)
{
    for (DBCarPart* part = CarPartDB.GetFirstCarPart("UninstallPart", carType, slot, 0, -1); part != nullptr;
         part = CarPartDB.GetNextCarPart("UninstallPart", part, carType, slot, 0, -1)) {
        const int index = CarPartDB.GetPartIndex(part);
        if (index < 0 || index > kHighestPartIndex) break;
        const int size = CarParts.GetSize(head);
        // The size is read before anything is deleted and seen counts visits, so each original
        // entry is looked at once. Removing 7 from 7, 5, 7 deletes at position 0, steps over 5,
        // then deletes at position 1.
        for (int position = 0, seen = 0; seen < size; ++seen) {
            FECarPartRecord* e = CarParts.GetElement(head, position);
            if (e == nullptr) break;
            if (e->GetValue() == index) CarParts.DeleteElement(head, position);
            else ++position;
        }
    }
}

bool FEPlayerCarDB::IsPartInInventory(unsigned short& head, DBCarPart* part)
{
    if (part == nullptr) return false;
    const int index = CarPartDB.GetPartIndex(part);
    if (index < 0 || index > kHighestPartIndex) return false;
    // Being in the list is enough; the fitted flag is not looked at.
    return CarParts.FindElement(head, static_cast<unsigned short>(index)) != nullptr;
}

void FEPlayerCarDB::SetInstalledVinyl(unsigned short& head, int layer, DBCarPart* part)
{
    bAssertMsg(part != nullptr, "part");
    if (part == nullptr) return;
    const int index = CarPartDB.GetPartIndex(part);
    if (index < 0 || index > kHighestPartIndex) return;
    // Replaces the vinyl of an existing layer. A layer the list does not have is ignored, not
    // created.
    if (FEVinylRecord* e = Vinyls.GetElement(head, layer)) e->SetValue(static_cast<unsigned short>(index));
}

void FEPlayerCarDB::AddVinyl(unsigned short& head, DBCarPart* part)
{
    const int index = CarPartDB.GetPartIndex(part);
    if (index < 0 || index > kHighestPartIndex) return;
    const FEVinylRecord vinyl(static_cast<unsigned short>(index));
    // The new vinyl becomes the first entry, so the layer numbers of those already in the list go
    // up by one.
    const bool added = Vinyls.InsertAtFront(head, vinyl);
    bAssertMsg(added, "FEPlayerCarDB::Vinyls not big enough!\n");
}
