// Small helpers the "Customization" object's files share.
#pragma once

#include "core/memory/MemoryOperators.h"
#include "fyt/value/FytExtObject.h"
#include "fyt/value/QxString.h"
#include "menus/customize/CarCustomizeManager.h"
#include "menus/customize/SelectablePart.h"

namespace CustomizationCmds {

// Gives the translator's files one way to reach the global customise manager, set a named member
// on a script object and allocate a selectable part.
inline CarCustomizeManager& Manager() { return gCarCustomizeManager; }

inline void SetMember(FytValue* object, const char* name, FytValue* value)
{
    const QxStringC key(name);
    FytExtObject::SetVariable(object, &key, value);
}

inline StandardSelectablePart* NewStandardPart(DBCarPart* part, CAR_SLOT_ID slot)
{
    // The caller must hand the new part on or delete it.
    return new (kMemCategory_FE, "StandardSelectablePart", 0) StandardSelectablePart(part, slot);
}

}  // namespace CustomizationCmds
