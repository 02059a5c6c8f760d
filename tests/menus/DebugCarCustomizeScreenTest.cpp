// The developers' part browser page: its captions, the help toggle and the part texts.
#include <gtest/gtest.h>

#include <string>

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "menus/garage/FeDebugCarCustomizeScreen.h"
#include "support/ScopedFEng.h"

namespace {

// Builds a small UI package in memory, pushes it so that the factory makes the screen, and then
// reads the screen's output back from the package's own objects. Text and HelpShown look objects
// up by package name and hash, so they need the package pushed and a frame run first. The test
// drives the screen through its help toggle and part refresh, and ends by popping the package to
// see the instance go.
constexpr const char* kPackage = "UI_DebugCarCustomize.fng";

// Returns "(none)" for a missing object or a null buffer, so a failed lookup shows up as a text
// mismatch. Each 16-bit character is cut to a char, which is exact for the ASCII captions compared
// here.
std::string Text(unsigned long object)
{
    std::string text;
    const FEString* string = FE::String::FindString(kPackage, object);
    if (string == nullptr || string->string.GetString() == nullptr) return "(none)";
    for (const short* c = string->string.GetString(); *c != 0; ++c) text += static_cast<char>(*c);
    return text;
}

// The panel must exist in the loaded package, because the lookup result is dereferenced directly.
bool HelpShown() { return (FE::Object::FindObject(kPackage, 0x17B1F254u)->Flags & FF_Hidden) == 0; }

// The page's package: its help panel and its texts, each authored with room
// for the longest wording printed into it (a printed text keeps its buffer).
fng::Bytes DebugPagePackage()
{
    fng::Package p;
    p.name = "UI_DebugCarCustomize";
    fng::Object panel;
    panel.nameHash = 0x17B1F254u;
    p.objects.push_back(panel);
    for (unsigned long hash : {0x036DB742u, 0x036DB743u, 0x036DB746u, 0xD28B9316u, 0xBF8BFF42u, 0xB271B295u, 0xDD51C8B0u,
                               0x243F4B37u, 0x243F4B38u, 0x243F4B39u, 0x243F4B3Au, 0x243F4B3Bu, 0x243F4B3Cu, 0x03E40714u,
                               0xB1027477u, 0xEFFE7224u, 0xD6D32016u, 0x06A81554u}) {
        fng::Object text;
        text.type = FE_String;
        text.nameHash = hash;
        // The longest caption checked below, "Dump Preset Data", takes 16 of these 31 characters.
        text.text = std::u16string(31, u'_');
        p.objects.push_back(text);
    }
    return fng::WritePackage(p);
}

TEST(DebugCarCustomizeScreen, CaptionsHelpToggleAndPartTexts)
{
    ScopedFEng feng;
    ScopedFEng::AddPackage(DebugPagePackage());
    feng->QueuePackagePush(kPackage, 0);
    feng.Frame();
    ASSERT_NE(FeDebugCarCustomizeScreen::sInstance, nullptr) << "the factory makes the page with its package";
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

    // The pop is only queued here; the frame after it carries it out, so the instance is checked
    // last.
    feng->QueuePackagePop(0);
    feng.Frame();
    EXPECT_EQ(FeDebugCarCustomizeScreen::sInstance, nullptr) << "the page goes with its package";
}

}  // namespace
