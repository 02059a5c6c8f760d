// A light material's shading constants on the console.
#include "render/LightMaterialPlat.h"

#include <new>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "render/GXLights.h"
#include "render/LightMaterial.h"

// Turns a light material's coefficients into the platform record that holds its shading constants.
// CreatePlatInfo allocates a zeroed record, UpdatePlatInfo fills it from feData and DeletePlatInfo
// frees it; without a record an update does nothing. An update scales colours and powers by the
// tunables below, adjusts a few materials picked by NameHash, then stores colours as minimum plus
// range and as packed words. The tunables and the specular scale are read during the update, so a
// change to one reaches a record only when that record is next updated.
float vorlPowerScale = 1.8f;
float vorlSpecMinScale = 0.8f;
float vorlSpecMaxScale = 0.5f;
float vorlEnvmapScale = 0.425f;
float evkMinA = 0.2f;
float evkMaxA = 1.2f;
float evkEnvMax = 1.5f;

namespace {

// The bit pattern of 1.0f read as an integer: the bias of the power approximation.
constexpr float kOneBits = 1065353216.0f;

enum Correction { kNone, kWindshield, kClearPlastic, kHeadlightGlass, kMoldings, kCarbonFiber, kBrakeLight,
                  kBrakeLightGlass };

// Hashes the table's names one by one and compares each with nameHash, so the cost falls on every
// update; a material that matches none walks the whole table and gets kNone. Several names may
// share a correction, as WINDOWMASK does with MOLDINGS.
Correction CorrectionOf(u32 nameHash)
{
    struct Named {
        const char* name;
        Correction correction;
    };
    static const Named kNamed[] = {
        {"WINDSHIELD_TINT_L2_BLACK", kWindshield}, {"WINDSHIELD_TINT_L3_BLACK", kWindshield},
        {"WINDSHIELD_TINT_L3_GREEN", kWindshield}, {"WINDSHIELD", kWindshield},
        {"WINDSHIELD_TINT_L1_RED", kWindshield},   {"WINDSHIELD_TINT_L2_RED", kWindshield},
        {"WINDSHIELD_TINT_L3_RED", kWindshield},   {"WINDSHIELD_TINT_L1_BLUE", kWindshield},
        {"WINDSHIELD_TINT_L1_BLACK", kWindshield}, {"WINDSHIELD_TINT_L1_GREEN", kWindshield},
        {"WINDSHIELD_TINT_L2_BLUE", kWindshield},  {"WINDSHIELD_TINT_L3_BLUE", kWindshield},
        {"WINDSHIELD_TINT_L3_INDIGO", kWindshield}, {"WINDSHIELD_TINT_L2_INDIGO", kWindshield},
        {"WINDSHIELD_TINT_L3_SILVER", kWindshield}, {"WINDSHIELD_TINT_L3_VIOLET", kWindshield},
        {"WINDSHIELD_TINT_L3_YELLOW", kWindshield}, {"WINDSHIELD_TINT_L1_INDIGO", kWindshield},
        {"WINDSHIELD_TINT_L2_SILVER", kWindshield}, {"WINDSHIELD_TINT_L2_VIOLET", kWindshield},
        {"WINDSHIELD_TINT_L2_GREEN", kWindshield}, {"WINDSHIELD_TINT_L2_YELLOW", kWindshield},
        {"WINDSHIELD_TINT_L1_SILVER", kWindshield}, {"WINDSHIELD_TINT_L1_VIOLET", kWindshield},
        {"WINDSHIELD_TINT_L1_YELLOW", kWindshield}, {"CLEARPLASTIC", kClearPlastic},
        {"HEADLIGHTGLASS", kHeadlightGlass},       {"MOLDINGS", kMoldings},
        {"WINDOWMASK", kMoldings},                 {"CARBONFIBER", kCarbonFiber},
        {"BRAKELIGHT", kBrakeLight},               {"BRAKELIGHTGLASS", kBrakeLightGlass},
    };
    for (const Named& n : kNamed)
        if (bStringHash(n.name) == nameHash) return n.correction;
    return kNone;
}

struct Rgb {
    float r, g, b;
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
    Rgb operator-(const Rgb& o) const { return {r - o.r, g - o.g, b - o.b}; }
};

}  // namespace

