/*
 * Turns the patch table into method bodies: for each patch, a function that registers its plug-in
 * kinds and one that binds the patch and caches its parameter handles. The setters declared in the
 * header end in SetPatchFloat, which writes through the bound patch. InitPatch therefore has to
 * run before a setter is used.
 */
#include "sound/voice/VoiceBuilderPatches.h"

#include "audio/controller/Patch.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/output/Dac.h"
#include "audio/plugins/HwPlayer.h"
#include "audio/plugins/HwVoicePlugIns.h"
#include "audio/plugins/Iir2FilterPlugIns.h"
#include "audio/plugins/MatrixPanner.h"
#include "audio/plugins/Pan2D1.h"
#include "audio/plugins/Pause.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/ReverbModel1.h"
#include "audio/plugins/Send.h"
#include "audio/plugins/SimpleEffects.h"
#include "audio/plugins/SubMix.h"
#include "audio/plugins/VuMeter.h"
#include "audio/slicko/SlickoPlayer.h"
#include "audio/sndplayer/SndPlayer1.h"

namespace zyl { namespace Audio { namespace VoiceBuilder {

using namespace qv::audio::core;
using namespace qv::audio::controller;

namespace {

template <typename Kind>
void RegisterKind(PlugInRegistry* registry)
{
    // A kind that returns no run-time description is skipped without an error.
    if (PlugInDescRunTime* desc = Kind::GetPlugInDescRunTime()) registry->RegisterPlugInRunTime(desc);
}

}  // namespace

void SetPatchFloat(BasePatch* patch, ParameterHandle handle, float value)
{
    patch->getQvPatch()->SetParameter(handle, value);
}

// Lookup results are ignored: a parameter the file lacks keeps an empty handle.
#define VB_REGISTER(Kind) RegisterKind<Kind>(registry);
// Pastes the table's member name into the field declared by VB_HANDLE: Mode_187F1D83 fills
// Mode_187F1D83_Handle. It relies on a local named patch, so it expands only inside InitPatch.
#define VB_LOOKUP(Member, name, type) (void)patch->GetParameterHandle(name, type, Member##_Handle);
// InitPatch looks handles up on its argument, while later writes go through the pointer kept by
// SetQvPatch.
#define VB_DEFINE(Name)                                                   \
    void Name##_Registry::RegisterPlugins(PlugInRegistry* registry) const \
    {                                                                     \
        VB_PLUGINS_##Name(VB_REGISTER)                                    \
    }                                                                     \
    void Name##_Patch::InitPatch(Patch* patch)                            \
    {                                                                     \
        SetQvPatch(patch);                                                \
        VB_PARAMS_##Name(VB_LOOKUP)                                       \
    }

VB_PATCHES(VB_DEFINE)

}}}  // namespace zyl::Audio::VoiceBuilder
