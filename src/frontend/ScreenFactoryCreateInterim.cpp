// The screen factory's create functions.
// Interim: these screen classes are not built yet, so each package runs
// without a screen object; the issue that builds a class fills its function.
#include "frontend/ScreenFactory.h"

MenuScreen* CreateWorldMap(ScreenConstructorData*) { return nullptr; }
