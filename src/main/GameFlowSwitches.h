// The start-up switches and the reduced main loop the game flow uses.
#pragma once

// Start a race directly instead of the front end.
extern int SkipFE;
// Simulation mode of a direct race.
extern bool SkipFESplitScreen;
// Track and event name of a direct race.
extern int SkipFETrackNumber;
extern const char* SkipFERaceID;
// Set once the global data has loaded at start-up.
extern int FinishedLoadingGlobalSuccesful;

// The reduced main loop for loading screens and waits.
void MiniMainLoop();
