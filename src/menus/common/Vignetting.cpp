// The vignette overlay: see Vignetting.h.
#include "menus/common/Vignetting.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEObjectHelpers.h"
#include "host/sc/SC.h"

namespace {
constexpr unsigned int kVignetteGroup = 0x93AB61D1u;
constexpr unsigned int kWideScreenScript = 0x7A6EDCD0u;
constexpr unsigned int kNormalScript = 0x0000EF68u;
constexpr unsigned char kAspect16x9 = 1;
}  // namespace

// Registers the screen as soon as it is built, so Get works from then until the destructor clears
// the pointer.
Vignetting::Vignetting(ScreenConstructorData* sd) : MenuScreen(sd) { mInstance = this; }

Vignetting::~Vignetting() { mInstance = nullptr; }

MenuScreen* CreateVignetting(ScreenConstructorData* sd) { return new (kMemCategory_FE, "Vignetting", 0) Vignetting(sd); }

Vignetting* Vignetting::Get()
{
    bAssert(mInstance);
    return mInstance;
}

void Vignetting::Setup()
{
    // A package without the group is left as it is.
    FEObject* group = FE::Object::FindObject(PackageFilename, kVignetteGroup);
    if (group == nullptr) return;
    // Any aspect value other than kAspect16x9 gets the normal script, so that script is also the
    // fallback for values not listed here.
    FE::Object::SetScript(group, SCGetAspectRatio() == kAspect16x9 ? kWideScreenScript : kNormalScript, true);
}
