// The "Customization" script object: tools, part cycling and picking,
// sculpting, the cart list and buying, undo by paint mode, and the paint
// shop's palettes, stickers and colour gradient over a small vault.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../CustomizeFixture.h"
#include "FytResults.h"
#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "attrib/AttribHash.h"
#include "core/hash/bStringHash.h"
#include "frontend/undo/CommandExecutor.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "lib/CarDataWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "menus/cmdtranslators/CustomizationCmdTranslator.h"
#include "render/CarMask.h"
#include "render/DisplayFrame.h"
#include "render/PaintTextures.h"
#include "render/RenderEngine.h"
#include "render/TextureInfo.h"
#include "render/layers/CarLayers.h"
#include "support/FytIntegrationScope.h"
#include "support/ThrowingAsserts.h"

namespace {

using CarFixture::Attribute;
using CustomizeFixture::CustomizeTest;
using T = CustomizationCmdTranslator;
using namespace FytResults;


// Calls the static methods of CustomizationCmdTranslator directly and checks what they leave in
// gCarCustomizeManager, its shopping cart, and the preview and installed records. The fixture adds
// its own parts to those of CustomizeTest, activates the manager on the test car and sets
// PaintMode to 0 on both sides of a test, because the manager and the mode are globals that
// outlive it. Objects and lists that go back to a movie are read through the FytResults helpers;
// the last test goes by name through FytProbe instead.
class CustomizationTranslatorTest : public CustomizeTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the car that Activate takes is inherited from it.
        CustomizeTest::SetUp();
        mUi.emplace("customization");
        manager.Activate(mCar);
        PaintMode = 0;
    }
    void TearDown() override
    {
        // Taken down in reverse order of set-up, with the script scope still alive while the
        // customisation closes. Only the undo test calls InitCustomizationSystem, and it closes
        // again itself, so this call must also work without a matching init and as a second close.
        T::CloseCustomizationSystem();
        PaintMode = 0;
        mUi.reset();
        CustomizeTest::TearDown();
    }
    // Roof scoops of upgrade levels 0, 2 and 3: only the first is free of unlocks.
    void AddParts(CarDataWriter::PartPack& pack) override
    {
        // The base's parts stay in the pack; the cart tests rely on its BAD_SPOILER and
        // NAMED_SPOILER, which are not added here.
        CustomizeTest::AddParts(pack);
        // Level 1 is left out, so one step forward from X_SCOOP_L0 is expected to land on
        // X_SCOOP_L2, and X_SCOOP_L3 ends the slot's list.
        for (int level : {0, 2, 3}) {
            const std::string name = "X_SCOOP_L" + std::to_string(level);
            pack.AddPart("X", CarFixture::Named(name.c_str(), CARSLOTID_ROOF_SCOOP, level));
        }
        // With this hood current and tool 1 on, IsCurrentPartMorphable answers true; the sculpting
        // test depends on the attribute.
        AddPart(pack, "X_MORPH_HOOD", CARSLOTID_HOOD, {Attribute::Int("MORPHTARGET_NUM", 2)});
        AddPart(pack, "X_PALETTE", CARSLOTID_ATTACHMENT2, {Attribute::Text("PALETTENAME", "mine")});
        // CycleVinyl answers with the TEXTURE text, while the records hold the part name, so the
        // vinyl test adds "X_VINYL_" to the one to get the other. The two vinyls are also expected
        // in the order they are added here.
        AddPart(pack, "X_VINYL_STRIPES", CARSLOTID_VINYL_GENERIC, {Attribute::Text("TEXTURE", "STRIPES")});
        AddPart(pack, "X_VINYL_ROUNDEL", CARSLOTID_VINYL_GENERIC, {Attribute::Text("TEXTURE", "ROUNDEL")});
    }
    // Walks the slot's parts until the name matches. ADD_FAILURE marks the test failed but does
    // not stop it, so after a miss the caller goes on with the null.
    static DBCarPart* Find(CAR_SLOT_ID slot, const char* name)
    {
        for (DBCarPart* p = CarPartDB.GetFirstCarPart("test", CarType(0), slot, 0, -1); p != nullptr;
             p = CarPartDB.GetNextCarPart("test", p, CarType(0), slot, 0, -1))
            if (std::strcmp(p->GetName(), name) == 0) return p;
        ADD_FAILURE() << "no part " << name;
        return nullptr;
    }
    // Preview is what makes the new part the current one; Current() gives it back from the
    // manager's helper afterwards.
    static void MakeCurrent(CAR_SLOT_ID slot, const char* name)
    {
        (new StandardSelectablePart(Find(slot, name), slot))->Preview(false);
    }
    static ISelectablePart* Current() { return gCarCustomizeManager.mCurrentPartHelper.GetCurrentPart(); }
    // "(none)" stands both for no current part and for a selectable part without a database part
    // behind it, so a comparison never dereferences null.
    static std::string CurrentName()
    {
        ISelectablePart* p = Current();
        return p != nullptr && p->GetPart() != nullptr ? p->GetPart()->GetName() : "(none)";
    }
    // Fills the picking picture with one body region's code.
    static void Picture(unsigned char value)
    {
        // The whole buffer gets the same byte, so the answer of a pick does not hang on the cursor
        // position the tests pass.
        Rendering::RenderTexture& picking = Rendering::Engine::renderTexture(Rendering::eRT_CarPicking);
        std::memset(picking.mBuffer, value, picking.mSize);
    }
    // Searches ALPHA_TO_CAR_MASK backwards, from region to code. The code's sixteen values sit in
    // the high four bits of the byte, so a region found at index 5 gives 0x50. A region that is
    // not in the table gives 0xFF, the byte the picking test uses for background.
    static unsigned char RegionCode(CAR_MASK_ID region)
    {
        for (int code = 0; code < 16; ++code)
            if (ALPHA_TO_CAR_MASK[code] == region) return static_cast<unsigned char>(code * 16);
        return 0xFF;
    }
    ShoppingCart& Cart() { return *manager.GetShoppingCart(); }
    // A failed ASSERT_TRUE leaves just this helper, not the test that called it.
    void AddToCart(CAR_SLOT_ID slot, const char* name)
    {
        ASSERT_TRUE(Cart().AddPartToCart(new StandardSelectablePart(Find(slot, name), slot), true, false));
    }

    // Another name for the global manager, not a copy: what a test changes through it stays until
    // it is undone.
    CarCustomizeManager& manager = gCarCustomizeManager;
    // Optional so that the scope can start after the base's SetUp and end before the base's
    // TearDown, instead of living as long as the fixture object.
    std::optional<FytIntegrationScope> mUi;
};

