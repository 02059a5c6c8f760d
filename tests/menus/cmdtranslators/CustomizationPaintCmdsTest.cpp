// The "Customization" object's paint shop over a small vault: the palette
// list, the colour gradient of the chosen palette, stickers by unlock,
// brushes, catalogue caps, masking and picking a colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../CustomizeFixture.h"
#include "FytResults.h"
#include "attrib/AttribHash.h"
#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "core/hash/bStringHash.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "lib/CarDataWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "menus/cmdtranslators/CustomizationCmdTranslator.h"
#include "render/RenderEngine.h"
#include "render/layers/CarLayers.h"
#include "support/FytIntegrationScope.h"

namespace {

using CarFixture::Attribute;
using CustomizeFixture::CustomizeTest;
using T = CustomizationCmdTranslator;
using namespace FytResults;

// Builds a small attribute database from JSON, has a new translator read its catalogue, and checks
// the lists that the paint shop methods make of it. Tests that need a catalogue choose its sizes
// through LoadVault; the length of a field's array is the count, not its contents, so Zeros(3)
// writes "[0, 0, 0]". The database must be in place before the translator is constructed, and the
// translator's static attribute instances must let go of it before it is unloaded.
// Attrib::Database::sThis is global and is swapped for the test, then put back.
std::string Zeros(int n)
{
    std::string out = "[";
    for (int i = 0; i < n; ++i) out += i == 0 ? "0" : ", 0";
    return out + "]";
}

class CustomizationPaintCmdsTest : public CustomizeTest {
protected:
    void SetUp() override
    {
        CustomizeTest::SetUp();
        mUi.emplace("customization_paint");
        manager.Activate(mCar);
    }
    void TearDown() override
    {
        // The vault goes first, while the script scope and the base fixture still stand. In tests
        // that loaded none this returns at once.
        UnloadVault();
        mUi.reset();
        CustomizeTest::TearDown();
    }
    void AddParts(CarDataWriter::PartPack& pack) override
    {
        CustomizeTest::AddParts(pack);
        // The name leads to the collection "plt_mine" in LoadVault: the palette's key is "plt_"
        // and this text.
        AddPart(pack, "X_PALETTE", CARSLOTID_ATTACHMENT2, {Attribute::Text("PALETTENAME", "mine")});
        AddPart(pack, "X_NAMELESS_PALETTE", CARSLOTID_ATTACHMENT2);
    }
    // The front end's catalogue counts and the palettes, as the attribute database.
    void LoadVault(int palettes, int grey, int coloured, int brushes, int gradients)
    {
        mDebugName = mCar->GetDebugName();
        const std::string car = mDebugName;
        std::string basic = "[";
        // The position is written into the colour, so entry 15 reads 0xFF00000F and a shifted list
        // would show.
        for (int i = 0; i < 16; ++i) basic += (i ? ", " : "") + std::to_string(0xFF000000u + i);
        basic += "]";
        // A TakeoverColor pair is the primary and then the secondary colour. The pairs of the
        // car's palette and the two custom ones run on from 4278190081 (0xFF000001), so palette i
        // of the list has 4278190081 + 2i as primary. "plt_mine" has 0xFF0000FF and 0xFF00FF00,
        // the colours that the gradient test works out by hand.
        const std::string json = R"({"vaults": [{"name": "paintshop", "database": true, "classes": ["frontend", "color_palette", "pvehicle"],
  "collections": [
    {"class": "frontend", "key": "0x38FE6248", "fields": {"CustomPalettes": )" + Zeros(palettes) +
                                 R"(, "GreyStickers": )" + Zeros(grey) + R"(, "ColoredStickers": )" + Zeros(coloured) +
                                 R"(, "Brushes": )" + Zeros(brushes) + R"(, "BrushGradients": )" + Zeros(gradients) +
                                 R"(}},
    {"class": "pvehicle", "name": "xcar", "fields": {"DebugName": ")" + car + R"("}},
    {"class": "color_palette", "name": "plt_)" + car + R"(", "fields": {"TakeoverColor": [4278190081, 4278190082]}},
    {"class": "color_palette", "name": "plt_custom00", "fields": {"TakeoverColor": [4278190083, 4278190084]}},
    {"class": "color_palette", "name": "plt_custom01", "fields": {"TakeoverColor": [4278190085, 4278190086]}},
    {"class": "color_palette", "name": "plt_mine",
     "fields": {"TakeoverColor": [4278190335, 4278255360], "Colors": )" + basic + R"(}}
  ]}]})";
        std::string error;
        // A failed ASSERT leaves this helper but not the calling test. The bytes go into a member,
        // so they last as long as the vault made from them.
        ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(json, mPack, error)) << error;
        // The pack is a database of its own, so the present one is set aside and the global
        // cleared before the load.
        mOtherDb = Attrib::Database::sThis;
        Attrib::Database::sThis = nullptr;
        mDb = LoadAttributeVaultFromPack("PAINT.BIN", "paintshop", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        mTranslator = new CustomizationCmdTranslator;  // reads the catalogue as it is made
    }
    void UnloadVault()
    {
        // Null means that LoadVault did not get as far as a database, so there is nothing to
        // release or put back.
        if (mDb == nullptr) return;
        // The two static instances outlive the test. Left as they are, they would refer to
        // collections of the vault that goes next.
        T::mStaticDataFE.Change(static_cast<Attrib::Collection*>(nullptr));
        T::mStaticDataColor.Change(static_cast<Attrib::Collection*>(nullptr));
        VaultTest::UnloadVault("paintshop", mDb, true);
        Attrib::Database::sThis = mOtherDb;
        mDb = nullptr;
    }
    // Finds the palette part by the hash of its name and puts it in the cart, which is enough to
    // make it the chosen palette. A later choice takes the place of the earlier one, as the
    // gradient test shows.
    void ChoosePalette(const char* name)
    {
        DBCarPart* part = CarPartDB.GetCarPart("test", CarType(0), CARSLOTID_ATTACHMENT2, bStringHash(name), nullptr, -1);
        ASSERT_NE(part, nullptr);
        ASSERT_TRUE(manager.GetShoppingCart()->AddPartToCart(new StandardSelectablePart(part, CARSLOTID_ATTACHMENT2),
                                                             true, false));
    }

    CarCustomizeManager& manager = gCarCustomizeManager;
    std::optional<FytIntegrationScope> mUi;
    std::vector<uint8_t> mPack;
    // Doubles as the mark that a vault is loaded.
    Attrib::Vault* mDb = nullptr;
    // The database that was current before LoadVault, put back by UnloadVault.
    Attrib::Database* mOtherDb = nullptr;
    CustomizationCmdTranslator* mTranslator = nullptr;
    std::string mDebugName;  // the customised car's, kept in the test's vault
};

