// Colour transforms: four 8-bit channels of multipliers and four of offsets,
// packed alpha, red, green, blue from the top byte down, and their copies from
// the movie file's float and packed forms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fyt/movie/FytMovieFormat.h"

enum FytColorValue {
    FytColorValue_Alpha = 0,
    FytColorValue_Red = 1,
    FytColorValue_Green = 2,
    FytColorValue_Blue = 3,
};

class FytColorHelper {
public:
    FytColorHelper() = default;
    explicit FytColorHelper(uint32_t value) : mnVal(value) {}
    virtual ~FytColorHelper() = default;
    FytColorHelper(const FytColorHelper&) = default;
    FytColorHelper& operator=(const FytColorHelper&) = default;

    static uint32_t Shift(int channel) { return 24u - 8u * static_cast<uint32_t>(channel); }
    uint32_t GetValue(int channel) const { return (mnVal >> Shift(channel)) & 0xFFu; }
    // Only the low 8 bits of 255 * f[i] are kept, so the floats belong in 0..1.
    void CopyFromFloatArray(const float* f);

    uint32_t mnVal = 0;
};

template <int Max> class FytColorHelperTemplate : public FytColorHelper {
public:
    using FytColorHelper::FytColorHelper;
    // Stores the value clamped to 0..Max; the other channels stay.
    void SetValue(FytColorValue channel, long value)
    {
        const uint32_t v = value < 0 ? 0u : value > Max ? uint32_t(Max) : uint32_t(value);
        const uint32_t shift = Shift(channel);
        mnVal = (mnVal & ~(0xFFu << shift)) | (v << shift);
    }
};

// Multipliers: 255 means 1.0.
class FytColorHelperScale : public FytColorHelperTemplate<255> {
public:
    using FytColorHelperTemplate<255>::FytColorHelperTemplate;
};
// Offsets, added in 0..255 units.
class FytColorHelperTranslate : public FytColorHelperTemplate<255> {
public:
    using FytColorHelperTemplate<255>::FytColorHelperTemplate;
};

struct FytCXForm {
    FytCXForm() = default;
    explicit FytCXForm(const FytCXForm* other) { FytCXFormCopy(other); }
    explicit FytCXForm(const FytFloatArrayCXForm* other) { FytFloatArrayCXFormCopy(other); }

    // Each does nothing for a null source.
    void FytCXFormCopy(const FytCXForm* other);
    void FytFloatArrayCXFormCopy(const FytFloatArrayCXForm* other);
    void FytUint32CXFormCopy(const FytUint32CXForm* other);

    // Owned by render items: from the non-collected pool.
    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void* p, std::size_t size);
    static void operator delete(void*, void*) noexcept {}

    FytColorHelperScale scale;
    FytColorHelperTranslate translate;
};

// Multipliers 255, offsets 0; shared by every item without its own transform.
extern FytCXForm gIdentityCXForm;
// The shared identity placement.
extern FytMatrix gIdentityMatrix;

// The packed form of a float transform, as a movie writer stores it.
FytUint32CXForm FytPackFloatCXForm(const FytFloatArrayCXForm& cxform);
