/*
 * Cuts layer III frames into one bit-packed unit per granule and packs such units, with optional
 * PCM, into either version of the QxLayer3 stream. The splitter reads a frame's side info once to
 * find where its fields and main data lie, then copies those bit ranges behind a small header of
 * its own. Its units are wrapped into sub-streams, which both writers interleave step by step
 * while they record byte counts for the seek table. Failure is reported by an empty result, not by
 * a partial one.
 */
#include "lib/QxLayer3Writer.h"

#include <algorithm>

#include "audio/codec/Layer3Dec.h"

using namespace qv::audio::core;

namespace {

// Writes the highest bit first. A zero byte is added whenever a byte boundary is reached, so
// unused bits at the end stay zero: Put(5, 3) on an empty writer gives 0xA0.
struct BitWriter {
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    void Put(uint32_t value, uint32_t n)
    {
        for (uint32_t b = n; b-- > 0; ++bits) {
            if ((bits & 7u) == 0) bytes.push_back(0);
            if ((value >> b) & 1u) bytes.back() |= uint8_t(0x80u >> (bits & 7u));
        }
    }
    void Copy(Layer3BitReader& from, uint32_t n)
    {
        // Long runs move in pieces of 16 bits: 35 bits go as 16, 16 and 3.
        for (; n >= 16; n -= 16) Put(from.Get(16), 16);
        Put(from.Get(n), n);
    }
};

// Only the low 16 bits are stored.
void AppendBig16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
void AppendBig32(std::vector<uint8_t>& out, uint32_t v)
{
    AppendBig16(out, v >> 16);
    AppendBig16(out, v & 0xFFFFu);
}

size_t StepCount(const std::vector<QxLayer3SubStream>& subStreams)
{
    size_t steps = subStreams.empty() ? 0 : subStreams[0].units.size();
    for (const auto& s : subStreams) steps = std::min(steps, s.units.size());
    return steps;
}

}  // namespace

std::vector<std::vector<uint8_t>> SplitLayer3Granules(const std::vector<uint8_t>& stream)
{
    std::vector<std::vector<uint8_t>> units;
    Layer3Dec reader;  // its header and side-info readers, without a decoder around it
    size_t p = 0;
    while (p + 4 <= stream.size()) {
        const uint32_t word =
            uint32_t(stream[p]) << 24 | uint32_t(stream[p + 1]) << 16 | uint32_t(stream[p + 2]) << 8 | stream[p + 3];
        // mFrameSize does not include the 4 header bytes. ProcessHeader must run first, as it sets
        // the size that the second test uses.
        if (reader.ProcessHeader(word) < 0 || p + 4 + reader.mFrameSize > stream.size()) return {};
        const bool lsf = reader.mLSF != 0;
        const uint32_t channels = reader.mMode == 3 ? 1 : 2;
        reader.FeedEncodedData(stream.data() + p + 4);
        // A clear protection bit means a 16-bit CRC follows the header; it is skipped and not
        // carried into the units.
        if (((word >> 16) & 1u) == 0) reader.GetBits(16);
        const uint32_t mainDataBegin = reader.GetBits(lsf ? 8 : 9);
        if (mainDataBegin != 0) return {};
        // Skips the private bits, whose number depends on version and channel count.
        reader.GetBits(lsf ? (channels == 1 ? 1 : 2) : (channels == 1 ? 5 : 3));
        const uint32_t scfsiPos = reader.GetBitPos();
        if (!lsf) reader.GetBits(4 * channels);
        const uint32_t granules = lsf ? 1 : 2;
        uint32_t sidePos[2][2] = {};
        uint32_t mainBits[2][2] = {};
        for (uint32_t gr = 0; gr < granules; ++gr)
            for (uint32_t ch = 0; ch < channels; ++ch) {
                // Positions are noted before the fields are parsed, so the raw bits can be copied
                // later without encoding them again.
                sidePos[gr][ch] = reader.GetBitPos();
                GranuleInfo gi = {};
                if (!reader.ReadGranuleFields(gi, lsf)) return {};
                mainBits[gr][ch] = gi.part2And3Length;
            }
        // Bits of side info per granule and channel: 59 in MPEG-1, 63 in the low sampling rate
        // form, which has a longer scalefactor field but no preflag.
        const uint32_t sideLength = lsf ? 63 : 59;
        Layer3BitReader frame;
        frame.Start(stream.data() + p + 4, reader.mFrameSize);
        // This reader is shared by both granules: the second one's main data starts at the bit
        // where the first one's ends, which need not be a byte boundary.
        Layer3BitReader main = frame;  // main data follows the side info
        main.pos = reader.GetBitPos();
        // Two bits each of version, sampling rate index, channel mode and mode extension. The
        // frame header FF FB 90 64 gives 3, 0, 1, 2, packed as 0xC6.
        const uint8_t header = uint8_t(((word >> 19) & 3u) << 6 | ((word >> 10) & 3u) << 4 | ((word >> 6) & 3u) << 2 |
                                       ((word >> 4) & 3u));
        for (uint32_t gr = 0; gr < granules; ++gr) {
            BitWriter unit;
            unit.Put(header, 8);
            unit.Put(gr, 1);
            Layer3BitReader side = frame;
            // The scalefactor sharing bits matter only to the second granule, which may reuse the
            // first one's, so they go into that unit alone.
            if (!lsf && gr == 1) {
                side.pos = scfsiPos;
                unit.Copy(side, 4 * channels);
            }
            for (uint32_t ch = 0; ch < channels; ++ch) {
                side.pos = sidePos[gr][ch];
                unit.Copy(side, sideLength);
            }
            for (uint32_t ch = 0; ch < channels; ++ch) unit.Copy(main, mainBits[gr][ch]);
            if (main.Overrun()) return {};
            units.push_back(std::move(unit.bytes));
        }
        p += 4 + reader.mFrameSize;
    }
    return units;
}

