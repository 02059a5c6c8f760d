// The body shop's undoable commands: a paint stroke, saved as a copy of the
// paint canvas before it, and a part switch.
#pragma once

#include "cars/CarPartIDs.h"
#include "frontend/undo/CommandExecutor.h"

struct DBCarPart;

class CommandPaint : public AbstractCommand {
public:
    CommandPaint() = default;
    ~CommandPaint() override;
    // Saves the canvas the first time; a canvas-less front end records nothing.
    bool Execute() override;
    // Puts the saved canvas back; false when nothing was saved.
    bool Unexecute() override;
    int GetMemUsage() override;

    unsigned char* texture = nullptr;
    int mSize = 0;  // bytes saved in `texture`
};

class CommandSwitchPart : public AbstractCommand {
public:
    CommandSwitchPart(DBCarPart* newPart, DBCarPart* oldPart, CAR_SLOT_ID slot)
        : pNewPart(newPart), pOldPart(oldPart), mPartId(slot)
    {
    }
    bool Execute() override;
    bool Unexecute() override;
    int GetMemUsage() override { return 16; }

    DBCarPart* pNewPart;
    DBCarPart* pOldPart;
    CAR_SLOT_ID mPartId;
};
