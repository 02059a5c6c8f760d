// The race gameplay's calls made by start-up: managers, race database, career and the direct race start.
// Interim: see each header.
#pragma once

#include "gameplay/GManager.h"
#include "gameplay/GCareer.h"
#include "gameplay/RaceDatabase.h"  // RaceStarter::StartSkipFERace
#include "ai/AIMath.h"  // InitASinLut
