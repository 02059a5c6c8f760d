#include "render/CarMaskInterim.h"

#include <map>

namespace {

// Region code of a picking pixel to region.
constexpr int kAlphaToCarMask[16] = {-1, 0, 3, 1, 8, 2, 11, 6, 4, 7, 9, 5, 10, 12, -1, -1};

std::map<const TextureInfo*, unsigned short>& AppliedMasks()
{
    static std::map<const TextureInfo*, unsigned short> masks;
    return masks;
}

}  // namespace

CAR_MASK_ID ARGBToCarMaskID(unsigned int argb)
{
    const unsigned int v = argb >> 24;
    const unsigned int code = (v + 4) / 16;
    // 255 is "no car"; 252 to 254 fall past the table and count as no region too.
    if (v == 255 || code >= 16) return CARMASKID_INVALID;
    return static_cast<CAR_MASK_ID>(kAlphaToCarMask[code]);
}

void ApplyCarMask(TextureInfo* texture, unsigned short mask)
{
    if (texture != nullptr) AppliedMasks()[texture] = mask;
}

bool GetAppliedCarMaskInterim(const TextureInfo* texture, unsigned short* mask)
{
    const auto it = AppliedMasks().find(texture);
    if (it == AppliedMasks().end()) return false;
    *mask = it->second;
    return true;
}