// GetCurrentType follows the tool number through the whole test: 0 for standard parts, 1 for
// sculpting the same part, 2 for no current part at all.
TEST_F(CustomizationTranslatorTest, SwitchingToTheActiveToolChangesNothingAndNoToolClears)
{
    MakeCurrent(CARSLOTID_HOOD, "X_MORPH_HOOD");
    // The pointer itself is compared, so replacing the part by an equal new one would fail too.
    ISelectablePart* before = Current();
    T::SwitchTool(0);
    EXPECT_EQ(Current(), before);

    T::SwitchTool(1);
    EXPECT_EQ(manager.mCurrentPartHelper.GetCurrentType(), 1);
    EXPECT_EQ(CurrentName(), "X_MORPH_HOOD") << "the same part, now to sculpt";
    EXPECT_TRUE(T::IsCurrentPartMorphable());
    // The amount belongs to the sculpting part: index 3 reads 0.5 here and 0 as soon as tool 0
    // brings back a standard part.
    T::SetSculptAmount(3, 0.5f);
    EXPECT_FLOAT_EQ(T::GetSculptAmount(3), 0.5f);

    T::SwitchTool(0);
    EXPECT_EQ(manager.mCurrentPartHelper.GetCurrentType(), 0);
    EXPECT_FLOAT_EQ(T::GetSculptAmount(3), 0.0f) << "a standard part has no sculpting";
    // Nothing is read back after this; the step shows that the call returns normally with a
    // standard part current.
    T::SetSculptAmount(3, 0.9f);  // ignored

    T::SwitchTool(2);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(manager.mCurrentPartHelper.GetCurrentType(), 2);
    EXPECT_FALSE(T::IsCurrentPartMorphable());
    // Back to parts without a current one: the spoiler slot.
    T::SwitchTool(0);
    // Must be an ASSERT, because the next check dereferences the pointer.
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetSlotId(), CARSLOTID_SPOILER);
}

