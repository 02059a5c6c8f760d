// Whether a file name taken from game data names a file of one folder only:
// not empty, and with no path separator, drive colon or parent step.
#pragma once

#include <cstring>

inline bool IsPlainFileName(const char* name)
{
    if (name == nullptr || name[0] == '\0') return false;
    if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr) return false;
    if (std::strchr(name, ':') != nullptr) return false;
    return std::strstr(name, "..") == nullptr;
}
