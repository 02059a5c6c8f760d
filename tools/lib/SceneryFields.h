// The fields of a track source's drawn-scenery blocks: colours, texture
// names and bounded numbers, each optional (left as it is when absent) and
// refused when present but out of form.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "host/gx/GXEnum.h"
#include "render/TextureInfo.h"

namespace scenery_fields {

inline bool ReadColour(const nlohmann::json& block, const char* name, GXColor& colour)
{
    if (!block.contains(name)) return true;
    const nlohmann::json& c = block[name];
    if (!c.is_array() || c.size() != 4) return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        if (!c[i].is_number_integer() || c[i].get<int>() < 0 || c[i].get<int>() > 255) return false;
        v[i] = c[i].get<int>();
    }
    colour = {u8(v[0]), u8(v[1]), u8(v[2]), u8(v[3])};
    return true;
}

inline bool ReadName(const nlohmann::json& block, const char* name, std::string& text)
{
    if (!block.contains(name)) return true;
    if (!block[name].is_string()) return false;
    text = block[name].get<std::string>();
    return !text.empty() && text.size() < TextureInfo::MAX_DEBUG_NAME;
}

inline bool ReadNumber(const nlohmann::json& block, const char* name, float& value, float low, float high)
{
    if (!block.contains(name)) return true;
    if (!block[name].is_number()) return false;
    value = block[name].get<float>();
    return value >= low && value <= high;
}

}  // namespace scenery_fields
