// The one object behind the garage's customisation screens: while a stable
// car is being customised it holds that car's record, a working copy of its
// customisation (the preview record) on which parts and paints are tried, the
// shopping cart, the part being looked at, and the paint tools' state; it
// keeps the garage car in step with the preview record.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/Timer.h"
#include "database/carstable/FECustomizationRecord.h"
#include "menus/customize/SelectablePart.h"
#include "render/CarMask.h"

class FECarRecord;
class ShoppingCart;

// The part the customer is looking at: at most one standard or one body-morph part, owned.
class CurrentPartHelper {
public:
    CurrentPartHelper() = default;
    CurrentPartHelper(const CurrentPartHelper&) = delete;
    CurrentPartHelper& operator=(const CurrentPartHelper&) = delete;
    ~CurrentPartHelper() { Reset(); }

    void Reset();
    void SetPart(StandardSelectablePart* part);
    void SetPart(KurvikSelectablePart* part);
    ISelectablePart* GetCurrentPart();
    // 0 a standard part, 1 a body-morph part, 2 none.
    int GetCurrentType() const;
    ISelectablePart* CopyCurrentPartForCart();

    StandardSelectablePart* mStandardSelectablePart = nullptr;
    KurvikSelectablePart* mKurvikSelectablePart = nullptr;
    ISelectablePart* mCopy = nullptr;
};

class CarCustomizeManager {
public:
    enum ePaintType : int { ePaintType_Pattern = 0, ePaintType_Color = 1, ePaintType_Sticker = 2 };
    // Seconds after the last part preview before the garage car is rebuilt.
    static constexpr float kPartLoadDelay = 0.6f;
    static constexpr int kNumStreamingTextures = 5;
    // The car slots of the world-takeover logo and wall.
    static constexpr int kCTKLogoSlot = 56;
    static constexpr int kCTKWallSlot = 57;

    CarCustomizeManager() = default;
    CarCustomizeManager(const CarCustomizeManager&) = delete;
    CarCustomizeManager& operator=(const CarCustomizeManager&) = delete;

    void Activate(FECarRecord* car);
    void DeActivate();
    static bool IsCustomizeManagerActive() { return isCustomizeManagerActive; }
    void Update();
    FECustomizationRecord* GetTuningCarRecord();
    int GetCarTier();

    void SwapPart(StandardSelectablePart* part, bool delayed);
    void MorphPart(KurvikSelectablePart* part, bool delayed);
    void AddCurrentPartToCart();
    void HandleCartSpecialCustomization(FECustomizationRecord* record, ISelectablePart* part);
    bool IsPartInInventory(ISelectablePart* part);
    bool IsPartInstalled(ISelectablePart* part);
    void ResetPreview();
    void UpdateGarageRideInfo(bool force);
    void SetFastSculpting(bool on);
    void StartPartLoadDelay() { mPartLoadDelay.SetTime(kPartLoadDelay); }

    // The car's stored pictures: body paint, logo and preview. A car whose
    // stable has no record under the handle keeps its picture as it is.
    void SavePaint();
    void LoadPaint();
    void SaveLogoPaint();
    void LoadLogoPaint();
    bool HasLogoPaintRecord() const;
    // Stores the car-preview view's picture; with the dump switch set it also
    // writes it as "CAR_PREVIEW_<n>.tga" into the host's output folder.
    void SaveCarPreview();

    // Debug keyboard functions: dump the car as a preset, or its preview picture.
    static bool DumpPreset();
    static bool DumpPreview();

    // Paint tools. Texture references are name hashes: a request for the
    // current texture applies it, a new one streams in and applies on arrival.
    void PreviewPaint(bool active, ePaintType type);
    void SetColor(unsigned int argb);
    void SetPattern(unsigned int texture);
    void SetSticker(unsigned int texture);
    void SetPaintBrush(unsigned int texture);
    void SetPaintSize(float size);
    void SetMirroring(bool on);
    void StartPaint();
    void StopPaint();
    void OnPaint();
    // Limits strokes to the regions of the bit set; off lets every region be painted.
    void SetMasking(bool on, unsigned short maskBits);
    void EnableAutoMasking(bool on);
    // The colour and the body region under a pointer position.
    bool PickColor(int x, int y, unsigned int* argbOut);
    CAR_MASK_ID PickMask(int x, int y);
    // -1 the car's own palette, else custom palette `index`.
    void SetColorPalette(int index);
    // Back to the car's base paint.
    void ResetPaint();
    // The canvas as the preview record stands: its own paint, else its
    // installed palette's gradient stamped over the base look.
    void ShowPreviewPaint();
    void ResetLogoPaint();
    void SaveLogoPaintToCTKLogo();
    void SetCTKLogoTexture(unsigned int texture);
    void SetCTKWallTexture(unsigned int texture);
    void OnDoneLoadingTexture(unsigned int texture);
    static void DoneLoadingTexture(void* texture);

    ShoppingCart* GetShoppingCart() { return mShoppingCart; }
    // The car type of the car being customised, CARTYPE_NONE without one.
    CarType GetTuningCarType() const;

    FECarRecord* TuningCar = nullptr;
    Attrib::Gen::pvehicle ThePVehicle;
    FECustomizationRecord PreviewRecord;
    int mPaletteIdx = -1;
    unsigned int mBrushType = 0xFFFFFFFFu;
    float mBrushSize = 0.5f;
    unsigned int mPattern = 0xFFFFFFFFu;
    unsigned int mSticker = 0xFFFFFFFFu;
    unsigned int mColor = 0;
    bool mPainting = false;
    ePaintType mPaintMode = ePaintType_Color;
    bool mAutoMaskingEnabled = false;
    CAR_MASK_ID mMaskId = CARMASKID_INVALID;
    CAR_MASK_ID mHighlightMaskId = CARMASKID_INVALID;
    unsigned int mCTKLogo = 0;
    unsigned int mCTKWall = 0;
    // The installed logo of a car that keeps its own logo picture: when its
    // texture comes in after activation it does not paint over that picture.
    unsigned int mKeepLogoPaintFor = 0;
    Timer mPaintingDelay;
    unsigned int mStreamingTextureTable[kNumStreamingTextures] = {};
    ShoppingCart* mShoppingCart = nullptr;
    CurrentPartHelper mCurrentPartHelper;
    Timer mPartLoadDelay;
    bool mNeedPreview = false;

    static inline bool isCustomizeManagerActive = false;
    static inline bool twkDumpPreset = false;
    static inline bool twkDumpPreview = false;

private:
    // The pointer's part of the frame: the brush position, masking and strokes.
    void UpdatePaint();
    // Limits strokes to the region under the pointer, or to none off the car.
    void MaskRegionAt(int x, int y);
    void TryOnPreview(ISelectablePart* part, bool delayed);
    // The renderer's brush colour for a colour in the current paint mode.
    unsigned int BrushColorFor(unsigned int argb) const;
    // Starts streaming a texture into a slot; false for 0 or the texture already pending there.
    bool RequestTexture(int slot, unsigned int texture, bool keepPending);
    // Unloads the pending and current paint textures and forgets them.
    void ReleasePaintTextures();
    void ShowPreviewInGarage();
    void CopyStableRecordToPreview();
};

extern CarCustomizeManager gCarCustomizeManager;

// The paint gradient of the palette "plt_<name>"; false, and the gradient as
// it was, when there is no such palette.
bool UpdatePaintGradientFromPalette(const char* paletteName);
