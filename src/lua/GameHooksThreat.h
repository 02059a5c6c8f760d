// The threat range the police manager uses for pursuits, set by the race
// scripts and brought back to its defaults when a race is done.
#pragma once

inline constexpr float fBaseThreatLow = 1.0f;
inline constexpr float fBaseThreatHigh = 4.0f;
// Defined with the police manager, which reads them.
extern float fThreatLow;
extern float fThreatHigh;
