// Preset cars and preset skins of the front end, found by name hash.
// Interim: no preset records are loaded yet, so none is found.
#pragma once

struct PresetCar {
    unsigned int NameHash;
    unsigned int VehicleKey;  // the car's attribute key
};

struct PresetSkin {
    unsigned int NameHash;
};

// The preset car with that upper-case name hash, or null.
PresetCar* FindFEPresetCar(unsigned int nameHash);
PresetSkin* FindFEPresetSkin(unsigned int nameHash);
