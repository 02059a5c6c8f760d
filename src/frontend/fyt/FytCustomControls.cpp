// The four custom-control factories and their controls. Their parameters
// are members of the control's clip, set by the movie's scripts: texts are
// copied into buffers of fixed size, cut to fit.
#include "frontend/fyt/FytCustomControls.h"

#include <cstring>

#include "core/memory/MemoryOperators.h"
#include "frontend/fyt/FytGeometry.h"
#include "host/os/OSReport.h"
#include "fyt/value/FytExtObject.h"
#include "render/TexturePack.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayersFrontEnd.h"

using namespace Qx::fytaux::runtime;

// Creates and updates the controls that a movie places in its clips. A factory reads the clip's
// members, then either updates the control it is given or creates one while the instance count is
// below its limit; a null result means no control. The setters compare before they store, so
// unchanged parameters cost no texture lookup or text refresh. Rendering then uses the stored
// state: a layer packet for a screen effect, a changed texture element for a swappable texture.
const char* const szFytScreenFXName[Rendering::eFytScreenFXCC_Total] = {"LinearBurn", "Blur"};

namespace {

constexpr unsigned long kFytCCNameBuffer = 64;
// Room for nine characters and the terminator.
constexpr unsigned long kFytCCTextBuffer = 10;

}  // namespace

// The texture is looked up when the hash changes, not on every update; a hash of 0 clears it.
void FytCCTexture::SetTextureHash(unsigned int hash)
{
    if (hash == mTextureHash) return;
    mTextureHash = hash;
    mTexture = hash != 0 ? GetTextureInfo(hash, 1, 0) : nullptr;
}

void FytScreenFXCC::Render(BaseRenderParams&, IGeometry*)
{
    auto* layer = Rendering::LayerManager::get<Rendering::LayerFyt>(Rendering::LAYER_FYT);
    auto* packet = layer != nullptr ? static_cast<Rendering::PacketFyt*>(layer->createPacket(0)) : nullptr;
    if (packet == nullptr) return;
    packet->isScreenFX = true;
    packet->screenFX = mEffect;
    // Without a texture of its own, the control leaves the packet's texture as createPacket gave
    // it.
    if (mTexture != nullptr) packet->texture = mTexture;
}

FytSwappableTextureCC::FytSwappableTextureCC(unsigned int hash) : FytRendering(0xFFFFFFFFu)
{
    // The factory compares this count with mnMaxInstances before it creates another control.
    ++snInstanceCount;
    SetTextureHash(hash);
}

void FytSwappableTextureCC::Render(BaseRenderParams& params, IGeometry* geometry)
{
    // The texture can be swapped only if the geometry is a FytGeometry whose shape has exactly one
    // element, and that a texture element; a shape of two elements is refused.
    const auto* fyt = dynamic_cast<const FytGeometry*>(geometry);
    const FytShape* shape = fyt != nullptr ? fyt->mShape : nullptr;
    auto* element = shape != nullptr && shape->mNumElements == 1
                        ? dynamic_cast<FytTextureElement*>(shape->GetRenderingElement(0))
                        : nullptr;
    if (element == nullptr) {
        // A movie's fault, not the game's: the control shows nothing.
        if (!mRefused)
            OSReport("FytSwappableTextureCC: refused: its shape is not one texture element (%d elements)\n",
                     shape != nullptr ? shape->mNumElements : 0);
        // Keeps the report to one per control, since Render may come here again and again.
        mRefused = true;
        return;
    }
    // Both textures are set just before the geometry draws, so that it shows the control's texture
    // with no separate alpha texture.
    element->mAlphaTextureInfo = nullptr;
    element->mColorTextureInfo = mTexture;
    geometry->Render(params);
}

void FytTextToolCC::SetFontIdx(int font)
{
    if (font == mFontIdx) return;
    mFontIdx = font;
    // An empty text has nothing to redraw; the SetText that later fills it raises the flag itself.
    if (!mText.empty()) mRequireRefresh = true;
}

void FytTextToolCC::SetSpacing(float spacing)
{
    if (spacing == mSpacing) return;
    mSpacing = spacing;
    if (!mText.empty()) mRequireRefresh = true;
}

// Emptying a text counts as a change too: going from "12" to "" asks for a refresh.
void FytTextToolCC::SetText(const char* text)
{
    if (mText == text) return;
    mText = text;
    mRequireRefresh = true;
}

