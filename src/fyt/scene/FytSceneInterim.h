// Interim: the entry points of the animation target, the render tree manager,
// the clip's tick and events and the frame controls that the display list
// calls. Each has the least body; the part that owns it fills it.
#pragma once

#include "fyt/FytInitParms.h"

class FytCIH;
class FytDisplayList;
class FytRenderItem;
class FytValue;
struct FytCharacter;

// Interim: the render tree manager's tick and its notes of moved items and of the root item.
extern long gnCurrUpdateTick;
void Update_ItemMoved(const FytRenderItem* item, long tick);
void Update_SetRootItem(const FytRenderItem* item);

// Interim: the simulation target's root list of levels, or null.
FytDisplayList* FytTargetRootDisplayList();
// Interim: the target's button and input sets.
void FytTargetAddToButtonSet(FytCIH* clip);
void FytTargetAddToInputSet(FytCIH* clip);
// Interim: the new-instance list; false when it is full. The list takes a reference.
bool FytTargetAddNewInstance(FytCIH* clip);
// Interim: the delayed release list; it takes a reference.
void FytTargetAddToRemList(FytCIH* clip);
void FytTargetRemoveFromInputSet(FytCIH* clip);
// Interim: a clip leaving the display leaves the target's button and input sets,
// its pressed and roll-over entries, the listener sets, the button instance
// list and the new-instance list.
void FytTargetForgetClip(FytCIH* clip);
// Interim: drops the interval timers of a loaded movie.
void FytRemoveTimerFunctions(FytCIH* clip);
// Interim: releases the kept movies whose script functions are all gone.
void FytUpdateZombieVector(bool all);

// Interim: the clip's tick and general processing; whether it still needs them.
bool FytCIHTick(FytCIH* clip);
bool FytCIHGeneralisedProcess(FytCIH* clip, void* user);
// Interim: queues the clip's events of the given triggers.
void FytCIHQueueClipEvents(FytCIH* clip, unsigned long triggers);
// Interim: whether the clip has a placement action or handler for any of the triggers.
bool FytCIHHasEvent(const FytCIH* clip, unsigned long triggers);
// Interim: binds a placed clip to its registered script class.
void FytCIHAssociateInstToClass(FytCIH* clip);
// Interim: cancels a movie load into the clip and drops its focus, press and queued actions.
void FytCIHDetachFromTarget(FytCIH* clip);
// Interim: runs the init actions of a character id of the movie.
void FytExecuteInitActions(FytCIH* movie, long characterId);
