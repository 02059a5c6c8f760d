// The paint stroke and part switch commands of the undo history.
#include "frontend/undo/UndoCommands.h"
#include <cstring>
#include "core/memory/MemoryOperators.h"
#include "menus/customize/CarCustomizeManager.h"
#include "menus/customize/SelectablePart.h"
#include "menus/customize/ShoppingCart.h"
#include "render/PaintTextures.h"
#include "render/TextureInfo.h"

CommandPaint::~CommandPaint()
{
    if (texture != nullptr) operator delete[](static_cast<void*>(texture));
}

bool CommandPaint::Execute()
{
    if (texture != nullptr) return true;  // a second call keeps the first copy
    if (CarPaintBG == nullptr || CarPaintBG->ImageData == nullptr || CarPaintBG->BaseImageSize <= 0) return false;
    const int size = CarPaintBG->BaseImageSize;
    texture = static_cast<unsigned char*>(operator new[](size, kMemCategory_FE, "UndoSystem::PaintTexture", 0, 32, 0));
    if (texture == nullptr) return false;
    std::memcpy(texture, CarPaintBG->ImageData, size);
    mSize = size;
    return true;
}

bool CommandPaint::Unexecute()
{
    if (texture == nullptr || CarPaintBG == nullptr || CarPaintBG->ImageData == nullptr) return false;
    // The canvas is never resized while a customisation runs; copy no more than both hold.
    const int size = CarPaintBG->BaseImageSize < mSize ? CarPaintBG->BaseImageSize : mSize;
    std::memcpy(CarPaintBG->ImageData, texture, size);
    return true;
}

int CommandPaint::GetMemUsage()
{
    // Fixed once saved, so the executor subtracts what it added.
    if (texture != nullptr) return mSize + 8;
    return (CarPaintBG != nullptr ? CarPaintBG->BaseImageSize : 0) + 8;
}

// The parts made here become the customise manager's current part, which
// owns them from then on; the cart holds copies.
bool CommandSwitchPart::Execute()
{
    StandardSelectablePart* part =
        new (kMemCategory_FE, "StandardSelectablePart", 0) StandardSelectablePart(pNewPart, mPartId);
    if (part == nullptr) return false;
    part->SetToCurrentPart();
    gCarCustomizeManager.AddCurrentPartToCart();
    part->Preview(false);
    return true;
}

bool CommandSwitchPart::Unexecute()
{
    StandardSelectablePart* part =
        new (kMemCategory_FE, "StandardSelectablePart", 0) StandardSelectablePart(pOldPart, mPartId);
    if (part == nullptr) return false;
    // The cart keeps a copy of its own: the part itself becomes the current
    // part as it is previewed, and each owner frees only what it holds.
    ShoppingCart* cart = gCarCustomizeManager.GetShoppingCart();
    ISelectablePart* item = cart != nullptr ? part->CopyPartForCart() : nullptr;
    if (item == nullptr || !cart->AddPartToCart(item, true, false)) {
        delete item;  // refused: still ours
        delete part;
        return false;
    }
    part->Preview(false);
    return true;
}