QxLayer3SubStream QxLayer3Granules(const std::vector<std::vector<uint8_t>>& granules, uint32_t channels)
{
    QxLayer3SubStream s;
    s.channels = channels;
    for (const auto& g : granules) {
        QxLayer3Unit u;
        u.granule = g;
        s.units.push_back(std::move(u));
    }
    return s;
}

QxLayer3Written WriteQxLayer31(const std::vector<QxLayer3SubStream>& subStreams)
{
    QxLayer3Written out;
    const size_t steps = StepCount(subStreams);
    for (size_t t = 0; t < steps; ++t) {
        const size_t start = out.data.size();
        for (const QxLayer3SubStream& s : subStreams) {
            const QxLayer3Unit& u = s.units[t];
            out.data.push_back(u.pcm.empty() ? 0x00 : 0xEE);
            out.data.insert(out.data.end(), u.granule.begin(), u.granule.end());
            if (!u.pcm.empty()) {
                AppendBig32(out.data, uint32_t(u.pcm.size() / s.channels));
                AppendBig32(out.data, u.pcmOffset);
                for (int16_t v : u.pcm) AppendBig16(out.data, uint16_t(v));
            }
        }
        // One entry covers the units of all sub-streams in this step, and must fit in 16 bits.
        AppendBig16(out.seekTable, uint32_t(out.data.size() - start));
    }
    out.timeSteps = int32_t(steps);
    return out;
}

QxLayer3Written WriteQxLayer32(const std::vector<QxLayer3SubStream>& subStreams)
{
    QxLayer3Written out;
    const size_t steps = StepCount(subStreams);
    size_t tenStart = 0;
    for (size_t t = 0; t < steps; ++t) {
        for (const QxLayer3SubStream& s : subStreams) {
            const QxLayer3Unit& u = s.units[t];
            // The short header has no field for PCM, offset or granule size, so any of these, or a
            // missing granule, forces the long one.
            const bool extended = u.extended || !u.pcm.empty() || u.offsetSamples || u.granule.empty();
            // The size counts the header itself: a plain stereo granule of 100 bytes gives 102,
            // and the header word 0x4066.
            const size_t size = (extended ? 6 : 2) + u.granule.size() + 2 * u.pcm.size();
            // The size has 12 bits, granule bytes and PCM frames 10 each. One block over a limit
            // discards the whole result.
            if (size > 0xFFF || u.granule.size() > 0x3FF || u.pcm.size() / s.channels > 0x3FF) return {};
            AppendBig16(out.data, (extended ? 0x8000u : 0u) | (s.channels == 2 ? 0x4000u : 0u) | uint32_t(size));
            if (extended)
                AppendBig32(out.data, uint32_t(u.mode) << 30 | (u.offsetSamples & 0x3FFu) << 20 |
                                       uint32_t(u.pcm.size() / s.channels) << 10 | uint32_t(u.granule.size()));
            out.data.insert(out.data.end(), u.granule.begin(), u.granule.end());
            for (int16_t v : u.pcm) AppendBig16(out.data, uint16_t(v));
        }
        // The last step closes a group that is not full: 23 steps give three entries, for 10, 10
        // and 3 steps.
        if ((t + 1) % 10 == 0 || t + 1 == steps) {
            AppendBig16(out.seekTable, uint32_t(out.data.size() - tenStart));
            tenStart = out.data.size();
        }
    }
    out.timeSteps = int32_t(steps);
    return out;
}
