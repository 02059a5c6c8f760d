// What the AI counts across the cars of one run (the think staggers, the
// cars' control-update phases, the police's spawn ring, the alternating ram
// side, the traffic centres' sort order, the warm-up's rolls); the game's
// shutdown puts it back so that the next start drives as the first did.
#pragma once

void AIForgetRun();
