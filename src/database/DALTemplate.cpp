// The template data interface.
#include "database/DALTemplate.h"

bool DALTemplate::GetFloat(int valueType, float& out, int, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    if (valueType != 0) return ReportInvalidValueType("DALTemplate", "GetFloat", valueType);
    out = 0.0f;  // the template's one value
    return true;
}