// The second argument of CyclePart is the profile whose unlocks decide what is offered, and -1
// asks none. From X_SCOOP_L0 profile 0 finds nothing in either direction, -1 reaches X_SCOOP_L2
// and returns, and once level 2 is unlocked profile 0 reaches X_SCOOP_L2 as well.
TEST_F(CustomizationTranslatorTest, CyclingOffersOnlyUnlockedPartsAndEveryPartWithoutAProfile)
{
    MakeCurrent(CARSLOTID_ROOF_SCOOP, "X_SCOOP_L0");
    ISelectablePart* start = Current();
    FytValue* result = T::CyclePart(1, 0);
    // "samepart" tells the movie that the step found no other part to show.
    EXPECT_TRUE(BoolOf(Member(result, "samepart")));
    EXPECT_FALSE(BoolOf(Member(result, "morphable")));
    EXPECT_EQ(Current(), start) << "nothing previewed";
    T::CyclePart(-1, 0);
    EXPECT_EQ(Current(), start);

    // No profile to ask: every part of the slot.
    result = T::CyclePart(1, -1);
    EXPECT_FALSE(BoolOf(Member(result, "samepart")));
    EXPECT_EQ(CurrentName(), "X_SCOOP_L2");
    T::CyclePart(-1, -1);
    EXPECT_EQ(CurrentName(), "X_SCOOP_L0");

    // A profile that has the level-2 scoop.
    UnlockSystem& unlocks = FEManager::mInstance->GetProfile(0)->mCareerSettings.mUnlockedAssets;
    // The unlock is given for a car tier, so the tier is asked of the active manager; an unlock
    // for another tier could leave the scoop locked for this car.
    ASSERT_TRUE(unlocks.UnlockCarPart(3, manager.GetCarTier(), 2, true));
    T::CyclePart(1, 0);
    EXPECT_EQ(CurrentName(), "X_SCOOP_L2");
    // Stepping on does not go round to X_SCOOP_L0, unlike the vinyl row, which does come round.
    T::CyclePart(1, 0);
    EXPECT_EQ(CurrentName(), "X_SCOOP_L2") << "level 3 is still locked and the list ends with it";

    // A direction of 0 trips an assertion. FailureOf hands its text back, so a non-empty answer
    // means that it fired.
    EXPECT_NE(FailureOf([] { T::CyclePart(0, -1); }), "");
}

