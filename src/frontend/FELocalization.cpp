// The language-table look-ups (interim; see FELocalization.h).
#include "frontend/FELocalization.h"

#include "devlink/MoskInterface.h"

// Keeps hash and text pairs in a fixed array searched from the front, and reports each
// GetLocalizedString look-up, found or not, to Mosk while that is connected.
bool bSawLoadingScreen = false;

namespace {
struct LanguageString {
    unsigned int hash;
    const char* text;
};
constexpr int kMaxStrings = 256;
LanguageString gStrings[kMaxStrings];
int gNumStrings = 0;

const char* FindString(unsigned int hash)
{
    // The first match wins, so adding a hash again does not replace its text.
    for (int i = 0; i < gNumStrings; ++i)
        if (gStrings[i].hash == hash) return gStrings[i].text;
    return nullptr;
}
}  // namespace

void AddLanguageString(unsigned int hash, const char* text)
{
    // Null texts and those beyond 256 are dropped silently. Only the pointer is stored, so the
    // text must outlive the table.
    if (gNumStrings < kMaxStrings && text != nullptr) gStrings[gNumStrings++] = {hash, text};
}
void ClearLanguageStrings() { gNumStrings = 0; }

bool DoesStringExist(unsigned int hash) { return FindString(hash) != nullptr; }
const char* GetLocalizedString(unsigned int hash)
{
    const char* text = FindString(hash);
    if (Mosk::MoskInterface::IsConnected()) {
        if (text == nullptr)
            Mosk::ZYLExtension::LogDefaultString(hash, "");
        else
            Mosk::ZYLExtension::LogLocalizedString(text);
    }
    // Callers get an empty text, never null.
    return text != nullptr ? text : "";
}
const char* GetTranslatedString(int hash) { return GetLocalizedString(static_cast<unsigned int>(hash)); }

unsigned int FindButtonTextureHashForAction(int, unsigned long, JoystickPort) { return 0; }

