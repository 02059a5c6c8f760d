// The back end's program-wide objects, defined in construction order.
#include "render/BackEndGlobals.h"

#include <bit>
#include <cstdint>

#include "camera/Camera.h"
#include "render/StampManager.h"
#include "render/View.h"
#include "world/ParameterMaps.h"

// Gives the renderer's shared globals their storage and start values and holds no logic of its
// own. C++ constructs the objects of one source file from top to bottom, so moving a definition
// also moves its construction. The order against globals of other source files is not fixed, so a
// constructor that runs elsewhere before main cannot count on these objects being ready.
const float kFloatScaleUp = std::bit_cast<float>(std::uint32_t{0x00800000});
const float kFloatScaleDown = 1.0f / kFloatScaleUp;

Camera FlailerCamera;
Camera CarPreviewCamera;
Camera CarShadowMapCamera[4];

bVector4 eLamb(128.0f, 128.0f, 128.0f, 0.0f);
bVector4 eLdir[3];
bVector4 eLpos[3];
bVector4 eLspec[3];
bVector4 eLdiff[3] = {bVector4(255.0f, 255.0f, 255.0f, 0.0f), bVector4(192.0f, 192.0f, 192.0f, 0.0f),
                      bVector4(96.0f, 96.0f, 96.0f, 0.0f)};
bVector4 WorldLightPosRotated[2];
bVector4 WorldLightDirRotated[2];
bVector4 WorldLightDir[2] = {bVector4(0.0f, 0.0f, 1.0f, 0.0f), bVector4(0.0f, 0.0f, 1.0f, 0.0f)};
bVector4 WorldLightPos[2] = {bVector4(0.0f, 0.0f, -1.0f, 0.0f), bVector4(0.0f, 0.0f, -1.0f, 0.0f)};

// Row 0 picks the third input component and row 1 the second, each scaled by 0.125; the first
// component has no effect. An input of (8, 4, 2) gives the offset (0.25, 0.5), and matSpecView
// gives the same with both signs turned.
float matSpecDetail[2][3] = {{0.0f, 0.0f, SpecDetail}, {0.0f, SpecDetail, 0.0f}};
float matSpecView[2][3] = {{0.0f, 0.0f, -SpecView}, {0.0f, -SpecView, 0.0f}};

eViewPlatInfo ViewPlatInfoTable[NUM_EVIEWS];

ParameterAccessorBlendByDistance CCube[4] = {
    ParameterAccessorBlendByDistance("Colour Cube Index"), ParameterAccessorBlendByDistance("Colour Cube Index"),
    ParameterAccessorBlendByDistance("Colour Cube Index"), ParameterAccessorBlendByDistance("Colour Cube Index")};
ParameterAccessorBlendByDistance ScreenTintAccessor("Screen Tint");

eStampManager TheStampManager;

const bVector3 ROTATIONAL_AXIS[8] = {
    bVector3(-0.150451f, 0.843678f, 0.515337f),     bVector3(-0.868783f, 0.280418f, -0.408144f),
    bVector3(0.990398f, 0.116988f, 0.0736539f),     bVector3(-0.0498141f, 0.969392f, -0.240413f),
    bVector3(-0.493831f, 0.858213f, -0.140006f),    bVector3(0.0102103f, -0.00776249f, -0.999918f),
    bVector3(-0.0723008f, 0.119382f, 0.990212f),    bVector3(-0.737889f, 0.454359f, -0.499076f),
};
