// The static shaper light rigs.
#include "render/ShaperLights.h"

// Builds the light rigs as global objects, each from one long argument list that a macro supplies
// or, for the sun rig, that is written out. The constructor sorts the list into sky colour, four
// lights and road specular, and sets the name hash, position, slot count and fourth road component
// to zero. The arguments are matched by place alone, so a macro row has to follow the order of the
// light's members. The chosen in-game car rig is kept apart from the rigs, as an id that the
// setter stores.
eShaperLightRig::eShaperLightRig(
    float sky_r, float sky_g, float sky_b, float sky_a,
    ESHAPER_LIGHT_MODE m0, float t0, float p0, float r0, float g0, float b0, float s0, float mid0, float spec0,
    ESHAPER_LIGHT_MODE m1, float t1, float p1, float r1, float g1, float b1, float s1, float mid1, float spec1,
    ESHAPER_LIGHT_MODE m2, float t2, float p2, float r2, float g2, float b2, float s2, float mid2, float spec2,
    ESHAPER_LIGHT_MODE m3, float t3, float p3, float r3, float g3, float b3, float s3, float mid3, float spec3,
    float road_x, float road_y, float road_z)
    : NameHash(0),
      Lights{{m0, t0, p0, r0, g0, b0, s0, mid0, spec0},
             {m1, t1, p1, r1, g1, b1, s1, mid1, spec1},
             {m2, t2, p2, r2, g2, b2, s2, mid2, spec2},
             {m3, t3, p3, r3, g3, b3, s3, mid3, spec3}},
      position(0.0f, 0.0f, 0.0f),
      SkyLight(sky_r, sky_g, sky_b, sky_a),
      RoadSpec(road_x, road_y, road_z, 0.0f),
      NumOverideSlots(0)
{
}

// Set from a constant, so it holds the first rig's id before any start-up code runs.
InGameCarShaperRigID ShaperLightCarInGameID = InGameCarShaperRigID1;
// Only the id changes; no rig is copied or rebuilt.
void SetShaperLightCarsInGame(InGameCarShaperRigID rig) { ShaperLightCarInGameID = rig; }

namespace {
// One-letter mode names keep a whole light on one macro row, and the unnamed namespace keeps them
// out of other source files.
constexpr ESHAPER_LIGHT_MODE W = LIGHT_WORLD_SPACE, C = LIGHT_CAMERA_SPACE, S = LIGHT_SUN_DIRECTION,
                             O = LIGHT_OPPOSITE_SUN_DIRECTION, X = LIGHT_INVALID;
}  // namespace

// clang-format off
// A key from the sun and a fill from the other side; camera and world lights dark.
#define SUN_AND_FILL(key, fill)                                 \
    0, 0, 0, 0,                                                 \
    S, 0, 0, 1, 1, 1, key, 0, 1,                                \
    O, 0, 0, 1, 1, 1, fill, 0, 1,                               \
    C, 0, 0, 0, 0, 0, 0, 0, 1,                                  \
    W, 0, 0, 0, 0, 0, 0, 0, 1,                                  \
    1.2f, 1.2f, 1

// The macro expands to the constructor's 43 arguments: 4 for the sky, 9 for each of the four
// lights and 3 for the road.
eShaperLightRig ShaperLightsDefault(SUN_AND_FILL(0.2f, 0.2f));
eShaperLightRig ShaperLightsGCSpecial(SUN_AND_FILL(0.4f, 0.2f));
// Key and fill add up to 0.4 here, as in the default and world-object rigs; only the split differs
// (0.3 + 0.1, 0.2 + 0.2, 0.25 + 0.15).
eShaperLightRig ShaperLightsScenery(SUN_AND_FILL(0.3f, 0.1f));
eShaperLightRig ShaperLightsWorldObjects(SUN_AND_FILL(0.25f, 0.15f));

// Differs from the macro rigs in having a grey sky light, an orange key with a SpecScale of 20 and
// its own road values. The three world lights have directions and a colour, but their Scale is 0.
eShaperLightRig ShaperLightsSun(0.5f, 0.5f, 0.5f, 0,
                                S, 0, 0, 1, 0.66f, 0.33f, 0.5f, 0, 20,
                                W, 90, 90, 1, 1, 1, 0, 0, 1,
                                W, 134, 185, 1, 1, 1, 0, 0, 1,
                                W, 27, 175, 1, 1, 1, 0, 0, 1,
                                0.25f, 0.08f, 1);

// Three world lights round the car and a camera-space rim.
#define CAR_RIG(key)                                            \
    0, 0, 0, 0,                                                 \
    W, 0, 45, 1, 0.95f, 0.9f, key, 0, 1,                        \
    W, 120, 55, 0.9f, 1, 0.8f, key, 0, 1,                       \
    W, 240, 50, 1, 1, 1, key, 0, 1,                             \
    C, 140, 15, 1, 1, 1, 0, 0, 1,                               \
    1.2f, 1.2f, 1

// The one argument becomes the Scale of all three world lights, which stand at Theta 0, 120 and
// 240, a third of a circle apart. The camera light keeps Scale 0 whatever the argument.
eShaperLightRig ShaperLightsCarsInGame1(CAR_RIG(0.35f));
eShaperLightRig ShaperLightsCarsInGame2(CAR_RIG(0.3f));
eShaperLightRig ShaperLightsCarsInGame3(CAR_RIG(0.4f));
eShaperLightRig ShaperLightsCarHeaven(CAR_RIG(0.5f));
// The ten safehouse rigs hold equal numbers but are separate objects, so a change to one leaves
// the others as they were.
eShaperLightRig ShaperLightsSafehouse(CAR_RIG(0.45f));
eShaperLightRig ShaperLightsSafehouse2(CAR_RIG(0.45f));
eShaperLightRig ShaperLightsSafehouse3(CAR_RIG(0.45f));
eShaperLightRig ShaperLightsSafehouse4(CAR_RIG(0.45f));
eShaperLightRig ShaperLightsSafehouse5(CAR_RIG(0.45f));
eShaperLightRig ShaperLightsSafehouse6(CAR_RIG(0.45f));
eShaperLightRig ShaperLightsSafehouse7(CAR_RIG(0.45f));
eShaperLightRig ShaperLightsSafehouse8(CAR_RIG(0.45f));
eShaperLightRig ShaperLightsSafehouse9(CAR_RIG(0.45f));
eShaperLightRig ShaperLightsSafehouse10(CAR_RIG(0.45f));

// Camera-space key and fills for faces.
#define CHARACTER_RIG(first)                                    \
    0, 0, 0, 0,                                                 \
    first, 0, 0, 0, 0, 0, 0, 0, 1,                              \
    C, 200, 50, 1, 1, 1, 0.8f, 0, 1,                            \
    C, 0, 330, 1, 1, 1, 0.3f, 0, 1,                             \
    C, 0, 0, 1, 1, 1, 0, 0, 1,                                  \
    1.2f, 1.2f, 1

// The argument is only the first light's mode; its colour and Scale are zero in any case. The
// light comes from the next two, with Scale 0.8 and 0.3.
eShaperLightRig ShaperLightsCharacter1(CHARACTER_RIG(X));
eShaperLightRig ShaperLightsCharacter2(CHARACTER_RIG(X));
eShaperLightRig ShaperLightsCharactersBackup(CHARACTER_RIG(X));
// clang-format on

eShaperLightRig backupShaperRig;
