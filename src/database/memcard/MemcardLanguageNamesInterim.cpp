// Interim: the language names the front end will give; until then a table of
// our own, in the order of the game's languages.
#include "database/memcard/MemcardLanguageNames.h"

const char* MemcardLanguageFileName(int language)
{
    static const char* const kNames[] = {"ENGLISH", "ENGLISH", "FRENCH", "FRENCH", "GERMAN",
                                         "ITALIAN", "SPANISH", "DUTCH",  "JAPANESE"};
    if (language < 0 || language >= static_cast<int>(sizeof kNames / sizeof kNames[0])) return "ENGLISH";
    return kNames[language];
}