// The vinyl row steps through the slot's vinyls and none, each tried on and
// carted while the Part row's part stays current; buying fits the last.
TEST_F(CustomizationTranslatorTest, CyclingVinylsCartsEachAndKeepsTheCurrentPart)
{
    MakeCurrent(CARSLOTID_ROOF_SCOOP, "X_SCOOP_L0");
    // Direction 0 names the present vinyl without moving.
    EXPECT_EQ(TextOf(T::CycleVinyl(0)), "NONE");
    EXPECT_EQ(Cart().IsPartTypeInCart(CARSLOTID_VINYL_GENERIC), nullptr) << "naming it carts nothing";
    // The row is a ring of none, STRIPES and ROUNDEL. The third step goes forward from ROUNDEL to
    // none, the fourth back from none to ROUNDEL, so the seam is crossed both ways. The last step
    // ends on ROUNDEL, which is the vinyl bought below.
    const std::pair<int, const char*> steps[] = {{1, "STRIPES"}, {1, "ROUNDEL"}, {1, "NONE"}, {-1, "ROUNDEL"},
                                                 {-1, "STRIPES"}, {-1, "NONE"}, {-1, "ROUNDEL"}};
    for (const auto& [direction, texture] : steps) {
        EXPECT_EQ(TextOf(T::CycleVinyl(direction)), texture);
        // Choosing none still leaves an item in the cart, one whose buying part has no database
        // part, because taking a vinyl off has to be bought as well.
        ShoppingCartItem* item = Cart().IsPartTypeInCart(CARSLOTID_VINYL_GENERIC);
        ASSERT_NE(item, nullptr) << texture;
        const std::string want = std::string(texture) == "NONE" ? "(none)" : std::string("X_VINYL_") + texture;
        const DBCarPart* carted = item->GetBuyingPart()->GetPart();
        EXPECT_EQ(carted != nullptr ? carted->GetName() : "(none)", want);
        EXPECT_EQ(Installed(manager.PreviewRecord, CARSLOTID_VINYL_GENERIC), want) << "tried on";
        EXPECT_EQ(CurrentName(), "X_SCOOP_L0");
    }
    // The try-on goes to the manager's PreviewRecord; the car's own record changes with BuyCart.
    EXPECT_EQ(Installed(*mRecord, CARSLOTID_VINYL_GENERIC), "(none)") << "not bought yet";
    T::BuyCart();
    EXPECT_EQ(Installed(*mRecord, CARSLOTID_VINYL_GENERIC), "X_VINYL_ROUNDEL");
    EXPECT_EQ(TextOf(T::CycleVinyl(0)), "ROUNDEL");
}

TEST_F(CustomizationTranslatorTest, PickingAPanelGivesItsMaskBitsAndMayMakeItsSlotCurrent)
{
    Picture(0xFF);
    EXPECT_EQ(T::PickCarPart(320, 240, true), 0) << "background";

    MakeCurrent(CARSLOTID_ROOF_SCOOP, "X_SCOOP_L0");
    ISelectablePart* before = Current();
    Picture(RegionCode(CARMASKID_HOOD));
    // The expectation goes from the region to its slot and on to that slot's mask bits, keeping
    // the low sixteen.
    const int hoodBits = static_cast<int>(CarSlotIdToMaskBitSet(MaskIdToCarSlotId(CARMASKID_HOOD)) & 0xFFFF);
    // 0 is also the answer for background, so a zero here would leave the checks below proving
    // nothing.
    ASSERT_NE(hoodBits, 0);
    // With false the pick is a pure question: neither the current part nor the cart may change.
    EXPECT_EQ(T::PickCarPart(320, 240, false), hoodBits);
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(Cart().IsPartTypeInCart(CARSLOTID_ROOF_SCOOP), nullptr);

    // With true the picked region's slot becomes current, and the part that was current until then
    // is kept as a cart item.
    EXPECT_EQ(T::PickCarPart(320, 240, true), hoodBits);
    EXPECT_NE(Cart().IsPartTypeInCart(CARSLOTID_ROOF_SCOOP), nullptr) << "the scoop went into the cart";
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetSlotId(), MaskIdToCarSlotId(CARMASKID_HOOD));
}

TEST_F(CustomizationTranslatorTest, AnEmptyCarNameLeavesTheCustomisation)
{
    FECarRecord* car = manager.TuningCar;
    T::ChangeCar("");
    EXPECT_TRUE(CarCustomizeManager::IsCustomizeManagerActive());
    // The record is compared as well as the active flag, so a close followed by a fresh start on
    // another car would not pass.
    EXPECT_EQ(manager.TuningCar, car);
}

