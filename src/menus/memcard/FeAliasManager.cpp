// The profile-name menu: see FeAliasManager.h.
#include "menus/memcard/FeAliasManager.h"

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/memcard/MemcardManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/ScreenFactory.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "menus/ScrollOption.h"

namespace {
constexpr unsigned int kAliasTitleObject = 0xB71B576Du;
constexpr unsigned int kAliasTitleText = 0xD0133898u;
// One menu line: the hash of its text and the value the option carries.
struct AliasChoice {
    unsigned int text;
    unsigned int value;
};
// Options appear in table order, so the one with value 1 comes first and the one with value 0
// second.
constexpr AliasChoice kAliasAlways[] = {{0x3E636D92u, 1}, {0x1CC5C9FAu, 0}};
constexpr AliasChoice kAliasWithProfile = {0xDE31CE7Du, 2};
}  // namespace

FeAliasManager::FeAliasManager(ScreenConstructorData* sd) : TextScrollerMenu(sd, 8, 70.0f) { Setup(); }

MenuScreen* CreateAliasManager(ScreenConstructorData* sd)
{
    return new (kMemCategory_FE, "FeAliasManager", 0) FeAliasManager(sd);
}

// The options are added between the title and FinishAddingOptions, and the header is refreshed
// last, once the list is complete.
void FeAliasManager::Setup()
{
    FE::String::SetLanguageHash(PackageFilename, kAliasTitleObject, kAliasTitleText);
    const auto add = [this](const AliasChoice& choice) {
        AddOption(new (kMemCategory_FE, "AliasManagerIcon", 0) TextOption(choice.text, choice.value, true, false));
    };
    for (const AliasChoice& choice : kAliasAlways) add(choice);
    // The third choice needs a profile to act on, or saving switched off.
    MemcardManager* card = MemcardManager::spInstance;
    // Without a card manager the menu has two options. With one, a loaded profile or
    // IsMemcardEnabled at 0 is enough for the third, which carries value 2.
    if (card != nullptr && (card->mProfileLoaded || IsMemcardEnabled == 0)) add(kAliasWithProfile);
    FinishAddingOptions();
    RefreshHeader();
}