u32 ePackLightColour(float r, float g, float b, float extra)
{
    // Each byte is widened to u32 before its shift, since a red of 128 or more shifted by 24 would
    // not fit a signed int. For example (1, 0.5, 0, 1) gives bytes 255, 127, 0, 255, or
    // 0xFF7F00FF.
    return u32(eClampColourByte(r * 255.0f)) << 24 | u32(eClampColourByte(g * 255.0f)) << 16 |
           u32(eClampColourByte(b * 255.0f)) << 8 | u32(eClampColourByte(extra * 255.0f));
}

// Overwrites PlatInfo without freeing what it held, so it must run only when no record is held.
void eLightMaterialPlatInterface::CreatePlatInfo()
{
    void* memory = operator new(sizeof(eLightMaterialPlatInfo), kMemCategory_Render, "eLightMaterialPlatInfo", 0);
    bAssert(memory != nullptr);
    PlatInfo = new (memory) eLightMaterialPlatInfo{};
    PlatInfo->pLightMaterialScaleTextureInfo = nullptr;
    PlatInfo->pLightMaterialScalePixels = nullptr;
}

void eLightMaterialPlatInterface::DeletePlatInfo()
{
    if (PlatInfo == nullptr) return;
    ::operator delete(PlatInfo);
    // Cleared so that a second delete or a later update returns early instead of touching freed
    // memory.
    PlatInfo = nullptr;
}

