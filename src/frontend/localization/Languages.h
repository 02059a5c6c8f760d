// The game's languages, their files, fonts and number formats, and the
// current language.
#pragma once

enum eLanguages {
    eLANGUAGE_NONE = -1,
    eLANGUAGE_FIRST = 0,
    eLANGUAGE_ENGLISH = 0,
    eLANGUAGE_ENGLISH_EUROPE = 1,
    eLANGUAGE_FRENCH = 2,
    eLANGUAGE_FRENCH_EUROPE = 3,
    eLANGUAGE_GERMAN = 4,
    eLANGUAGE_ITALIAN = 5,
    eLANGUAGE_SPANISH = 6,
    eLANGUAGE_DUTCH = 7,
    eLANGUAGE_JAPANESE = 8,
    eLANGUAGE_LAST = 9,
    eLANGUAGE_TOTAL = 9,
    eLANGUAGE_LARGEST = 10,
    eLANGUAGE_LABELS = 11,
    eLANGUAGE_MAX = 12,
};

struct bLocaleInfo;

// The font textures a language's files need, by group.
struct FontNameInfo {
    unsigned int GlobalFonts[8];
    unsigned int InGameFonts[8];
    unsigned int FrontendFonts[8];
    int GlobalFontsLoaded;
    int InGameFontsLoaded;
    int FrontendFontsLoaded;
};

struct LanguageInfo {
    eLanguages Language;
    const char* Name;
    const char* GlobalResourceFilename;
    const char* FrontendResourceFilename;
    const char* IngameResourceFilename;
    FontNameInfo* pFontNameInfo;
    bLocaleInfo* pbPrintfLocaleInfo;
};

// The row of a language; null for eLANGUAGE_NONE, 9 and anything past the table.
LanguageInfo* GetLanguageInfo(eLanguages language);
// The row's name ("ENGLISH" ...), or "UNKNOWN".
const char* GetLanguageName(eLanguages language);

eLanguages GetCurrentLanguage();
// Switches language: unloads the old language's files and loads the new one's.
void SetCurrentLanguage(eLanguages language);
// Host (tests): makes a language current without loading or unloading files.
void LocalizationHostSetLanguage(eLanguages language);
// Unloads the language files, forgets the font textures' state and leaves no
// language current (the game's shutdown, and tests).
void LocalizationHostReset();