// The car's own palette takes one of the places counted: a catalogue of 3 gives it and two custom
// ones.
TEST_F(CustomizationPaintCmdsTest, ThePaletteListStartsWithTheCarsOwn)
{
    LoadVault(3, 0, 0, 0, 0);
    FytValue* list = T::GetAutoPaintColors();
    ASSERT_EQ(Length(list), 3);
    const std::string names[3] = {"plt_" + mDebugName, "plt_custom00", "plt_custom01"};
    for (int i = 0; i < 3; ++i) {
        FytValue* entry = At(list, i);
        // The car's own palette has index -1, so the custom ones start at 0 and the index matches
        // the number in "plt_custom00".
        EXPECT_EQ(IntOf(Member(entry, "idx")), i - 1);
        EXPECT_EQ(static_cast<unsigned int>(IntOf(Member(entry, "hash"))), Attrib::StringHash32(names[i].c_str()));
        // For i = 2 this is 4278190085, the primary of "plt_custom01".
        EXPECT_EQ(static_cast<unsigned int>(IntOf(Member(entry, "primary"))), 4278190081u + 2 * i);
        EXPECT_EQ(static_cast<unsigned int>(IntOf(Member(entry, "secondary"))), 4278190082u + 2 * i);
    }
    EXPECT_EQ(T::CatalogueCount(T::kNumPalettesKey), 3);
}

TEST_F(CustomizationPaintCmdsTest, TheGradientRunsBlackSecondaryPrimaryWhite)
{
    // The steps fall into three runs of five: black at 0, secondary at 5, primary at 10, white at
    // 15. Step 1 is a fifth of the way to the green, 255 / 5 = 51 or 0x33, hence 0xFF003300.
    const struct {
        int step;
        unsigned int colour;
    } cases[] = {{0, 0xFF000000u}, {1, 0xFF003300u}, {5, 0xFF00FF00u}, {10, 0xFF0000FFu}, {15, 0xFFFFFFFFu}};
    for (const auto& c : cases) EXPECT_EQ(T::GradientColor(c.step, 0xFF0000FFu, 0xFF00FF00u), c.colour) << c.step;

    LoadVault(0, 0, 0, 0, 0);
    ChoosePalette("X_PALETTE");
    EXPECT_EQ(static_cast<unsigned int>(T::GetCurrentCTKColor()), Attrib::StringHash32("plt_mine"));
    FytValue* colours = T::GetColors();
    FytValue* gradient = Member(colours, "gradient_colors");
    ASSERT_EQ(Length(gradient), 16);
    // The same values as the direct calls above, because "plt_mine" has the same primary and
    // secondary colour.
    EXPECT_EQ(static_cast<unsigned int>(IntOf(At(gradient, 1))), 0xFF003300u);
    EXPECT_EQ(static_cast<unsigned int>(IntOf(At(gradient, 10))), 0xFF0000FFu);
    FytValue* basic = Member(colours, "basic_colors");
    ASSERT_EQ(Length(basic), 16);
    EXPECT_EQ(static_cast<unsigned int>(IntOf(At(basic, 15))), 0xFF00000Fu);

    // A palette part without a name has no palette to show.
    ChoosePalette("X_NAMELESS_PALETTE");
    EXPECT_EQ(T::GetCurrentCTKColor(), 0);
    // The answer is undefined as a whole, not an object with empty lists.
    EXPECT_FALSE(T::GetColors()->getIsDefined());
}

