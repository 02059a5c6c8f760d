// The shopping cart: one item per slot, items switched off, checkout into
// the stable's record and the preview that follows.
#include <gtest/gtest.h>

#include "CustomizeFixture.h"
#include "menus/customize/SelectablePart.h"

namespace {

using CustomizeFixture::CustomizeTest;

// Runs the shopping cart of the global customize manager against the stable's record. SetUp
// activates the car, then fetches the cart, and the tests add parts, switch items off, preview and
// check out. Two records matter: mRecord is the stable's own, and PreviewRecord is the one
// tried-on parts go into. Comparing them after each step shows which actions touch the car itself
// and which touch only its preview.
class ShoppingCartTest : public CustomizeTest {
protected:
    void SetUp() override
    {
        CustomizeTest::SetUp();
        gCarCustomizeManager.Activate(mCar);
        cart = gCarCustomizeManager.GetShoppingCart();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null cart.
        ASSERT_NE(cart, nullptr);
    }
    StandardSelectablePart* Part(int slot, const char* name)
    {
        // The part is a plain heap object because a cart that accepts it takes it over. A caller
        // whose part is refused still owns it and must delete it.
        return new StandardSelectablePart(Find(slot, name), static_cast<CAR_SLOT_ID>(slot));
    }
    int Count()
    {
        int n = 0;
        // The list ends at the EndOfList node, not at null, so the loop compares against that
        // node.
        for (ShoppingCartItem* i = cart->mList.GetHead(); i != cart->mList.EndOfList(); i = i->GetNext()) ++n;
        return n;
    }
    ShoppingCart* cart = nullptr;
};

TEST_F(ShoppingCartTest, OneItemPerSlotAndAReplacementOnlyWhenAskedFor)
{
    StandardSelectablePart* first = Part(CARSLOTID_EXHAUST, "X_KIT00_EXHAUST");
    EXPECT_TRUE(cart->AddPartToCart(first, false, false));
    // The replace flag is set here, so the null part is what causes the refusal.
    EXPECT_FALSE(cart->AddPartToCart(nullptr, true, false));

    // Refused: the cart is unchanged and the part stays the caller's.
    std::unique_ptr<StandardSelectablePart> refused(Part(CARSLOTID_EXHAUST, "X_KIT03_EXHAUST"));
    EXPECT_FALSE(cart->AddPartToCart(refused.get(), false, false));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(cart->IsPartTypeInCart(CARSLOTID_EXHAUST)->mToBuy, first);

    StandardSelectablePart* second = Part(CARSLOTID_EXHAUST, "X_KIT03_EXHAUST");
    // With the replace flag set, the slot's item now buys second and the count stays 1. The test
    // does not touch first again after this call.
    EXPECT_TRUE(cart->AddPartToCart(second, true, false));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(cart->IsPartTypeInCart(CARSLOTID_EXHAUST)->mToBuy, second);
    EXPECT_TRUE(cart->IsPartInShoppingCart(refused.get())) << "the same part by its id";
    EXPECT_FALSE(cart->IsPartInShoppingCart(nullptr));

    cart->DeleteSlotInCart(CARSLOTID_NUM);
    EXPECT_EQ(Count(), 1) << "slot 109 is no slot";
    cart->DeleteSlotInCart(CARSLOTID_EXHAUST);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(cart->RemoveFromCart(nullptr));
}

// The stock car has the first exhaust and spoiler of the catalogue; the
// customer chooses the others.
TEST_F(ShoppingCartTest, AnItemSwitchedOffIsPreviewedButNeitherCountedNorBought)
{
    cart->AddPartToCart(Part(CARSLOTID_EXHAUST, "X_KIT00_EXHAUST"), false, false);
    cart->AddPartToCart(Part(CARSLOTID_SPOILER, "BAD_SPOILER"), false, false);
    EXPECT_EQ(cart->GetCartTotal(), 0) << "every part is free";
    // The spoiler stays in the cart but is switched off: PreviewItems still shows it, while
    // Checkout drops it without installing it.
    cart->IsPartTypeInCart(CARSLOTID_SPOILER)->ToggleActive();

    cart->PreviewItems();
    EXPECT_EQ(Installed(gCarCustomizeManager.PreviewRecord, CARSLOTID_SPOILER), "BAD_SPOILER");
    EXPECT_EQ(Installed(*mRecord, CARSLOTID_SPOILER), "NAMED_SPOILER");

    // Shown is read just before Checkout, so the later check for one more proves that the whole
    // checkout shows the car once, not once per item.
    const int shownBefore = Shown();
    cart->Checkout();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Installed(*mRecord, CARSLOTID_EXHAUST), "X_KIT00_EXHAUST");
    EXPECT_EQ(Installed(*mRecord, CARSLOTID_SPOILER), "NAMED_SPOILER") << "switched off: thrown away";
    EXPECT_TRUE(mRecord->IsPartInInventory(Find(CARSLOTID_EXHAUST, "X_KIT00_EXHAUST")));
    EXPECT_EQ(Installed(gCarCustomizeManager.PreviewRecord, CARSLOTID_EXHAUST), "X_KIT00_EXHAUST");
    EXPECT_EQ(Installed(gCarCustomizeManager.PreviewRecord, CARSLOTID_SPOILER), "NAMED_SPOILER")
        << "the preview is the stable's again";
    EXPECT_EQ(Shown(), shownBefore + 1);
}

TEST_F(ShoppingCartTest, CheckingOutAnEmptyCartOnlyResetsThePreview)
{
    StandardSelectablePart tried(Find(CARSLOTID_SPOILER, "BAD_SPOILER"), CARSLOTID_SPOILER);
    // This goes straight into the preview record and never into the cart, so the cart holds
    // nothing to undo it with. Checkout has to bring the preview back from the stable's record.
    tried.Install(&gCarCustomizeManager.PreviewRecord, false);
    const int shownBefore = Shown();
    cart->Checkout();
    EXPECT_EQ(Installed(gCarCustomizeManager.PreviewRecord, CARSLOTID_SPOILER), "NAMED_SPOILER");
    EXPECT_EQ(Installed(*mRecord, CARSLOTID_SPOILER), "NAMED_SPOILER");
    EXPECT_EQ(Shown(), shownBefore + 1);
    EXPECT_EQ(mGarage->mCarState, 0) << "the preview car is loading";
}

}  // namespace
