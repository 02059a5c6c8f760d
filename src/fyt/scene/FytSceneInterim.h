// Interim: the entry points of the render tree manager and of the runtime's
// zombie vector that the display list calls. Each has the least body; the
// part that owns it fills it.
#pragma once

class FytRenderItem;

// Interim: the render tree manager's tick and its notes of moved items and of the root item.
extern long gnCurrUpdateTick;
void Update_ItemMoved(const FytRenderItem* item, long tick);
void Update_SetRootItem(const FytRenderItem* item);

// Interim: releases the kept movies whose script functions are all gone.
void FytUpdateZombieVector(bool all);
