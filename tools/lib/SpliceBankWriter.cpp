// Splice bank writer.
#include "lib/SpliceBankWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lib/AppendBytes.h"
#include "lib/HwSampleFileWriter.h"

using namespace zyl::Audio::Splicer;

namespace {
// Grows the buffer with zeros to the next multiple of 32; a buffer already on a boundary stays as
// it is. The bank layout relies on it between its parts.
void PadTo32(std::vector<uint8_t>& out) { out.resize(AlignUp32(uint32_t(out.size())), 0); }
}  // namespace

SPLICE_SampleRef DefaultSpliceSampleRef(uint16_t sampleIndex, uint8_t priority)
{
    // The empty braces zero the record, so the fields not set below stay 0.
    SPLICE_SampleRef r{};
    r.SampleIndex = sampleIndex;
    r.Volume = r.Pitch = r.TimeStretch = 1.0f;
    r.RND_Vol = 1.0f;
    r.PitchWeighting = 1.0f;
    r.Priority = priority;
    r.ProbabilityOfPlaying = 1.0f;
    r.Duration = 1.0f;
    return r;
}

SPLICE_Data DefaultSpliceData()
{
    SPLICE_Data d{};
    d.Volume = d.Pitch = d.RND_Vol = 1.0f;
    return d;
}

std::vector<uint8_t> SpliceAdpcmSample(const std::vector<float>& samples)
{
    // The splicer plays its samples on hardware voices, which read the
    // hardware block and channel record, not the sample player's chunks.
    std::vector<s16> pcm(samples.size() > 0 ? samples.size() : 1, 0);
    // Input beyond ±1.0 is clamped before scaling, so the cast to 16 bits cannot wrap: 1.5 becomes
    // 32767 and -1.5 becomes -32767. Empty input leaves the single zero sample allocated above, so
    // the encoder gets at least one.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = s16(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return WriteHwSampleFile({DspAdpcmEncode(pcm.data(), pcm.size())}, 32000, u32(pcm.size()), -1);
}

// Builds metadata and sample data in separate buffers first, because the header needs the
// metadata's size and the table needs the samples' offsets. The parts are joined only at the end.
std::vector<uint8_t> WriteSpliceBank(const SpliceBankSource& src)
{
    std::vector<uint8_t> meta;
    for (const auto& s : src.splices) {
        SPLICE_Data d = s.data;
        // The count comes from the cluster list and the pointer is cleared, so whatever the caller
        // left in these two fields does not reach the file.
        d.Num_SampleClusters = uint8_t(s.clusters.size());
        d.mpFirstSampleCluster = nullptr;
        writer::Append(meta, d);
    }
    // Taken by value: the shuffle state goes into the copy and the caller's source stays
    // unchanged.
    for (SPLICE_SpliceClusters c : src.spliceClusters) {
        if (c.RandomizationType == kRandomization_Shuffle) c.muRandomHistory = ShuffleStartState(c.NumberOfSplices);
        writer::Append(meta, c);
    }
    for (const auto& l : src.loops) writer::Append(meta, l);
    // A second pass over the splices, because their fixed-size records must all lie together
    // before the variable-length clusters. Clusters carry no splice number; they are matched to
    // splices by order and by Num_SampleClusters.
    for (const auto& s : src.splices) {
        for (const auto& c : s.clusters) {
            SPLICE_SampleCluster h{};
            h.Num_SampleRefs = uint8_t(c.refs.size());
            h.RandomizationType = c.randomizationType;
            if (c.randomizationType == kRandomization_Shuffle) h.meRandomizationField = ShuffleStartState(int(c.refs.size()));
            writer::Append(meta, h);
            for (const auto& r : c.refs) writer::Append(meta, r);
        }
    }

    SpliceBankHeader header{};
    std::memcpy(header.HeaderString, "SPLC", 4);
    header.VersionOfdata = KI_SPLICE_DATA_VERSION;
    header.SizeOfMetaData = int32_t(meta.size());
    header.NumberOfSplices = int32_t(src.splices.size());
    header.NumberOfSpliceClusters = int32_t(src.spliceClusters.size());
    header.NumberOfSpliceLoops = int32_t(src.loops.size());
    header.NumberOfSamples = int32_t(src.samples.size());
    // A longer name is cut to the field's size, and a shorter one leaves zeros behind it.
    std::memcpy(header.BankIdentifies, src.name.data(), std::min(src.name.size(), sizeof header.BankIdentifies));

    std::vector<uint8_t> data;  // sample data, from its base
    std::vector<TableOfContentsEntry> table;
    for (const auto& s : src.samples) {
        TableOfContentsEntry e{};
        PadTo32(data);
        // Offsets count from the start of the sample data, not of the file, so they do not depend
        // on the size of the metadata or the table.
        e.mOffsetOfSampleData = int32_t(data.size());
        data.insert(data.end(), s.file.begin(), s.file.end());
        // Without a seek table the offset stays 0. A seek table follows its own sample file, so
        // with a non-empty file its offset is above 0.
        if (!s.seekTable.empty()) {
            PadTo32(data);
            e.mOffsetOfSeekTable = int32_t(data.size());
            data.insert(data.end(), s.seekTable.begin(), s.seekTable.end());
        }
        table.push_back(e);
    }
    PadTo32(data);

    std::vector<uint8_t> out;
    writer::Append(out, header);
    out.insert(out.end(), meta.begin(), meta.end());
    PadTo32(out);
    for (const auto& e : table) writer::Append(out, e);
    // The table's padding puts the data base itself on a 32-byte boundary, which the offsets
    // inside the data need to be aligned in the file too.
    PadTo32(out);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
