// The language the game shows its texts in.
// Interim: English until the front end chooses one.
#include "frontend/Languages.h"

namespace {
eLanguages sCurrentLanguage = LANGUAGE_ENGLISH;
}

eLanguages GetCurrentLanguage() { return sCurrentLanguage; }
void SetCurrentLanguage(eLanguages language) { sCurrentLanguage = language; }
