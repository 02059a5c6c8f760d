// The screen factory: the fixed table of package file names and the
// functions that make each package's screen object.
#pragma once

class FEPackage;
class MenuScreen;

// What a screen's create function receives.
struct ScreenConstructorData {
    const char* PackageFilename = nullptr;
    FEPackage* pPackage = nullptr;
    int Arg = 0;
};

typedef MenuScreen* (*ScreenConstructorFunction)(ScreenConstructorData* data);

struct ScreenFactoryDatum {
    const char* FEngPackageFilename;
    ScreenConstructorFunction ConstructorFunction;  // null: the package runs without a screen
};

constexpr int kNumScreenFactoryRows = 40;
// Searched in order. Rows are writable so that a screen class can be put in
// place for a package (tests use this to watch a package's messages).
extern ScreenFactoryDatum ScreenFactoryData[kNumScreenFactoryRows];

// The first row whose package name hashes (upper case) to `hash`, with or without a create function.
ScreenFactoryDatum* FindScreenCreateData(unsigned int hash);
// Makes the screen of the package named by `hash`: the first row of that name
// with a create function makes it; null when there is none or it made none.
// The front-end flows hear of every screen made except error screens and
// overlays of priority 100 and more.
MenuScreen* ScreenFactory(unsigned int hash, FEPackage* package, int arg);
// Whether the flows hear of the package's screen being made and destroyed.
bool ScreenReportsToFlows(const FEPackage* package);

MenuScreen* CreateCommonPauseMenu(ScreenConstructorData* data);
MenuScreen* CreateWorldMap(ScreenConstructorData* data);
MenuScreen* CreateControllerUnplugged(ScreenConstructorData* data);
MenuScreen* CreateDebugCarCustomize(ScreenConstructorData* data);
MenuScreen* CreateFeControllerConfig(ScreenConstructorData* data);
MenuScreen* CreateMemcardListScreen(ScreenConstructorData* data);
MenuScreen* CreateFeGarageMain(ScreenConstructorData* data);
MenuScreen* CreateDialogScreen(ScreenConstructorData* data);
MenuScreen* CreateMusicChyronScreen(ScreenConstructorData* data);
MenuScreen* CreateFEKeyboard(ScreenConstructorData* data);
MenuScreen* CreateFEAnyMovieScreen(ScreenConstructorData* data);
MenuScreen* CreateFESubtitler(ScreenConstructorData* data);
MenuScreen* CreateChyronScreen(ScreenConstructorData* data);
MenuScreen* CreateVignetting(ScreenConstructorData* data);
MenuScreen* CreateFeFytMainState(ScreenConstructorData* data);
MenuScreen* CreateFeBlackScreen(ScreenConstructorData* data);
MenuScreen* CreateMenuScreen(ScreenConstructorData* data);
MenuScreen* CreatePSAScreen(ScreenConstructorData* data);
MenuScreen* CreateWiiStrapScreen(ScreenConstructorData* data);
MenuScreen* CreateSplashScreen(ScreenConstructorData* data);
MenuScreen* CreateLoadingTipsScreen(ScreenConstructorData* data);
MenuScreen* CreateLoadingScreen(ScreenConstructorData* data);
MenuScreen* CreateLoadingControllerScreen(ScreenConstructorData* data);
MenuScreen* CreatePostRaceResults(ScreenConstructorData* data);
MenuScreen* CreatePostRaceStats(ScreenConstructorData* data);
MenuScreen* CreateAliasManager(ScreenConstructorData* data);
