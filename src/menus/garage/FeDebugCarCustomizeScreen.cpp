/*
 * Fills the text objects of the debug part browser and shows or hides its help panel. Construction
 * registers the page in sInstance and writes the fixed captions; after that RefreshPartData
 * overwrites the changing fields whenever it is called. Text objects are addressed by hash within
 * the page's own package.
 */
#include "menus/garage/FeDebugCarCustomizeScreen.h"

#include "core/memory/MemoryOperators.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"

namespace {

constexpr unsigned long kHelpPanel = 0x17B1F254u;
constexpr unsigned long kHelpToggleCaption = 0x243F4B37u;
constexpr unsigned long kFirstHelpLine = 0x243F4B38u;

const struct {
    unsigned long object;
    const char* text;
} kCaptions[] = {
    {0x036DB742u, "CarName"}, {0x036DB743u, "LookupSlotID"}, {0x036DB746u, "PartInfo"}, {0xD28B9316u, "Name"},
    {0xBF8BFF42u, "PartID"},  {0xB271B295u, "Car"},          {0xDD51C8B0u, "Model"},
};

// The order matters: each text goes to the object whose hash is one higher than the last, from
// 0x243F4B38 for the first to 0x243F4B3C for the fifth.
const char* const kHelpLines[] = {"Install Part", "Uninstall Part in Slot", "Free Roam", "Save to Memcard",
                                  "Dump Preset Data"};

}  // namespace

FeDebugCarCustomizeScreen::FeDebugCarCustomizeScreen(ScreenConstructorData* sd) : MenuScreen(sd)
{
    // The destructor clears this pointer without checking which page it names, so only one page
    // should exist at a time.
    sInstance = this;
    Setup();
}

FeDebugCarCustomizeScreen::~FeDebugCarCustomizeScreen() { sInstance = nullptr; }

void FeDebugCarCustomizeScreen::Setup()
{
    for (const auto& caption : kCaptions) FE::String::Printf(PackageFilename, caption.object, "%s", caption.text);
    ToggleHelp();
}

void FeDebugCarCustomizeScreen::ToggleHelp()
{
    // Flips first and then draws, so the caption names what the next press will do: Hide while the
    // panel is open, Help while it is closed.
    mHelpVisible = !mHelpVisible;
    if (mHelpVisible) {
        FE::String::Printf(PackageFilename, kHelpToggleCaption, "%s", "Hide");
        unsigned long line = kFirstHelpLine;
        for (const char* text : kHelpLines) FE::String::Printf(PackageFilename, line++, "%s", text);
    } else {
        FE::String::Printf(PackageFilename, kHelpToggleCaption, "%s", "Help");
    }
    FE::Object::SetVisibility(FE::Object::FindObject(PackageFilename, kHelpPanel), mHelpVisible);
}

void FeDebugCarCustomizeScreen::RefreshPartData(int position, int count, const char* partName, const char* partIdName,
                                                const char* carTypeName, unsigned int partNameHash)
{
    // Position 3 of 12 parts reads "(3 / 12)".
    FE::String::Printf(PackageFilename, 0x03E40714u, "(%d / %d)", position, count);
    FE::String::Printf(PackageFilename, 0xB1027477u, "%s", partName);
    FE::String::Printf(PackageFilename, 0xEFFE7224u, "%s", partIdName);
    FE::String::Printf(PackageFilename, 0xD6D32016u, "%s", carTypeName);
    FE::String::Printf(PackageFilename, 0x06A81554u, "0x%x", partNameHash);
}

MenuScreen* CreateDebugCarCustomize(ScreenConstructorData* sd)
{
    return new (kMemCategory_FE, "FeDebugCarCustomizeScreen", 0) FeDebugCarCustomizeScreen(sd);
}
