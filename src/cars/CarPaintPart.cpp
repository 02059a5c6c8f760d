// Custom paint: the swatch's two named group materials blended by its own
// blend, then towards the group's base (saturation) and variant (variance).
#include "cars/CarPaintPart.h"

#include <cstring>

#include "cars/CarPartDatabase.h"

// Holds a custom paint as two parts, two slider values and the light material blended from them.
// SetUpCarPartColor runs the blend, records its inputs and sets valid, which tells whether the
// material matches the record. GetCarPartColor hands the inputs back, skipping null pointers, and
// assignment copies inputs and result without blending again.
CarPaintPart& CarPaintPart::operator=(const CarPaintPart& other)
{
    if (this == &other) return *this;
    paintRecord = other.paintRecord;
    valid = other.valid;
    resultLightMaterial.NameHash = other.resultLightMaterial.NameHash;
    resultLightMaterial.Version = other.resultLightMaterial.Version;
    std::memcpy(resultLightMaterial.Name, other.resultLightMaterial.Name, sizeof(resultLightMaterial.Name));
    resultLightMaterial.feData = other.resultLightMaterial.feData;
    return *this;
}

bool CarPaintPart::SetUpCarPartColor(DBCarPart* group, DBCarPart* hue, float saturation, float variance)
{
    // Cleared first, so a null part leaves the paint invalid, with its former record and material.
    valid = false;
    if (group == nullptr || hue == nullptr) return false;
    valid = CreateCustomPaintLightMaterial(group, hue, saturation, variance);
    // Recorded even when the blend failed, and with the sliders as given, not clamped.
    paintRecord.paint_group = group;
    paintRecord.baseHue = hue;
    paintRecord.saturation = saturation;
    paintRecord.variance = variance;
    return valid;
}

void CarPaintPart::GetCarPartColor(DBCarPart** group, DBCarPart** hue, float* saturation, float* variance) const
{
    if (group) *group = paintRecord.paint_group;
    if (hue) *hue = paintRecord.baseHue;
    if (saturation) *saturation = paintRecord.saturation;
    if (variance) *variance = paintRecord.variance;
}

namespace {
float ClampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

bool CarPaintPart::CreateCustomPaintLightMaterial(DBCarPart* group, DBCarPart* hue, float saturation, float variance)
{
    const unsigned int a = hue->GetAppliedAttributeUParam(CARPART_KEY("MATNAMEA"), 0);
    const unsigned int b = hue->GetAppliedAttributeUParam(CARPART_KEY("MATNAMEB"), 0);
    const float blend = hue->GetAppliedAttributeFParam(CARPART_KEY("BLEND"), 0.0f);
    const unsigned int m0 = group->GetAppliedAttributeUParam(CARPART_KEY("MAT0"), 0);
    const unsigned int m1 = group->GetAppliedAttributeUParam(CARPART_KEY("MAT1"), 0);
    // The swatch does not name materials directly: its two values serve as attribute keys into the
    // group, which yields the material hashes.
    const unsigned int mA = group->GetAppliedAttributeUParam(a, 0);
    const unsigned int mB = group->GetAppliedAttributeUParam(b, 0);
    eLightMaterial* L0 = elGetLightMaterial(m0, 0);
    eLightMaterial* L1 = elGetLightMaterial(m1, 0);
    eLightMaterial* LA = elGetLightMaterial(mA, 0);
    eLightMaterial* LB = elGetLightMaterial(mB, 0);
    if (L0 == nullptr || L1 == nullptr || LA == nullptr || LB == nullptr) return false;
    eLightMaterial* result = &resultLightMaterial;
    elInterpolateLightMaterial(result, LA, LB, blend);
    // Each blend takes the previous result as input, so the order matters. A saturation of 1.4
    // acts as 1.
    elInterpolateLightMaterial(result, L0, result, ClampUnit(saturation));
    elInterpolateLightMaterial(result, L1, result, ClampUnit(variance));
    return true;
}
