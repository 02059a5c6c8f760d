// The language-table look-ups and the loading-screen package name (interim; see FELocalization.h).
#include "frontend/FELocalization.h"

bool bSawLoadingScreen = false;

namespace {
const char* gLoadingScreenPackage = nullptr;
}  // namespace

bool DoesStringExist(unsigned int) { return false; }
const char* GetLocalizedString(unsigned int) { return ""; }
const char* GetTranslatedString(int) { return ""; }

// The UI name hash: from 0xFFFFFFFF, h = h * 33 + byte (0..255) with a to z
// upper-cased first; a missing or empty name keeps the start value.
unsigned int FEHashUpper(const char* name)
{
    unsigned int h = 0xFFFFFFFFu;
    if (name == nullptr) return h;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
        h = h * 33u + static_cast<unsigned int>(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
    return h;
}

unsigned int FindButtonTextureHashForAction(int, unsigned long, JoystickPort) { return 0; }

const char* GetLoadingScreenPackageName() { return gLoadingScreenPackage; }
void SetLoadingScreenPackageName(const char* name) { gLoadingScreenPackage = name; }
