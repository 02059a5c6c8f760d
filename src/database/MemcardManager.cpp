// Interim memory-card manager; the savable registration lists are complete.
#include "database/MemcardManager.h"

#include "core/Korb.hpp"

// Holds the registration lists, one per save type and slot, with text and binary savables kept
// apart. Both Add calls go through Append, which checks its arguments before storing the pointer.
// The lists are static and do not depend on spInstance, so savables can register before Init() has
// run. They hold plain pointers, so a registered object must outlive its entry.
MemcardManager* MemcardManager::spInstance = nullptr;

namespace {

MemcardManager::SavableList<IMemcardSavable> sSavables[NUM_TOTAL_SAVE_TYPES][MemcardManager::kMaxSlotsPerType];
MemcardManager::SavableList<IBinaryMemcardSavable> sBinarySavables[NUM_TOTAL_SAVE_TYPES][MemcardManager::kMaxSlotsPerType];

template <typename T>
void Append(MemcardManager::SavableList<T> (&lists)[NUM_TOTAL_SAVE_TYPES][MemcardManager::kMaxSlotsPerType], T* pSavable,
            eSaveType type, unsigned int idx)
{
    bAssertMsg(pSavable != nullptr, "pSavable != NULL");
    // As unsigned, a negative type becomes a huge value, so one comparison covers both bounds.
    bAssertMsg(static_cast<unsigned int>(type) < NUM_TOTAL_SAVE_TYPES, "type >= 0 && type < NUM_TOTAL_SAVE_TYPES");
    // Follows the type check because the slot limit is looked up by type.
    bAssertMsg(idx < GetNumSavesPerType(type), "idx >= 0 && idx < GetNumSavesPerType((eSaveType)type)");
    MemcardManager::SavableList<T>& list = lists[type][idx];
    // Must precede the store: with 19 entries, the next index would lie past mItems.
    bAssertMsg(list.mCount < MemcardManager::kMaxSavablesPerList, "list full: %d savables", list.mCount);
    list.mItems[list.mCount++] = pSavable;
}

}  // namespace

void MemcardManager::AddSavable(IMemcardSavable* pSavable, eSaveType type, unsigned int idx)
{
    Append(sSavables, pSavable, type, idx);
}

void MemcardManager::AddBinarySavable(IBinaryMemcardSavable* pSavable, eSaveType type, unsigned int idx)
{
    Append(sBinarySavables, pSavable, type, idx);
}

const MemcardManager::SavableList<IMemcardSavable>& MemcardManager::GetSavables(eSaveType type, unsigned int idx)
{
    bAssert(static_cast<unsigned int>(type) < NUM_TOTAL_SAVE_TYPES && idx < kMaxSlotsPerType);
    return sSavables[type][idx];
}

const MemcardManager::SavableList<IBinaryMemcardSavable>& MemcardManager::GetBinarySavables(eSaveType type,
                                                                                             unsigned int idx)
{
    bAssert(static_cast<unsigned int>(type) < NUM_TOTAL_SAVE_TYPES && idx < kMaxSlotsPerType);
    return sBinarySavables[type][idx];
}

void MemcardManager::ClearSavables()
{
    // Assigning an empty list resets the count and the pointers; the savables themselves are
    // untouched.
    for (auto& perType : sSavables)
        for (auto& list : perType) list = {};
    for (auto& perType : sBinarySavables)
        for (auto& list : perType) list = {};
}

void MemcardManager::Update(unsigned int) { ++mUpdates; }
