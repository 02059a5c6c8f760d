// The game's languages, in the order of its language tables.
// Interim: only the language list; localisation comes with the front end.
#pragma once

enum eLanguages {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_ENGLISH_EUROPE = 1,
    LANGUAGE_FRENCH = 2,
    LANGUAGE_FRENCH_EUROPE = 3,
    LANGUAGE_GERMAN = 4,
    LANGUAGE_ITALIAN = 5,
    LANGUAGE_SPANISH = 6,
    LANGUAGE_DUTCH = 7,
    LANGUAGE_JAPANESE = 8,
};

// The language the game shows its texts in.
// Interim: it stays English until the front end chooses one; tests set it.
eLanguages GetCurrentLanguage();
void SetCurrentLanguage(eLanguages language);
