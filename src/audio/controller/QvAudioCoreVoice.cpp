// The voice controller: resolving its definition, building the voice at
// construction, the per-update copies between patch and plug-ins, release.
#include "audio/controller/QvAudioCoreVoice.h"

#include <cstring>
#include <new>

#include "audio/controller/ControllerSystem.h"
#include "audio/core/Guid.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "core/qx/QxAllocator.h"
#include "host/os/OSReport.h"

namespace qv { namespace audio { namespace controller {

namespace {
// Capacity of the stack array in Construct, shared by the whole plug-in chain; CannotBuild turns
// down a definition that needs more.
constexpr uint32_t kMaxConstructorParams = 128;

QvAudioCoreVoiceLayout LayoutOf(const QvAudioCoreVoice* v) { return QvAudioCoreVoiceLayout(v->mpQvAudioCoreVoiceHeaderBinary); }

// Meaningful only after Resolve has replaced the kind's characters. Null means the kind was not
// found or no audio core was running then.
core::PlugInDescRunTime* HandleOf(const QvAudioCoreVoicePlugInBinary& p)
{
    return static_cast<core::PlugInDescRunTime*>(p.reservedForPlugInHandle);
}

// The bounds are narrowed to float before comparing, so the result is exactly a float bound or v
// itself: 1.5 in the range 0 to 1 gives 1.
float ClampTo(float v, double lo, double hi)
{
    if (v < float(lo)) return float(lo);
    if (v > float(hi)) return float(hi);
    return v;
}

// Holds the audio core's lock for a scope, so early returns such as the refused voice in Construct
// release it too.
struct AudioLock {
    explicit AudioLock(core::System* s) : system(s) { system->Lock(); }
    ~AudioLock() { system->Unlock(); }
    core::System* system;
};

// Looked up by its id on each call rather than cached. Callers test for null and then skip the
// connector wiring.
QvAudioCoreVoiceConnectionManager* ManagerOf(Patch* patch)
{
    return static_cast<QvAudioCoreVoiceConnectionManager*>(
        patch->mpSystem->mObjectRegistry.LocateObject(QVAUDIOCOREVOICECONNECTIONMANAGERGUID));
}

// Serves both as the registry's release callback and as the cleanup in Register when adding fails.
// The destructor is called by hand because the object was made with placement new in allocator
// memory.
void ReleaseManager(System* system, void* object, Guid)
{
    auto* m = static_cast<QvAudioCoreVoiceConnectionManager*>(object);
    m->~QvAudioCoreVoiceConnectionManager();
    system->mpAllocator->Free(m, 0);
}

// Why the definition cannot become a voice on this audio core, or null:
// every plug-in kind must be registered and every map entry must name a
// parameter or attribute the kind has.
const char* CannotBuild(const QvAudioCoreVoiceLayout& l)
{
    uint32_t params = 1;  // room for a sub-mix's name
    for (uint32_t i = 0; i < l.header->numPlugIns; ++i) {
        const core::PlugInDescRunTime* d = HandleOf(l.plugIns[i]);
        if (!d) return "a plug-in kind unknown to the audio core";
        // A plug-in with any constructor entry takes slots for all its kind's parameters, since
        // Construct fills the full set before overriding some. Two such plug-ins of 3 and 5
        // parameters need 1 + 3 + 5 = 9.
        if (l.plugIns[i].numConstructorParameters) params += d->numConstructorParameters;
    }
    if (params > kMaxConstructorParams) return "too many constructor parameters";
    // Inputs and outputs are adjacent in the map, so one index runs over both. The handles can be
    // dereferenced because the loop above returned on a null one.
    const QvAudioCoreVoiceParameterMapBinary* in = l.Inputs();
    for (uint32_t i = 0; i < uint32_t(l.header->numInputParameters) + l.header->numOutputParameters; ++i)
        if (in[i].attribute >= HandleOf(l.plugIns[in[i].plugInIndex])->numAttributes) return "an attribute the plug-in lacks";
    const QvAudioCoreVoiceParameterMapBinary* c = l.Constructors();
    for (uint32_t i = 0; i < l.header->numConstructorParameters; ++i)
        if (c[i].attribute >= HandleOf(l.plugIns[c[i].plugInIndex])->numConstructorParameters)
            return "a constructor parameter the plug-in lacks";
    return nullptr;
}
}  // namespace

const ControllerDescriptor* QvAudioCoreVoice::GetDescriptor()
{
    static const ControllerDescriptor sDescriptor = {
        "QvAudioCore Voice", Register, GetSize, Resolve, CreateInstance, Construct, GetName, Update, Release,
        QVAUDIOCOREVOICEGUID, Check};
    return &sDescriptor;
}

Error QvAudioCoreVoice::Register(System* system)
{
    void* mem = system->mpAllocator->Alloc(sizeof(QvAudioCoreVoiceConnectionManager),
                                           "qv::audio::controller::QvAudioCoreVoiceConnectionManager", 1, 4, 0);
    if (!mem) return ERROR_INSUFFICIENTMEMORY;
    auto* m = new (mem) QvAudioCoreVoiceConnectionManager();
    const Error result = system->mObjectRegistry.AddObject(QVAUDIOCOREVOICECONNECTIONMANAGERGUID, m, ReleaseManager);
    // The manager was not taken over by the registry, so it is freed here.
    if (result < 0) ReleaseManager(system, m, QVAUDIOCOREVOICECONNECTIONMANAGERGUID);
    return result;
}

// The connector array lies directly behind the controller, so its size depends on the definition;
// CreateInstance relies on this sum. The alignment argument is left as the caller set it.
unsigned QvAudioCoreVoice::GetSize(const void* definition, unsigned&)
{
    const auto* h = static_cast<const QvAudioCoreVoiceHeaderBinary*>(definition);
    return sizeof(QvAudioCoreVoice) + h->numSubMixConnectors * sizeof(QvAudioCoreVoiceSubMixConnector);
}

// Rewrites the definition in place: plug-in characters become handles and names get their
// parameter handles. The characters are gone afterwards, so this works on a definition that has
// not been resolved yet.
void QvAudioCoreVoice::Resolve(System* system, PatchHeaderBinary* header, void* definition)
{
    QvAudioCoreVoiceLayout l(definition);
    if (core::System* audio = core::System::spInstance) {
        AudioLock lock(audio);
        core::PlugInRegistry* registry = audio->GetPlugInRegistry();
        for (uint32_t i = 0; i < l.header->numPlugIns; ++i) {
            QvAudioCoreVoicePlugInBinary& p = l.plugIns[i];
            // Copied out first because the handle stored on the next line shares its bytes with
            // charGuid. The added 0 ends the string for MakeGuid.
            const char g[5] = {p.charGuid[0], p.charGuid[1], p.charGuid[2], p.charGuid[3], 0};
            p.reservedForPlugInHandle = registry ? registry->GetPlugInHandle(core::MakeGuid(g)) : nullptr;
        }
    } else {
        // Without an audio core the characters are still cleared, so HandleOf yields null and not
        // file bytes read as a pointer.
        for (uint32_t i = 0; i < l.header->numPlugIns; ++i) l.plugIns[i].reservedForPlugInHandle = nullptr;
    }
    // A mute name left empty gets the handle of a failed lookup, never the file's bytes.
    QvAudioCoreVoiceHeaderBinary* h = l.header;
    h->muteParameterHandle = h->muteInputParameterHandle = h->muteOutputParameterHandle = {0, 4, 0};
    if (h->muteName[0]) system->GetParameterHandle(header, h->muteName, TYPE_INT, h->muteParameterHandle);
    if (h->muteInputName[0]) system->GetParameterHandle(header, h->muteInputName, TYPE_FLOAT, h->muteInputParameterHandle);
    if (h->muteOutputName[0])
        system->GetParameterHandle(header, h->muteOutputName, TYPE_FLOAT, h->muteOutputParameterHandle);
    for (uint32_t i = 0; i < l.MapEntries(); ++i)
        system->GetParameterHandle(header, l.map[i].name, Type(l.map[i].type), l.map[i].parameterHandle);
}

// Only sets pointers; the voice itself is built in Construct. The controller keeps pointing into
// the definition, which therefore has to outlive it.
Error QvAudioCoreVoice::CreateInstance(Patch* patch, void* definition, Controller* controller)
{
    auto* v = static_cast<QvAudioCoreVoice*>(controller);
    QvAudioCoreVoiceLayout l(definition);
    v->mpQvAudioCoreVoiceHeaderBinary = l.header;
    v->mpParameterMapBinaryArray = l.map;
    v->mpQvacSystem = core::System::spInstance;
    // Null marks a voice that is not built; Update and Release both return early on it.
    v->mpQvacVoice = nullptr;
    v->mpPlugInPtrs = nullptr;
    // Uses the space GetSize added behind the controller.
    v->mpSubMixConnectorArray = reinterpret_cast<QvAudioCoreVoiceSubMixConnector*>(v + 1);
    for (uint32_t i = 0; i < l.header->numSubMixConnectors; ++i) {
        QvAudioCoreVoiceSubMixConnector* c = new (&v->mpSubMixConnectorArray[i]) QvAudioCoreVoiceSubMixConnector();
        c->pBinary = &l.connectors[i];
        // Local and external connectors keep their patch; only locality 1 is left without one.
        c->pPatch = l.connectors[i].locality == 1 ? nullptr : patch;
        c->pQvAudioCoreVoice = v;
    }
    return ERROR_OK;
}

// Turns the definition into a list of plug-in configurations, has the audio core create the voice
// from it, then registers the connectors. On failure mpQvacVoice stays null, so later calls on
// this controller do nothing.
Error QvAudioCoreVoice::Construct(Patch* patch, Controller* controller)
{
    auto* v = static_cast<QvAudioCoreVoice*>(controller);
    const QvAudioCoreVoiceLayout l = LayoutOf(v);
    core::System* audio = v->mpQvacSystem;
    // The audio core is tested first; CannotBuild runs only when there is one.
    const char* why = audio ? CannotBuild(l) : "no audio core";
    if (why) {
        OSReport("patch %.32s: voice %.32s not built: %s\n", patch->mpPatchHeaderBinary->name, l.header->name, why);
        return ERROR_NAMENOTFOUND;
    }
    {
        AudioLock lock(audio);
        // numPlugIns is a uint8_t, at most 255, so 256 entries always suffice. Both arrays live on
        // the stack and are gone once this block ends.
        core::PlugInConfig1 configs[256];
        core::Param params[kMaxConstructorParams];
        uint32_t nextParam = 0;
        // Both cursors move through the map in chain order, each plug-in using the next entries.
        // With constructor counts 2, 0 and 1, the first plug-in gets entries 0 and 1 and the third
        // gets entry 2.
        const QvAudioCoreVoiceParameterMapBinary* channel = l.Channels();
        const QvAudioCoreVoiceParameterMapBinary* ctor = l.Constructors();
        // Carried from one plug-in to the next. Counts of 255, 2, 255 and 254 with a channel
        // parameter of 6 give 255, 2, 2 and 6.
        uint8_t channels = kChannelsAsBefore;
        for (uint32_t i = 0; i < l.header->numPlugIns; ++i) {
            const QvAudioCoreVoicePlugInBinary& p = l.plugIns[i];
            core::PlugInDescRunTime* desc = HandleOf(p);
            configs[i].plugInHandle = desc;
            configs[i].pConstructorParams = nullptr;
            if (p.numConstructorParameters) {
                core::Param* out = &params[nextParam];
                nextParam += desc->numConstructorParameters;
                // Fills the plug-in's whole set first, so parameters without a map entry have a
                // value; the loop below overrides single ones.
                core::InitConstructorParams(audio, desc, out);
                for (uint32_t k = 0; k < p.numConstructorParameters; ++k, ++ctor) {
                    const core::ParameterDescRunTime& range = desc->pParameterDescRunTime[ctor->attribute];
                    core::Param& dst = out[ctor->attribute];
                    switch (ctor->type) {
                    case TYPE_FLOAT:
                        dst.SetFloat(ClampTo(patch->Get<float>(ctor->parameterHandle), range.minExtremeValue,
                                             range.maxExtremeValue));
                        break;
                    case TYPE_DOUBLE: {
                        double d = patch->Get<double>(ctor->parameterHandle);
                        // Clamped in double, since ClampTo would narrow the value to float.
                        dst.mDouble = d < range.minExtremeValue ? range.minExtremeValue
                                      : d > range.maxExtremeValue ? range.maxExtremeValue : d;
                        break;
                    }
                    case TYPE_POINTER: dst.mSafePointer = {core::Param::TAG_POINTER, patch->Get<void*>(ctor->parameterHandle)}; break;
                    default: break;  // integers and texts keep the default
                    }
                }
                configs[i].pConstructorParams = out;
            }
            if (p.numOutputChannels == kChannelsFromParameter) channels = uint8_t(patch->Get<int>((channel++)->parameterHandle));
            else if (p.numOutputChannels != kChannelsAsBefore) channels = p.numOutputChannels;
            configs[i].outputChannels = channels;
        }
        // A sub-mix at the head with a global connector is the bus of that name.
        if (l.header->numPlugIns && configs[0].plugInHandle->guid == core::MakeGuid("Sub0") &&
            l.header->numSubMixConnectors && l.connectors[0].plugInIndex == 0 && l.connectors[0].locality == 1) {
            // Takes the slot CannotBuild reserved by starting its count at 1. It replaces whatever
            // constructor parameters were gathered for the first plug-in.
            core::Param* name = &params[nextParam++];
            name->mSafePString = {core::Param::TAG_PSTRING, l.connectors[0].name};
            configs[0].pConstructorParams = name;
        }
        v->mpQvacVoice = core::Voice::CreateInstance(audio, l.header->processingStage, l.header->numPlugIns, configs);
        if (!v->mpQvacVoice) {
            OSReport("patch %.32s: voice %.32s not built: the audio core refused it\n", patch->mpPatchHeaderBinary->name,
                     l.header->name);
            return ERROR_INSUFFICIENTMEMORY;
        }
        // Borrowed from the voice, as is the name given to it on the next line from the
        // definition: neither is freed by this controller.
        v->mpPlugInPtrs = v->mpQvacVoice->mpPlugIns;
        v->mpQvacVoice->mpName = l.header->name;
        // With priorityUpdate 1 or 2 the first map entry is the priority parameter; with 0 that
        // place belongs to the next group.
        if (l.header->priorityUpdate >= 1) v->mpQvacVoice->SetPriority(patch->Get<float>(l.map[0].parameterHandle));
    }
    // Done last, when the voice and its plug-in array are set, and after the lock was dropped.
    // Without a manager the voice still counts as constructed, just unconnected.
    if (QvAudioCoreVoiceConnectionManager* m = ManagerOf(patch))
        for (uint32_t i = 0; i < l.header->numSubMixConnectors; ++i) m->RegisterConnector(v->mpSubMixConnectorArray[i]);
    return ERROR_OK;
}

// This is the string Patch::GetController compares with the name it is given.
const char* QvAudioCoreVoice::GetName(const Controller* controller)
{
    return static_cast<const QvAudioCoreVoice*>(controller)->mpQvAudioCoreVoiceHeaderBinary->name;
}

// Goes in a fixed order under one lock: priority, mute, patch to plug-ins, plug-ins to patch.
void QvAudioCoreVoice::Update(Patch* patch, Controller* controller)
{
    auto* v = static_cast<QvAudioCoreVoice*>(controller);
    if (!v->mpQvacVoice) return;  // never built: the patch stays silent
    const QvAudioCoreVoiceLayout l = LayoutOf(v);
    const QvAudioCoreVoiceHeaderBinary* h = l.header;
    AudioLock lock(v->mpQvacSystem);
    if (h->priorityUpdate >= 2) v->mpQvacVoice->SetPriority(patch->Get<float>(l.map[0].parameterHandle));
    const int mute = h->muteName[0] ? patch->Get<int>(h->muteParameterHandle) : 0;
    // Computed before the inputs are copied, so an input mapped to the mute output sees the new
    // value in this same update. With an input of 0.8, mute 1 writes 0 and mute 0 or 2 writes 0.8.
    patch->Put<float>(h->muteOutputParameterHandle, mute == 1 ? 0.0f : patch->Get<float>(h->muteInputParameterHandle));
    const QvAudioCoreVoiceParameterMapBinary* in = l.Inputs();
    for (uint32_t i = 0; i < h->numInputParameters; ++i) {
        core::PlugIn* plugIn = v->mpPlugInPtrs[in[i].plugInIndex];
        // The range comes from the plug-in's own description, so a patch value outside it is cut
        // to the nearest bound and the patch's copy stays unchanged.
        const core::ParameterDescRunTime* range = core::PlugInRegistry::GetAttribute(plugIn->mpPlugInDescRunTime, in[i].attribute);
        plugIn->SetAttribute(in[i].attribute,
                             ClampTo(patch->Get<float>(in[i].parameterHandle), range->minExtremeValue, range->maxExtremeValue));
    }
    // Read after the inputs are set. Values go back to the patch as the plug-in reports them,
    // without clamping.
    const QvAudioCoreVoiceParameterMapBinary* out = l.Outputs();
    for (uint32_t i = 0; i < h->numOutputParameters; ++i) {
        core::PlugIn* plugIn = v->mpPlugInPtrs[out[i].plugInIndex];
        if (out[i].type == TYPE_FLOAT) {
            float f;
            plugIn->GetAttribute(out[i].attribute, &f);
            patch->Put(out[i].parameterHandle, f);
        } else {
            double d;
            plugIn->GetAttribute(out[i].attribute, &d);
            patch->Put(out[i].parameterHandle, d);
        }
    }
}

// Undoes Construct in reverse: connectors first, while the voice they refer to still exists, then
// the voice under the lock. Clearing mpQvacVoice makes a second call return at once.
void QvAudioCoreVoice::Release(Patch* patch, Controller* controller)
{
    auto* v = static_cast<QvAudioCoreVoice*>(controller);
    if (!v->mpQvacVoice) return;  // nothing was built or registered
    if (QvAudioCoreVoiceConnectionManager* m = ManagerOf(patch))
        for (uint32_t i = 0; i < v->mpQvAudioCoreVoiceHeaderBinary->numSubMixConnectors; ++i)
            m->UnregisterConnector(v->mpSubMixConnectorArray[i]);
    AudioLock lock(v->mpQvacSystem);
    v->mpQvacVoice->Release();
    v->mpQvacVoice = nullptr;
}

}}}  // namespace qv::audio::controller
