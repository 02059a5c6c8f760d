// The console back end's program-wide objects with their start values: the
// float scales, the off-screen view cameras, lights, the indirect-texture
// matrices, the view platform table, the colour-cube accessors and the eight
// rotational axes. They are built before main, in one place, in this order.
#pragma once

#include "core/math/bVector.h"

class Camera;
class ParameterAccessorBlendByDistance;

// The smallest normal float and its reciprocal.
extern const float kFloatScaleUp;
extern const float kFloatScaleDown;

// The cameras of the views that belong to no player (one shadow-map camera per player).
extern Camera FlailerCamera;
extern Camera CarPreviewCamera;
extern Camera CarShadowMapCamera[4];

// Lights.
extern bVector4 eLamb;
extern bVector4 eLdir[3];
extern bVector4 eLpos[3];
extern bVector4 eLspec[3];
extern bVector4 eLdiff[3];
extern bVector4 WorldLightPosRotated[2];
extern bVector4 WorldLightDirRotated[2];
extern bVector4 WorldLightDir[2];
extern bVector4 WorldLightPos[2];

// Indirect-texture matrices (2 x 3) of the specular detail and view terms.
constexpr float SpecDetail = 0.125f;
constexpr float SpecView = 0.125f;
extern float matSpecDetail[2][3];
extern float matSpecView[2][3];

// The colour-cube parameters, blended by distance.
extern ParameterAccessorBlendByDistance CCube[4];
// The visual treatment's screen tint over the map, blended by distance.
extern ParameterAccessorBlendByDistance ScreenTintAccessor;

// Eight unit axes for spinning debris and pick-ups.
extern const bVector3 ROTATIONAL_AXIS[8];
