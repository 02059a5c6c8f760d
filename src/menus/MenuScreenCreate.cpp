// The packages driven by a plain menu screen.
#include "menus/MenuScreen.h"

MenuScreen* CreateFeBlackScreen(ScreenConstructorData* sd) { return new MenuScreen(sd); }
MenuScreen* CreateMenuScreen(ScreenConstructorData* sd) { return new MenuScreen(sd); }
