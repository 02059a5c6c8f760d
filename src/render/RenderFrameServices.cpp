// The renderer's start-up and per-frame calls.
// Interim: least forms (see RenderFrameServices.h).
#include "render/RenderFrameServices.h"

#include "platform/gamefile/bFile.h"
#include "render/TextureInfo.h"
#include "render/VisualLook.h"
#include "world/DynamicSurface.h"

namespace {
IVisualTreatment* sVisualTreatment = nullptr;
}  // namespace

const char* DynamicTexturePackFilename = "GLOBAL\\DYNTEX.BIN";
VisualLookTextures envVisLook;

bool eLoadStreamingTexturePack(const char* filename, int, int) { return bFileExists(filename) != 0; }
void eWaitForStreamingTexturePackLoading(const char*) {}
void eWaitForStreamingSolidPackLoading(const char*) {}
namespace {
TextureInfo sPlaceholderTexture = {0};
TextureInfo* sLoadedTextures[32];
int sNumLoadedTextures = 0;
}  // namespace

TextureInfo* GetTextureInfo(unsigned int nameHash, int returnDefault, int)
{
    for (int i = 0; i < sNumLoadedTextures; ++i) {
        if (sLoadedTextures[i]->NameHash == nameHash) return sLoadedTextures[i];
    }
    return returnDefault != 0 ? &sPlaceholderTexture : nullptr;
}

void eInterimAddLoadedTexture(TextureInfo* texture)
{
    if (texture == nullptr) {
        sNumLoadedTextures = 0;
    } else if (sNumLoadedTextures < 32) {
        sLoadedTextures[sNumLoadedTextures++] = texture;
    }
}

void eUnloadStreamingTexture(unsigned int* hashes, int count)
{
    CallLog::Record("eUnloadStreamingTexture(0x%08X, %d)", hashes != nullptr ? hashes[0] : 0u, count);
}
void eStreamTexture(unsigned int, int, int) {}
void ePostGlobalChunkInitPlat() {}
void eRebuildLightMaterials(bool force) { CallLog::Record("eRebuildLightMaterials(%d)", force); }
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

void eUnloadAllStreamingTextures(const char* filename)
{
    CallLog::Record("eUnloadAllStreamingTextures(%s)", filename != nullptr ? filename : "");
}

void eLoadStreamingTexture(unsigned int* hashes, int count, void (*callback)(void*), void* param,
                           eMemCategoryIndex category, unsigned long flags)
{
    CallLog::Record("eLoadStreamingTexture(%08x,%d,%d,%lu)", count > 0 && hashes != nullptr ? hashes[0] : 0u, count,
                    static_cast<int>(category), flags);
    // Interim: no texture streams; the request completes at once.
    if (callback != nullptr) callback(param);
}

void RenderConn::InitServices() { CallLog::Record("RenderConn::InitServices"); }
void RenderConn::RestoreServices() { CallLog::Record("RenderConn::RestoreServices"); }
// The laid road patches age with the frame.
void RenderConn::UpdateServices(float dt) { DynamicSurface::Update(dt); }
void NotifySkyUnloader() { CallLog::Record("NotifySkyUnloader"); }
float GetWaitForBufferSwapTime() { return 0.0f; }
float GetVifTime() { return 0.0f; }
int gNumberOfObjectRendered = 0;
