// The car sounds' level of detail: the audio_lod collection of the number of
// local racers, chosen when a sound world starts, turned into the object
// masks of the car states; the managers read their state counts from it.
#pragma once

#include "attrib/gen/AttribGen.h"

namespace zyl { namespace Audio {

class LodSettings {
public:
    // Binds the collection of the current number of local racers (1 to 4).
    void EnterWorld();

    // The object masks of each context's states; a light state's engine is the cheap one.
    unsigned int GetPlayerCarSfxIds(bool isTruck) const;
    unsigned int GetAiCarSfxIds(bool lightEngine) const;
    unsigned int GetCopCarSfxIds(bool lightEngine) const;
    unsigned int GetTruckSfxIds(bool lightEngine) const;
    unsigned int GetTrafficCarSfxIds() const;

    const Attrib::Gen::audio_lod& GetAttributes() const { return mSettingsAttrib; }

    Attrib::Gen::audio_lod mSettingsAttrib;
    bool mbIsMultiplayer = false;
};

}}  // namespace zyl::Audio
