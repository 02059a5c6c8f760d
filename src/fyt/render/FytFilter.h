// Filter records of a movie's placements (compact fixed-point forms) and
// their conversion into the script filter objects the host's effects read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fyt/movie/FytMovieFormat.h"
#include "fyt/value/FytStringPool.h"

class FytValue;
class FytNativeHash;

enum FytFilterID {
    FytFilterID_DropShadow = 0,
    FytFilterID_Blur = 1,
    FytFilterID_Glow = 2,
    FytFilterID_Bevel = 3,
    FytFilterID_GradientGlow = 4,
    FytFilterID_Convolution = 5,
    FytFilterID_ColorMatrix = 6,
    FytFilterID_GradientBevel = 7,
};

// Flag bytes of shadows, glows, bevels and the gradient filters.
constexpr uint16_t kFytFilterInner = 0x80;
constexpr uint16_t kFytFilterKnockout = 0x40;
constexpr uint16_t kFytFilterCompositeSource = 0x20;
constexpr uint16_t kFytFilterOnTop = 0x10;

struct FytFilterDropShadow {
    FytFilter base;
    uint32_t mnARGB;
    uint32_t mnBlurX, mnBlurY, mnAngle, mnDistance;  // 16.16
    uint16_t mnStrength;                             // 8.8
    uint16_t mnFlags;
    static void SetProperties(const FytFilter* filter, FytNativeHash* hash);
};
struct FytFilterBlur {
    FytFilter base;
    uint32_t mnBlurX, mnBlurY;
    uint16_t mnFlags;
    uint16_t mnPadding;
    static void SetProperties(const FytFilter* filter, FytNativeHash* hash);
};
struct FytFilterGlow {
    FytFilter base;
    uint32_t mnARGB;
    uint32_t mnBlurX, mnBlurY;
    uint16_t mnStrength;
    uint16_t mnFlags;
    static void SetProperties(const FytFilter* filter, FytNativeHash* hash);
};
struct FytFilterBevel {
    FytFilter base;
    uint32_t mnARGBHighlight, mnARGBShadow;
    uint32_t mnBlurX, mnBlurY, mnAngle, mnDistance;
    uint16_t mnStrength;
    uint16_t mnFlags;
    static void SetProperties(const FytFilter* filter, FytNativeHash* hash);
};
// Also the gradient bevel's record.
struct FytFilterGradientGlow {
    FytFilter base;
    uint32_t mnNumColors;
    uint32_t* mpGradColors;        // file offset until relocated
    unsigned char* mpGradRatios;   // file offset until relocated
    uint32_t mnBlurX, mnBlurY, mnAngle, mnDistance;
    uint16_t mnStrength;
    uint16_t mnFlags;
    static void SetProperties(const FytFilter* filter, FytNativeHash* hash);
    static void Resolve(FytFilter* filter, unsigned char* base);
    static void Unresolve(FytFilter* filter, unsigned char* base);
};
struct FytFilterColorMatrix {
    FytFilter base;
    float mafColorValues[20];
    static void SetProperties(const FytFilter* filter, FytNativeHash* hash);
};

static_assert(sizeof(FytFilter) == 4);
static_assert(sizeof(FytFilterDropShadow) == 28 && offsetof(FytFilterDropShadow, mnStrength) == 24);
static_assert(sizeof(FytFilterBlur) == 16 && offsetof(FytFilterBlur, mnFlags) == 12);
static_assert(sizeof(FytFilterGlow) == 20 && offsetof(FytFilterGlow, mnStrength) == 16);
static_assert(sizeof(FytFilterBevel) == 32 && offsetof(FytFilterBevel, mnStrength) == 28);
static_assert(sizeof(FytFilterGradientGlow) == 36 && offsetof(FytFilterGradientGlow, mpGradColors) == 8 &&
              offsetof(FytFilterGradientGlow, mpGradRatios) == 12 && offsetof(FytFilterGradientGlow, mnStrength) == 32);
static_assert(sizeof(FytFilterColorMatrix) == 84);

// The record size of a filter id; 0 for an unknown one.
std::size_t FytFilterRecordSize(uint32_t id);

namespace FytFilterHelper {
// The class name's string code, SC_LAST above 7.
StringCode GetFilterClassStringCode(unsigned long id);
// Signed high half plus the low half over 65535.
float Fixed16ToFloat(unsigned long v);
// Signed high byte plus the low byte over 255.
float Fixed8ToFloat(unsigned short v);
}  // namespace FytFilterHelper

namespace FytFilterObjects {
// The script filter object of a record, or null when its class is missing.
FytValue* CreateFilterObject(const FytFilter* filter, FytValue* scope);
// filterType and the record's own properties.
void SetFilterProperties(const FytFilter* filter, FytNativeHash* hash);
}  // namespace FytFilterObjects
