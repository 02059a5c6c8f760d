// The drawing context handed to the game's geometry, strings, custom
// controls and effects, and the small value types shared with the game.
#pragma once

#include <cstdint>

#include "fyt/fytaux/ITrackedObject.h"

namespace Qx::fytaux::runtime {

// The same values as the runtime's mask render operation.
enum MaskState : int32_t {
    MASK_STATE_INVALID = -2,
    MASK_STATE_SUBTRACT = -1,
    MASK_STATE_NONE = 0,
    MASK_STATE_ADD = 1
};

// Red in the least significant byte, then green, blue, alpha on top.
struct RGBA {
    RGBA() = default;
    RGBA(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
        : m_rgba(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24)
    {
    }
    // The graphics layer's order: red on top, alpha at the bottom.
    uint32_t GetQvRGBA() const
    {
        return (m_rgba & 0xFFu) << 24 | (m_rgba & 0xFF00u) << 8 | (m_rgba >> 8 & 0xFF00u) | m_rgba >> 24;
    }
    uint32_t m_rgba = 0;
};

struct BoundsRect {
    float mfLeft = 0.0f, mfTop = 0.0f, mfRight = 0.0f, mfBottom = 0.0f;
};

class BaseRenderParams : public ITrackedObject {
public:
    BaseRenderParams(void* transform = nullptr, MaskState mask = MASK_STATE_NONE, unsigned long depth = 0,
                     bool customControl = false)
    {
        SetRenderParams(transform, mask, depth, customControl);
    }
    const char* GetObjectType() const override { return "BaseRenderParams"; }

    void SetRenderParams(void* transform, MaskState mask, unsigned long depth, bool customControl)
    {
        mpFytTransform = transform;
        meMaskOper = mask;
        muMaskDepth = static_cast<uint32_t>(depth);
        mbCustomControl = customControl;
    }
    void* GetMatrix() const { return mpFytTransform; }
    // Each channel x becomes x * multiplier / 255 + offset, clamped to 0..255.
    void ApplyCurrentTransform(RGBA* colour) const;

    // The runtime's clip transform of the item (position matrix, colour multiply and add).
    void* mpFytTransform = nullptr;
    MaskState meMaskOper = MASK_STATE_NONE;
    uint32_t muMaskDepth = 0;
    bool mbCustomControl = false;
};

}  // namespace Qx::fytaux::runtime
