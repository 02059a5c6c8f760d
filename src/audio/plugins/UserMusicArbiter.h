// Marks its voice as one to silence while the user plays music of their
// own; this console has no such music, so it changes nothing.
#pragma once

#include "audio/core/Mixer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class UserMusicArbiter : public PlugIn, public UserMusicArbiterCatalogue {
public:
    static PlugInDescRunTime* GetPlugInDescRunTime() { return BindPlugInDescRunTime<UserMusicArbiter>(); }
    static uint32_t GetSize(const PlugInConfig1*) { return sizeof(UserMusicArbiter); }
    static int CreateInstance(PlugIn* memory, const Param*)
    {
        PlugIn::Initialize<UserMusicArbiter>(memory, 0);
        return 1;
    }
    static BufferStatus Process(PlugIn*, Mixer*, bool) { return BUFFERSTATUS_AVAILABLE; }
};

}}}  // namespace qv::audio::core
