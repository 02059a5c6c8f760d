// Preset cars and skins (interim; see PresetCar.h).
#include "cars/PresetCar.h"

PresetCar* FindFEPresetCar(unsigned int) { return nullptr; }
PresetSkin* FindFEPresetSkin(unsigned int) { return nullptr; }
