// Loading and unloading the current language's files and font textures as
// the game enters and leaves the front end and race regions, and switching
// language.
#pragma once

#include "frontend/localization/Languages.h"

class ResourceFile;

enum { GLOBAL_LANGUAGE_RESOURCE = 0, LOCAL_LANGUAGE_RESOURCE = 1 };
extern ResourceFile* pLanguageResourceFiles[2];
// The local file holds the front end's texts (true) or the races' (false).
extern bool FrontendRecordsLoaded;

// Start-up: loads the font texture pack and waits for it.
void InitLocalization();
// Makes the console's language current.
void LoadCurrentLanguage();
void LanguageHasChanged(eLanguages language);
void LoadLanguageResources(bool global, bool frontend, bool ingame, bool wait);
ResourceFile* LoadLanguageResourceFile(const char* name, bool wait);
void LoadLanguageGlobalResourceFile(LanguageInfo* info, bool wait);
void LoadLanguageLocalResourceFile(const char* name, bool wait);
void UnloadLanguageGlobalResourceFile();
void UnloadLanguageLocalResourceFile();
// Debug command: the next (direction > 0) or previous language whose files exist.
void LanguageChangerCallback(int direction);
