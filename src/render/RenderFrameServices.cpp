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

bool eLoadStreamingTexturePack(const char* filename, void (*callback)(void*), void* param, eMemCategoryIndex category,
                               unsigned long flags)
{
    const bool ok = eLoadStreamingTexturePack(filename, static_cast<int>(category), static_cast<int>(flags));
    if (ok && callback != nullptr) callback(param);
    return ok;
}

void eUnloadAllStreamingTextures(const char*) {}

void eLoadStreamingTexture(unsigned int*, int, void (*callback)(void*), void* param, eMemCategoryIndex, unsigned long)
{
    // Interim: no texture streams; the request completes at once.
    if (callback != nullptr) callback(param);
}

void RenderConn::InitServices() {}
void RenderConn::RestoreServices() {}
void RenderConn::UpdateServices(float) {}
void NotifySkyUnloader() {}
float GetWaitForBufferSwapTime() { return 0.0f; }
float GetVifTime() { return 0.0f; }
int gNumberOfObjectRendered = 0;
