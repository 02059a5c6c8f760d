// The "Customization" script object: the customise-car movies choose the
// car, step and pick its parts, sculpt its body, fill and buy the shopping
// cart, undo strokes and paint through it. Each script method reads its
// arguments and calls the typed function of the same name, which the game's
// own code and tests may call directly.
#pragma once

#include "attrib/Instance.h"
#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

class CommandExecutor;

// The script methods in registration order.
#define CUSTOMIZATION_SCRIPT_METHODS(X)                                                                          \
    X(InitCustomizationSystem) X(SetPaintMode) X(CloseCustomizationSystem) X(PrepareForSave) X(SetNeedPreview)   \
    X(ChangeCar) X(SwitchTool) X(CyclePart) X(IsCurrentPartMorphable) X(PreviewPaint) X(StartPaint) X(StopPaint) \
    X(ResetPaint) X(ResetCTKLogo) X(SaveToCTKLogo) X(ResetToCTKLogo) X(SetPaintBrush) X(SetPaintSize)           \
    X(SetPattern) X(SetSticker) X(SetTextTexture) X(SetColor) X(PickColor) X(SetAutoMasking) X(SetPartMasking)  \
    X(SetMirroring) X(ApplyFinish) X(EnablePaintSmoothing) X(SetAutoPaintColor) X(SetAutoPaintCTKLogo)          \
    X(SetAutoPaintCTKTexture) X(GetAutoPaintColors) X(GetAutoPaintLogos) X(GetAutoPaintWalls)                    \
    X(GetCurrentCTKColor) X(GetCurrentCTKLogo) X(GetCurrentCTKWall) X(GetLogoPaintHash) X(GetLogoMemcardHash)    \
    X(SetFastSculpting) X(SetSculptAmount) X(GetSculptAmount) X(PickCarPart) X(Undo) X(Redo) X(HasUndo)         \
    X(HasRedo) X(GetTotalPrice) X(GetCartList) X(ToggleActiveCartItem) X(IsCartItemActive) X(AddToCart)         \
    X(BuyCart) X(ClearCart) X(GetNbCarTexture) X(GetNbAutoPaintColor) X(GetNbCTKLogo) X(GetNbCTKTexture)        \
    X(GetPaintInfoData) X(GetBrushes) X(GetStickers) X(GetColors) X(CycleVinyl)

class CustomizationCmdTranslator : public FytBaseCmdTranslator {
public:
    static constexpr unsigned int kFrontendClass = 0x85885722u;
    static constexpr unsigned int kFrontendCollection = 0x38FE6248u;
    static constexpr unsigned int kColorPaletteClass = 0xF8660DF0u;
    // The list caps of the movies' tables.
    static constexpr int kMaxPalettes = 33;
    static constexpr int kMaxCTKTextures = 200;
    static constexpr int kMaxBrushes = 300;
    static constexpr int kMaxStickers = 300;
    static constexpr int kCartListSize = 20;
    static constexpr int kNumGradientColors = 16;
    static constexpr int MAX_BASIC_COLORS = 16;
    // The catalogue's array attributes in the front end's data.
    static constexpr unsigned int kNumPalettesKey = 0x9F5D6185u;
    static constexpr unsigned int kNumLogosKey = 0xC2FC6BE1u;
    static constexpr unsigned int kNumWallsKey = 0x14C47705u;
    static constexpr unsigned int kNumCarTexturesKey = 0x3E2C989Du;
    static constexpr unsigned int kNumBrushesKey = 0xEAFC932Au;
    static constexpr unsigned int kNumBrushGradientsKey = 0x0D03259Fu;
    static constexpr unsigned int kNumPatternsKey = 0x361B14C6u;
    static constexpr unsigned int kNumGreyStickersKey = 0x019BE83Au;
    static constexpr unsigned int kNumColouredStickersKey = 0xF8C5291Fu;

    CustomizationCmdTranslator();
    ~CustomizationCmdTranslator() override;
    void Initialize() override;
    // Attribute changes are not followed.
    void OnAttributeChange(const Attrib::Collection*, unsigned long) {}

    // The car and its parts.
    static void InitCustomizationSystem(bool hasHandle, unsigned int carHandle);
    static void CloseCustomizationSystem();
    static void PrepareForSave();
    static void ChangeCar(const char* carName);
    static void SwitchTool(int tool);
    // {"samepart", "morphable"}.
    static FytValue* CyclePart(int direction, int profile);
    // Steps the car's precomposited vinyl (none between the last and the
    // first) into the cart, the current part unchanged; 0 only names it.
    // Gives the vinyl's texture name, "NONE" without one.
    static FytValue* CycleVinyl(int direction);
    static bool IsCurrentPartMorphable();
    static void SetSculptAmount(int zone, float amount);
    static float GetSculptAmount(int zone);
    static int PickCarPart(int x, int y, bool select);
    // Previews the spoiler installed in the preview record again.
    static void PreviewInstalledSpoiler();

    // The cart and undo.
    static int GetTotalPrice();
    // {"nb", "list": 20 entries}.
    static FytValue* GetCartList();
    static void ToggleActiveCartItem(int index);
    static bool IsCartItemActive(int index);
    static void BuyCart();
    static void ClearCart();
    static void StartPaint();
    static bool Undo();
    static bool HasUndo();
    static bool HasRedo();

    // Paint, palettes and world-takeover textures.
    static int PickColor(int x, int y);
    static void SetPartMasking(bool on, int mask);
    static void EnablePaintSmoothing(bool on);
    static void SetAutoPaintColor(int palette);
    static void SetAutoPaintCTKLogo(int logo);
    static void SetAutoPaintCTKTexture(int wall);
    static FytValue* GetAutoPaintColors();
    static FytValue* GetAutoPaintLogos();
    static FytValue* GetAutoPaintWalls();
    static int GetCurrentCTKColor();
    static int GetCurrentCTKLogo();
    static int GetCurrentCTKWall();
    static FytValue* GetPaintInfoData();
    static FytValue* GetBrushes();
    static FytValue* GetStickers(int profile);
    static FytValue* GetColors();
    // The element count of one of the catalogue's array attributes.
    static int CatalogueCount(unsigned int key);
    // Step `step` of the 16-step gradient black, secondary, primary, white.
    static unsigned int GradientColor(int step, unsigned int primary, unsigned int secondary);

    // The game's shutdown: the catalogue and palette let go of the front
    // end's vault before it goes, and the undo history goes with the session,
    // so that the next start binds its own.
    static void ForgetRun();

    static Attrib::Instance mStaticDataColor;
    static Attrib::Instance mStaticDataFE;
    static CommandExecutor* mCommandExecutor;

private:
#define CUSTOMIZATION_DECLARE_METHOD(name)                 \
    static FytValue* sMethod_##name(FytValue*, int);       \
    static inline FytNativeFunction* psMethod_##name = nullptr;
    CUSTOMIZATION_SCRIPT_METHODS(CUSTOMIZATION_DECLARE_METHOD)
#undef CUSTOMIZATION_DECLARE_METHOD
};
