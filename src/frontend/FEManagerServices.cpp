// The localisation set-up calls of start-up.
// Interim: see FEManagerServices.h.
#include "frontend/FEManagerServices.h"

void InitLocalization() {}
void LoadCurrentLanguage() {}
void LanguageChangerCallback(int) {}
