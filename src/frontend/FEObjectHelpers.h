// Finding a package's objects by name hash, as game code does; the rest of
// what it does with them is in FEngInterfaces.h.
// Interim: packages are not read from the disc yet. A package name answers
// text objects made on the first look-up of each name and kept for the run.
#pragma once

class FEObject;
class FEString;

namespace FE {
namespace Object {
// The object of that name hash in the named package; null for a null name.
FEObject* FindObject(const char* packageName, unsigned long nameHash);
}  // namespace Object
namespace String {
FEString* FindString(const char* packageName, unsigned long nameHash);
}  // namespace String
}  // namespace FE

#include "frontend/FEngInterfaces.h"
