// The screen factory's table and look-ups: see ScreenFactory.h.
#include "frontend/ScreenFactory.h"

#include "frontend/FEManager.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEPackage.h"

namespace {
// Overlays at this stack level and above do not count as the flows' screens.
constexpr long kOverlayPriority = 100;
}  // namespace

// The look-ups take rows in order, so when two rows share a name the earlier one wins. The row
// count must match kNumScreenFactoryRows: an extra row does not compile, and a missing one leaves
// a last entry with a null name that the look-ups would still hash.
ScreenFactoryDatum ScreenFactoryData[kNumScreenFactoryRows] = {
    {"FePauseMain.fng", CreateCommonPauseMenu},
    {"WorldMapMain.fng", CreateWorldMap},
    {"HUD_SingleRace.fng", nullptr},
    {"HUD_Player1.fng", nullptr},
    {"HUD_Player2.fng", nullptr},
    {"ControllerUnplugged.fng", CreateControllerUnplugged},
    {"UI_DebugCarCustomize.fng", CreateDebugCarCustomize},
    {"FeControllerConfig_Rev.fng", CreateFeControllerConfig},
    {"MC_List_WII.fng", CreateMemcardListScreen},
    {"FeGarageMain.fng", CreateFeGarageMain},
    {"DiscError.fng", nullptr},
    {"FeDialog.fng", CreateDialogScreen},
    {"Qx_Trax.fng", CreateMusicChyronScreen},
    {"Chyron_IG.fng", CreateMusicChyronScreen},
    {"InGameDialog.fng", nullptr},
    {"Keyboard.fng", CreateFEKeyboard},
    {"ScreenPrintf.fng", nullptr},
    {"FEAnyMovie.fng", CreateFEAnyMovieScreen},
    {"FESubtitler.fng", CreateFESubtitler},
    {"FeChyron.fng", CreateChyronScreen},
    {"Vignetting.fng", CreateVignetting},
    {"FEFytMainState.fng", CreateFeFytMainState},
    {"FeBlackScreen.fng", CreateFeBlackScreen},
    {"FeBackdrop.fng", CreateMenuScreen},
    {"FePSAScreen.fng", CreatePSAScreen},
    {"FeStrapScreen_Rev.fng", CreateWiiStrapScreen},
    {"LS_Splash.fng", CreateSplashScreen},
    {"WS_LS_Splash.fng", CreateSplashScreen},
    {"Title_Screen.fng", CreateSplashScreen},
    {"DEMO_PSA.fng", CreateMenuScreen},
    {"Loading_Tips.fng", CreateLoadingTipsScreen},
    {"loading_boot.fng", nullptr},
    {"Loading.fng", CreateLoadingScreen},
    {"Loading_First.fng", CreateLoadingScreen},
    {"Loading_Controller_Rev.fng", CreateLoadingControllerScreen},
    {"FePostRaceResults.fng", CreatePostRaceResults},
    {"FePostStages.fng", CreatePostRaceStats},
    {"MC_List.fng", CreateMemcardListScreen},
    {"FeAliasManager.fng", CreateAliasManager},
    // The world map's quick list needs a screen to pass its exit and its end
    // on to the world-map flow, or its Back leaves the flow waiting.
    {"FeWorldMapQuickList.fng", CreateMenuScreen},
};

// Hashes the names row by row on each call. The result points into the table itself, so a create
// function written through it is used by the next ScreenFactory call.
ScreenFactoryDatum* FindScreenCreateData(unsigned int hash)
{
    for (ScreenFactoryDatum& row : ScreenFactoryData)
        if (FEHashUpper(row.FEngPackageFilename) == hash) return &row;
    return nullptr;
}

// A null package counts as reporting. An error screen stays out at any priority; otherwise
// priority 99 reports and 100 does not.
bool ScreenReportsToFlows(const FEPackage* package)
{
    return package == nullptr || (!package->bErrorScreen && package->Priority < kOverlayPriority);
}

MenuScreen* ScreenFactory(unsigned int hash, FEPackage* package, int arg)
{
    for (ScreenFactoryDatum& row : ScreenFactoryData) {
        // Rows without a create function are passed over before the name is compared, so a later
        // row of the same name can still make the screen.
        if (row.ConstructorFunction == nullptr || FEHashUpper(row.FEngPackageFilename) != hash) continue;
        // This lives on the stack: a screen may copy the fields but must not keep the pointer to
        // it. The file name is the table's own string.
        ScreenConstructorData data = {row.FEngPackageFilename, package, arg};
        MenuScreen* screen = row.ConstructorFunction(&data);
        // The flows are told only after the create function has returned, so they receive a
        // finished screen.
        if (screen != nullptr && ScreenReportsToFlows(package) && FEManager::mInstance != nullptr)
            FEManager::mInstance->OnScreenConstructed(screen);
        // The first matching create function settles the result, even when it returns null; no
        // later row is tried.
        return screen;
    }
    return nullptr;
}
