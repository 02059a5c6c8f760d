// The customise manager: activation, part previews with their delay, the
// body-kit rules of the cart and the inventory questions.
#include <gtest/gtest.h>

#include "CustomizeFixture.h"
#include "menus/customize/SelectablePart.h"
#include "cars/FrontEndRenderingCar.h"
#include "platform/input/KeyboardManager.h"

namespace {

using CustomizeFixture::CustomizeTest;

// Drives the global customise manager through activation, part previews, the cart and the
// inventory questions, against the garage and car record the fixture builds. A part is looked at
// first, which changes the manager's preview record, and then goes into the cart from there. The
// car's own record stays as it was until a part is installed into it. The manager is one shared
// object, so each test activates it for itself and the fixture's tear-down deactivates it again.
class CarCustomizeManagerTest : public CustomizeTest {
protected:
    CarCustomizeManager& manager = gCarCustomizeManager;
    StandardSelectablePart* Part(int slot, const char* name)
    {
        return new StandardSelectablePart(Find(slot, name), static_cast<CAR_SLOT_ID>(slot));
    }
    // Looks at a part and puts it in the cart, as the screens do.
    void Choose(int slot, const char* name)
    {
        // The cart call names no part: it takes the one the manager is currently previewing, so
        // the preview has to come first.
        Part(slot, name)->Preview(false);
        manager.AddCurrentPartToCart();
    }
    bool InCart(int slot) { return manager.GetShoppingCart()->IsPartTypeInCart(static_cast<CAR_SLOT_ID>(slot)) != nullptr; }
};

TEST_F(CarCustomizeManagerTest, ASecondActivationKeepsTheFirstCar)
{
    EXPECT_FALSE(CarCustomizeManager::IsCustomizeManagerActive());
    manager.Activate(mCar);
    EXPECT_TRUE(CarCustomizeManager::IsCustomizeManagerActive());
    ShoppingCart* cart = manager.GetShoppingCart();
    // A second custom car made from the same stock car; activating it while the first is being
    // tuned must leave the car, cart and record as they are.
    FECarRecord* other = Stable().CreateNewCustomCar(StockCar());
    ASSERT_NE(other, nullptr);
    manager.Activate(other);
    EXPECT_EQ(manager.TuningCar, mCar);
    EXPECT_EQ(manager.GetShoppingCart(), cart);
    EXPECT_EQ(manager.GetTuningCarRecord(), mRecord);
    EXPECT_EQ(mGarage->mCarState, 0) << "the preview car is loading";
    EXPECT_TRUE(mGarage->mRenderingCar->Visible) << "painting the car, not the logo";
    EXPECT_EQ(manager.GetCarTier(), 2) << "the vehicle's class";
    EXPECT_TRUE(KeyboardManager::IsEventSet(KeyboardManager::eKey_D, KeyboardManager::eKeyboardMode_Rendering));
    EXPECT_TRUE(KeyboardManager::IsEventSet(KeyboardManager::eKey_Z, KeyboardManager::eKeyboardMode_Rendering));

    CarCustomizeManager::DumpPreset();
    // The dump is a request: DumpPreset raises the switch and the next Update serves and clears
    // it.
    manager.Update();
    EXPECT_FALSE(CarCustomizeManager::twkDumpPreset) << "dumped once";

    manager.DeActivate();
    EXPECT_FALSE(CarCustomizeManager::IsCustomizeManagerActive());
    EXPECT_EQ(manager.GetShoppingCart(), nullptr);
    manager.DeActivate();  // inactive: nothing
}

TEST_F(CarCustomizeManagerTest, ADelayedPreviewWaitsForSixTenthsOfASecondWithoutAnother)
{
    manager.Activate(mCar);
    Frame(0.25f);
    // Shown also ticks the garage loader, so the car that activation started loading is already in
    // this baseline and the later differences count previews alone.
    const int shown = Shown();
    // The stock car has the first spoiler; the customer tries the other.
    Part(CARSLOTID_SPOILER, "BAD_SPOILER")->Preview(true);
    EXPECT_EQ(Installed(manager.PreviewRecord, CARSLOTID_SPOILER), "BAD_SPOILER");
    EXPECT_EQ(Installed(*mRecord, CARSLOTID_SPOILER), "NAMED_SPOILER") << "only the working copy changes";
    // The preview's own frame counts: 0.35 s left, then 0.1 s.
    manager.UpdateGarageRideInfo(false);
    // With 0.25 s frames the first preview has 0.35 s left after its own frame and 0.1 s after the
    // update. Without a fresh 0.6 s here the next update would already load the car; with it, that
    // update leaves 0.1 s and the one after it shows the car.
    Part(CARSLOTID_SPOILER, "NAMED_SPOILER")->Preview(true);  // another: the wait starts again
    manager.UpdateGarageRideInfo(false);
    EXPECT_EQ(Shown(), shown) << "0.5 s after the last preview";
    manager.UpdateGarageRideInfo(false);
    EXPECT_EQ(Shown(), shown + 1);
    manager.UpdateGarageRideInfo(false);
    EXPECT_EQ(Shown(), shown + 1) << "once";

    Part(CARSLOTID_SPOILER, "BAD_SPOILER")->Preview(false);
    EXPECT_EQ(Shown(), shown + 2) << "at once";
    EXPECT_EQ(manager.mCurrentPartHelper.GetCurrentType(), 0);
}

TEST_F(CarCustomizeManagerTest, TheCartKeepsBodyKitPiecesConsistent)
{
    manager.Activate(mCar);
    // The three plain pieces go in before the body, so that adding the kit body has something to
    // remove from every slot it replaces.
    Choose(CARSLOTID_FRONT_BUMPER, "FRONT_BUMPER_PLAIN");
    Choose(CARSLOTID_REAR_BUMPER, "REAR_BUMPER_PLAIN");
    Choose(CARSLOTID_SKIRT, "SKIRT_PLAIN");
    Choose(CARSLOTID_BODY, "X_KIT03_BODY");
    EXPECT_TRUE(InCart(CARSLOTID_BODY));
    for (int slot : {CARSLOTID_FRONT_BUMPER, CARSLOTID_REAR_BUMPER, CARSLOTID_SKIRT}) EXPECT_FALSE(InCart(slot)) << slot;

    // The rule works both ways: the piece added last wins, and whatever cannot stand beside it
    // leaves the cart.
    Choose(CARSLOTID_FRONT_BUMPER, "FRONT_BUMPER_PLAIN");
    EXPECT_TRUE(InCart(CARSLOTID_FRONT_BUMPER));
    EXPECT_FALSE(InCart(CARSLOTID_BODY)) << "a later bumper removes the kit body";

    // The kit exhaust survives a plain rear bumper but not a rear bumper from kit 00, so its
    // removal depends on which bumper is chosen and not on the slot alone.
    Choose(CARSLOTID_EXHAUST, "X_KIT03_EXHAUST");
    Choose(CARSLOTID_REAR_BUMPER, "REAR_BUMPER_PLAIN");
    EXPECT_TRUE(InCart(CARSLOTID_EXHAUST)) << "another rear bumper keeps it";
    Choose(CARSLOTID_REAR_BUMPER, "X_KIT00_REAR_BUMPER");
    EXPECT_FALSE(InCart(CARSLOTID_EXHAUST));
    EXPECT_TRUE(InCart(CARSLOTID_REAR_BUMPER));
}

TEST_F(CarCustomizeManagerTest, InventoryQuestionsAboutNoPartAreNo)
{
    manager.Activate(mCar);
    EXPECT_FALSE(manager.IsPartInInventory(nullptr));
    EXPECT_FALSE(manager.IsPartInstalled(nullptr));
    StandardSelectablePart exhaust(Find(CARSLOTID_EXHAUST, "X_KIT00_EXHAUST"), CARSLOTID_EXHAUST);
    EXPECT_FALSE(manager.IsPartInstalled(&exhaust)) << "the stock car has the other exhaust";
    EXPECT_FALSE(manager.IsPartInInventory(&exhaust));
    // Installing straight into the tuned car's record, without preview or cart, is enough to turn
    // both answers to yes.
    exhaust.Install(mRecord, true);
    EXPECT_TRUE(manager.IsPartInstalled(&exhaust));
    EXPECT_TRUE(manager.IsPartInInventory(&exhaust));
}

}  // namespace
