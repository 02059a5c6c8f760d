/*
 * Checked lookups for generated patches, which assert on a bad index or an empty slot before
 * handing out a voice wrapper or plug-in.
 */
#include "sound/voice/GeneratedPatch.h"

#include "audio/product/AudioAssert.h"

namespace zyl { namespace Audio { namespace VoiceBuilder {

VoiceWrapper* CheckedVoiceWrapper(VoiceWrapper* const* voices, int count, int index)
{
    ZYL_AUDIO_ASSERT(index >= 0 && index < count, "nVoice < NumVoices", "Patch");
    ZYL_AUDIO_ASSERT(voices[index] != nullptr, "mVoices[nVoice]", "Patch");
    return voices[index];
}

qv::audio::core::PlugIn* GeneratedVoiceWrapper::PluginAt(int position) const
{
    // One text per position, so a failed assertion names the empty slot. The table's eight entries
    // must match the range check below, which runs before kEntry is indexed.
    static const char* const kEntry[] = {"mppPluginPtrs[0]", "mppPluginPtrs[1]", "mppPluginPtrs[2]",
                                         "mppPluginPtrs[3]", "mppPluginPtrs[4]", "mppPluginPtrs[5]",
                                         "mppPluginPtrs[6]", "mppPluginPtrs[7]"};
    ZYL_AUDIO_ASSERT(mppPluginPtrs != nullptr, "mppPluginPtrs", "Patch");
    ZYL_AUDIO_ASSERT(position >= 0 && position < 8, "position", "Patch");
    ZYL_AUDIO_ASSERT(mppPluginPtrs[position] != nullptr, kEntry[position], "Patch");
    return mppPluginPtrs[position];
}

}}}  // namespace zyl::Audio::VoiceBuilder
