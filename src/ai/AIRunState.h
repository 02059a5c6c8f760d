// What the AI counts across the cars of one run (the think staggers, the
// alternating ram side, the traffic centres' sort order, the warm-up's
// rolls); the game's shutdown puts it back so that the next start drives
// as the first did.
#pragma once

void AIForgetRun();
