// The race database, race parameters and custom races with the race-start
// parameters, for the code that uses them together.
#pragma once

#include "gameplay/GRaceDatabase.h"
#include "gameplay/RaceParameters.h"

// The race types by their bare names, for code that names them so.
using enum GRace::Type;
