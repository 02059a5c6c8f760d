// Shaper light rigs: fixed four-light set-ups that light cars, characters
// and objects in particular scenes.
#pragma once

#include "core/CoreTypes.h"
#include "core/math/bVector.h"

// Describes a light rig as plain data and declares the rigs that share this layout. A light's mode
// says what its direction is measured against, and a rig joins four such lights with a position, a
// sky colour and road specular values. The rigs are global objects that can be written to, so a
// change to one is seen by all code that uses it. An id and one global name the in-game car rig in
// use.
enum ESHAPER_LIGHT_MODE {
    // Negative, so it lies outside the modes counted from 0.
    LIGHT_INVALID = -1,
    LIGHT_WORLD_SPACE = 0,
    LIGHT_CAMERA_SPACE = 1,
    LIGHT_SUN_DIRECTION = 2,
    LIGHT_OPPOSITE_SUN_DIRECTION = 3,
    LIGHT_WORLD_POSITION = 4,
};

// The rig constructor fills this struct by position. Two floats swapped here would still compile,
// but every rig would get the wrong values.
struct eShaperLight {
    // Holds any of the modes, the sun directions included, and is not a yes/no flag.
    ESHAPER_LIGHT_MODE CameraSpace;
    float Theta, Phi;  // degrees
    float Red, Green, Blue;
    float Scale;
    float Midpoint;
    float SpecScale;
};
// One 4-byte mode and eight 4-byte floats make 36 bytes, which leaves no room for padding.
static_assert(sizeof(eShaperLight) == 36);

struct eShaperLightRig {
    // Everything left unset.
    eShaperLightRig() {}
    // SkyLight; per light its mode and Theta, Phi, Red, Green, Blue, Scale,
    // Midpoint, SpecScale; RoadSpec x, y, z.
    eShaperLightRig(float sky_r, float sky_g, float sky_b, float sky_a,
                    ESHAPER_LIGHT_MODE m0, float t0, float p0, float r0, float g0, float b0, float s0, float mid0, float spec0,
                    ESHAPER_LIGHT_MODE m1, float t1, float p1, float r1, float g1, float b1, float s1, float mid1, float spec1,
                    ESHAPER_LIGHT_MODE m2, float t2, float p2, float r2, float g2, float b2, float s2, float mid2, float spec2,
                    ESHAPER_LIGHT_MODE m3, float t3, float p3, float r3, float g3, float b3, float s3, float mid3, float spec3,
                    float road_x, float road_y, float road_z);

    u32 NameHash;
    eShaperLight Lights[4];
    bVector3 position;
    bVector4 SkyLight;
    bVector4 RoadSpec;  // x, y, z set
    s32 NumOverideSlots;
};

// The ids count up from 0, so the last name, 3, is the number of rigs and not a rig.
enum InGameCarShaperRigID {
    InGameCarShaperRigID1 = 0,
    InGameCarShaperRigID2 = 1,
    InGameCarShaperRigID3 = 2,
    InGameCarShaperRigIDNum = 3,
};
extern InGameCarShaperRigID ShaperLightCarInGameID;
void SetShaperLightCarsInGame(InGameCarShaperRigID rig);

// These are built by constructors at start-up, so static objects in other source files can't count
// on finding them filled in.
extern eShaperLightRig ShaperLightsGCSpecial;
extern eShaperLightRig ShaperLightsDefault;
extern eShaperLightRig ShaperLightsSun;
extern eShaperLightRig ShaperLightsCarHeaven;
extern eShaperLightRig ShaperLightsSafehouse;
extern eShaperLightRig ShaperLightsSafehouse2, ShaperLightsSafehouse3, ShaperLightsSafehouse4;
extern eShaperLightRig ShaperLightsSafehouse5, ShaperLightsSafehouse6, ShaperLightsSafehouse7;
extern eShaperLightRig ShaperLightsSafehouse8, ShaperLightsSafehouse9, ShaperLightsSafehouse10;
extern eShaperLightRig ShaperLightsCarsInGame1, ShaperLightsCarsInGame2, ShaperLightsCarsInGame3;
extern eShaperLightRig ShaperLightsCharacter1, ShaperLightsCharacter2, ShaperLightsCharactersBackup;
extern eShaperLightRig ShaperLightsScenery;
extern eShaperLightRig ShaperLightsWorldObjects;
// Built with the empty constructor, so it describes no rig until one is copied into it.
extern eShaperLightRig backupShaperRig;
