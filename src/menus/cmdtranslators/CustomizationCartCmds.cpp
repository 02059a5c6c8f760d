// The "Customization" object's shopping cart and undo: the cart list the
// movies show, buying it, and undoing strokes on the car body.
#include "menus/cmdtranslators/CustomizationCmdTranslator.h"
#include "menus/cmdtranslators/CustomizationShared.h"

#include "cars/CarPartIDs.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/undo/CommandExecutor.h"
#include "frontend/undo/UndoCommands.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "host/os/OSReport.h"
#include "menus/customize/CarCustomizeManager.h"
#include "menus/customize/SelectablePart.h"
#include "menus/customize/ShoppingCart.h"
#include "render/DisplayFrame.h"

namespace {

using namespace CustomizationCmds;

// Serves the cart list and the body paint undo to the menu scripts. Cart calls address an item by
// its position, which this lookup turns into a list node, or null when there is no cart or no such
// item. Buying or clearing the cart is followed by a preview of the installed spoiler. The undo
// calls go through the command executor shared with the rest of the class, and they answer false
// while none exists.
ShoppingCartItem* CartItem(int index)
{
    ShoppingCart* cart = gCarCustomizeManager.GetShoppingCart();
    if (cart == nullptr || index < 0) return nullptr;
    ShoppingCartItem* item = cart->GetList().GetNode(index);
    return item != cart->GetList().EndOfList() ? item : nullptr;
}

}  // namespace

int CustomizationCmdTranslator::GetTotalPrice()
{
    ShoppingCart* cart = gCarCustomizeManager.GetShoppingCart();
    return cart != nullptr ? cart->GetCartTotal() : 0;
}

FytValue* CustomizationCmdTranslator::GetCartList()
{
    FytValue* entries[kCartListSize];
    int count = 0;
    if (ShoppingCart* cart = gCarCustomizeManager.GetShoppingCart()) {
        for (ShoppingCartItem* item = cart->GetList().GetHead(); item != cart->GetList().EndOfList();
             item = item->GetNext()) {
            // The movie's list has 20 rows; a longer cart shows its first 20.
            if (count == kCartListSize) {
                OSReport("CustomizationCmdTranslator: \"Too many items in shopping cart\"; the list shows %d\n",
                         kCartListSize);
                break;
            }
            ISelectablePart* part = item->GetBuyingPart();
            FytValue* entry = FytExtObject::CreateNewFytObject();
            SetMember(entry, "name", FytValueFactory::CreateString(GetCarSlotNameFromID(part->GetSlotId())));
            SetMember(entry, "active", FytValueFactory::CreateBoolean(item->IsActive()));
            SetMember(entry, "price", FytValueFactory::CreateInteger(part->GetPrice()));
            // The position is the same index that ToggleActiveCartItem and IsCartItemActive take.
            // It holds only while the cart's order stays unchanged, so a script should fetch the
            // list again after items come or go.
            SetMember(entry, "idx", FytValueFactory::CreateInteger(count));
            entries[count++] = entry;
        }
    }
    // Saved before the padding loop drives count up to 20. A cart of three items gives nb 3 and a
    // list of 20 entries, the last 17 of them undefined.
    const int items = count;
    while (count < kCartListSize) entries[count++] = GetUndefinedValue();
    FytValue* result = FytExtObject::CreateNewFytObject();
    SetMember(result, "nb", FytValueFactory::CreateInteger(items));
    SetMember(result, "list", CreateFytValue(entries, kCartListSize));
    return result;
}

void CustomizationCmdTranslator::ToggleActiveCartItem(int index)
{
    if (ShoppingCartItem* item = CartItem(index)) item->ToggleActive();
}

bool CustomizationCmdTranslator::IsCartItemActive(int index)
{
    ShoppingCartItem* item = CartItem(index);
    return item != nullptr && item->IsActive();
}

void CustomizationCmdTranslator::BuyCart()
{
    if (ShoppingCart* cart = gCarCustomizeManager.GetShoppingCart()) cart->Checkout();
    PreviewInstalledSpoiler();
}

void CustomizationCmdTranslator::ClearCart()
{
    if (ShoppingCart* cart = gCarCustomizeManager.GetShoppingCart()) {
        cart->GetList().DeleteAllElements();
        // The part count is kept apart from the list, so emptying the list is followed by setting
        // it to zero by hand.
        cart->NumPartsInCart = 0;
    }
    // The preview is reset first because PreviewInstalledSpoiler reads the spoiler out of
    // PreviewRecord.
    gCarCustomizeManager.ResetPreview();
    PreviewInstalledSpoiler();
}

void CustomizationCmdTranslator::StartPaint()
{
    // Only strokes on the car body are undoable; the logo keeps no history.
    if (PaintMode == 0 && mCommandExecutor != nullptr)
        mCommandExecutor->ExecuteCommand(new (kMemCategory_FE, "UndoSystem", 0) CommandPaint);
    // The stroke starts after its undo command has been executed, so the history gets its entry
    // before the new paint goes on.
    gCarCustomizeManager.StartPaint();
}

// The tests run left to right, so the executor is asked to undo only when it exists and the car
// body is being painted.
bool CustomizationCmdTranslator::Undo() { return mCommandExecutor != nullptr && PaintMode == 0 && mCommandExecutor->Undo(); }

bool CustomizationCmdTranslator::HasUndo() { return mCommandExecutor != nullptr && mCommandExecutor->HasUndo(); }

bool CustomizationCmdTranslator::HasRedo()
{
    return mCommandExecutor != nullptr && PaintMode == 0 && mCommandExecutor->HasRedo();
}
