// What compositing a car's skin reads: the part textures layered on the base
// skin, the logo and takeover sources, and the temporary textures to load.
#pragma once

class RideInfo;

// Part-name hash of the fitted hood, spoiler, rear bumper and roof scoop (0: none).
unsigned int GetHoodHash(RideInfo* ride);
unsigned int GetSpoilerHash(RideInfo* ride);
unsigned int GetBumperHash(RideInfo* ride);
unsigned int GetScoopHash(RideInfo* ride);
// The texture the logo (takeover background) stamp starts from: the fitted
// attachment's texture name (0 when it names none), else the default texture.
unsigned int GetLogoSourceHash(RideInfo* ride);
unsigned int GetCTKSourceHash(RideInfo* ride);

// A racer's precomposited vinyl is his whole colour scheme; the player's,
// bought in the garage, is laid over the paint he chose with it, as the
// garage showed it.
bool VinylGoesOverPaint(const RideInfo* ride);

// Appends the temporary textures compositing this ride needs; the new count.
int GetTempCarSkinTextures(unsigned int* table, int count, int max, RideInfo* ride);
