/*
 * Keeps the chosen parts in a list of owning items and carries them into a customisation record.
 * Adding a part first looks for an item with the same comparison value, which is how the cart
 * holds one item per kind. Checkout installs the active items into the tuning car's record and
 * empties the list, whereas previewing installs into the manager's preview record and leaves the
 * list as it was.
 */
#include "menus/customize/ShoppingCart.h"

#include "core/memory/MemoryOperators.h"
#include "database/carstable/FECarRecord.h"
#include "menus/customize/CarCustomizeManager.h"
#include "menus/customize/SelectablePart.h"

namespace {
// Cars whose installs count towards the parts statistics: career and quick-race custom cars of any class.
constexpr int kStatsCarFilter = 0xF0006;
}  // namespace

// The item owns its part, so deleting an item is enough to free both.
ShoppingCartItem::~ShoppingCartItem() { delete mToBuy; }

ShoppingCart::~ShoppingCart() { mList.DeleteAllElements(); }

bool ShoppingCart::AddPartToCart(ISelectablePart* part, bool replace, bool)
{
    if (part == nullptr) return false;
    if (ShoppingCartItem* same = IsPartTypeInCart(part)) {
        // On refusal nothing has been taken over, and the caller still has to free the part.
        if (!replace) return false;
        RemoveFromCart(same);
    }
    mList.AddTail(new (kMemCategory_FE, "ShoppingCartItem", 0) ShoppingCartItem(part));
    ++NumPartsInCart;
    return true;
}

bool ShoppingCart::RemoveFromCart(ShoppingCartItem* item)
{
    if (item == nullptr) return false;
    // Remove unlinks the item and hands it back for deletion; the pointer passed in is dead
    // afterwards.
    delete mList.Remove(item);
    --NumPartsInCart;
    return true;
}

ShoppingCartItem* ShoppingCart::IsPartTypeInCart(ISelectablePart* part)
{
    if (part == nullptr) return nullptr;
    const int kind = part->CartComparisonValue();
    for (ShoppingCartItem* item = mList.GetHead(); item != mList.EndOfList(); item = item->GetNext())
        if (item->mToBuy->CartComparisonValue() == kind) return item;
    return nullptr;
}

ShoppingCartItem* ShoppingCart::IsPartTypeInCart(CAR_SLOT_ID slot)
{
    for (ShoppingCartItem* item = mList.GetHead(); item != mList.EndOfList(); item = item->GetNext())
        if (item->mToBuy->GetSlotId() == slot) return item;
    return nullptr;
}

bool ShoppingCart::IsPartInShoppingCart(ISelectablePart* part)
{
    if (part == nullptr) return false;
    for (ShoppingCartItem* item = mList.GetHead(); item != mList.EndOfList(); item = item->GetNext())
        if (item->mToBuy->IsEqualTo(part)) return true;
    return false;
}

void ShoppingCart::DeleteSlotInCart(CAR_SLOT_ID slot)
{
    if (slot >= CARSLOTID_NUM) return;
    if (ShoppingCartItem* item = IsPartTypeInCart(slot)) delete mList.Remove(item);
}

int ShoppingCart::GetCartTotal()
{
    int total = 0;
    for (ShoppingCartItem* item = mList.GetHead(); item != mList.EndOfList(); item = item->GetNext())
        if (item->mIsActive) total += item->mToBuy->GetPrice();
    return total;
}

void ShoppingCart::Checkout()
{
    FECustomizationRecord* record = gCarCustomizeManager.GetTuningCarRecord();
    const FECarRecord* car = gCarCustomizeManager.TuningCar;
    if (record != nullptr) {
        for (ShoppingCartItem* item = mList.GetHead(); item != mList.EndOfList(); item = item->GetNext()) {
            if (!item->mIsActive) continue;
            // Only cars that match the filter are counted, but the install below happens for any
            // car with a record.
            if (car != nullptr && car->MatchesFilter(kStatsCarFilter)) item->mToBuy->UpdateStatsMetricOnInstall();
            item->mToBuy->Install(record, true);
        }
    }
    // Runs even when there was no record to install into, and it also frees the items that were
    // switched off.
    mList.DeleteAllElements();
    NumPartsInCart = 0;
    gCarCustomizeManager.ResetPreview();
}

// Passes addToInventory as false, since trying parts on must not make them owned.
void ShoppingCart::PreviewItems()
{
    for (ShoppingCartItem* item = mList.GetHead(); item != mList.EndOfList(); item = item->GetNext())
        item->mToBuy->Install(&gCarCustomizeManager.PreviewRecord, false);
}
