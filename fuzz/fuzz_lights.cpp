// Fuzz target: light materials and section light packs, loaded, every light
// of every pack a section took and every material read, the materials
// rebuilt, then unloaded in reverse order.
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "core/volume/vAABB.h"
#include "render/LightMaterial.h"
#include "render/LightMaterialPlat.h"
#include "render/LightPack.h"

namespace {

float sSum = 0.0f;

void Explore()
{
    for (bNode* n = LightPackList.GetHead(); n != LightPackList.EndOfList(); n = n->GetNext()) {
        const eLightPack* pack = static_cast<const eLightPack*>(n);
        for (int i = 0; i < pack->NumLights; ++i) sSum += pack->LightArray[i].PositionX + pack->LightArray[i].Size;
        if (pack->LightTree != nullptr)
            for (int i = 0; i < pack->LightTree->TotalNodes; ++i) sSum += pack->LightTree->NodeArray[i].ExtentX;
    }
    eRebuildLightMaterials(true);
    for (bNode* n = LightMaterialList.GetHead(); n != LightMaterialList.EndOfList(); n = n->GetNext()) {
        const eLightMaterial* m = bTList<eLightMaterial>::ToElement(n);
        if (m->PlatInfo != nullptr) sSum += static_cast<float>(m->PlatInfo->DiffuseMaxRGB & 0xFF);
    }
}

}  // namespace

// Input: a chunk stream; its light chunks go to the loader.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    // The materials and packs point into the block, which goes at the end.
    FuzzLoadTopChunks(
        block.Data(), size, [](bChunk* chunk) { LoaderLights(chunk); }, [] { Explore(); },
        [](bChunk* chunk) { UnloaderLights(chunk); });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
