// The granular engine player plug-in the "VidorivSlickoPlayer" patch uses.
// Interim: the plug-in is not built yet; registering it registers nothing, so
// that patch's voices cannot be made until it is.
#pragma once

namespace qv { namespace audio { namespace core { struct PlugInDescRunTime; } } }

namespace zyl { namespace Audio { namespace VoiceBuilder {

struct SlickoPlayerInterim {
    static qv::audio::core::PlugInDescRunTime* GetPlugInDescRunTime() { return nullptr; }
};

}}}  // namespace zyl::Audio::VoiceBuilder
