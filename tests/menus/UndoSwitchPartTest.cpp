// A part switch as an undoable command: done, it is the current part and in
// the cart; undone, the old part takes its place in the cart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CustomizeFixture.h"
#include "frontend/undo/CommandExecutor.h"
#include "frontend/undo/UndoCommands.h"

namespace {

using CustomizeFixture::CustomizeTest;

// Runs a part switch through the command executor and back again with Undo. Spoiler finds the
// catalogue entries for the command, and InCart names the part the cart would buy for the spoiler
// slot. After each direction the test compares the manager's current part, the cart and the
// preview record, which must agree on the name. The stable's record is read last, since neither
// direction may change it.
class UndoSwitchPartTest : public CustomizeTest {
protected:
    static DBCarPart* Spoiler(const char* name)
    {
        for (DBCarPart* p = CarPartDB.GetFirstCarPart("test", CarType(0), CARSLOTID_SPOILER, 0, -1); p != nullptr;
             p = CarPartDB.GetNextCarPart("test", p, CarType(0), CARSLOTID_SPOILER, 0, -1))
            if (std::strcmp(p->GetName(), name) == 0) return p;
        // ADD_FAILURE is used because the ASSERT macros can only stand in functions returning
        // void. The test carries on with a null part after it.
        ADD_FAILURE() << name;
        return nullptr;
    }
    static std::string InCart()
    {
        ShoppingCartItem* item = gCarCustomizeManager.GetShoppingCart()->IsPartTypeInCart(CARSLOTID_SPOILER);
        return item != nullptr ? item->GetBuyingPart()->GetPart()->GetName() : "(none)";
    }
};

TEST_F(UndoSwitchPartTest, TheSwitchAndItsUndoPutTheNewThenTheOldPartInTheCart)
{
    gCarCustomizeManager.Activate(mCar);
    CommandExecutor executor;
    // The new part comes first and the old one second; swapping them would turn the switch and its
    // undo around.
    auto* command = new CommandSwitchPart(Spoiler("BAD_SPOILER"), Spoiler("NAMED_SPOILER"), CARSLOTID_SPOILER);
    EXPECT_EQ(command->GetMemUsage(), 16);
    ASSERT_TRUE(executor.ExecuteCommand(command));
    ISelectablePart* current = gCarCustomizeManager.mCurrentPartHelper.GetCurrentPart();
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(current->GetPart()->GetName(), "BAD_SPOILER");
    EXPECT_EQ(InCart(), "BAD_SPOILER");
    EXPECT_EQ(Installed(gCarCustomizeManager.PreviewRecord, CARSLOTID_SPOILER), "BAD_SPOILER");

    ASSERT_TRUE(executor.Undo());
    EXPECT_EQ(InCart(), "NAMED_SPOILER");
    // The pointer is fetched again after Undo instead of reusing the earlier one, since the undo
    // puts another part in its place.
    current = gCarCustomizeManager.mCurrentPartHelper.GetCurrentPart();
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(current->GetPart()->GetName(), "NAMED_SPOILER");
    // The names are equal but the objects must differ, so that replacing one of the two holders'
    // parts does not leave the other with a dead pointer.
    EXPECT_NE(current, gCarCustomizeManager.GetShoppingCart()->IsPartTypeInCart(CARSLOTID_SPOILER)->GetBuyingPart())
        << "the cart and the current part each hold their own";
    EXPECT_EQ(Installed(gCarCustomizeManager.PreviewRecord, CARSLOTID_SPOILER), "NAMED_SPOILER");
    EXPECT_EQ(Installed(*mRecord, CARSLOTID_SPOILER), "NAMED_SPOILER") << "the car itself never changed";
}

}  // namespace
