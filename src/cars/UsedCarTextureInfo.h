// The textures a car needs before it is drawn: the permanent list loaded with
// its texture pack, the temporary skin textures used only while its skin is
// composited, and the generic texture names its models use with the names
// that replace them on this car.
#pragma once

#include "cars/CarTypeInfo.h"

class RideInfo;

// The ten light textures a car model names, in table order: headlights,
// brake lights (left, right, centre), then their glass.
extern const char* const kCarLightTextureNames[10];

struct UsedCarTextureInfo {
    static constexpr int kMaxTextures = 106;

    unsigned int TexturesToLoadPerm[kMaxTextures];
    unsigned int TexturesToLoadTemp[kMaxTextures];
    int NumTexturesToLoadPerm;
    int NumTexturesToLoadTemp;

    // Generic names the car's models use.
    unsigned int MappedSkinHash;
    unsigned int MappedSkinBHash;
    unsigned int MappedGlobalHash;
    unsigned int MappedWheelHash;
    unsigned int MappedSpinnerHash;
    unsigned int MappedBadging;
    unsigned int MappedSpoilerHash;
    unsigned int MappedRoofScoopHash;
    unsigned int MappedDashSkinHash;
    unsigned int MappedLightHash[11];
    unsigned int MappedTireHash;
    unsigned int MappedRimHash;
    unsigned int MappedRimBlurHash;
    unsigned int MappedLicensePlateHash;

    // This car's names for them; each light row is off, on, damaged.
    unsigned int ReplaceSkinHash;
    unsigned int ReplaceSkinBHash;
    unsigned int ReplaceGlobalHash;
    unsigned int ReplaceWheelHash;
    unsigned int ReplaceSpinnerHash;
    unsigned int ReplaceSpoilerHash;
    unsigned int ReplaceRoofScoopHash;
    unsigned int ReplaceDashSkinHash;
    unsigned int ReplaceHeadlightHash[3];
    unsigned int ReplaceHeadlightGlassHash[3];
    unsigned int ReplaceBrakelightHash[3];
    unsigned int ReplaceBrakelightGlassHash[3];
    unsigned int ReplaceReverselightHash[3];
    unsigned int ShadowHash;
};

// Fills `out` for a ride; skinNumber picks the stock skin of a paintable car
// without a composite skin.
void GetUsedCarTextureInfo(UsedCarTextureInfo* out, RideInfo* ride, int inFrontEnd, int skinNumber);

// Adds a hash to a texture list: 0 for hash 0 or a hash already among the
// first `count`; 1 when stored. A full list stores nothing and returns count,
// so the caller's running total passes the maximum and its final check fails.
int UsedCarTextureAddToTable(unsigned int* table, int count, int max, unsigned int hash);

// The car type's base model name, read within its field ("" without a type).
struct CarBaseModelName {
    char Text[sizeof(CarTypeInfo::BaseModelName) + 1];
    explicit CarBaseModelName(const CarTypeInfo* info);
    // bStringHash of the name continued by a format with one %s (the name) and
    // an optional number.
    unsigned int Hash(const char* format, int number = 0) const;
};

// A part attribute that names a texture by its hash.
constexpr unsigned int kCarPartTextureNameKey = 0x10C98090u;
