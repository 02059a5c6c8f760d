// The core's host callbacks while a frame draws: text fields, shapes and
// custom controls handed to the game's objects, through the effects of the
// clips that carry them.
#include "fyt/FytUserFunctions.h"
#include "fyt/fytaux/AnimationTargetImpl.h"
#include "fyt/fytaux/CoreImpl.h"
#include "fyt/fytaux/IString.h"
#include "fyt/fytaux/ITexture.h"
#include "fyt/fytaux/RenderMetrics.h"
#include "fyt/render/FytRenderInfo.h"
#include "fyt/render/FytTextFormat.h"
#include "fyt/value/FytExtObject.h"
#include "fyt/value/FytValue.h"

namespace Qx::fytaux::runtime {

namespace {

using EffectContainer = CoreVector<IEffect*>;

// A control type name has room for 127 characters and its terminator; sizeof(type) passes this
// same limit to GetMember.
constexpr unsigned kCustomControlTypeSize = 128;

// Counts and times one draw while the metrics are on.
class DrawMetrics {
public:
    // The metrics switch is read once, here. A null mMetrics then means off for the object's whole
    // life, so the destructor never adds a time without its matching count, even if metrics are
    // switched during the draw.
    DrawMetrics(CoreImpl& core, qv::core::timer::Stopwatch& timer, RenderMetrics::Type count, RenderMetrics::Type time)
        : mMetrics(core.mpRenderMetrics && core.mpRenderMetrics->mbEnabled ? core.mpRenderMetrics : nullptr),
          mTimer(timer),
          mTime(time)
    {
        if (!mMetrics) return;
        mMetrics->Add(count, 1);
        // Assigning a fresh stopwatch drops the time left from the previous draw, so the elapsed
        // time covers this one alone.
        mTimer = qv::core::timer::Stopwatch(qv::core::timer::Stopwatch::UnitsMicroseconds, true);
    }
    // Runs when the callback returns, so the time spans the effects' work as well as the default
    // drawing.
    ~DrawMetrics()
    {
        if (!mMetrics) return;
        mTimer.Stop();
        // The elapsed microseconds are cut to 32 bits, which is enough for one draw of up to about
        // 71 minutes.
        mMetrics->Add(mTime, static_cast<uint32_t>(mTimer.GetElapsedTime()));
    }
    // A copy would run the destructor a second time and add the same draw's time twice.
    DrawMetrics(const DrawMetrics&) = delete;
    DrawMetrics& operator=(const DrawMetrics&) = delete;

private:
    RenderMetrics* mMetrics;
    // Refers to a stopwatch inside the core. Strings, shapes and custom controls each have their
    // own, so a string drawn within a control's draw leaves the control's timing alone.
    qv::core::timer::Stopwatch& mTimer;
    RenderMetrics::Type mTime;
};

// Overwrites the core's one shared parameter block. Each draw callback must call this before
// offering the item, because the effects and the default drawing both read that block.
void SetDrawParams(CoreImpl& core, FytRenderInfo* info, bool customControl)
{
    core.mBaseRenderParams.SetRenderParams(&info->mTransform, static_cast<MaskState>(info->meMaskOper),
                                           info->mnMaskDepth, customControl);
}

// Offers the item to the active effects; the last one asked decides whether
// it drew the item itself.
template <class F> bool DrawnByEffects(CoreImpl& core, F&& offer)
{
    // With no active effects this stays false and the caller draws the item itself.
    bool drawn = false;
    // Every active effect is asked, even after one has answered true. With answers true then false
    // the result is false, so the default drawing follows as well.
    for (IEffect* effect : core.mEffectList)
        if (effect) drawn = offer(effect);
    return drawn;
}

// Each successful call adds one reference for the caller, which FytCallbackDeallocateString gives
// back. The string is also stored in pCurrString, where the next call finds it.
void* FytCallbackAllocateString(FytAllocateStringParameters* p)
{
    AnimationPolicy* policy = CoreImpl::CurrentTargetPolicy();
    if (!policy || !policy->mpStringFactory || !p) return nullptr;
    auto* string = static_cast<IString*>(p->pCurrString);
    // Either of bits 2 and 4 asks for a new string: flags 2, 4 or 6 replace the current one, while
    // flags 1 keep it and only add a reference.
    if (p->eFlags & 6u) {
        if (string) string->DecRefCount();
        // Without a font factory the string factory gets a null font, so it must be able to cope
        // with one.
        IFont* font = policy->mpFontFactory ? policy->mpFontFactory->GetFont(p) : nullptr;
        string = policy->mpStringFactory->CreateString(p, font);
    }
    if (string) string->IncRefCount();
    // Written even when creation gave null, so that the released string does not stay behind in
    // the parameters.
    p->pCurrString = string;
    return string;
}

void FytCallbackDeallocateString(void* string, unsigned)
{
    if (string) static_cast<IString*>(string)->DecRefCount();
}

void FytCallbackDrawString(void* handle, FytRenderInfo* info)
{
    CoreImpl* core = CoreImpl::sSingleton;
    if (!handle || !info || !core) return;
    auto* string = static_cast<IString*>(handle);
    // Declared after the null checks, so a rejected call is not counted, and before the parameters
    // are set, so that step is timed too.
    DrawMetrics metrics(*core, core->mStringTimer, RenderMetrics::StringCount, RenderMetrics::StringTime);
    SetDrawParams(*core, info, false);
    BaseRenderParams& params = core->mBaseRenderParams;
    if (!DrawnByEffects(*core, [&](IEffect* e) { return e->RenderString(params, string, info); }))
        string->Render(params);
}

void FytCallbackDrawRenderingUnit(void* handle, FytRenderInfo* info)
{
    CoreImpl* core = CoreImpl::sSingleton;
    if (!handle || !info || !core) return;
    auto* geometry = static_cast<IGeometry*>(handle);
    DrawMetrics metrics(*core, core->mRenderUnitTimer, RenderMetrics::GeometryCount, RenderMetrics::GeometryTime);
    SetDrawParams(*core, info, false);
    BaseRenderParams& params = core->mBaseRenderParams;
    if (!DrawnByEffects(*core, [&](IEffect* e) { return e->RenderGeometry(params, geometry, info); }))
        geometry->Render(params);
}

// Only the id-based custom controls are served.
void FytCallbackCustomControlRender(const char*, const char*, void*, const char*, FytRenderInfo*) {}

void FytCallbackCustomControlRenderWithZid(void* zid, void* unit, FytRenderInfo* info)
{
    CoreImpl* core = CoreImpl::sSingleton;
    if (!zid || !unit || !info || !core) return;
    // The handle must be the ICustomControl pointer exactly as the create callback returned it; a
    // void pointer made from another base class would not cast back correctly.
    auto* control = static_cast<ICustomControl*>(zid);
    auto* geometry = static_cast<IGeometry*>(unit);
    DrawMetrics metrics(*core, core->mCustCtrlTimer, RenderMetrics::CustomControlCount,
                        RenderMetrics::CustomControlTime);
    SetDrawParams(*core, info, true);
    BaseRenderParams& params = core->mBaseRenderParams;
    if (!DrawnByEffects(*core, [&](IEffect* e) { return e->RenderCustomControl(params, geometry, control, info); }))
        control->Render(params, geometry);
}

void* FytCallbackCreateCustomControlZid(void*, const char*, FytValue* clip, void* previous, bool force)
{
    CoreImpl* core = CoreImpl::sSingleton;
    if (!core || !clip) return nullptr;
    char type[kCustomControlTypeSize] = {};
    // A clip without a readable _CustomControlType gets no control, and no factory is asked.
    if (!FytValueHelper::GetMember(clip, "_CustomControlType", type, sizeof(type))) return nullptr;
    ICustomControlFactory* factory = core->LookupCustomControlFactory(type);
    if (!factory) return nullptr;
    // The previous control is offered for reuse unless the caller forces a new one; the factory
    // then sees null and has nothing to give back.
    return factory->CreateCustomControl(clip, force ? nullptr : static_cast<ICustomControl*>(previous));
}

void FytCallbackDestroyCustomControlZid(void* control)
{
    // Frees through the core's allocator, so a factory has to allocate its controls there.
    FYTAUX_DELETE(static_cast<ICustomControl*>(control), kFytAuxAllocatorCore);
}

void FytCallbackOnUnload(FytValue* value)
{
    // Other kinds of value are ignored; only character instance handles reach the factories.
    if (CoreImpl::sSingleton && value && value->getVtblIndex() == FytVFT_CharacterInstHandle)
        CoreImpl::sSingleton->OnUnloadCustomControl(value);
}

// Asks every registered factory and gathers the effects they make. If the first and third of three
// accept the data, the container holds two effects in that order.
void* FytCallbackCreateEffect(FytEffectData& data, FytValue*)
{
    CoreImpl* core = CoreImpl::sSingleton;
    if (!core) return nullptr;
    EffectContainer* container = nullptr;
    for (IEffectFactory* factory : core->mEffectFactoryTable) {
        IEffect* effect = factory ? factory->CreateEffect(data, nullptr) : nullptr;
        if (!effect) continue;
        // Built only for the first effect, so data that no factory handles yields null, which the
        // push and pop callbacks then ignore.
        if (!container) {
            container = FYTAUX_NEW("Effect Container") EffectContainer();
            if (!container) return nullptr;
            container->reserve(2);
        }
        container->push_back(effect);
    }
    return container;
}

void FytCallbackDestroyEffect(void* handle)
{
    auto* container = static_cast<EffectContainer*>(handle);
    if (!container) return;
    // The container owns its effects, and they must go first because it holds the only list of
    // them here.
    for (IEffect* effect : *container) FYTAUX_DELETE(effect, kFytAuxAllocatorCore);
    FYTAUX_DELETE(container, kFytAuxAllocatorCore);
}

void FytCallbackPushEffect(FytRenderInfo& info)
{
    CoreImpl* core = CoreImpl::sSingleton;
    const auto* container = static_cast<const EffectContainer*>(info.mpEffect);
    if (!core || !container) return;
    for (IEffect* effect : *container) {
        if (!effect) continue;
        // The effect is listed before Apply runs, so it is already active during that call.
        core->mEffectList.push_back(effect);
        effect->Apply(&info);
    }
}

// Removes as many entries as the push added: two effects pushed, two entries taken off the back.
// This restores the earlier list only if pushes and pops nest like brackets.
void FytCallbackPopEffect(FytRenderInfo& info)
{
    CoreImpl* core = CoreImpl::sSingleton;
    const auto* container = static_cast<const EffectContainer*>(info.mpEffect);
    if (!core || !container) return;
    for (IEffect* effect : *container) {
        if (!effect) continue;
        effect->Unapply(&info);
        // The list can already be empty here, since SimulationShutdown clears it whatever is still
        // pushed.
        if (!core->mEffectList.empty()) core->mEffectList.pop_back();
    }
}

}  // namespace

void SetupFytDrawCallbacks()
{
    FytUserFunctions& f = gFytFuncs;
    f.pfnAllocateString = FytCallbackAllocateString;
    f.pfnDeallocateString = FytCallbackDeallocateString;
    f.pfnDrawString = FytCallbackDrawString;
    f.pfnDrawRenderingUnit = FytCallbackDrawRenderingUnit;
    // An empty handler rather than a null entry, so a call through the table simply returns.
    f.pfnCustomControlRender = FytCallbackCustomControlRender;
    f.pfnCreateCustomControlZid = FytCallbackCreateCustomControlZid;
    f.pfnDestroyCustomControlZid = FytCallbackDestroyCustomControlZid;
    f.pfnCustomControlRenderWithZid = FytCallbackCustomControlRenderWithZid;
    f.pfnOnUnload = FytCallbackOnUnload;
    f.pfnCreateEffect = FytCallbackCreateEffect;
    f.pfnDestroyEffect = FytCallbackDestroyEffect;
    f.pfnPushEffect = FytCallbackPushEffect;
    f.pfnPopEffect = FytCallbackPopEffect;
}

}  // namespace Qx::fytaux::runtime