TEST_F(CustomizationPaintCmdsTest, StickersAreListedOnlyWhenUnlocked)
{
    LoadVault(0, 2, 1, 2, 2);
    EXPECT_EQ(Length(T::GetStickers(0)), 0) << "nothing unlocked";
    UnlockSystem& unlocks = FEManager::mInstance->GetProfile(0)->mCareerSettings.mUnlockedAssets;
    // Stickers are unlocked by the hash of their upper-cased name, the same value that the list
    // gives as "hash".
    ASSERT_TRUE(unlocks.UnlockStickerOrBrush(bStringHashUpper("stickercolored0"), true));
    FytValue* list = T::GetStickers(0);
    ASSERT_EQ(Length(list), 1);
    EXPECT_EQ(static_cast<unsigned int>(IntOf(Member(At(list, 0), "hash"))), bStringHashUpper("stickercolored0"));
    EXPECT_FALSE(Member(At(list, 0), "grey")->toBool());
    EXPECT_EQ(Length(T::GetStickers(static_cast<int>(FEManager::kAllProfiles))), 1) << "any profile";
    // This count comes from the catalogue, 2 grey and 1 coloured, whatever is unlocked.
    EXPECT_EQ(IntOf(Member(T::GetPaintInfoData(), "nbStickers")), 3);

    FytValue* brushes = T::GetBrushes();
    ASSERT_EQ(Length(brushes), 4);
    // Plain brushes are numbered from 0 and gradient ones from 100, in one list; with two of each
    // it holds four. Unlike stickers they need no unlock here.
    const char* names[] = {"brush0", "brush1", "brush100", "brush101"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<unsigned int>(IntOf(At(brushes, i))), bStringHashUpper(names[i]));
}

TEST_F(CustomizationPaintCmdsTest, ListsStopAtTheirCaps)
{
    LoadVault(40, 200, 150, 20, 20);
    // The catalogue names 40 palettes and the list is cut at 32.
    EXPECT_EQ(Length(T::GetAutoPaintColors()), 32);
    EXPECT_EQ(Length(T::GetBrushes()), 299);
    UnlockSystem& unlocks = FEManager::mInstance->GetProfile(0)->mCareerSettings.mUnlockedAssets;
    // The last of the 150 coloured stickers and the first of the 200 grey ones. Both must be
    // listed, so locked stickers passed on the way may not use up places.
    ASSERT_TRUE(unlocks.UnlockStickerOrBrush(bStringHashUpper("stickercolored149"), true));
    ASSERT_TRUE(unlocks.UnlockStickerOrBrush(bStringHashUpper("stickergrey0"), true));
    EXPECT_EQ(Length(T::GetStickers(0)), 2) << "the cap counts listed stickers";
}

TEST_F(CustomizationPaintCmdsTest, MaskingSetsTheBodyShopAndAMissedPickIsNoColour)
{
    // The body shop flag follows the first argument, on with true and off with false.
    T::SetPartMasking(true, 0x10002);
    EXPECT_TRUE(Rendering::BodyShopActive);
    T::SetPartMasking(false, 0x2);
    EXPECT_FALSE(Rendering::BodyShopActive);

    Rendering::RenderTexture& picking = Rendering::Engine::renderTexture(Rendering::eRT_CarPicking);
    // With 0x40 in each byte of the buffer, the answer has 0x40 in its three colour bytes, but
    // 0xFF on top: the colour comes back opaque whatever the buffer holds there.
    std::memset(picking.mBuffer, 0x40, picking.mSize);
    EXPECT_EQ(static_cast<unsigned int>(T::PickColor(320, 240)), 0xFF404040u);
}

TEST_F(CustomizationPaintCmdsTest, AMissingLogoPartLeavesTheCartAndTheLogo)
{
    // Taken before the call, so the test does not depend on which logo an activated manager starts
    // with.
    const unsigned int logo = manager.mCTKLogo;
    T::SetAutoPaintCTKLogo(7);
    // Cart and logo number are checked together: a request that finds no part may change neither.
    EXPECT_EQ(manager.GetShoppingCart()->IsPartTypeInCart(CARSLOTID_ATTACHMENT0), nullptr);
    EXPECT_EQ(manager.mCTKLogo, logo);
}

}  // namespace
