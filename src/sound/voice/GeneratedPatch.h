// What every generated voice-builder patch shares: the registry singleton of
// its kind, a fixed list of voice wrappers with a checked lookup, and wrappers
// that hand out the plug-ins at fixed chain positions.
#pragma once

#include "audio/controller/ControllerTypes.h"
#include "audio/product/GamePatch.h"

namespace zyl { namespace Audio { namespace VoiceBuilder {

// The wrapper at `index`, asserting that it is in range and set.
VoiceWrapper* CheckedVoiceWrapper(VoiceWrapper* const* voices, int count, int index);

class GeneratedVoiceWrapper : public VoiceWrapper {
public:
    using VoiceWrapper::VoiceWrapper;
    // The plug-in at `position` of the bound voice's chain, asserted present.
    qv::audio::core::PlugIn* PluginAt(int position) const;
};

template <typename Registry, int NumVoices>
class GeneratedPatch : public PatchInterface {
public:
    using Handle = qv::audio::controller::ParameterHandle;
    static constexpr int kNumVoices = NumVoices;

    // The registry of this kind. Never destroyed: the patch file it holds is
    // never given back.
    static PatchRegistry* getPatchRegistry()
    {
        static Registry* const sRegistry = new Registry;
        return sRegistry;
    }
    PatchRegistry* getRegistry() override { return getPatchRegistry(); }
    int getNumVoices() override { return kNumVoices; }
    VoiceWrapper* getVoiceWrapper(int index) override { return CheckedVoiceWrapper(mVoices, kNumVoices, index); }

    VoiceWrapper* mVoices[kNumVoices] = {};
};

}}}  // namespace zyl::Audio::VoiceBuilder
