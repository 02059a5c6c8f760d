// The demo cars' solids from their text source (ingame/CARS.json): each car
// one solid named by its model, each polygon group (body, glass, wheels) a
// set of boxes under one texture and one light material. The pick-up boxes
// and the rocket a race draws (ingame/PICKUPS.json) are built the same way.
#pragma once

#include <string>
#include <vector>

#include "lib/SolidWriter.h"

namespace CarSolidWriter {

struct Box {
    float centre[3] = {};
    float half[3] = {};
};
struct Group {
    std::string name;
    std::string lightMaterial;
    std::string texture;
    std::vector<Box> boxes;
};
struct Car {
    std::string name;
    std::vector<Group> groups;
};

// Reads srcDir/ingame/CARS.json (none is no cars); false with a message on
// standard error when the source is refused.
bool Read(const std::string& srcDir, std::vector<Car>& cars);
// Reads srcDir/ingame/PICKUPS.json's "models" (none is no models), as Read.
bool ReadPickUps(const std::string& srcDir, std::vector<Car>& models);
// A car's (or any box model's) solid: one strip a box, one polygon group a group.
SolidSource MakeCarSolid(const Car& car);

}  // namespace CarSolidWriter
