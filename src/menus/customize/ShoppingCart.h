// The parts the customer has chosen in the customisation screens, one per
// car slot, in the order they were chosen; single items can be switched off,
// and checkout installs the active ones into the car's stored record.
#pragma once

#include "cars/CarPartIDs.h"
#include "core/list/bList.hpp"

class ISelectablePart;

class ShoppingCartItem : public bTNode<ShoppingCartItem> {
public:
    explicit ShoppingCartItem(ISelectablePart* part) : mToBuy(part) {}
    ShoppingCartItem(const ShoppingCartItem&) = delete;
    ShoppingCartItem& operator=(const ShoppingCartItem&) = delete;
    virtual ~ShoppingCartItem();

    ISelectablePart* GetBuyingPart() const { return mToBuy; }
    bool IsActive() const { return mIsActive; }
    void ToggleActive() { mIsActive = !mIsActive; }

    ISelectablePart* mToBuy;  // owned
    bool mIsActive = true;
};

class ShoppingCart {
public:
    // The most items the list on screen shows.
    static constexpr int kMaxShownItems = 20;

    ShoppingCart() = default;
    ShoppingCart(const ShoppingCart&) = delete;
    ShoppingCart& operator=(const ShoppingCart&) = delete;
    virtual ~ShoppingCart();

    // Takes the part when it is added: true then. A part of a kind already in
    // the cart replaces that item only with `replace`; otherwise the part is
    // refused and stays the caller's.
    bool AddPartToCart(ISelectablePart* part, bool replace, bool);
    bool RemoveFromCart(ShoppingCartItem* item);
    ShoppingCartItem* IsPartTypeInCart(ISelectablePart* part);
    ShoppingCartItem* IsPartTypeInCart(CAR_SLOT_ID slot);
    bool IsPartInShoppingCart(ISelectablePart* part);
    void DeleteSlotInCart(CAR_SLOT_ID slot);
    int GetCartTotal();
    void Checkout();
    void PreviewItems();

    bTList<ShoppingCartItem>& GetList() { return mList; }

    bTList<ShoppingCartItem> mList;
    int NumPartsInCart = 0;
};
