// The start-up switches and the reduced main loop the game flow uses.
#pragma once

#include "main/MainLoop.h"  // MiniMainLoop
#include "main/Startup.h"   // SkipFE and the other switches, FinishedLoadingGlobalSuccesful
