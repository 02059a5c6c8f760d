// Refuses impulse-response headers whose sizes the file cannot back.
#include "audio/plugins/ImpulseResponseFile.h"

namespace qv { namespace audio { namespace core {

// Checks a header's sizes one after another and returns a message for the first that fails, or
// null; each test relies on the earlier ones having bounded the values it uses.
const char* CheckImpulseResponseFile(const ImpulseResponseFileHeader* h)
{
    if (!h) return "no file";
    const uint32_t b = h->samplesPerBlock, r = h->samplesPerFFTRetained;
    if (b < 256 || b > kImpulseResponseMaxBlock || (b & (b - 1))) return "block size not a power of two of 256 to 8192";
    // A bin is two words and a block of b samples has b + 1 bins, so 256 allows up to 514 words.
    if (r == 0 || r % 2 || r > 2 * b + 2) return "retained spectrum not whole bins of the block";
    if (h->samplesPerBlockRetained > b) return "retained block longer than the block";
    if (h->numChannels < 1 || h->numChannels > kImpulseResponseMaxChannels) return "channel count not 1 to 8";
    if (h->numSamplesPerChannel == 0 || h->numSamplesPerChannel > kImpulseResponseMaxSamples) return "no samples or too many";
    // Rounds up: 1000 samples in blocks of 256 make 4. With 514 words retained, one channel then
    // needs 48 + 4 * 522 * 2 = 4224 bytes.
    const uint64_t blocks = (uint64_t(h->numSamplesPerChannel) + b - 1) / b;
    if (h->blocksPerChannel != blocks || h->blockStrideWords != r + 8) return "block layout does not match the sizes";
    const uint64_t bytes = sizeof(ImpulseResponseFileHeader) + blocks * h->numChannels * (r + 8) * 2;
    if (h->fileBytes < bytes) return "data runs past the end of the file";
    return nullptr;
}

}}}  // namespace qv::audio::core