void eLightMaterialPlatInterface::UpdatePlatInfo()
{
    eLightMaterialPlatInfo* p = PlatInfo;
    if (p == nullptr) return;
    // The downcast holds only because the interface is a base of eLightMaterial; it must not be
    // called on an interface object standing alone.
    const eLightMaterial* material = static_cast<const eLightMaterial*>(this);
    const eLightMaterialData& m = material->feData;
    const float s1 = GetSpecularScale(), s2 = GetSpecularScale();

    const float pd = m.DiffusePower * vorlPowerScale;
    // x to the power p is approximated on float bits as p * bits(x) + kOneBits * (1 - p). The
    // second term is constant per material, so it is stored as the bias; at x = 1 the sum is
    // kOneBits again, so 1 stays 1 for any power.
    const float bd = kOneBits * (1.0f - pd);
    const Rgb dMin = Rgb{m.DiffuseMinR, m.DiffuseMinG, m.DiffuseMinB} * m.DiffuseMinScale;
    const Rgb dMax = Rgb{m.DiffuseMaxR, m.DiffuseMaxG, m.DiffuseMaxB} * m.DiffuseMaxScale;
    float aMin = m.DiffuseMinA;
    float aRng = m.DiffuseMaxA - m.DiffuseMinA;

    float ps = m.SpecularPower * vorlPowerScale;
    float bs = kOneBits * (1.0f - ps);
    // With the initial tunables the minimum is scaled by 0.5 * 0.8 = 0.4 and the maximum by 0.5 *
    // 0.5 = 0.25, before the material's own scale and the specular scale.
    const Rgb sMin = Rgb{m.SpecularMinR, m.SpecularMinG, m.SpecularMinB} *
                     (0.5f * vorlSpecMinScale * m.SpecularMinScale * s1);
    const Rgb sMax = Rgb{m.SpecularMaxR, m.SpecularMaxG, m.SpecularMaxB} *
                     (0.5f * vorlSpecMaxScale * m.SpecularMaxScale * s2);

    const float pe = m.EnvmapPower * vorlPowerScale;
    const float be = kOneBits * (1.0f - pe);
    Rgb eMin = Rgb{m.EnvmapMinR, m.EnvmapMinG, m.EnvmapMinB} * (m.EnvmapMinScale * vorlEnvmapScale);
    Rgb eMax = Rgb{m.EnvmapMaxR, m.EnvmapMaxG, m.EnvmapMaxB} * (m.EnvmapMaxScale * vorlEnvmapScale);

    // Corrections come before the ranges are taken and the envmap words packed, so both see the
    // corrected envmap ends.
    switch (CorrectionOf(material->NameHash)) {
    case kWindshield:
        aMin = 0.5f * aMin;
        // Uses the minimum already halved, so minimum plus range ends at 1.18 * DiffuseMaxA.
        // Alphas 0.4 and 0.8 give a minimum of 0.2 and a range of 0.744, which sum to 0.944.
        aRng = 1.18f * m.DiffuseMaxA - aMin;
        break;
    // The range keeps its uncorrected width, so the top alpha drops along with the minimum: 0.4
    // and 0.8 give 0.1 plus 0.4, or 0.5.
    case kClearPlastic: aMin = 0.25f * aMin; break;
    case kHeadlightGlass:
        eMax = {evkEnvMax, evkEnvMax, evkEnvMax};
        aMin = evkMinA;
        aRng = evkMaxA - evkMinA;
        break;
    case kMoldings:
        // Replaces the scaled minimum outright, so neither the material's envmap minimum nor
        // vorlEnvmapScale affects it.
        eMin = {0.4f, 0.4f, 0.4f};
        aMin = 0.25f * aMin;
        break;
    case kCarbonFiber:
        ps = 0.5f * ps;
        // The bias depends on the power, so halving one means recomputing the other.
        bs = kOneBits * (1.0f - ps);
        break;
    case kBrakeLight:
        eMin = eMin * 0.1f;
        eMax = eMax * 0.6f;
        break;
    case kBrakeLightGlass:
        eMin = eMin * 0.1f;
        eMax = eMax * 1.1f;
        break;
    case kNone: break;
    }

    // A range is maximum minus minimum and may be negative, for instance when a corrected minimum
    // lies above the maximum.
    const Rgb dRng = dMax - dMin, sRng = sMax - sMin, eRng = eMax - eMin;
    p->DiffuseMinR = dMin.r, p->DiffuseMinG = dMin.g, p->DiffuseMinB = dMin.b, p->DiffuseMinA = aMin;
    p->DiffuseRngR = dRng.r, p->DiffuseRngG = dRng.g, p->DiffuseRngB = dRng.b, p->DiffuseRngA = aRng;
    p->SpecularMinR = sMin.r, p->SpecularMinG = sMin.g, p->SpecularMinB = sMin.b;
    p->SpecularRngR = sRng.r, p->SpecularRngG = sRng.g, p->SpecularRngB = sRng.b;
    p->DiffusePower = pd, p->DiffusePowerBias = bd;
    p->DiffuseClamp = m.DiffuseClamp, p->DiffuseClampRes = 1.0f / m.DiffuseClamp;
    p->SpecularPower = ps, p->SpecularPowerBias = bs;
    p->EnvmapPower = pe, p->EnvmapPowerBias = be;
    p->EnvmapClamp = m.EnvmapClamp, p->EnvmapClampRes = 1.0f / m.EnvmapClamp;
    p->EnvmapMinR = eMin.r, p->EnvmapMinG = eMin.g, p->EnvmapMinB = eMin.b;
    p->EnvmapRngR = eRng.r, p->EnvmapRngG = eRng.g, p->EnvmapRngB = eRng.b;

    p->DiffuseMinRGB = ePackLightColour(dMin.r, dMin.g, dMin.b, m.VinylLuminanceMinScale);
    p->DiffuseMaxRGB = ePackLightColour(dMax.r, dMax.g, dMax.b, m.VinylLuminanceMaxScale);
    p->SpecularMinRGB = ePackLightColour(sMin.r, sMin.g, sMin.b, m.VinylLuminanceMinScale);
    p->SpecularMaxRGB = ePackLightColour(sMax.r, sMax.g, sMax.b, m.VinylLuminanceMaxScale);
    // The envmap words carry vinyl scales in their low byte: the specular one in the minimum word,
    // the envmap one in the maximum word.
    p->EnvmapMinRGB = ePackLightColour(eMin.r, eMin.g, eMin.b, m.SpecularVinylScale);
    p->EnvmapMaxRGB = ePackLightColour(eMax.r, eMax.g, eMax.b, m.EnvmapVinylScale);
}

void elInitPlat() {}
