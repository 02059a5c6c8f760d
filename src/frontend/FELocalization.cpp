// The language-table look-ups and the loading-screen package name (interim; see FELocalization.h).
#include "frontend/FELocalization.h"

#include "core/hash/bStringHash.h"

bool bSawLoadingScreen = false;

namespace {
const char* gLoadingScreenPackage = nullptr;
}  // namespace

bool DoesStringExist(unsigned int) { return false; }
const char* GetLocalizedString(unsigned int) { return ""; }
const char* GetTranslatedString(int) { return ""; }
unsigned int FEHashUpper(const char* name) { return bStringHashUpper(name); }
unsigned int FindButtonTextureHashForAction(int, unsigned long, JoystickPort) { return 0; }

const char* GetLoadingScreenPackageName() { return gLoadingScreenPackage; }
void SetLoadingScreenPackageName(const char* name) { gLoadingScreenPackage = name; }
