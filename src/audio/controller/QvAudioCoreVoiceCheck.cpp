// Checks a voice definition read from outside: its parts fit the entry, its
// names end inside their fields and every index names a plug-in of the chain.
#include <cstring>

#include "audio/controller/QvAudioCoreVoice.h"

namespace qv { namespace audio { namespace controller {

namespace {
// Compares the characters from the file, so it works only before Resolve stores a handle over
// them.
bool IsSender(const QvAudioCoreVoicePlugInBinary& p)
{
    return std::memcmp(p.charGuid, "Sen0", 4) == 0 || std::memcmp(p.charGuid, "Rou0", 4) == 0;
}
}  // namespace

bool QvAudioCoreVoice::Check(const void* definition, uint32_t size, const PatchHeaderBinary*)
{
    // Comes first because building the layout already reads the header's counts.
    if (size < sizeof(QvAudioCoreVoiceHeaderBinary)) return false;
    // The cast only satisfies the layout's constructor; nothing is written through it.
    QvAudioCoreVoiceLayout l(const_cast<void*>(definition));
    const QvAudioCoreVoiceHeaderBinary* h = l.header;
    // Needs the counts alone, so no part is read before the total is known to fit. 2 plug-ins, 1
    // connector and 8 map entries take 152 + 32 + 40 + 320 = 544 bytes.
    const uint32_t bytes = sizeof(QvAudioCoreVoiceHeaderBinary) + h->numPlugIns * sizeof(QvAudioCoreVoicePlugInBinary) +
                           h->numSubMixConnectors * sizeof(QvAudioCoreVoiceSubMixConnectorBinary) +
                           l.MapEntries() * sizeof(QvAudioCoreVoiceParameterMapBinary);
    if (bytes > size) return false;
    if (!NameEnds(h->muteName) || !NameEnds(h->muteInputName) || !NameEnds(h->muteOutputName) || !NameEnds(h->name)) return false;
    uint32_t constructorEntries = 0, channelEntries = 0;
    for (uint32_t i = 0; i < h->numPlugIns; ++i) {
        constructorEntries += l.plugIns[i].numConstructorParameters;
        channelEntries += l.plugIns[i].numOutputChannels == kChannelsFromParameter;
    }
    // Construct steps through these map groups by the plug-ins' own counts, so their sums may not
    // exceed the groups; unused extra entries are accepted.
    if (constructorEntries > h->numConstructorParameters || channelEntries > h->numChannelParameters) return false;
    for (uint32_t i = 0; i < h->numSubMixConnectors; ++i) {
        const QvAudioCoreVoiceSubMixConnectorBinary& c = l.connectors[i];
        if (!NameEnds(c.name) || c.plugInIndex >= h->numPlugIns || c.locality > 2) return false;
        // Indexing plugIns relies on the range test just above.
        if (c.locality == 2 && !IsSender(l.plugIns[c.plugInIndex])) return false;  // receivers are local or global
    }
    // Covers the priority and channel entries too, so a definition with any map entry needs at
    // least one plug-in.
    for (uint32_t i = 0; i < l.MapEntries(); ++i)
        if (!NameEnds(l.map[i].name) || l.map[i].plugInIndex >= h->numPlugIns || l.map[i].type >= TYPE_MAX) return false;
    return true;
}

}}}  // namespace qv::audio::controller
