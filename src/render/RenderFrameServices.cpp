// The renderer's start-up and per-frame calls.
// Interim: least forms (see RenderFrameServices.h).
#include "render/RenderFrameServices.h"

#include "platform/gamefile/bFile.h"

namespace {
IVisualTreatment* sVisualTreatment = nullptr;
}  // namespace

const char* DynamicTexturePackFilename = "GLOBAL\\DYNTEX.BIN";

void eMathInit() {}
bool eLoadStreamingTexturePack(const char* filename, int, int) { return bFileExists(filename) != 0; }
void eWaitForStreamingTexturePackLoading(const char*) {}
void eWaitForStreamingSolidPackLoading(const char*) {}
void* GetTextureInfo(unsigned int, int, int) { return nullptr; }
void eStreamTexture(unsigned int, int, int) {}
void ePostGlobalChunkInitPlat() {}
void eRebuildLightMaterials(bool) {}
void MaybePrintUnusedTextures() {}

IVisualTreatment* IVisualTreatment::Get() { return sVisualTreatment; }

void OpenVisualTreatment()
{
    static IVisualTreatment treatment;
    sVisualTreatment = &treatment;
}

void RenderConn::UpdateLoading() {}
