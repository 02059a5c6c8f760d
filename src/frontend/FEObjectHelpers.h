// Finding a package's objects by name hash, as game code does; the rest of
// what it does with them is in FEngInterfaces.h.
#pragma once

class FEObject;
class FEString;

namespace FE {
namespace Object {
// The object of that name hash in the named package as the engine has it
// loaded; null for a null name or when the package or the object is not found.
FEObject* FindObject(const char* packageName, unsigned long nameHash);
}  // namespace Object
namespace String {
FEString* FindString(const char* packageName, unsigned long nameHash);
}  // namespace String
}  // namespace FE

#include "frontend/FEngInterfaces.h"
