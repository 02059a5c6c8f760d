// The threat range the police manager uses for pursuits (the police manager
// keeps it), set by the race scripts and brought back to its defaults when a
// race is done.
#pragma once

inline constexpr float fBaseThreatLow = 1.0f;
inline constexpr float fBaseThreatHigh = 4.0f;
extern float fThreatLow;
extern float fThreatHigh;
