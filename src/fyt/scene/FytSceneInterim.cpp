#include "fyt/scene/FytSceneInterim.h"

// Interim: the render tree manager is not built; items are stamped with 0.
long gnCurrUpdateTick = 0;
void Update_ItemMoved(const FytRenderItem*, long) {}
void Update_SetRootItem(const FytRenderItem*) {}

// Interim: the animation target is not built: no root list, sets or lists.
FytDisplayList* FytTargetRootDisplayList() { return nullptr; }
void FytTargetAddToButtonSet(FytCIH*) {}
void FytTargetAddToInputSet(FytCIH*) {}
bool FytTargetAddNewInstance(FytCIH*) { return true; }
void FytTargetAddToRemList(FytCIH*) {}
void FytTargetRemoveFromInputSet(FytCIH*) {}
void FytTargetForgetClip(FytCIH*) {}
void FytRemoveTimerFunctions(FytCIH*) {}

// Interim: the zombie vector is not built; a movie whose functions live is cleared at once.
void FytUpdateZombieVector(bool) {}

// Interim: clip ticks, events and classes are not built.
bool FytCIHTick(FytCIH*) { return false; }
bool FytCIHGeneralisedProcess(FytCIH*, void*) { return false; }
void FytCIHQueueClipEvents(FytCIH*, unsigned long) {}
bool FytCIHHasEvent(const FytCIH*, unsigned long) { return false; }
void FytCIHAssociateInstToClass(FytCIH*) {}
void FytCIHDetachFromTarget(FytCIH*) {}

// Interim: frame controls are not built.
void FytExecuteInitActions(FytCIH*, long) {}
