// Custom controls of the front-end movies: a character whose drawing a host
// factory, chosen by the control's name, takes over. "ScreenFX" asks the
// renderer for a full-screen effect, "SwappableTexture" gives a one-element
// shape the texture a script names, "TextTool" and "LogoPaint" keep their
// parameters and draw nothing. Each factory limits its live controls.
#pragma once

#include "frontend/fyt/FytRendering.h"
#include "frontend/fyt/FytShortString.h"
#include "fyt/fytaux/IEffect.h"
#include "render/layers/Packets.h"

struct TextureInfo;

class IFytCCFactory : public Qx::fytaux::runtime::ICustomControlFactory {
public:
    IFytCCFactory(const char* name, unsigned long maxInstances) : mName(name), mnMaxInstances(maxInstances) {}
    void RenderRelease() override {}
    void SimulationRelease() override {}
    void OnUnload(FytValue*) override {}
    FytShortString GetName() const { return mName; }

    FytShortString mName;
    unsigned long mnMaxInstances;
};

// A control's texture by name hash, looked up only when the hash changes.
class FytCCTexture {
public:
    void SetTextureHash(unsigned int hash);
    unsigned int mTextureHash = 0;
    TextureInfo* mTexture = nullptr;
};

class FytScreenFXCC : public Qx::fytaux::runtime::ICustomControl, public FytCCTexture {
public:
    explicit FytScreenFXCC(Rendering::eFytScreenFXCC effect) : mEffect(effect) { ++snInstanceCount; }
    ~FytScreenFXCC() override { --snInstanceCount; }
    // The geometry is not drawn: the renderer applies the effect to the screen.
    void Render(Qx::fytaux::runtime::BaseRenderParams& params, Qx::fytaux::runtime::IGeometry* geometry) override;

    Rendering::eFytScreenFXCC mEffect;
    static inline unsigned long snInstanceCount = 0;
};

class FytSwappableTextureCC : public Qx::fytaux::runtime::ICustomControl,
                              public FytRendering,
                              public FytCCTexture {
public:
    explicit FytSwappableTextureCC(unsigned int hash);
    ~FytSwappableTextureCC() override { --snInstanceCount; }
    // Puts the texture on the shape's one texture element and draws it; a
    // shape of any other kind is refused (reported once, nothing drawn).
    void Render(Qx::fytaux::runtime::BaseRenderParams& params, Qx::fytaux::runtime::IGeometry* geometry) override;

    int mNumVertices = 0;
    bool mRefused = false;
    static inline unsigned long snInstanceCount = 0;
};

class FytTextToolCC : public Qx::fytaux::runtime::ICustomControl {
public:
    FytTextToolCC() { ++snInstanceCount; }
    ~FytTextToolCC() override { --snInstanceCount; }
    void Render(Qx::fytaux::runtime::BaseRenderParams&, Qx::fytaux::runtime::IGeometry*) override {}
    void SetFontIdx(int font);
    void SetSpacing(float spacing);
    void SetText(const char* text);

    bool mRequireRefresh = false;
    int mFontIdx = 0;
    float mSpacing = 1.0f;
    FytShortString mText;
    static inline unsigned long snInstanceCount = 0;
};

class FytLogoPaintCC : public Qx::fytaux::runtime::ICustomControl {
public:
    FytLogoPaintCC() { ++snInstanceCount; }
    ~FytLogoPaintCC() override { --snInstanceCount; }
    void Render(Qx::fytaux::runtime::BaseRenderParams&, Qx::fytaux::runtime::IGeometry*) override {}
    static inline unsigned long snInstanceCount = 0;
};

class FytScreenFXCCFactory : public IFytCCFactory {
public:
    explicit FytScreenFXCCFactory(unsigned long maxInstances);
    Qx::fytaux::runtime::ICustomControl* CreateCustomControl(FytValue* params,
                                                             Qx::fytaux::runtime::ICustomControl* existing) override;
    // By the name's upper-case hash; any other name selects LinearBurn. The
    // names are not kept: a script's unknown names would grow the table.
    Rendering::eFytScreenFXCC EffectByName(const char* name) const;

    struct ScreenFXEntry {
        unsigned int hash;
        Rendering::eFytScreenFXCC effect;
    };
    ScreenFXEntry mMapScreenFX[Rendering::eFytScreenFXCC_Total];
};

class FytSwappableTextureCCFactory : public IFytCCFactory {
public:
    explicit FytSwappableTextureCCFactory(unsigned long maxInstances) : IFytCCFactory("SwappableTexture", maxInstances) {}
    Qx::fytaux::runtime::ICustomControl* CreateCustomControl(FytValue* params,
                                                             Qx::fytaux::runtime::ICustomControl* existing) override;
};

class FytTextToolCCFactory : public IFytCCFactory {
public:
    explicit FytTextToolCCFactory(unsigned long maxInstances) : IFytCCFactory("TextTool", maxInstances) {}
    Qx::fytaux::runtime::ICustomControl* CreateCustomControl(FytValue* params,
                                                             Qx::fytaux::runtime::ICustomControl* existing) override;
};

class FytLogoPaintCCFactory : public IFytCCFactory {
public:
    explicit FytLogoPaintCCFactory(unsigned long maxInstances) : IFytCCFactory("LogoPaint", maxInstances) {}
    Qx::fytaux::runtime::ICustomControl* CreateCustomControl(FytValue* params,
                                                             Qx::fytaux::runtime::ICustomControl* existing) override;
};

// The effect names, in Rendering::eFytScreenFXCC order.
extern const char* const szFytScreenFXName[Rendering::eFytScreenFXCC_Total];
