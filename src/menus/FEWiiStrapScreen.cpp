// The remote-strap notice: see FEWiiStrapScreen.h.
#include "menus/FEWiiStrapScreen.h"

#include <new>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/feng/FEHash.h"
#include "frontend/localization/Languages.h"
#include "main/BuildRegion.h"
#include "main/GameFlow.h"
#include "main/TimeManager.h"
#include "render/RenderModule.h"
#include "render/TexturePackLoader.h"

namespace {

constexpr unsigned long kStrapAccept = 0x406415E3u;
constexpr unsigned long kStrapEnterComplete = 0x5B481ED5u;
constexpr unsigned long kStrapLeaveComplete = 0x34411924u;
constexpr unsigned long kStrapTick = 0xC98356BAu;
constexpr unsigned int kNoticeWide = 0x5A1B115Bu;  // "WII_STRAP_NOTICE_WS"
constexpr unsigned int kNotice = 0x1D9D7EF2u;      // "WII_STRAP_NOTICE"
constexpr float kMinimumShowSeconds = 1.0f;
constexpr float kAutoLeaveSeconds = 15.0f;
constexpr const char* kStrapPackage = "FeStrapScreen_Rev.fng";

float SecondsSince(const Timer& start)
{
    // Subtracts the raw clock values and leaves the conversion to seconds to Timer. It uses the
    // real-time clock, as do the places that set the start values.
    Timer elapsed;
    elapsed.mOSTime = TimeManager::RealTimer.mOSTime - start.mOSTime;
    return elapsed.GetSeconds();
}

void DoneLoadingStrapTexture(void* screen)
{
    FEWiiStrapScreen* strap = static_cast<FEWiiStrapScreen*>(screen);
    // The load finishes later and hands back a bare pointer, so the screen is checked to be still
    // live before a method is called on it.
    if (strap != nullptr && MenuScreen::IsLive(strap)) strap->OnDoneLoadingStrapTexture();
}

void StrapRun(const char* package, unsigned int object, const char* script)
{
    FE::Object::SetScript(package, object, FEHashUpper(script), true);
}

}  // namespace

FEWiiStrapScreen::FEWiiStrapScreen(ScreenConstructorData* data) : MenuScreen(data)
{
    const bool wide = eIsWidescreen();
    // The package has separate notice objects for the two screen shapes. The one chosen here is
    // used for every later script and texture call.
    mWiiStrapObjectHash = wide ? kNoticeWide : kNotice;
    char name[128];
    bSNPrintf(name, sizeof(name), "WII_STRAP_NOTICE_%s_%s", BuildRegion::GetAbbreviation(),
              GetLanguageName(GetCurrentLanguage()));
    if (wide) {
        // The name is copied first because formatting a buffer into itself would overlap. The
        // result has the form WII_STRAP_NOTICE_region_language_WS.
        char base[128];
        bSNPrintf(base, sizeof(base), "%s", name);
        bSNPrintf(name, sizeof(name), "%s_WS", base);
    }
    // The hash must be set before the load starts, since StartLoadingStrapTexture passes its
    // address.
    sStrapTextureNameHash = bStringHash(name);
    StartLoadingStrapTexture();
}

FEWiiStrapScreen::~FEWiiStrapScreen()
{
    eWaitForStreamingTexturePackLoading(DynamicTexturePackFilename);
    eUnloadStreamingTexture(&sLogoHash, 1);
}

MenuScreen* CreateWiiStrapScreen(ScreenConstructorData* data)
{
    return new (kMemCategory_FE, "FEWiiStrapScreen", 0) FEWiiStrapScreen(data);
}

void FEWiiStrapScreen::StartLoadingStrapTexture()
{
    // The hash is static, so the address handed over stays valid even after the screen is gone.
    eLoadStreamingTexture(&sStrapTextureNameHash, 1, DoneLoadingStrapTexture, this, _kCategoryIndex_FE, 0);
}

void FEWiiStrapScreen::OnDoneLoadingStrapTexture()
{
    // The texture is put in place before APPEAR runs, so the notice does not appear without its
    // picture.
    FE::Image::SetTextureHash(PackageFilename, mWiiStrapObjectHash, sStrapTextureNameHash);
    StrapRun(PackageFilename, mWiiStrapObjectHash, "APPEAR");
    // The 15 s are measured from this moment, and the timer is armed again even if it had already
    // fired.
    mTotalScreenTimer = TimeManager::RealTimer;
    mTotalTimerRunning = true;
    sLogoHash = bStringHash("ZYL09_LOGO");
    // The logo is requested while the notice is up, so that it can be ready when the notice
    // leaves.
    eLoadStreamingTexture(&sLogoHash, 1, DoneLoadingLogoTexture, this, _kCategoryIndex_FE, 0);
}

// Uses only statics and the package name constant, never the screen pointer it is given. The logo
// needs both its texture and the end of the notice: whichever of this callback and Dismiss comes
// second runs SHOW.
void FEWiiStrapScreen::DoneLoadingLogoTexture(void*)
{
    sDoneLoadingLogo = true;
    FE::Image::SetTextureHash(kStrapPackage, bStringHash("ZYL09_LOGO"), sLogoHash);
    if (DoneShowingWiiStrapScreen) StrapRun(kStrapPackage, bStringHash("ZYL09_LOGO"), "SHOW");
}

void FEWiiStrapScreen::Dismiss()
{
    if (DoneShowingWiiStrapScreen) return;
    DoneShowingWiiStrapScreen = true;
    eUnloadStreamingTexture(&sStrapTextureNameHash, 1);
    FE::Object::SetVisibility(FE::Object::FindObject(PackageFilename, mWiiStrapObjectHash), false);
    // If the logo is still loading, nothing is shown here; DoneLoadingLogoTexture sees
    // DoneShowingWiiStrapScreen and shows it then.
    if (sDoneLoadingLogo) StrapRun(PackageFilename, bStringHash("ZYL09_LOGO"), "SHOW");
}

void FEWiiStrapScreen::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1,
                                           unsigned long Param2)
{
    switch (Message) {
    case kStrapAccept:
        if (mAllowDismiss) {
            // Closed at once, so a second press during LEAVE does not start the script over. The
            // notice itself is taken down when kStrapLeaveComplete arrives.
            mAllowDismiss = false;
            StrapRun(PackageFilename, mWiiStrapObjectHash, "LEAVE");
        }
        break;
    case kStrapEnterComplete:
        // Restarts the minimum showing time from the end of the entrance.
        mDismissTimer = TimeManager::RealTimer;
        mDismissTimerRunning = true;
        break;
    case kStrapLeaveComplete: Dismiss(); break;
    case kStrapTick:
        // With the timer set at 3.0 s, a tick at 3.9 s does nothing and one at 4.1 s lets accept
        // through. The time is tested only on ticks, so the real minimum is slightly over one
        // second.
        if (mDismissTimerRunning && SecondsSince(mDismissTimer) > kMinimumShowSeconds) {
            mAllowDismiss = true;
            mDismissTimerRunning = false;
        }
        // This does not depend on mAllowDismiss. The flag is cleared so that LEAVE starts once and
        // not again on each following tick.
        if (mTotalTimerRunning && SecondsSince(mTotalScreenTimer) > kAutoLeaveSeconds) {
            mTotalTimerRunning = false;
            StrapRun(PackageFilename, mWiiStrapObjectHash, "LEAVE");
        }
        break;
    default: MenuScreen::NotificationMessage(Message, pObject, Param1, Param2); break;
    }
}
