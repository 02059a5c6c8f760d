// Car rendering's shared state and its start-up calls.
#pragma once

#include "core/math/bVector.h"
#include "render/eModel.h"

constexpr int kNumCarEffectPositions = 29;

extern bMatrix4 LeftTireRotateZMatrix, LeftTireMirrorMatrix, ExhaustMirrorMatrix;
// Drawn in place of a part whose model is missing.
extern eModel StandardCubeModel, StandardDebugModel;
// A level of detail forced on every car and tyre (-1: none).
extern int ForceCarLOD, ForceTireLOD;
// The effect names of the car's emitter positions, and their hashes.
extern const char* const CarEffectParameters[kNumCarEffectPositions];
extern unsigned int CarEffectParameterHashes[kNumCarEffectPositions];

// Steps the forced level of detail through 0 to 4 (the "Change Car LOD" key).
void debugChangeCarLOD();
// The per-frame fetch of the cars' render connections, then of their fragments.
void CarRender_Service(float dt);
// Shows (1) or hides (0) the race drivers' models (a cinematic hides them).
void SetNISRaceDriverVisible(int visible);
