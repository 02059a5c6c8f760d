// Formatted text into a text object of a package.
// Interim: until the front end's string services are built, the text is
// printed here into the object found by name hash.
#pragma once

namespace FE { namespace String {
// Prints at most 255 characters; nothing when the package has no such text object.
void Printf(const char* packageName, unsigned long objectHash, const char* format, ...);
}}  // namespace FE::String
