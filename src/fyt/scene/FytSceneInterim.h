// Interim: the entry point of the runtime's zombie vector that the display
// list calls. It has the least body; the part that owns it fills it.
#pragma once

// Interim: releases the kept movies whose script functions are all gone.
void FytUpdateZombieVector(bool all);
