// The table of languages: files, font textures and number formats.
#include "frontend/localization/Languages.h"

#include "core/Korb.hpp"
#include "frontend/feng/FEHash.h"

namespace {
// Ties each language to its three files, its font textures and its number format in one static
// table, which the look-ups scan by language value. Rows share the font and locale objects through
// pointers, so a change made through one language's row shows in each row that uses the same
// object.
bLocaleInfo EnglishLocaleInfo = {'.', ',', 3};
bLocaleInfo FrenchLocaleInfo = {',', ' ', 3};
bLocaleInfo GermanLocaleInfo = {',', '.', 3};
bLocaleInfo ItalianLocaleInfo = {',', '.', 3};
bLocaleInfo SpanishLocaleInfo = {',', '.', 3};
bLocaleInfo DutchLocaleInfo = {',', '.', 3};
bLocaleInfo JapaneseLocaleInfo = {'.', ',', 3};

// The demo font's name hash, FEHashUpper("_zylcondensed"), spelled out so the
// tables stay constant data.
constexpr unsigned int kZylCondensedHash = 0x7BBD9790u;

// One object serves every row but the Japanese one, so its loaded counters carry over when
// switching between those languages. Unused places in the groups are 0.
FontNameInfo EuropeanFontNameInfo = {
    {0x94AF4029u, 0x2AB5F1C2u, 0x557CAA46u, kZylCondensedHash, 0xC03FDB26u, 0, 0, 0}, {0x94B2A3CDu}, {}, 0, 0, 0};
// Same hashes as the European set, but a separate object, so its loaded counters are its own.
FontNameInfo JapaneseFontNameInfo = {
    {0x94AF4029u, 0x2AB5F1C2u, 0x557CAA46u, kZylCondensedHash, 0xC03FDB26u, 0, 0, 0}, {0x94B2A3CDu}, {}, 0, 0, 0};

// Gives three initialisers in the field order global, front end, in-game, which must match
// LanguageInfo. "DUTCH" yields LANGUAGES\DUTCH_GLOBAL.BIN first.
#define LANGUAGE_FILES(NAME) \
    "LANGUAGES\\" NAME "_GLOBAL.BIN", "LANGUAGES\\" NAME "_FRONTEND.BIN", "LANGUAGES\\" NAME "_INGAME.BIN"

LanguageInfo LanguageInfoTable[] = {
    {eLANGUAGE_ENGLISH, "ENGLISH", LANGUAGE_FILES("ENGLISH"), &EuropeanFontNameInfo, &EnglishLocaleInfo},
    {eLANGUAGE_ENGLISH_EUROPE, "ENGLISH", LANGUAGE_FILES("ENGLISH"), &EuropeanFontNameInfo, &EnglishLocaleInfo},
    {eLANGUAGE_FRENCH, "FRENCH", LANGUAGE_FILES("FRENCH"), &EuropeanFontNameInfo, &FrenchLocaleInfo},
    {eLANGUAGE_FRENCH_EUROPE, "FRENCH", LANGUAGE_FILES("FRENCH"), &EuropeanFontNameInfo, &FrenchLocaleInfo},
    {eLANGUAGE_GERMAN, "GERMAN", LANGUAGE_FILES("GERMAN"), &EuropeanFontNameInfo, &GermanLocaleInfo},
    {eLANGUAGE_ITALIAN, "ITALIAN", LANGUAGE_FILES("ITALIAN"), &EuropeanFontNameInfo, &ItalianLocaleInfo},
    {eLANGUAGE_SPANISH, "SPANISH", LANGUAGE_FILES("SPANISH"), &EuropeanFontNameInfo, &SpanishLocaleInfo},
    {eLANGUAGE_DUTCH, "DUTCH", LANGUAGE_FILES("DUTCH"), &EuropeanFontNameInfo, &DutchLocaleInfo},
    {eLANGUAGE_JAPANESE, "JAPANESE", LANGUAGE_FILES("JAPANESE"), &JapaneseFontNameInfo, &JapaneseLocaleInfo},
    {eLANGUAGE_LARGEST, "LARGEST", LANGUAGE_FILES("LARGEST"), &EuropeanFontNameInfo, &EnglishLocaleInfo},
    {eLANGUAGE_LABELS, "LABELS", LANGUAGE_FILES("LABELS"), &EuropeanFontNameInfo, &EnglishLocaleInfo},
};
#undef LANGUAGE_FILES
}  // namespace

LanguageInfo* GetLanguageInfo(eLanguages language)
{
    // Compares values instead of indexing, because the enum skips 9: eLANGUAGE_LARGEST is 10 but
    // sits at index 9.
    for (LanguageInfo& info : LanguageInfoTable)
        if (info.Language == language) return &info;
    return nullptr;
}

const char* GetLanguageName(eLanguages language)
{
    const LanguageInfo* info = GetLanguageInfo(language);
    // Names are not unique: both English rows give "ENGLISH", so a name cannot be turned back into
    // one language.
    return info != nullptr ? info->Name : "UNKNOWN";
}
