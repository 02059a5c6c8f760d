// Loading and unloading the language files and font textures as the game
// enters and leaves the front end and race regions.
// Interim: no language files are loaded yet; each call enters the call log.
#pragma once

void LoadLanguageResources(bool global, bool frontend, bool ingame, bool wait);
