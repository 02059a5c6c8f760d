// The splash and title screen and the main menu's host screen: see SplashScreen.h.
#include "menus/SplashScreen.h"

#include <new>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "host/sc/SC.h"
#include "main/VideoMode.h"
#include "render/TexturePackLoader.h"
#include "sound/SoundPause.h"

namespace {

constexpr unsigned int kSplashBackgroundShown = 0x14A8A763u;
constexpr unsigned int kSplashShownObject = 0xC4DF3FF2u;
constexpr unsigned int kSplashHiddenObject = 0x13CF446Du;
constexpr unsigned int kSplashRedrawObject = 0x8C0BD743u;
constexpr unsigned int kSplashPrompt = 0x4B98C4B9u;
constexpr unsigned int kSplashPromptLabel = 0x60567FBCu;
constexpr unsigned long kSplashObjectFlag = 0x10000000u;
constexpr unsigned long kSplashRedrawFlag = 0x00400000u;

// Looks the object up by hash on each call, so nothing here holds a pointer into the package.
void SplashSetVisible(const char* package, unsigned int hash, bool visible)
{
    FE::Object::SetVisibility(FE::Object::FindObject(package, hash), visible);
}

}  // namespace

SplashScreen::SplashScreen(ScreenConstructorData* data) : MenuScreen(data)
{
    // Stays in force until the destructor resumes the same pause reason, so the two calls must
    // remain a pair.
    zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_FE_UPDATE_SCREEN, "FESplashScreen()");
    // The base constructor has already put the screen on the live list. The callback depends on
    // that, because it ignores a screen that IsLive can't find.
    LoadBGTexture();
    // An aspect ratio value of 1 selects the wide layout; any other value selects the "WII"
    // script.
    FE::Object::SetScript(GetFEngPackageName(), FEHashUpper("BACKGROUND_GROUP"), FEHash(SCGetAspectRatio() == 1 ? "WIDE" : "WII"),
                          true);
    const char* package = PackageFilename;
    SplashSetVisible(package, FEHashUpper("HD_GROUP"), false);
    // The rating icon is hidden in PAL video mode and otherwise left as the package has it.
    if (GetVideoMode() == MODE_PAL) SplashSetVisible(package, FEHashUpper("ESRB_ICON"), false);
    SplashSetVisible(package, kSplashShownObject, true);
    SplashSetVisible(package, kSplashHiddenObject, false);
    SplashSetVisible(package, kSplashRedrawObject, false);
    SplashSetVisible(package, kSplashPrompt, false);
    SplashSetVisible(package, kSplashPrompt, true);
    FE::String::SetLanguageHash(package, kSplashPrompt, kSplashPromptLabel);
    // The flags are changed directly on the object, so a package without it has to be skipped.
    if (FEObject* object = FE::Object::FindObject(package, kSplashRedrawObject)) {
        object->Flags &= ~kSplashObjectFlag;
        object->Flags |= kSplashRedrawFlag;
    }
    // Hidden until FinishedLoadingTextureCallback has given it the streamed texture.
    SplashSetVisible(package, FEHashUpper("LOGO"), false);
}

SplashScreen::~SplashScreen()
{
    // Zero means that no texture was requested. At this point the screen is still on the live
    // list, since the base destructor, which unlinks it, runs afterwards.
    if (mBGTexture != 0) eUnloadStreamingTexture(&mBGTexture, 1);
    zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_FE_UPDATE_SCREEN, "~FESplashScreen()");
}

MenuScreen* CreateSplashScreen(ScreenConstructorData* data)
{
    return new (kMemCategory_FE, "SplashScreen", 0) SplashScreen(data);
}

// The notice screen is laid out and behaves as the title screen.
MenuScreen* CreatePSAScreen(ScreenConstructorData* data) { return CreateSplashScreen(data); }

void SplashScreen::LoadBGTexture()
{
    // The loader is given the address of this member, and the callback and the destructor read it
    // later, so the hash can't be a local variable.
    mBGTexture = FEHash("ZYL2010_WS_TITLE_SCREEN");
    eLoadStreamingTexture(&mBGTexture, 1, FinishedLoadingTextureCallback, this, _kCategoryIndex_FE, 0);
}

// Receives the pointer that LoadBGTexture passed as this. The screen may be gone by then, so the
// pointer is checked against the live list before any member is read.
void SplashScreen::FinishedLoadingTextureCallback(void* screen)
{
    SplashScreen* splash = static_cast<SplashScreen*>(screen);
    if (splash == nullptr || !MenuScreen::IsLive(splash)) return;  // popped before its background came
    // The texture is set before the object is shown, so LOGO doesn't become visible without its
    // background. The message that follows tells the package that it is up.
    FE::Image::SetTextureHash(splash->PackageFilename, FEHashUpper("LOGO"), splash->mBGTexture);
    SplashSetVisible(splash->PackageFilename, FEHashUpper("LOGO"), true);
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(kSplashBackgroundShown, splash->PackageFilename, nullptr);
}

FeFytMainState::~FeFytMainState() = default;

// Adds nothing to the base handling, so pad, button and movie messages reach FEManager just as
// from a plain MenuScreen.
void FeFytMainState::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2)
{
    MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
}

MenuScreen* CreateFeFytMainState(ScreenConstructorData* data)
{
    return new (kMemCategory_FE, "FeFytMainState", 0) FeFytMainState(data);
}
