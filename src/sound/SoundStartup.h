// Game audio's boot sound load, started by start-up.
// Interim: nothing is loaded until game audio is built; CloseSound enters the call log.
#pragma once

void InitializeSoundLoad();
// Shuts sound down when sound is enabled.
void CloseSound();