FytScreenFXCCFactory::FytScreenFXCCFactory(unsigned long maxInstances) : IFytCCFactory("ScreenFX", maxInstances)
{
    // The index serves as the effect's value, so the names must stand in the order of the enum.
    for (int i = 0; i < Rendering::eFytScreenFXCC_Total; ++i)
        mMapScreenFX[i] = {bStringHashUpper(szFytScreenFXName[i]), static_cast<Rendering::eFytScreenFXCC>(i)};
}

Rendering::eFytScreenFXCC FytScreenFXCCFactory::EffectByName(const char* name) const
{
    const unsigned int hash = bStringHashUpper(name);
    for (const ScreenFXEntry& entry : mMapScreenFX)
        if (entry.hash == hash) return entry.effect;
    // An unknown name is not an error: it gives LinearBurn.
    return Rendering::eFytScreenFXCC_LinearBurn;
}

// The effect is fixed when the control is created: an existing control keeps its own and takes
// just a new texture. "_nEffect" must be present even then, while "_nTexture" may be missing.
ICustomControl* FytScreenFXCCFactory::CreateCustomControl(FytValue* params, ICustomControl* existing)
{
    char effect[kFytCCNameBuffer];
    if (!FytValueHelper::GetMember(params, "_nEffect", effect, sizeof(effect))) return nullptr;
    auto* control = static_cast<FytScreenFXCC*>(existing);
    if (control == nullptr && FytScreenFXCC::snInstanceCount < mnMaxInstances)
        control = new (kMemCategory_FE_Fyt, "FytScreenFXCC", 0) FytScreenFXCC(EffectByName(effect));
    char texture[kFytCCNameBuffer];
    if (control != nullptr && FytValueHelper::GetMember(params, "_nTexture", texture, sizeof(texture)))
        control->SetTextureHash(bStringHashUpper(texture));
    return control;
}

ICustomControl* FytSwappableTextureCCFactory::CreateCustomControl(FytValue* params, ICustomControl* existing)
{
    char texture[kFytCCNameBuffer];
    long prefix = 0;
    if (!FytValueHelper::GetMember(params, "_nTexture", texture, sizeof(texture)) ||
        !FytValueHelper::GetMember(params, "_nPrefixHash", &prefix))
        return nullptr;
    // With a prefix the hash of the name goes on from it, so one texture name can stand for
    // different textures.
    const unsigned int hash =
        prefix == 0 ? bStringHashUpper(texture) : bStringHashUpper(texture, static_cast<unsigned int>(prefix));
    if (hash == 0) return nullptr;
    // `existing` must be a control this factory made, because the cast checks nothing. It is
    // updated even when the limit is reached.
    if (auto* control = static_cast<FytSwappableTextureCC*>(existing)) {
        control->SetTextureHash(hash);
        return control;
    }
    if (FytSwappableTextureCC::snInstanceCount >= mnMaxInstances) return nullptr;
    return new (kMemCategory_FE_Fyt, "FytSwappableTextureCC", 0) FytSwappableTextureCC(hash);
}

ICustomControl* FytTextToolCCFactory::CreateCustomControl(FytValue* params, ICustomControl* existing)
{
    char text[kFytCCTextBuffer];
    long font = 0;
    float spacing = 1.0f;
    // All three members must be present: the starting values of font and spacing do not stand in
    // for a missing one.
    if (!FytValueHelper::GetMember(params, "_nText", text, sizeof(text)) ||
        !FytValueHelper::GetMember(params, "_nFont", &font) || !FytValueHelper::GetMember(params, "_nSpacing", &spacing))
        return nullptr;
    auto* control = static_cast<FytTextToolCC*>(existing);
    if (control == nullptr && FytTextToolCC::snInstanceCount < mnMaxInstances)
        control = new (kMemCategory_FE_Fyt, "FytTextToolCC", 0) FytTextToolCC;
    if (control == nullptr) return nullptr;
    // On a new control font and spacing are stored while the text is still empty, so one refresh,
    // raised by SetText, covers all three.
    control->SetFontIdx(static_cast<int>(font));
    control->SetSpacing(spacing);
    control->SetText(text);
    return control;
}

// Reads no parameters, so an existing control is returned as it is.
ICustomControl* FytLogoPaintCCFactory::CreateCustomControl(FytValue*, ICustomControl* existing)
{
    if (existing != nullptr) return existing;
    if (FytLogoPaintCC::snInstanceCount >= mnMaxInstances) return nullptr;
    return new (kMemCategory_FE_Fyt, "FytLogoPaintCC", 0) FytLogoPaintCC;
}
