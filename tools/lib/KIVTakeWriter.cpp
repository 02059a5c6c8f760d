// Packs camera takes: element bit streams MSB first, FLOAT words
// little-endian, FIXED values quantised about their default.
#include "KIVTakeWriter.h"

#include <cmath>
#include <cstring>

#include "ChunkWriter.h"
#include "core/hash/bStringHash.h"

namespace {

// Low byte first. The vector must already reach past at + 1, as nothing here grows it or checks
// the range.
void Put16(std::vector<unsigned char>& out, size_t at, unsigned int v)
{
    out[at] = static_cast<unsigned char>(v);
    out[at + 1] = static_cast<unsigned char>(v >> 8);
}

void Put32(std::vector<unsigned char>& out, size_t at, unsigned int v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Copies the bytes, since reading a float through an integer pointer is undefined in C++.
unsigned int FloatBits(float f)
{
    unsigned int u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The stored form of an element's default. For FIXED that is QuantSlotsLo, the slot Encode gives
// for a difference of zero.
unsigned int DefaultRaw(int element)
{
    const KIVElementDescription& d = KIVElementDescriptions[element];
    switch (d.nDataType) {
    case eKIV_FIXED: return static_cast<unsigned int>(d.QuantSlotsLo);
    case eKIV_FLOAT: return d.Default.UnsignedInt();
    default: return d.Default.UnsignedInt();
    }
}

}  // namespace

// The descriptions are set up here because the other methods look up types, channels and widths in
// them. The counts start at zero, so a channel holds no keys until SetChannel is called.
KIVTakeWriter::KIVTakeWriter(float length) : mLength(length), mCounts{}
{
    InitKIVDescriptions();
}

unsigned int KIVTakeWriter::Count(int element) const { return KIVTakeLayout::ValueCount(mCounts, element); }

// Must come before the values of the channel are set: it sizes each of its elements and fills them
// with defaults. A second call discards the values set so far.
void KIVTakeWriter::SetChannel(int channel, int nKeys, const std::vector<float>& boundaries,
                               const std::vector<unsigned short>& keyIndices)
{
    // Boundaries lie between intervals, so none gives one interval and two give three.
    const int nIntervals = static_cast<int>(boundaries.size()) + 1;
    mCounts[channel].nKeys = static_cast<unsigned short>(nKeys);
    mCounts[channel].nIntervals = static_cast<unsigned short>(nIntervals);
    mBoundaries[channel].clear();
    // Fractions from 0 to 1 are spread over 16 bits: 0.5 becomes 32767.5, rounded to 32768. A
    // value outside that range would not fit.
    for (float b : boundaries) mBoundaries[channel].push_back(static_cast<unsigned short>(std::lround(b * 65535.0f)));
    mKeyIndices[channel] = keyIndices;
    // Only the inner intervals store a key index, so four intervals keep two. Missing indices are
    // filled with 0 and extra ones dropped.
    mKeyIndices[channel].resize(nIntervals > 2 ? nIntervals - 2 : 0);
    for (int e = 0; e < eKIV_NUM_ELEMENTS; ++e) {
        // Count works from mCounts, which is why the counts are stored first.
        if (KIVElementDescriptions[e].nChannelNumber == channel) mRaw[e].assign(Count(e), DefaultRaw(e));
    }
}

// Gives each inner interval its own number as key index: three intervals have four keys and the
// list {1}. SetChannel counts the intervals from the boundaries, so nIntervals - 1 of them must be
// passed.
void KIVTakeWriter::SetChainedChannel(int channel, int nIntervals, const std::vector<float>& boundaries)
{
    std::vector<unsigned short> keys;
    for (int i = 1; i + 1 < nIntervals; ++i) keys.push_back(static_cast<unsigned short>(i));
    SetChannel(channel, nIntervals + 1, boundaries, keys);
}

// The default sits at slot QuantSlotsLo, and each side has its own scale. With 100 low slots over
// a range of 2, a value 0.5 below the default gives 100 - 25 = 75. A side with no range stays at
// the default's slot, and results beyond the field's width are clamped.
unsigned int KIVTakeWriter::Encode(int element, float value)
{
    const KIVElementDescription& d = KIVElementDescriptions[element];
    const float delta = value - d.Default.Float();
    long raw = d.QuantSlotsLo;
    if (delta < 0.0f && d.QuantRangeLo > 0.0f) raw += std::lround(delta * d.QuantSlotsLo / d.QuantRangeLo);
    if (delta > 0.0f && d.QuantRangeHi > 0.0f) raw += std::lround(delta * d.QuantSlotsHi / d.QuantRangeHi);
    const long top = static_cast<long>((1ull << d.nDataBits) - 1);
    return static_cast<unsigned int>(raw < 0 ? 0 : (raw > top ? top : raw));
}

void KIVTakeWriter::SetFloat(int element, int index, float value)
{
    const KIVElementDescription& d = KIVElementDescriptions[element];
    if (d.nDataType == eKIV_FLOAT) {
        // at() throws when the index lies outside what SetChannel made room for.
        mRaw[element].at(index) = FloatBits(value);
    } else if (d.nDataType == eKIV_FIXED) {
        mRaw[element].at(index) = Encode(element, value);
    } else {
        mRaw[element].at(index) = static_cast<unsigned int>(std::lround(value));
    }
}

void KIVTakeWriter::SetAll(int element, float value)
{
    for (size_t i = 0; i < mRaw[element].size(); ++i) SetFloat(element, static_cast<int>(i), value);
}

void KIVTakeWriter::SetInt(int element, int index, unsigned int value) { SetRaw(element, index, value); }

void KIVTakeWriter::SetRaw(int element, int index, unsigned int raw)
{
    const int bits = KIVElementDescriptions[element].nDataBits;
    // A shift by 32 is undefined for a 32-bit value, so full-width elements skip the mask. Others
    // keep their low bits: 9 in a 3-bit field becomes 1.
    mRaw[element].at(index) = bits == 32 ? raw : raw & ((1u << bits) - 1u);
}

std::vector<unsigned char> KIVTakeWriter::Build() const
{
    // Laid out from the same counts that sized the values, so each list fits its place. The buffer
    // must start as zeros, because the bit streams below only set ones.
    const KIVTakeLayout layout(mCounts);
    std::vector<unsigned char> out(layout.Size, 0);
    Put32(out, KIVTakeLayout::kLengthOffset, FloatBits(mLength));
    for (int c = 0; c < eKIV_NUM_CHANNELS; ++c) {
        const size_t at = KIVTakeLayout::kCountsOffset + 4 * c;
        Put16(out, at, mCounts[c].nIntervals);
        Put16(out, at + 2, mCounts[c].nKeys);
        for (size_t i = 0; i < mKeyIndices[c].size(); ++i) Put16(out, layout.KeyIndexOffset[c] + 2 * i, mKeyIndices[c][i]);
        for (size_t i = 0; i < mBoundaries[c].size(); ++i) Put16(out, layout.ParameterOffset[c] + 2 * i, mBoundaries[c][i]);
    }
    for (int e = 0; e < eKIV_NUM_ELEMENTS; ++e) {
        const KIVElementDescription& d = KIVElementDescriptions[e];
        const size_t at = layout.ElementOffset[e];
        if (d.nDataType == eKIV_FLOAT) {
            for (size_t i = 0; i < mRaw[e].size(); ++i) Put32(out, at + 4 * i, mRaw[e][i]);
            continue;
        }
        // One bit stream: value i at bits [i*bits, (i+1)*bits), most significant bit first.
        size_t bit = 0;
        for (unsigned int v : mRaw[e]) {
            // The bit position runs on from value to value without padding: 5 and then 3 in 3-bit
            // fields give 101011, stored as the byte 0xAC.
            for (int b = d.nDataBits - 1; b >= 0; --b, ++bit) {
                if ((v >> b) & 1u) out[at + bit / 8] |= static_cast<unsigned char>(0x80u >> (bit % 8));
            }
        }
    }
    return out;
}

// The handle and the number of takes, then the takes end to end. No sizes are stored between them;
// a take's extent follows from its own counts.
std::vector<unsigned char> KIVTakeWriter::GroupPayload(unsigned int handle,
                                                       const std::vector<std::vector<unsigned char>>& takes)
{
    std::vector<unsigned char> out(8, 0);
    Put32(out, 0, handle);
    Put32(out, 4, static_cast<unsigned int>(takes.size()));
    for (const std::vector<unsigned char>& t : takes) out.insert(out.end(), t.begin(), t.end());
    return out;
}

void KIVTakeWriter::AddCameraSet(ChunkWriter& writer, int context, const std::vector<Group>& groups)
{
    const unsigned int id = KIVContextDescriptions[context].ChunkID;
    writer.BeginChunk(id);
    for (const Group& g : groups) {
        const std::vector<unsigned char> payload = GroupPayload(g.handle, g.takes);
        // Each group's chunk has the id of the enclosing one with the container bit cleared.
        writer.AddChunk(id & ~BCHUNK_CONTAINER_BIT, payload.data(), payload.size());
    }
    writer.EndChunk();
}

KIVTakeWriter::Group KIVTakeWriter::DemoChallengeGroup()
{
    KIVTakeWriter take(3.0f);
    // One interval between two keys, which makes indices 0 and 1 valid in the loop below. Elements
    // of this channel that are not set keep their defaults.
    take.SetChannel(eKIV_CHANNEL_MAIN, 2, {});
    const float eye[2][3] = {{-6.0f, 2.5f, 1.5f}, {-3.5f, -3.0f, 1.1f}};
    for (int k = 0; k < 2; ++k) {
        take.SetFloat(eKIV_EYE_X, k, eye[k][0]);
        take.SetFloat(eKIV_EYE_Y, k, eye[k][1]);
        take.SetFloat(eKIV_EYE_Z, k, eye[k][2]);
        take.SetFloat(eKIV_LOOK_Z, k, 0.5f);
        take.SetFloat(eKIV_LENS_LENGTH, k, 35.0f);
    }
    take.SetInt(eKIV_CONSTRAIN_TO_WORLD, 0, 1);
    return {bStringHash("Challenge"), {take.Build()}};
}
