// Lights of scenery sections, loaded per section with a box tree over them,
// and packs of lights made at run time.
#pragma once

#include "core/CoreTypes.h"
#include "core/chunk/bChunk.h"
#include "core/list/bList.hpp"

struct vAABBTree;

// 96 bytes in files.
struct eLight {
    u32 NameHash;
    u8 Type;
    u8 AttenuationType;
    u8 Shape;
    u8 State;
    u32 ExcludeNameHash;
    u32 Colour;
    float PositionX, PositionY, PositionZ;
    float Size;
    float DirectionX, DirectionY, DirectionZ;
    float Intensity;
    float FarStart;
    float FarEnd;
    float Falloff;
    s16 ScenerySectionNumber;
    char Name[34];
};
static_assert(sizeof(eLight) == 96 && offsetof(eLight, ScenerySectionNumber) == 60);

// The pack header (32 bytes in files); lights and tree are set up at load.
struct eLightPack : public bTNode<eLightPack> {
    enum { kVersion = 4 };
    s16 Version;
    s8 EndianSwapped;  // 0 on disc, 1 once put in the host's order
    s8 Pad;
    s32 ScenerySectionNumber;
    vAABBTree* LightTree;
    s32 NumTreeNodes;
    eLight* LightArray;
    s32 NumLights;
};
static_assert(sizeof(void*) != 4 || sizeof(eLightPack) == 32);

struct eDynamicLight : public bTNode<eDynamicLight> {
    eLight Light;
};

struct eDynamicLightPack : public bTNode<eDynamicLightPack> {
    eDynamicLightPack() : Name{}, Enabled(1) {}
    eDynamicLightPack(const eDynamicLightPack&) = delete;
    eDynamicLightPack& operator=(const eDynamicLightPack&) = delete;

    char Name[32];
    s32 Enabled;
    bTList<eDynamicLight> DynamicLightList;  // owned
};

constexpr unsigned int kLightPackChunk = 0x80135000u;
constexpr unsigned int kLightPackHeaderChunk = 0x00135001u;
constexpr unsigned int kLightTreeChunk = 0x00135002u;
constexpr unsigned int kLightsChunk = 0x00135003u;

// Not owning: packs live in their chunks, dynamic packs with their makers.
extern bList LightPackList;
extern bList DynamicLightPackList;

bool eAddDynamicLightPack(eDynamicLightPack* pack);
bool eRemoveDynamicLightPack(eDynamicLightPack* pack);
void SetSelectCarLighting(int, float, int);
void elBeginFrame();

// The light pack container's loader and unloader (both answer 1).
int LoadLightPack(bChunk* chunk);
int UnloadLightPack(bChunk* chunk);
