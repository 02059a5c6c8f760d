// The direct-start text settings with their defaults.
#include "main/SkipFEOverride.h"

// Defines the texts and the start position that a direct start can use, each holding the value
// given here until other code overwrites it. They are plain non-const globals, so a change made by
// one piece of code is what every later reader gets.
Util::PooledString ForceCustomizationCar("");
Util::PooledString SkipFERaceID("bc_ct_11");
Util::PooledString SkipFEPlayerCar("mkestrel8");
Util::PooledString SkipFEPlayer2Car("mstallion2010");
Util::PooledString SkipFEPlayer3Car("mkestrel8");
Util::PooledString SkipFEPlayer4Car("mstallion2010");
Util::PooledString SkipFEAIForcedCar("mbrawler69");
Util::PooledString ForcePlayerCarSkin("GENERIC_GREEN");
Util::PooledString ForcePlayer2CarSkin("GENERIC_YELLOW");
Util::PooledString ForcePlayer3CarSkin("GENERIC_ORANGE");
Util::PooledString ForcePlayer4CarSkin("GENERIC_RED");
Util::PooledString ForceAICarSkin("GENERIC_BLACK");
Util::PooledString ForceAI2CarSkin("GENERIC_ORANGE");
Util::PooledString ForceAI3CarSkin("GENERIC_GREEN");
Util::PooledString ForceAI4CarSkin("GENERIC_GREY");
Util::PooledString SkipFEPlayerModelOverride("");
Util::PooledString SkipFEPlayerPresetRide("");
Util::PooledString SkipFEOpponentPresetRide0("");
// Slots 1 to 7 share one preset name and slot 0 has its own value, so a change meant for every
// opponent has to touch all eight.
Util::PooledString SkipFEOpponentPresetRide1("RAPTORCAREERSTART");
Util::PooledString SkipFEOpponentPresetRide2("RAPTORCAREERSTART");
Util::PooledString SkipFEOpponentPresetRide3("RAPTORCAREERSTART");
Util::PooledString SkipFEOpponentPresetRide4("RAPTORCAREERSTART");
Util::PooledString SkipFEOpponentPresetRide5("RAPTORCAREERSTART");
Util::PooledString SkipFEOpponentPresetRide6("RAPTORCAREERSTART");
Util::PooledString SkipFEOpponentPresetRide7("RAPTORCAREERSTART");
// Our own music folder name.
Util::PooledString InteractiveMusicFolder("StreetPulse");

// All zeros stands for no override, so the exact origin cannot be asked for as a start.
bVector3 SkipFEOverrideStartPosition(0.0f, 0.0f, 0.0f);
