// A custom paint: a paint group, a swatch and two sliders blended into one
// light material.
#pragma once

#include "cars/CarPartPack.h"
#include "render/LightMaterial.h"

struct CarPaintPartRecord {
    DBCarPart* paint_group = nullptr;
    DBCarPart* baseHue = nullptr;
    float saturation = 0.0f;
    float variance = 0.0f;
};

class CarPaintPart {
public:
    CarPaintPart() = default;
    ~CarPaintPart() = default;
    // A copy takes the blended values; the material's list links and
    // platform record stay the copy's own.
    CarPaintPart(const CarPaintPart& other) { *this = other; }
    CarPaintPart& operator=(const CarPaintPart& other);

    // False (and not valid) when a part is null or a material is missing.
    bool SetUpCarPartColor(DBCarPart* group, DBCarPart* hue, float saturation, float variance);
    void GetCarPartColor(DBCarPart** group, DBCarPart** hue, float* saturation, float* variance) const;
    eLightMaterial* GetLightMaterial() { return &resultLightMaterial; }
    bool IsValid() const { return valid; }
    // Blends the materials the two parts name into resultLightMaterial;
    // false, leaving it untouched, when one is missing.
    bool CreateCustomPaintLightMaterial(DBCarPart* group, DBCarPart* hue, float saturation, float variance);

    CarPaintPartRecord paintRecord;
    eLightMaterial resultLightMaterial;
    bool valid = false;
};
