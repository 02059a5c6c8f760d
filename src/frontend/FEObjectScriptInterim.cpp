/*
 * Starts a script on one object of a named package, looking the object up on each call.
 */
#include "frontend/FEObjectScriptInterim.h"

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEObject.h"

void FE::Object::SetScript(const char* packageName, unsigned int objectHash, unsigned int scriptHash, bool force)
{
    if (FEObject* object = FE::Object::FindObject(packageName, objectHash)) object->SetScript(scriptHash, force);
}
