// The race gameplay's calls made by start-up: managers, race database, career and the direct race start.
#pragma once

#include "gameplay/GManager.h"
#include "gameplay/GCareer.h"
#include "gameplay/RaceDatabase.h"
#include "gameplay/RaceStarter.h"
#include "ai/AIMath.h"  // InitASinLut
