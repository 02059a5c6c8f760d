// Fuzz target: the region's parameter maps, loaded with accessors of every
// kind waiting for their layers and made after them, read across and beyond
// each layer's rectangle, then unloaded.
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "world/ParameterMaps.h"
#include "world/WorldChunkLoaders.h"

namespace {

float sSum = 0.0f;

void Read(ParameterAccessor& a)
{
    for (int field = -1; field < 6; ++field) sSum += a.GetDataFloat(field) + static_cast<float>(a.GetDataInt(field));
}

// Points inside, on the edges of and outside each layer, through each kind of accessor.
void Explore(ParameterAccessor& plain, ParameterAccessorBlendByDistance& blend)
{
    for (bNode* n = GetParameterMapsManager().ParameterMapLayers.GetHead();
         n != GetParameterMapsManager().ParameterMapLayers.EndOfList(); n = n->GetNext()) {
        const ParameterMapLayer* layer = static_cast<ParameterMapLayer*>(n);
        if (layer->Header == nullptr) continue;
        const ParameterMapLayerHeader& h = *layer->Header;
        const float xs[] = {h.QuadLeft, (h.QuadLeft + h.QuadRight) * 0.5f, h.QuadRight, h.QuadRight + 1.0f, -1.0e30f};
        const float ys[] = {h.QuadTop, (h.QuadTop + h.QuadBottom) * 0.37f, h.QuadBottom, 1.0e30f};
        for (const float x : xs)
            for (const float y : ys) {
                sSum += static_cast<float>(layer->GetParameterData(x, y) != nullptr);
                for (int f = 0; f < layer->GetNumberOfFields() && f < 8; ++f)
                    sSum += static_cast<float>(layer->GetFieldType(f) + layer->GetFieldOffset(f));
                plain.CaptureData(x, y);
                Read(plain);
                blend.CaptureData(x, y, 20.0f);
                Read(blend);
            }
    }
}

}  // namespace

// Input: a chunk stream; its parameter-map chunks that lie inside it go to
// the loader. Accessors bind to layers named "Test", "Bloom" and "Wide".
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    bChunk* chunks[64];
    const int n = FuzzTopChunks(block.Data(), size, chunks, 64);
    ParameterAccessor waiting("Test");
    ParameterAccessorBlendByDistance blending("Bloom");
    try {
        for (int i = 0; i < n; ++i)
            if (LoaderParameterMaps(chunks[i])) {
                ParameterAccessor late("Wide");
                Explore(waiting, blending);
                Explore(late, blending);
                UnloaderParameterMaps(chunks[i]);
            }
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
    // The layers point into the block, which goes now.
    GetParameterMapsManager().UnloadAllLayers();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
