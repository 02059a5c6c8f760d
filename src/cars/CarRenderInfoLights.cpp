// The car's own lights for the renderer: a head and a tail light in a pack of
// their own, and the per-view cache of vertex lighting.
#include <cstdio>

#include "cars/CarRenderInfo.h"
#include "core/hash/bStringHash.h"
#include "render/View.h"

// The far start of both car lights; the render connection places the lights
// every frame with it.
float CarLightFarStart = 0.0f;

namespace {

void SetUpLight(eLight& light, const char* typeName, const char* lightName, unsigned char type, unsigned int colour,
                float size, float farEnd)
{
    std::snprintf(light.Name, sizeof(light.Name), "%s:%s", typeName, lightName);
    light.NameHash = bStringHash(light.Name);
    light.Type = type;
    light.AttenuationType = 2;
    light.Shape = 0;
    light.State = 1;
    light.ExcludeNameHash = 0;
    light.Colour = colour;
    light.PositionX = light.PositionY = light.PositionZ = 0.0f;
    light.Size = size;
    light.DirectionX = light.DirectionY = 0.0f;
    light.DirectionZ = 1.0f;
    light.Intensity = 1.0f;
    light.FarStart = CarLightFarStart;
    light.FarEnd = farEnd;
    light.Falloff = 10.0f;
}

}  // namespace

void CarRenderInfo::InitCarDynamicLights()
{
    std::snprintf(DynamicLightPack.Name, sizeof(DynamicLightPack.Name), "%s", "Car Lights");
    const char* typeName = pCarTypeInfo != nullptr ? pCarTypeInfo->CarTypeName : "";
    // The type name is read within its field: a record without its terminator
    // still gives a bounded light name.
    char name[sizeof(pCarTypeInfo->CarTypeName) + 1] = {};
    std::snprintf(name, sizeof(name), "%.*s", int(sizeof(pCarTypeInfo->CarTypeName)), typeName);
    SetUpLight(DynamicLightsTable[0].Light, name, "HEADLIGHT", 5, HeadlightColour, 90.0f, 12288.0f);
    SetUpLight(DynamicLightsTable[1].Light, name, "TAILLIGHT", 3, 144, 10.0f, 16384.0f);
    for (eDynamicLight& light : DynamicLightsTable) DynamicLightPack.DynamicLightList.AddTail(&light);
    eAddDynamicLightPack(&DynamicLightPack);
}

void CarRenderInfo::CloseCarDynamicLights()
{
    if (DynamicLightPack.DynamicLightList.IsEmpty()) return;
    eRemoveDynamicLightPack(&DynamicLightPack);
    for (eDynamicLight& light : DynamicLightsTable) light.Remove();
}

void CarRenderInfo::ResetLightCache()
{
    for (int slot = 0; slot < kNumLightCacheSlots; ++slot)
        for (int lod = mMinLodLevel; lod <= mMaxLodLevel && lod < CARPART_LOD_NUM; ++lod)
            for (TLightCacheStruct& entry : mLightCache[slot][lod]) {
                delete[] entry.pLitColourTable;
                entry = {};
            }
}

TLightCacheStruct* CarRenderInfo::GetLightCache(int slot, int lod, eView* view)
{
    if (slot < 0 || slot >= kNumLightCacheSlots || lod < 0 || lod >= CARPART_LOD_NUM) return nullptr;
    int index = 0;
    if (view != nullptr && view->GetID() >= EVIEW_PLAYER1 && view->GetID() < EVIEW_PLAYER1 + kNumLightCacheViews)
        index = view->GetID() - EVIEW_PLAYER1;
    return &mLightCache[slot][lod][index];
}
