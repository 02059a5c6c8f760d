// The game hooks the race calls as it ends.
#pragma once

// The player wins the race: the race's activity hears that the first local
// player placed first. Nothing without an activity or a local player.
void Game_EndEliminationRace();
