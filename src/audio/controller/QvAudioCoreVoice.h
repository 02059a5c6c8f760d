// The voice controller ("ACV0"): builds one audio-core voice from its
// definition when the patch is constructed, copies patch parameters into
// plug-in attributes and back on every update, and wires its sub-mix
// connectors through the system's connection manager.
#pragma once

#include "audio/controller/QvAudioCoreVoiceBinary.h"
#include "audio/core/List.h"

namespace qv { namespace audio { namespace core {
class PlugIn;
class System;
class Voice;
}}}  // namespace qv::audio::core

namespace qv { namespace audio { namespace controller {

constexpr Guid QVAUDIOCOREVOICEGUID = MakeControllerGuid("ACV0");
constexpr Guid QVAUDIOCOREVOICECONNECTIONMANAGERGUID = MakeControllerGuid("CVCM");

struct QvAudioCoreVoice;

struct QvAudioCoreVoiceSubMixConnector {
    core::ListDNode link;
    QvAudioCoreVoiceSubMixConnectorBinary* pBinary;
    Patch* pPatch;  // null for a global connector
    QvAudioCoreVoice* pQvAudioCoreVoice;
};

struct QvAudioCoreVoice : Controller {
    static const ControllerDescriptor* GetDescriptor();

    static Error Register(System* system);
    static unsigned GetSize(const void* definition, unsigned& alignment);
    static void Resolve(System* system, PatchHeaderBinary* header, void* definition);
    static Error CreateInstance(Patch* patch, void* definition, Controller* controller);
    static Error Construct(Patch* patch, Controller* controller);
    static const char* GetName(const Controller* controller);
    static void Update(Patch* patch, Controller* controller);
    static void Release(Patch* patch, Controller* controller);
    static bool Check(const void* definition, uint32_t size, const PatchHeaderBinary* header);

    QvAudioCoreVoiceHeaderBinary* mpQvAudioCoreVoiceHeaderBinary;
    QvAudioCoreVoiceParameterMapBinary* mpParameterMapBinaryArray;
    core::System* mpQvacSystem;
    core::Voice* mpQvacVoice;
    core::PlugIn** mpPlugInPtrs;
    QvAudioCoreVoiceSubMixConnector* mpSubMixConnectorArray;
};

// Matches senders (Send, Route) with receivers by connector name, per locality.
class QvAudioCoreVoiceConnectionManager {
public:
    void RegisterConnector(QvAudioCoreVoiceSubMixConnector& connector);
    void UnregisterConnector(QvAudioCoreVoiceSubMixConnector& connector);
    void RegisterSendConnection(QvAudioCoreVoiceSubMixConnector& sender);
    void RegisterReceiveConnection(QvAudioCoreVoiceSubMixConnector& receiver);
    void Connect(QvAudioCoreVoiceSubMixConnector& sender, QvAudioCoreVoiceSubMixConnector& receiver);
    void ConnectExternal(QvAudioCoreVoiceSubMixConnector& sender) const;
    static core::PlugIn* GetPlugIn(const QvAudioCoreVoiceSubMixConnector& connector);
    static uint32_t GetPlugInGuid(const QvAudioCoreVoiceSubMixConnector& connector);

    core::ListDStack mSends[2];
    core::ListDStack mReceives[2];
};

}}}  // namespace qv::audio::controller