TEST_F(CustomizationTranslatorTest, TheCartListTotalsOnlyActiveItemsAndBuysThem)
{
    EXPECT_EQ(T::GetTotalPrice(), 0);
    FytValue* list = T::GetCartList();
    EXPECT_EQ(IntOf(Member(list, "nb")), 0);
    FytValue* rows = Member(list, "list");
    ASSERT_TRUE(rows != nullptr && rows->isArray());
    // The rows are a fixed array of twenty; "nb" says how many are filled, and the rest stay
    // undefined.
    ASSERT_EQ(rows->c_array()->GetLength(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(rows->c_array()->GetAt(i)->getIsDefined()) << i;

    AddToCart(CARSLOTID_SPOILER, "BAD_SPOILER");
    AddToCart(CARSLOTID_ROOF_SCOOP, "X_SCOOP_L2");
    list = T::GetCartList();
    EXPECT_EQ(IntOf(Member(list, "nb")), 2);
    FytValue* second = Member(list, "list")->c_array()->GetAt(1);
    // The row's "idx" counts from 0 and is the number that ToggleActiveCartItem and
    // IsCartItemActive take.
    EXPECT_EQ(IntOf(Member(second, "idx")), 1);
    EXPECT_TRUE(BoolOf(Member(second, "active")));
    EXPECT_EQ(IntOf(Member(second, "price")), 0);

    T::ToggleActiveCartItem(1);
    EXPECT_FALSE(T::IsCartItemActive(1));
    T::ToggleActiveCartItem(1);
    EXPECT_TRUE(T::IsCartItemActive(1)) << "twice restores";
    T::ToggleActiveCartItem(7);  // no such item
    EXPECT_FALSE(T::IsCartItemActive(7));
    // Numbers outside the cart, past the end or negative, read as inactive and toggle nothing.
    EXPECT_FALSE(T::IsCartItemActive(-1));

    // Buying with every item inactive installs nothing and empties the cart.
    const std::string scoop = Installed(*mRecord, CARSLOTID_ROOF_SCOOP);
    T::ToggleActiveCartItem(0);
    T::ToggleActiveCartItem(1);
    T::BuyCart();
    // An empty list has its own end marker as head, so this comparison is the test for empty.
    EXPECT_EQ(Cart().GetList().GetHead(), Cart().GetList().EndOfList());
    EXPECT_EQ(Installed(*mRecord, CARSLOTID_SPOILER), "NAMED_SPOILER");
    EXPECT_EQ(Installed(*mRecord, CARSLOTID_ROOF_SCOOP), scoop);
    // Guards the check above, which would prove nothing if the car had worn X_SCOOP_L2 from the
    // start.
    ASSERT_NE(scoop, "X_SCOOP_L2");

    // Items enter the cart active, so this one is installed without a toggle.
    AddToCart(CARSLOTID_SPOILER, "BAD_SPOILER");
    T::BuyCart();
    EXPECT_EQ(Installed(*mRecord, CARSLOTID_SPOILER), "BAD_SPOILER");
}

TEST_F(CustomizationTranslatorTest, ALongCartListsItsFirstTwentyItems)
{
    // Twenty-one items of different kinds: the list shows twenty and says so.
    int added = 0;
    for (int slot = 0; slot < CARSLOTID_NUM && added < 21; ++slot) {
        if (slot == CARSLOTID_SPOILER) continue;
        // Goes straight to the list, past AddPartToCart, so items without a database part can fill
        // it.
        Cart().GetList().AddTail(new ShoppingCartItem(new StandardSelectablePart(nullptr, CAR_SLOT_ID(slot))));
        ++added;
    }
    Cart().GetList().AddTail(new ShoppingCartItem(new StandardSelectablePart(nullptr, CARSLOTID_SPOILER)));
    FytValue* list = T::GetCartList();
    // The count is cut along with the rows, so a movie that runs to "nb" stays within the array.
    EXPECT_EQ(IntOf(Member(list, "nb")), 20);
    EXPECT_EQ(Member(list, "list")->c_array()->GetLength(), 20);
    // Clearing also removes the items that the list had no row for.
    T::ClearCart();
    EXPECT_EQ(Cart().GetList().GetHead(), Cart().GetList().EndOfList());
}

TEST_F(CustomizationTranslatorTest, UndoFollowsThePaintModeAndEndsWithTheCustomisation)
{
    EXPECT_FALSE(T::HasUndo());
    EXPECT_FALSE(T::Undo()) << "no customisation yet";
    // Makes the command executor that undo and redo work through; before this call there is none.
    T::InitCustomizationSystem(true, mCar->Handle);
    ASSERT_NE(T::mCommandExecutor, nullptr);
    ASSERT_NE(CarPaintBG, nullptr);
    EXPECT_TRUE(CarCustomizeManager::IsCustomizeManagerActive());

    unsigned char* canvas = static_cast<unsigned char*>(CarPaintBG->ImageData);
    canvas[100] = 0x21;
    // StartPaint keeps the canvas as it stands, with 0x21 at byte 100. The stroke is played by
    // writing 0x77 there, so the undo below has to bring 0x21 back.
    T::StartPaint();
    manager.StopPaint();
    canvas[100] = 0x77;  // what the stroke painted
    EXPECT_TRUE(T::HasUndo());
    EXPECT_FALSE(T::HasRedo());

    // Painting the logo: no history, and the car's is not offered.
    PaintMode = 1;
    T::StartPaint();
    manager.StopPaint();
    // Still the car's single command: a stroke made with PaintMode 1 adds none.
    EXPECT_EQ(T::mCommandExecutor->mNumCommand, 1);
    // HasUndo gives the same answer in this mode, while Undo answers false and leaves the 0x77
    // alone; HasRedo below does depend on the mode.
    EXPECT_TRUE(T::HasUndo());
    EXPECT_FALSE(T::Undo());
    EXPECT_EQ(canvas[100], 0x77);

    PaintMode = 0;
    EXPECT_TRUE(T::Undo());
    EXPECT_EQ(canvas[100], 0x21);
    EXPECT_TRUE(T::HasRedo());
    PaintMode = 1;
    EXPECT_FALSE(T::HasRedo());
    PaintMode = 0;

    // Closing drops the executor, so the queries after it must cope with a null one and answer
    // false.
    T::CloseCustomizationSystem();
    EXPECT_EQ(T::mCommandExecutor, nullptr);
    EXPECT_FALSE(CarCustomizeManager::IsCustomizeManagerActive());
    EXPECT_FALSE(T::HasUndo());
    EXPECT_FALSE(T::HasRedo());
    EXPECT_FALSE(T::Undo());
}

TEST_F(CustomizationTranslatorTest, MoviesReachTheMethodsByNameAndBadArgumentsChangeNothing)
{
    // FytProbe gives results as text, so a boolean is compared with "false" and a number with "0".
    EXPECT_EQ(FytProbe("invoke0", FytText("Customization"), FytText("HasUndo")), "false");
    EXPECT_EQ(FytProbe("invoke0", FytText("Customization"), FytText("GetTotalPrice")), "0");
    EXPECT_EQ(FytProbe("invoke1", FytText("Customization"), FytText("SetPaintMode"), FytValueFactory::CreateInteger(3)),
              "undefined");
    EXPECT_EQ(PaintMode, 3);
    // The mode was set to 3 just before, so a text read as 1 or as 0 would show.
    EXPECT_EQ(FytProbe("invoke1", FytText("Customization"), FytText("SetPaintMode"), FytText("1")), "undefined");
    EXPECT_EQ(PaintMode, 3) << "a text is no mode";
    EXPECT_EQ(FytProbe("invoke2", FytText("Customization"), FytText("GetSculptAmount"), FytValueFactory::CreateInteger(2),
                       FytValueFactory::CreateInteger(0)),
              "0");
}

}  // namespace
