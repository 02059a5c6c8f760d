// Legacy splice-data writer.
#include "lib/LegacySpliceWriter.h"

#include "lib/ChunkWriter.h"

// Writes one container in which each splice record is directly followed by its sample references.
// The count comes from the list and the pointer is nulled, as an address means nothing on disc.
std::vector<unsigned char> WriteLegacySplices(const std::vector<LegacySpliceSource>& splices)
{
    ChunkWriter w;
    w.BeginChunk(BCHUNK_SND_STICHS);
    for (const LegacySpliceSource& s : splices) {
        SND_Splice splice = s.splice;
        splice.Num_SampleRefs = uint8_t(s.refs.size());
        splice.pSampleRefList = nullptr;
        w.AddChunk(BCHUNK_SND_STICHDATA, &splice, sizeof splice);
        w.AddChunk(s.refsChunkId, s.refs.data(), s.refs.size() * sizeof(SND_SampleRef));
    }
    w.EndChunk();
    return w.GetBuffer();
}
