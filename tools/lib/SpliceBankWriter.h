// Writes splice banks: header, metadata (splices, splice clusters, loops,
// then each splice's sample clusters with their references), the table of
// contents and the sample data, each on a 32-byte boundary. Shuffle states
// start with the first half of their indices waiting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/splicer/SpliceBank.h"

struct SpliceBankSource {
    struct Cluster {
        uint8_t randomizationType = 0;
        std::vector<zyl::Audio::Splicer::SPLICE_SampleRef> refs;
    };
    struct Splice {
        zyl::Audio::Splicer::SPLICE_Data data{};  // counts and pointers are set by the writer
        std::vector<Cluster> clusters;
    };
    struct Sample {
        std::vector<uint8_t> file;       // a sample file
        std::vector<uint8_t> seekTable;  // empty: none
    };
    std::string name;
    std::vector<Splice> splices;
    std::vector<zyl::Audio::Splicer::SPLICE_SpliceClusters> spliceClusters;
    std::vector<zyl::Audio::Splicer::SPLICE_SpliceLoop> loops;
    std::vector<Sample> samples;
};

std::vector<uint8_t> WriteSpliceBank(const SpliceBankSource& source);

// A sample reference with the splicer's neutral values: full volume, pitch
// and stretch 1, centred, no delay or fade, always played.
zyl::Audio::Splicer::SPLICE_SampleRef DefaultSpliceSampleRef(uint16_t sampleIndex, uint8_t priority);
// A splice record with unit volume and pitch and no randomness.
zyl::Audio::Splicer::SPLICE_Data DefaultSpliceData();
// A mono DSP-ADPCM sample file at 32000 Hz of the given samples (±1.0), in
// the hardware voices' form (the splicer plays on them).
std::vector<uint8_t> SpliceAdpcmSample(const std::vector<float>& samples);
