// The packet records of the render layers; those of the whole-picture passes
// (bloom, colour correction, front-end anti-aliasing) carry no fields.
#pragma once

#include "core/CoreTypes.h"
#include "core/math/bVector.h"
#include "host/gx/GXEnum.h"
#include "render/layers/Packet.h"
#include "render/layers/PacketDisplayList.h"
#include "render/layers/EffectPackets.h"
#include "render/layers/WorldPackets.h"
#include "render/RenderEngine.h"
#include "render/ePoly.h"

class FEString;
class FEngFont;
class TireBoost;
struct TextureInfo;
struct eStripEntry;
class eSolid;
class eView;

namespace Rendering {

// The soft patch under a car: a 3 x 3 grid of points on the ground.
class PacketCarContactShadow : public Packet {
public:
    TextureInfo* texture = nullptr;
    float modelViewMtx[3][4] = {};
    u8 alpha = 0;  // before the layer's intensity
    bVector3 pos[9];  // row by row
    bVector2 uvs[9];
    s32 badPoints[3] = {};  // per row, how many points are unusable
};

// A boost mark quad, or one tyre's boost trail.
class PacketCarBoost : public Packet {
public:
    // Marks without a texture first, so the layer's texture changes once.
    u32 sortKey() const override { return texture != nullptr ? 1u : 0u; }
    void render() const;

    eView* view = nullptr;
    bMatrix4 localToWorld;
    TextureInfo* texture = nullptr;
    TireBoost* tireBoost = nullptr;
    ePoly poly;
    bool isElectric = false;
};

// A camera flash's sprite, centred on its place on screen.
class PacketFlash : public Packet {
public:
    void render() const;
    bVector3 screenPos = bVector3(0.0f, 0.0f, 0.0f);
    float size = 0.0f;  // half the side, in pixels
    u8 alpha = 0;
};
// A movie frame: the player's callback draws it.
class PacketMovie : public Packet {
public:
    void (*renderFunc)() = nullptr;
};

enum eFEngFX { eFEngFX_None = 0, eFEngFX_Blur = 1, eFEngFX_Glass = 2 };

// A packaged screen's quad, or one of its strings drawn through its font;
// or, with an effect, a full-screen pass over what was drawn before it.
class PacketFEng : public Packet {
public:
    struct Vertex {
        bVector2 pos;
        bVector2 uv;
        bVector2 uvMask;
        u32 color;
    };
    void render() const;

    u16 vtxFmtAndDesc = 0;
    TextureInfo* texture = nullptr;
    TextureInfo* mask = nullptr;  // null: none
    FEString* string = nullptr;   // null: a quad
    FEngFont* font = nullptr;
    u32 stringColor;
    bMatrix4 stringMatrix;
    eFEngFX fx = eFEngFX_None;
    Vertex vertices[4];
};
class PacketFEAA : public Packet {};
enum eFytScreenFXCC { eFytScreenFXCC_LinearBurn = 0, eFytScreenFXCC_Blur = 1, eFytScreenFXCC_Total = 2 };

// One batch of vector-UI triangles, recorded as a display list.
class PacketFyt : public PacketDisplayList {
public:
    TextureInfo* texture = nullptr;
    TextureInfo* alphaMask = nullptr;
    TextureInfo* gradientMap = nullptr;  // the texture's texel picks the colour in it
    int maskState = 0;                   // 0 draws, 1 writes a mask shape
    bool isScreenFX = false;
    eFytScreenFXCC screenFX = eFytScreenFXCC_LinearBurn;
};

// One skid set's cross-sections.
class PacketSkids : public Packet {
public:
    // A triangle strip along the mark, S advancing by 1 per cross-section.
    void render() const;
    unsigned short numSegments = 0;
    bVector3 pos[8][2];  // the left and right end of each cross-section
    unsigned char alpha[8] = {};
    TextureInfo* texture = nullptr;
};

// The player whose car reflection map is made.
class PacketCarReflection : public Packet {
public:
    s32 playerId = 0;
};

class PacketMotionBlur : public Packet {
public:
    u32 playerId = 0;
};

class PacketAntiAliasing : public Packet {
public:
    eViewport viewport = eViewport_Invalid;
};

class PacketColorCorrection : public Packet {};
class PacketBloom : public Packet {};

// A player's full-screen tint.
class PacketScreenTint : public Packet {
public:
    _GXColor color = {0, 0, 0, 0};
};

// One stamp of paint onto the car body or the logo canvas.
class PacketCarStampingPart : public Packet {
public:
    // The strips drawn unwrapped into the paint's texture space.
    void render() const;

    eView* view = nullptr;
    eSolid* solid = nullptr;
    bMatrix4 localToWorld;
    bool isLogo = false;
    TextureInfo* brushMap = nullptr;
    TextureInfo* maskMap = nullptr;
    TextureInfo* bgMap = nullptr;
    TextureInfo* gradientMap = nullptr;
    TextureInfo* patternMap = nullptr;
    eStripEntry* stripEntry = nullptr;
    u16 stripCount = 0;
    u32 brushColor = 0xFFFFFFFF;  // 0xRRGGBBAA
    float brushSize = 0.5f;
    bool mirroring = false;
    u32 mouseDepth = 0;
    // The projection the cursor's depth was read through: cot(fovy / 2) and
    // the depth row's scale and offset; a cot of 0 when it is not known.
    float pickCot = 0.0f, pickDepthScale = 0.0f, pickDepthOffset = 0.0f;
    u16 mouseXPos = 0;
    u16 mouseYPos = 0;
    float mouseRoll = 0.0f;  // degrees
    GXCullMode cullMode = GX_CULL_NONE;
    float (*projMtx)[4] = nullptr;
    float modelViewMtx[3][4] = {};
};

// What the debug picture shows is kept by its statics, set from the debug tool.
class PacketDebugTexture : public Packet {
public:
    static inline int msRT = -1;
    static inline TextureInfo* msTexture = nullptr;
    static inline u32 msTextureHash = 0;
    static inline bool msTextureAlpha = false;
};

// A message of up to 256 UTF-16 characters.
class PacketText : public Packet {
public:
    void setText(const unsigned short* text);
    unsigned short str[256] = {};
};

}  // namespace Rendering
