// The screen factory's create functions.
// Interim: these screen classes are not built yet, so each package runs
// without a screen object; the issue that builds a class fills its function.
#include "frontend/ScreenFactory.h"

MenuScreen* CreateWorldMap(ScreenConstructorData*) { return nullptr; }
MenuScreen* CreateMemcardListScreen(ScreenConstructorData*) { return nullptr; }
MenuScreen* CreateFEKeyboard(ScreenConstructorData*) { return nullptr; }
MenuScreen* CreateFeFytMainState(ScreenConstructorData*) { return nullptr; }
MenuScreen* CreatePSAScreen(ScreenConstructorData*) { return nullptr; }
MenuScreen* CreateWiiStrapScreen(ScreenConstructorData*) { return nullptr; }
MenuScreen* CreateSplashScreen(ScreenConstructorData*) { return nullptr; }
MenuScreen* CreateLoadingTipsScreen(ScreenConstructorData*) { return nullptr; }
MenuScreen* CreateLoadingScreen(ScreenConstructorData*) { return nullptr; }
MenuScreen* CreateLoadingControllerScreen(ScreenConstructorData*) { return nullptr; }
MenuScreen* CreateAliasManager(ScreenConstructorData*) { return nullptr; }
