// Starting a script of a package's object by the hashes of both.
// Interim: until the script interface is built, the object found by name hash
// is given the script directly.
#pragma once

namespace FE {
namespace Object {
// Nothing when the package has no such object.
void SetScript(const char* packageName, unsigned int objectHash, unsigned int scriptHash, bool force);
}  // namespace Object
}  // namespace FE
