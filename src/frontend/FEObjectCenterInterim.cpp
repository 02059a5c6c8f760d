// Interim: see FEObjectCenterInterim.h.
#include "frontend/FEObjectCenterInterim.h"

#include "frontend/feng/FEObject.h"

void FE::Object::GetCenter(FEObject* object, float& x, float& y)
{
    x = y = 0.0f;
    // The size test keeps the position from being read out of a data block smaller than FEObjData.
    if (object == nullptr || object->pData == nullptr || object->DataSize < sizeof(FEObjData)) return;
    x = object->GetObjData()->Pos.x;
    y = object->GetObjData()->Pos.y;
}
