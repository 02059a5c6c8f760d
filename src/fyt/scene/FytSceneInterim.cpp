#include "fyt/scene/FytSceneInterim.h"

// Interim: the render tree manager is not built; items are stamped with 0.
long gnCurrUpdateTick = 0;
void Update_ItemMoved(const FytRenderItem*, long) {}
void Update_SetRootItem(const FytRenderItem*) {}

// Interim: the zombie vector is not built; a movie whose functions live is cleared at once.
void FytUpdateZombieVector(bool) {}
