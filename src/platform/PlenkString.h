// String compare of the platform package.
#pragma once

// Case-insensitive compare: 'A' to 'Z' fold to lower case, other bytes compare
// as signed chars; the difference of the first differing pair, else 0.
int stricmp(const char* a, const char* b);
