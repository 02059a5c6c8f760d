// The direct-start (skip front end) text settings and debug overrides: the
// event to start, each player's and the AI's car, forced paint skins, preset
// rides and the interactive music folder. Testers, the replay log and debug
// menus may overwrite them; an empty text means no override.
#pragma once

#include "core/containers/PooledString.h"
#include "core/math/bVector.h"

extern Util::PooledString ForceCustomizationCar;
extern Util::PooledString SkipFERaceID;  // event id of a direct race
extern Util::PooledString SkipFEPlayerCar;
extern Util::PooledString SkipFEPlayer2Car;
extern Util::PooledString SkipFEPlayer3Car;
extern Util::PooledString SkipFEPlayer4Car;
extern Util::PooledString SkipFEAIForcedCar;
extern Util::PooledString ForcePlayerCarSkin;
extern Util::PooledString ForcePlayer2CarSkin;
extern Util::PooledString ForcePlayer3CarSkin;
extern Util::PooledString ForcePlayer4CarSkin;
extern Util::PooledString ForceAICarSkin;
extern Util::PooledString ForceAI2CarSkin;
extern Util::PooledString ForceAI3CarSkin;
extern Util::PooledString ForceAI4CarSkin;
extern Util::PooledString SkipFEPlayerModelOverride;
extern Util::PooledString SkipFEPlayerPresetRide;
extern Util::PooledString SkipFEOpponentPresetRide0;
extern Util::PooledString SkipFEOpponentPresetRide1;
extern Util::PooledString SkipFEOpponentPresetRide2;
extern Util::PooledString SkipFEOpponentPresetRide3;
extern Util::PooledString SkipFEOpponentPresetRide4;
extern Util::PooledString SkipFEOpponentPresetRide5;
extern Util::PooledString SkipFEOpponentPresetRide6;
extern Util::PooledString SkipFEOpponentPresetRide7;
extern Util::PooledString InteractiveMusicFolder;

// The race start position override (render axes); (0, 0, 0) for none.
extern bVector3 SkipFEOverrideStartPosition;
