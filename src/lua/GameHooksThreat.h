// The threat range the police manager uses for pursuits, set by the race
// scripts and brought back to its base values when a race is done. A direct
// start sets the base values too.
#pragma once

// Defined with the police manager, which reads them.
extern float fBaseThreatLow;
extern float fBaseThreatHigh;
extern float fThreatLow;
extern float fThreatHigh;
