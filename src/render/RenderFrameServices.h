// The renderer's calls made by start-up and the frame loop: maths set-up,
// global texture loading, visual treatment, loading-screen service.
// Interim: each does the least its callers rely on until the renderer is built;
// the calls the game flow makes around loading are kept in the call log.
#pragma once

#include "core/CallLog.h"
#include "core/memory/MemCategory.h"

struct TextureInfo;

// Interim: the pack file must be on the disc; nothing is kept of it.
extern const char* DynamicTexturePackFilename;
// Interim: true when the pack file exists; nothing is streamed.
bool eLoadStreamingTexturePack(const char* filename, int memCategory, int flags);
// The pack with a completion callback (run once the pack is in).
bool eLoadStreamingTexturePack(const char* filename, void (*callback)(void*), void* param,
                               eMemCategoryIndex category, unsigned long flags);
void eWaitForStreamingTexturePackLoading(const char* filename);
void eUnloadAllStreamingTextures(const char* filename);
// Streams the listed textures; the callback runs when they are in.
void eLoadStreamingTexture(unsigned int* hashes, int count, void (*callback)(void*), void* param,
                           eMemCategoryIndex category, unsigned long flags);
void eWaitForStreamingSolidPackLoading(const char* filename);
// The loaded texture of that name; when none is loaded, the shared placeholder
// texture if returnDefault is set, else null. Interim: only textures entered
// with eInterimAddLoadedTexture count as loaded.
TextureInfo* GetTextureInfo(unsigned int nameHash, int returnDefault, int includeUnloaded);
// Interim: enters a texture as loaded (up to 32; null empties the table).
void eInterimAddLoadedTexture(TextureInfo* texture);
// Drops `count` references to each streamed texture named. Interim: each
// call enters the call log.
void eUnloadStreamingTexture(unsigned int* hashes, int count);
void eStreamTexture(unsigned int nameHash, int memCategory, int flags);
void ePostGlobalChunkInitPlat();
void eRebuildLightMaterials(bool force);
void MaybePrintUnusedTextures();

class IVisualTreatment {
public:
    enum eVisualLookState { HEAT_LOOK = 0, COPCAM_LOOK = 1, FE_LOOK = 2 };
    static IVisualTreatment* Get();
    void Reset()
    {
        CallLog::Record("IVisualTreatment::Reset");
        DesaturationTarget = 0.0f;
        ColourBloomIntensityTarget = 0.0f;
    }
    void TriggerPulse(float strength) { mLastPulse = strength; }
    // Interim: the over-the-cliff crash look is only switched; its light
    // streaks come with the renderer's treatment.
    void UVESOverCliffOnOff(bool on) { mUVESOverCliffEnabled = on; }
    bool mUVESOverCliffEnabled = false;
    int mWhiteFlash = 0;  // level of the white full-screen flash
    int State = HEAT_LOOK;
    float DesaturationTarget = 0.0f;
    float ColourBloomIntensityTarget = 0.0f;
    float mLastPulse = 0.0f;
};
void OpenVisualTreatment();

namespace RenderConn {
void InitServices();
void RestoreServices();
void UpdateLoading();
// Render connections consume the step's packets.
void UpdateServices(float dt);
}

// Releases the sky model.
void NotifySkyUnloader();
// Time of the last frame's buffer-swap wait and vertical interrupt, in milliseconds.
float GetWaitForBufferSwapTime();
float GetVifTime();
// Objects drawn in the last frame.
extern int gNumberOfObjectRendered;
