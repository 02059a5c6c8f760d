// The renderer's calls made by start-up and the frame loop: maths set-up,
// global texture loading, visual treatment, loading-screen service.
// Interim: each does the least its callers rely on until the renderer is built.
#pragma once

#include "core/memory/MemCategory.h"

void eMathInit();
// Interim: the pack file must be on the disc; nothing is kept of it.
extern const char* DynamicTexturePackFilename;
// Interim: true when the pack file exists; nothing is streamed.
bool eLoadStreamingTexturePack(const char* filename, int memCategory, int flags);
void eWaitForStreamingTexturePackLoading(const char* filename);
void eWaitForStreamingSolidPackLoading(const char* filename);
// Interim: no texture is ever loaded (null).
void* GetTextureInfo(unsigned int nameHash, int returnDefault, int includeUnloaded);
void eStreamTexture(unsigned int nameHash, int memCategory, int flags);
void ePostGlobalChunkInitPlat();
void eRebuildLightMaterials(bool force);
void MaybePrintUnusedTextures();

class IVisualTreatment {
public:
    enum eVisualLookState { HEAT_LOOK = 0, COPCAM_LOOK = 1, FE_LOOK = 2 };
    static IVisualTreatment* Get();
    void Reset() {}
    int State = HEAT_LOOK;
};
void OpenVisualTreatment();

namespace RenderConn {
void UpdateLoading();
}
