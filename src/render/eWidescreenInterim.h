// Whether the renderer now draws a widescreen picture.
// Interim: until the renderer keeps its own widescreen state, it draws what
// the global profile's video option asks for (false without a profile).
#pragma once

bool eIsWidescreen();
