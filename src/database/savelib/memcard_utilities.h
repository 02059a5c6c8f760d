// Name utilities of the save library: wildcard matching and path splitting.
#pragma once

namespace PlenkmcUtils {

// Whether `name` matches `pattern`, case-sensitively: * any run, ? any one
// character, # one digit, ~ the opposite of matching the rest.
bool Wildcard(const char* name, const char* pattern);
// Splits `path` at its last "/": `dir` gets what is before it (empty when
// there is none), `name` what follows. `dir` must hold the whole path.
void SplitPath(const char* path, char* dir, char* name);

}  // namespace PlenkmcUtils
