// The game's voice-builder patch classes, expanded from VoiceBuilderTable.h:
// per patch a registry (<Name>_Registry), a voice wrapper per voice
// (<Voice>VoiceWrapper with its plug-in accessors) and the patch class
// (<Name>_Patch: one cached handle per parameter, the typed setters and the
// voice wrappers).
#pragma once

#include "sound/voice/GeneratedPatch.h"
#include "sound/voice/VoiceBuilderTable.h"

namespace zyl { namespace Audio { namespace VoiceBuilder {

// Writes one float parameter of a bound patch.
void SetPatchFloat(BasePatch* patch, qv::audio::controller::ParameterHandle handle, float value);

// Kind only forms the method name, so it need not be a class: SendMaster at 6 gives
// GetSendMasterPlugin, which returns PluginAt(6).
#define VB_ACCESSOR(Kind, position) \
    qv::audio::core::PlugIn* Get##Kind##Plugin() const { return PluginAt(position); }
// The voice name is also turned into the string passed to the base class, so renaming a table
// entry changes that string too. Wrappers share one namespace, so voice names must be unique
// across patches.
#define VB_WRAPPER(V)                                                    \
    class V##VoiceWrapper : public GeneratedVoiceWrapper {               \
    public:                                                              \
        V##VoiceWrapper() : GeneratedVoiceWrapper(#V) {}                 \
        VB_ACCESSORS_##V(VB_ACCESSOR)                                    \
    };
// Counts voices at compile time: Global expands to 0 +1 +1 +1, so its base class gets 3.
#define VB_ONE(V) +1
// Stores addresses of the patch's own members, so the pointers hold only while that object stays
// where it was built.
#define VB_BIND(V) mVoices[n++] = &m##V##Voice;
#define VB_MEMBER(V) V##VoiceWrapper m##V##Voice;
// Name and type are dropped here; the same list hands them to VB_LOOKUP. The braces keep the
// handle value-initialised until InitPatch fills it.
#define VB_HANDLE(Member, name, type) Handle Member##_Handle{};
// Goes through a float write, so a setter belongs only on a TYPE_FLOAT parameter.
#define VB_SETTER(Setter, Member) \
    void Setter(float value) { SetPatchFloat(this, Member##_Handle, value); }

// Wrappers are expanded first because the patch class holds them by value. Adjacent string
// literals join, so Music gives the file name Music.ptc.
#define VB_CLASSES(Name)                                                                  \
    VB_VOICES_##Name(VB_WRAPPER)                                                          \
    class Name##_Registry : public PatchRegistry {                                        \
    public:                                                                               \
        void RegisterPlugins(qv::audio::core::PlugInRegistry* registry) const override;   \
        const char* getPatchBinaryFileName() const override { return #Name ".ptc"; }      \
        const char* getPatchName() const override { return #Name; }                       \
    };                                                                                    \
    class Name##_Patch : public GeneratedPatch<Name##_Registry, 0 VB_VOICES_##Name(VB_ONE)> { \
    public:                                                                               \
        Name##_Patch()                                                                    \
        {                                                                                 \
            int n = 0;                                                                    \
            VB_VOICES_##Name(VB_BIND)                                                     \
        }                                                                                 \
        void InitPatch(qv::audio::controller::Patch* patch) override;                     \
        VB_SETTERS_##Name(VB_SETTER)                                                      \
        VB_PARAMS_##Name(VB_HANDLE)                                                       \
        VB_VOICES_##Name(VB_MEMBER)                                                       \
    };

VB_PATCHES(VB_CLASSES)

#undef VB_CLASSES
#undef VB_SETTER
#undef VB_HANDLE
#undef VB_MEMBER
#undef VB_BIND
#undef VB_ONE
#undef VB_WRAPPER
#undef VB_ACCESSOR

}}}  // namespace zyl::Audio::VoiceBuilder
