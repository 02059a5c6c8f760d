// The flag that tells whether the global data files have been loaded.
// Interim: only the flag; the start-up that loads the global data and sets it
// comes with the program's start-up.
#pragma once

// 0 until the global data files have been loaded.
extern int FinishedLoadingGlobalSuccesful;
