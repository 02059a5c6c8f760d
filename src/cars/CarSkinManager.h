// The car skin manager: composes the textures a paintable car's models sample
// (painted body skin, its gloss mask, logo and takeover texture) as stamps for
// the renderer, tinted by a gradient made from the car's colour palette. A
// small task machine stepped once per delayed callback.
#pragma once

#include "cars/RideInfo.h"

struct TextureInfo;
struct eStampDef;

enum eCarSkinTask : int {
    eCST_Finished = 0,
    eCST_Started = 1,
    eCST_Stamping = 2,
    eCST_WaitStampComplete = 3,
};

// Holds the locked images of the vinyl canvas textures.
struct CarSkinRasterizationManager {
    static constexpr int kNumImages = 5;
    TextureInfo* mTextures[kNumImages] = {};
    void* mLockedImages[kNumImages] = {};
    void UnlockAll();
};

class CarSkinManager {
public:
    CarSkinManager();

    // Binds the ride and decides which stamps run; always 1.
    int Initialize(RideInfo* ride);
    // One step: 1 while work remains, 2 when finished.
    int DoTask();
    void Reset();
    void TaskReset();
    void NotifyTemporaryTexturesUnloaded(const unsigned int* hashes, int n);
    void NotifyPermanentTexturesUnloaded(const unsigned int* hashes, int n);

    static void GradientCallback(void* manager);
    static void CarPaintCallback(void* record);
    static void LogoPaintCallback(void* record);

    RideInfo* m_pRide = nullptr;
    unsigned int m_CanvasTextureHash = 0;
    unsigned int m_DestTextureHash = 0;
    unsigned int m_LowerLayersTextureHash = 0;
    unsigned int m_LowerLayersCompressedTextureHash = 0;
    // The colour of no paint, which a reset leaves as the base paint.
    static constexpr unsigned int sNullPaint = 0;
    unsigned int m_BasePaintColor = sNullPaint;
    int m_DestWidth = 0;
    int m_DestHeight = 0;
    bool m_RasterizeLowerLayers = false;
    bool m_CopyLowerLayers = false;
    int m_NumLowerLayers = 0;
    int m_NumLayers = 0;
    bool m_FastVinyl = false;
    unsigned int m_FastVinylColor = 0;
    bool m_CompressLowerLayers = false;
    bool m_LoadPaintTexture = false;
    bool m_StampLightmap = false;
    bool m_StampGlossmap = false;
    bool m_CreateGradientMap = false;
    bool m_StampLogo = false;
    bool m_StampCTK = false;
    bool m_StampCompleted = false;
    TextureInfo* m_GradientMap = nullptr;
    eCarSkinTask m_CurrentTask = eCST_Finished;
    int m_CurrentLayer = 0;
    bool m_RasterizerFinished = true;
    bool m_FastRasterizeCompressed = false;
    unsigned int m_LowerLayersChecksum = 0;
    unsigned int m_LowerLayersCompressedChecksum = 0;
    unsigned int m_DummySkin1Checksum = 0, m_DummySkin2Checksum = 0, m_DummySkin3Checksum = 0, m_DummySkin4Checksum = 0,
                 m_DummySkin5Checksum = 0, m_DummySkin6Checksum = 0, m_DummySkin7Checksum = 0, m_DummySkin8Checksum = 0;
    CarSkinRasterizationManager m_RasterizationManager;

private:
    // Fields at their defaults, without Reset.
    explicit CarSkinManager(int) {}
    void NextTask();
    int DoCurrentTask();
    void CreateGradientMap();
    void DestroyGradientMap();
    void StampLightmap();
    void StampGlossmap();
    void StampLogo();
    void StampCTK();
};
extern CarSkinManager gCarSkinManager;

// The loader's composite call: the work itself runs in the skin manager; 1.
int CompositeSkin(RideInfo* ride);
// The colour palette the gradient is made from: the palette part's
// "PALETTENAME", else the car type's name; null when neither names one.
const char* GetPaletteName(RideInfo* ride);
// Copies a precomposite skin into a target of its own format, or converts
// between 32-bit and DXT1; false (asserted) for any other pair or a target too small.
bool CopyPrecompositeTexture(TextureInfo* target, TextureInfo* source);
