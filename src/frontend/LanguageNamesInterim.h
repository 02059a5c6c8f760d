// The name of a language as its localised files are named.
// Interim: until the language tables are built, the names are fixed here.
#pragma once

#include "frontend/Languages.h"

inline const char* GetLanguageName(eLanguages language)
{
    static const char* const kNames[] = {"english", "english", "french", "french", "german",
                                         "italian", "spanish", "dutch",   "japanese"};
    const int i = static_cast<int>(language);
    return i >= 0 && i < static_cast<int>(sizeof(kNames) / sizeof(kNames[0])) ? kNames[i] : "english";
}
