// Actions: the ids every consumer of input understands, one action record
// and the reference consumers read it through.
#pragma once

enum ActionID {
#define ACTION_NAMED(name) name,
#define ACTION_UNNAMED(name) name,
#include "platform/input/ActionIDs.def"
#undef ACTION_NAMED
#undef ACTION_UNNAMED
    MAX_ACTIONID,
};
static_assert(MAX_ACTIONID == 153);
static_assert(ACTION_EXITAPPLICATION == 149 && ACTION_FLUSH == 152);

// How a mapping rule turns a value into actions.
enum InputUpdateType {
    kUpdate = 0,
    kPress = 1,
    kRelease = 2,
    kTap = 3,
    kAnalogPress = 4,
    kAnalogRelease = 5,
    kCenterControl = 6,
};

// The name of an action id (its enumerator's name), or null for an id without one.
const char* getActionIDString(ActionID id);

struct ActionData {
    int id;     // ActionID
    int slot;   // controller port the action came from
    float data; // 0..1 analogue, 1.0 or 0.0 for buttons, 0.0 for the queue's own actions

    ActionData() : id(NULL_ACTION), slot(-1), data(0.0f) {}
    ActionData(ActionID id, float data, int slot) : id(id), slot(slot), data(data) {}
};
static_assert(sizeof(ActionData) == 12);

// A possibly null action.
class ActionRef {
public:
    ActionRef(ActionData* action) : mAction(action) {}
    ActionID ID() const { return mAction != nullptr ? static_cast<ActionID>(mAction->id) : NULL_ACTION; }
    float Data() const { return mAction != nullptr ? mAction->data : 0.0f; }

private:
    ActionData* mAction;
};
