// The developers' part browser page: its captions, the help toggle and the part texts.
#include <gtest/gtest.h>

#include <string>

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "menus/garage/FeDebugCarCustomizeScreen.h"
#include "support/ScopedFEng.h"

namespace {

constexpr const char* kPackage = "UI_DebugCarCustomize.fng";

std::string Text(unsigned long object)
{
    std::string text;
    const FEString* string = FE::String::FindString(kPackage, object);
    if (string == nullptr || string->string.GetString() == nullptr) return "(none)";
    for (const short* c = string->string.GetString(); *c != 0; ++c) text += static_cast<char>(*c);
    return text;
}

bool HelpShown() { return (FE::Object::FindObject(kPackage, 0x17B1F254u)->Flags & FF_Hidden) == 0; }

TEST(DebugCarCustomizeScreen, CaptionsHelpToggleAndPartTexts)
{
    ScopedFEng feng{kPackage};
    // The help caption is authored with room for its longer wording: a
    // printed text keeps the buffer it was authored with.
    FE::String::FindString(kPackage, 0x243F4B37u)->SetString("________");
    ScreenConstructorData data{};
    data.PackageFilename = kPackage;
    MenuScreen* made = CreateDebugCarCustomize(&data);
    ASSERT_EQ(FeDebugCarCustomizeScreen::sInstance, made);
    FeDebugCarCustomizeScreen& screen = *FeDebugCarCustomizeScreen::sInstance;
    EXPECT_EQ(Text(0x036DB742u), "CarName");
    EXPECT_EQ(Text(0xDD51C8B0u), "Model");
    EXPECT_FALSE(HelpShown()) << "set up with the help hidden";
    EXPECT_EQ(Text(0x243F4B37u), "Help");

    screen.ToggleHelp();
    EXPECT_TRUE(HelpShown());
    EXPECT_EQ(Text(0x243F4B37u), "Hide");
    EXPECT_EQ(Text(0x243F4B38u), "Install Part");
    EXPECT_EQ(Text(0x243F4B3Cu), "Dump Preset Data");
    screen.ToggleHelp();
    EXPECT_FALSE(HelpShown());
    EXPECT_EQ(Text(0x243F4B37u), "Help");

    screen.RefreshPartData(3, 12, "X_KIT00_BODY", "BODY", "X", 0xABCDu);
    EXPECT_EQ(Text(0x03E40714u), "(3 / 12)");
    EXPECT_EQ(Text(0xB1027477u), "X_KIT00_BODY");
    EXPECT_EQ(Text(0xEFFE7224u), "BODY");
    EXPECT_EQ(Text(0xD6D32016u), "X");
    EXPECT_EQ(Text(0x06A81554u), "0xabcd");

    delete made;
    EXPECT_EQ(FeDebugCarCustomizeScreen::sInstance, nullptr);
}

}  // namespace
