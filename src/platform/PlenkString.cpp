// String compare of the platform package.
#include "platform/PlenkString.h"

#include "core/CoreTypes.h"

// Compares two strings in step, folding each character first: "a" against "B" gives 97 - 98 = -1.
static int FoldLower(char c)
{
    const int value = static_cast<s8>(c);
    return (value >= 'A' && value <= 'Z') ? value + ('a' - 'A') : value;
}

int stricmp(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = FoldLower(*a), cb = FoldLower(*b);
        if (ca != cb) return ca - cb;
        // The pair is equal here, so one zero test covers both ends.
        if (ca == 0) return 0;
    }
}
