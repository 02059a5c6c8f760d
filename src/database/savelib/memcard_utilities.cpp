// Wildcard matching and path splitting.
#include "database/savelib/memcard_utilities.h"

#include <cstring>

namespace PlenkmcUtils {

// Matches names by recursion, one pattern character to a call, and splits paths by cutting a copy
// at its last slash.
bool Wildcard(const char* nam, const char* pat)
{
    switch (*pat) {
    case '*':
        // Tries the rest of the pattern at every remaining position, the terminator included, so a
        // star can also stand for nothing.
        for (const char* at = nam;; ++at) {
            if (Wildcard(at, pat + 1)) return true;
            if (!*at) return false;
        }
    case '?': return *nam && Wildcard(nam + 1, pat + 1);
    case '#': return *nam >= '0' && *nam <= '9' && Wildcard(nam + 1, pat + 1);
    case '~': return !Wildcard(nam, pat + 1);
    default:
        if (*pat != *nam) return false;
        return !*pat || Wildcard(nam + 1, pat + 1);
    }
}

void SplitPath(const char* path, char* dir, char* name)
{
    std::strcpy(dir, path);
    char* slash = std::strrchr(dir, '/');
    if (slash) {
        *slash = 0;
        std::strcpy(name, slash + 1);
    } else {
        std::strcpy(name, path);
        dir[0] = 0;
    }
}

}  // namespace PlenkmcUtils
