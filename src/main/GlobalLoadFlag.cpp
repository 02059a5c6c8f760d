// The global-load flag.
// Interim: defined here until the program's start-up defines it.
#include "main/GlobalLoadFlag.h"

int FinishedLoadingGlobalSuccesful = 0;
