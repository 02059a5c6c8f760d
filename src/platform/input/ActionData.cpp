// The action name table and its number/name converter.
#include "platform/input/ActionData.h"

#include "platform/input/ActionNames.h"

const StringToNumberEntry GameActionToStringTable[] = {
#define ACTION_NAMED(name) {name, #name},
#define ACTION_UNNAMED(name)
#include "platform/input/ActionIDs.def"
#undef ACTION_NAMED
#undef ACTION_UNNAMED
    {0, nullptr},
};
// One row for each of the 116 named ids, then the end row.
static_assert(sizeof(GameActionToStringTable) / sizeof(GameActionToStringTable[0]) == 116 + 1);

StringToNumber GameActionConverter(GameActionToStringTable);

const char* getActionIDString(ActionID id) { return GameActionConverter.ConvertNumberToString(id); }
