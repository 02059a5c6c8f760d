// Encoders of the compressed animation channels: float tracks quantised
// into the runtime's record layouts. Step codes are chosen against the
// values the runtime will have decoded so far (closed loop), so that
// rounding never accumulates along a track.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "anim/qxgl4/DeltaChannels.h"
#include "anim/qxgl4/DeltaFloatChannels.h"
#include "anim/qxgl4/DeltaQuatChannels.h"
#include "anim/qxgl4/DeltaSingleQChannel.h"
#include "anim/qxgl4/EventChannels.h"
#include "anim/qxgl4/PhaseChannel.h"
#include "anim/qxgl4/RawStateChannel.h"
#include "anim/qxgl4/StatelessChannels.h"
#include "lib/AnimBankWriter.h"

using namespace QxGL4Anim;

namespace {

// A record's bytes, built from its header on.
struct RecordBytes {
    // Offsets count from the first byte put in. Append places records on multiples of 4, so
    // padding worked out here still holds in the data section.
    std::vector<uint8_t> bytes;

    // Copies the value's memory as it stands, in host byte order and with any struct padding. T
    // must therefore be trivially copyable and already laid out as the record needs. Nothing is
    // aligned here; callers use AlignTo.
    template <typename T>
    void Put(const T& value)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void PutBytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    // Pads with zeros to the next multiple of `align`, and adds nothing if already there: 13 bytes
    // aligned to 4 become 16, while 16 stay 16.
    void AlignTo(size_t align) { bytes.resize((bytes.size() + align - 1) / align * align, 0); }
    size_t Size() const { return bytes.size(); }
};

int EncClamp(long value, int low, int high) { return static_cast<int>(std::min<long>(std::max<long>(value, low), high)); }
// Rounds to the nearest code, halves away from zero, and clamps it to [low, high]. NaN gives
// `low`. The cut to +-1e9 comes before lround because a larger value or an infinity might not fit
// in a long.
int EncRound(float value, int low, int high)
{
    if (!(value == value)) return low;
    return EncClamp(std::lround(std::max(-1e9f, std::min(1e9f, value))), low, high);
}

// The smallest and largest of `count` values read through `at`.
template <typename At>
std::pair<float, float> EncSpan(int count, At at)
{
    // With a count of zero or less the loop does not run and the span is {0, 0}. Callers rely on
    // this when they pass the number of keys less one, which is 0 for a single key and -1 for
    // none.
    float low = 0, high = 0;
    for (int i = 0; i < count; ++i) {
        const float v = at(i);
        if (i == 0 || v < low) low = v;
        if (i == 0 || v > high) high = v;
    }
    return {low, high};
}

// A quaternion range code pair (min code x 2/65535 - 1, range code x 2/65535)
// covering steps in [low, high] with `levels` codes, widened by `margin`.
std::pair<uint16_t, uint16_t> EncQuatRange(float low, float high, float margin)
{
    // Rounding down keeps the decoded minimum from landing above the wanted one: a low of -0.01
    // with no margin gives 32439.8, stored as 32439, which decodes to about -0.010025.
    const int minCode = EncClamp(static_cast<long>(std::floor((low - margin + 1) * 65535.0f / 2)), 0, 65535);
    const float min = UnQuantizeQuatMin(static_cast<uint16_t>(minCode));
    // The range is measured from the minimum as it decodes, not from `low`, so what the floor
    // above gave away is covered too. Rounding up then keeps `high` within reach of the top code.
    const int rangeCode = EncClamp(static_cast<long>(std::ceil((high + margin - min) * 65535.0f / 2)), 0, 65535);
    return {static_cast<uint16_t>(minCode), static_cast<uint16_t>(rangeCode)};
}

// Keeps each bone's neighbouring keys in one hemisphere.
std::vector<float> EncHemispheres(std::vector<float> keys, size_t bones)
{
    const size_t numKeys = bones ? keys.size() / (4 * bones) : 0;
    // Keys are handled in order because each is compared with its predecessor after that one may
    // have been negated. Key 0 keeps its sign and sets the hemisphere for the whole track.
    for (size_t k = 1; k < numKeys; ++k)
        for (size_t b = 0; b < bones; ++b) {
            // q and -q are the same rotation, so negating all four components changes nothing but
            // the size of the step. A needless sign flip would stretch the delta range and coarsen
            // every code of the bone.
            float* q = &keys[4 * (k * bones + b)];
            const float* p = &keys[4 * ((k - 1) * bones + b)];
            if (q[0] * p[0] + q[1] * p[1] + q[2] * p[2] + q[3] * p[3] < 0)
                for (int c = 0; c < 4; ++c) q[c] = -q[c];
        }
    return keys;
}

}  // namespace

// --- delta kinds ---------------------------------------------------------------------

uint32_t AnimBankWriter::AddDeltaChannel(uint16_t type, uint16_t checkSum, int quantBits,
                                         const std::vector<uint16_t>& positions, int numDofs,
                                         const std::vector<float>& values, const std::vector<uint16_t>& keyTimes)
{
    // The data block goes out first: dof count, width, a pad byte, one range record per dof, then
    // the packed step rows. The record that points to it follows. An incomplete last row in
    // `values` is dropped by the division.
    const int rows = numDofs ? static_cast<int>(values.size()) / numDofs : 0;
    // The highest code of the width. 0 also serves as the flag for widths without codes: ranges
    // become 0 and the step rows are left out.
    const int levels = quantBits == 16 ? 65535 : quantBits == 8 ? 255 : quantBits == 4 ? 15 : 0;
    RecordBytes data;
    data.Put(static_cast<uint16_t>(numDofs));
    data.Put(static_cast<uint8_t>(quantBits));
    // Fills the block's head to 4 bytes, so the range records start on a multiple of 4.
    data.Put(uint8_t(0));
    std::vector<DeltaCompressedData::DofInfo> infos(numDofs);
    for (int d = 0; d < numDofs; ++d) {
        const auto [low, high] = EncSpan(rows - 1, [&](int s) { return values[(s + 1) * numDofs + d] - values[s * numDofs + d]; });
        // One spare step at each end. A closed-loop step also has to make up the rounding error
        // left by the one before, so it can fall a little outside the span of the true
        // differences. With 4 bits and steps from 0 to 1.5 the margin is 0.1, the minimum -0.1 and
        // the step 1.7 / 15.
        const float margin = levels ? (high - low) / levels : 0;
        infos[d].mQuantMin = low - margin;
        infos[d].mQuantRange = levels ? (high - low + 2 * margin) / levels : 0;
        // The first row is kept as exact floats here, which is why only rows - 1 step rows follow.
        infos[d].mStartValue = rows ? values[d] : 0;
        data.Put(infos[d]);
    }
    if (levels) {
        std::vector<float> decoded(values.begin(), values.begin() + (rows ? numDofs : 0));
        for (int s = 0; s + 1 < rows; ++s) {
            // At 4 bits two dofs share a byte and an odd last dof takes one of its own: 3 dofs
            // need 2 bytes.
            std::vector<uint8_t> row(quantBits == 16 ? 2 * numDofs : quantBits == 8 ? numDofs : (numDofs + 1) / 2, 0);
            for (int d = 0; d < numDofs; ++d) {
                const auto& info = infos[d];
                // The step is taken from the decoded value, not from the previous true one. With
                // minimum 0 and step 0.1, the track 0, 0.14, 0.28 gets code 1 (decoded 0.1), then
                // needs 0.18 and gets code 2 (decoded 0.3). Coding the true differences would give
                // 1 twice and drift to 0.2.
                const float need = values[(s + 1) * numDofs + d] - decoded[d];
                // A dof that changes by the same amount each row has a range of 0. Code 0 then
                // avoids the division, and the minimum alone carries the exact step.
                const int code = info.mQuantRange > 0 ? EncRound((need - info.mQuantMin) / info.mQuantRange, 0, levels) : 0;
                decoded[d] += static_cast<float>(code) * info.mQuantRange + info.mQuantMin;
                // The two-byte copy takes the low half of the int, which relies on a little-endian
                // host. At 4 bits the even dof sits in the low half of the byte: codes 3 and 10
                // for dofs 0 and 1 make 0xA3.
                if (quantBits == 16) std::memcpy(&row[2 * d], &code, 2);
                else if (quantBits == 8) row[d] = static_cast<uint8_t>(code);
                else row[d / 2] |= static_cast<uint8_t>(code << (d & 1 ? 4 : 0));
            }
            data.PutBytes(row.data(), row.size());
        }
    }
    const uint32_t dataAt = Append(data.bytes.data(), data.Size());

    // Keyed kinds carry one more pointer word, which moves the row count from offset 8 to 12 and
    // the positions along with it. The order of the Put calls below is the record layout.
    const bool keyed = type == AnimTypeId::ANIM_KEYLERP || type == AnimTypeId::ANIM_KEYQUAT;
    RecordBytes record;
    record.Put(AnimMemoryMap{{type}, checkSum});
    // Pointer words go in as zero and are patched with PointTo once the record's own offset is
    // known.
    record.Put(uint32_t(0));  // mData
    if (keyed) record.Put(uint32_t(0));  // mKeyTimes
    record.Put(static_cast<uint16_t>(rows));
    record.PutBytes(positions.data(), positions.size() * 2);
    const uint32_t at = Append(record.bytes.data(), record.Size());
    PointTo(at + 4, dataAt);
    if (keyed && !keyTimes.empty()) PointTo(at + 8, Append(keyTimes.data(), keyTimes.size() * 2, 2));
    return at;
}

// --- binned floats -------------------------------------------------------------------

namespace {
// Appends everything after the header: one range record per entry, the bins, the constant
// positions and the constant values. `out` must already hold the header, since the alignment steps
// count from the start of the record.
template <int C>
void EncodeDeltaFloatBody(RecordBytes& out, int binPower, int entries, const std::vector<float>& keys,
                          const std::vector<uint16_t>& constPositions, const std::vector<float>& constValues)
{
    using Record = DeltaFloatRecord<C>;
    const int numKeys = entries ? static_cast<int>(keys.size()) / (entries * C) : 0;
    auto value = [&](int k, int b, int c) { return keys[(k * entries + b) * C + c]; };
    std::vector<typename Record::DofInfo> infos(entries);
    std::vector<DeltaMinRange<C>> ranges(entries);
    for (int b = 0; b < entries; ++b) {
        for (int c = 0; c < C; ++c) {
            const auto [low, high] = EncSpan(numKeys, [&](int k) { return value(k, b, c); });
            const float phys = high - low;
            infos[b].mPhysMin[c] = low;
            infos[b].mPhysRange[c] = phys;
            const auto [dlow, dhigh] = EncSpan(numKeys - 1, [&](int k) { return value(k + 1, b, c) - value(k, b, c); });
            // A constant track, or one with a single key, has no extent to divide by. Delta ranges
            // are stored as fractions of that extent, so this case needs fixed codes.
            if (phys > 0) {
                // Steps span at most twice the extent, so one of the 255 delta steps is about 2 *
                // phys / 255 at most. The margin thus leaves room for roughly a whole step at each
                // end.
                const float margin = 2 * phys / 255;
                // The stored minimum decodes as phys * (2 * code / 65535 - 1). For an extent of 10
                // and a lowest step of 0, the margin makes it 32510.5, floored to 32510, which
                // decodes to about -0.0786, just under the wanted -0.0784.
                const int qMin = EncClamp(static_cast<long>(std::floor(((dlow - margin) / phys + 1) * 65535 / 2)), 0, 65535);
                const float deltaMin = phys * (2 * qMin * 1.5259021893143654e-05f) - phys;
                const int qRange = EncClamp(static_cast<long>(std::ceil((dhigh + margin - deltaMin) / phys * 65535 / 2)), 0, 65535);
                infos[b].mQuantMin[c] = static_cast<uint16_t>(qMin);
                infos[b].mQuantRange[c] = static_cast<uint16_t>(qRange);
            } else {
                infos[b].mQuantMin[c] = 32768;  // deltas of about 0
                infos[b].mQuantRange[c] = 0;
            }
        }
        out.Put(infos[b]);
        // The codes below are chosen against these unpacked ranges rather than the exact floats,
        // so the encoder works with the same rounded limits that the stored codes give.
        Record::UnQuantizeRange(infos[b], ranges[b]);
    }
    const int perBin = 1 << binPower;
    const size_t binsStart = out.Size();
    std::vector<float> decoded(entries * C);
    // The last bin may be short: with 16 keys to a bin, 20 keys make one full bin and one of 4.
    for (int bin = 0; bin * perBin < numKeys; ++bin) {
        const int first = bin * perBin, last = std::min(numKeys, first + perBin);
        const size_t binStart = out.Size();
        // The first key of a bin is stored whole, 16 bits per component, and resets `decoded`. A
        // bin can therefore be decoded without the ones before it.
        for (int b = 0; b < entries; ++b)
            for (int c = 0; c < C; ++c) {
                const DeltaMinRange<C>& r = ranges[b];
                const int code = r.mPhysRange[c] > 0 ? EncRound((value(first, b, c) - r.mPhysMin[c]) / r.mPhysRange[c], 0, 65535) : 0;
                decoded[b * C + c] = code * r.mPhysRange[c] + r.mPhysMin[c];
                out.Put(static_cast<uint16_t>(code));
            }
        // The other keys take one byte per component, each a step from the decoded value of the
        // key before.
        for (int k = first + 1; k < last; ++k)
            for (int b = 0; b < entries; ++b)
                for (int c = 0; c < C; ++c) {
                    const DeltaMinRange<C>& r = ranges[b];
                    const float need = value(k, b, c) - decoded[b * C + c];
                    const int code = r.mDeltaRange[c] > 0 ? EncRound((need - r.mDeltaMin[c]) / r.mDeltaRange[c], 0, 255) : 0;
                    decoded[b * C + c] += code * r.mDeltaRange[c] + r.mDeltaMin[c];
                    out.Put(static_cast<uint8_t>(code));
                }
        // Every bin is padded here, the short last one included. The quaternion encoders differ:
        // they pad full bins only.
        out.bytes.resize(binStart + BinLayout::RoundEven(out.Size() - binStart), 0);
    }
    (void)binsStart;
    // The constant positions are 16-bit and the values after them 32-bit floats, so each block
    // gets its own alignment.
    out.AlignTo(2);
    out.PutBytes(constPositions.data(), constPositions.size() * 2);
    out.AlignTo(4);
    out.PutBytes(constValues.data(), constValues.size() * 4);
}
}  // namespace

// Writes the record, then the arrays it points to: positions at offset 4 and, if there are any,
// key times at offset 8. Any component count other than 1 is encoded as 3.
uint32_t AnimBankWriter::AddDeltaFloat(int components, uint16_t checkSum, int binPower,
                                       const std::vector<uint16_t>& positions, const std::vector<uint16_t>& times,
                                       const std::vector<float>& keys, const std::vector<uint16_t>& constPositions,
                                       const std::vector<float>& constValues)
{
    const int entries = static_cast<int>(positions.size());
    const uint16_t type = components == 1 ? AnimTypeId::ANIM_DELTAF1 : AnimTypeId::ANIM_DELTAF3;
    RecordBytes record;
    // The DeltaF1 header serves both kinds; only the type id and the body differ. The constant
    // count is held in one byte, so at most 255 constants fit.
    DeltaF1 head = {};
    head.mAnimTypeId.mId = type;
    head.mTargetCheckSum = checkSum;
    head.mNumFrames = static_cast<uint16_t>(entries ? keys.size() / (entries * components) : 0);
    head.mNumBones = static_cast<uint16_t>(entries);
    head.mBinLengthPower = static_cast<uint8_t>(binPower);
    head.mNumConstBones = static_cast<uint8_t>(constPositions.size());
    record.Put(head);
    if (components == 1) EncodeDeltaFloatBody<1>(record, binPower, entries, keys, constPositions, constValues);
    else EncodeDeltaFloatBody<3>(record, binPower, entries, keys, constPositions, constValues);
    const uint32_t at = Append(record.bytes.data(), record.Size());
    PointTo(at + 4, Append(positions.data(), positions.size() * 2, 2));
    if (!times.empty()) PointTo(at + 8, Append(times.data(), times.size() * 2, 2));
    return at;
}

// --- binned quaternions ----------------------------------------------------------------

namespace {
// The physical of a quaternion; `decoded` receives what the runtime reads.
void EncQPhysical(RecordBytes& out, bool fast, const float* q, float* decoded)
{
    uint8_t bytes[6];
    if (fast) {
        // Four 12-bit codes fill the 48 bits. x, y and z take the upper 12 bits of a word each,
        // and w is split over the low four bits of all three: a w code of 0xABC leaves A, B and C
        // there in turn.
        int codes[4];
        for (int c = 0; c < 4; ++c) codes[c] = EncRound((q[c] + 1) * 4095.0f / 2, 0, 4095);
        const uint16_t w0 = static_cast<uint16_t>(codes[0] << 4 | ((codes[3] >> 8) & 0xF));
        const uint16_t w1 = static_cast<uint16_t>(codes[1] << 4 | ((codes[3] >> 4) & 0xF));
        const uint16_t w2 = static_cast<uint16_t>(codes[2] << 4 | (codes[3] & 0xF));
        std::memcpy(bytes, &w0, 2), std::memcpy(bytes + 2, &w1, 2), std::memcpy(bytes + 4, &w2, 2);
        DeltaQFastPhysicalDecode(bytes, decoded);
    } else {
        // x gives up one bit for the sign of w, whose size is not stored. For x = 0 the code is
        // 16384, so the word is 0x8000 with a positive w and 0x8001 with a negative one.
        const uint16_t w0 = static_cast<uint16_t>(EncRound((q[0] + 1) * 32767.0f / 2, 0, 32767) << 1 | (q[3] < 0));
        const uint16_t w1 = static_cast<uint16_t>(EncRound((q[1] + 1) * 65535.0f / 2, 0, 65535));
        const uint16_t w2 = static_cast<uint16_t>(EncRound((q[2] + 1) * 65535.0f / 2, 0, 65535));
        std::memcpy(bytes, &w0, 2), std::memcpy(bytes + 2, &w1, 2), std::memcpy(bytes + 4, &w2, 2);
        DeltaQPhysicalDecode(bytes, decoded);
    }
    out.PutBytes(bytes, 6);
}
}  // namespace

// Each bin starts with whole quaternions of 6 bytes, followed by steps of 3 bytes per bone and
// key. After the bins come the constant bones' numbers and their quaternions. Bone numbers and key
// times are appended apart, behind the pointers at offsets 12 and 8.
uint32_t AnimBankWriter::AddDeltaQuat(bool fast, uint16_t checkSum, int binPower, const std::vector<uint8_t>& bones,
                                      const std::vector<uint16_t>& times, const std::vector<float>& rawKeys,
                                      const std::vector<uint8_t>& constBones, const std::vector<float>& constQuats)
{
    const int numBones = static_cast<int>(bones.size());
    const std::vector<float> keys = EncHemispheres(rawKeys, bones.size());
    const int numKeys = numBones ? static_cast<int>(keys.size()) / (4 * numBones) : 0;
    // The fast kind steps all four components. The other steps x, y and z and stores only a sign
    // for w.
    const int comps = fast ? 4 : 3;
    // The highest step code per component. The bits add up to 24 either way: 6 for each of four
    // components, or 7, 8 and 8 plus the sign of w, which leaves the fourth entry unused there.
    const float deltaLevels[4] = {fast ? 63.0f : 127.0f, fast ? 63.0f : 255.0f, fast ? 63.0f : 255.0f, 63.0f};
    auto value = [&](int k, int b, int c) { return keys[4 * (k * numBones + b) + c]; };

    RecordBytes record;
    DeltaQ head = {};
    head.mAnimTypeId.mId = fast ? AnimTypeId::ANIM_DELTAQFAST : AnimTypeId::ANIM_DELTAQ;
    head.mTargetCheckSum = checkSum;
    head.mNumKeys = static_cast<uint16_t>(numKeys);
    head.mNumBones = static_cast<uint8_t>(numBones);
    head.mNumConstBones = static_cast<uint8_t>(constBones.size());
    head.mBinLengthPower = static_cast<uint8_t>(binPower);
    // Exactly 18 bytes, because the range codes start right behind them. Put(head) would also
    // write any padding at the struct's end and shift all that follows.
    record.PutBytes(&head, 18);
    // Ranges: the open-loop steps, widened by a physical step and a delta step.
    std::vector<float> mins(4 * numBones), steps(4 * numBones);
    for (int b = 0; b < numBones; ++b) {
        uint16_t minCodes[4], rangeCodes[4];
        for (int c = 0; c < comps; ++c) {
            const auto [low, high] = EncSpan(numKeys - 1, [&](int k) { return value(k + 1, b, c) - value(k, b, c); });
            const float margin = (fast ? 2.0f / 4095 : 2.0f / 32767) + (high - low) / deltaLevels[c];
            const auto [minCode, rangeCode] = EncQuatRange(low, high, margin);
            minCodes[c] = minCode, rangeCodes[c] = rangeCode;
            mins[4 * b + c] = UnQuantizeQuatMin(minCode);
            // Steps come from the stored code, not from the wanted range. The factor is the float
            // nearest to 1/63; multiplying by it may round differently from a division by 63, so
            // the two forms are not interchangeable.
            steps[4 * b + c] = fast ? UnQuantizeQuatRange(rangeCode) * 0.01587301678955555f
                                    : UnQuantizeQuatRange(rangeCode) / deltaLevels[c];
        }
        // All minimum codes of a bone come before its range codes: 16 bytes per bone for the fast
        // kind, 12 for the other.
        record.PutBytes(minCodes, 2 * comps);
        record.PutBytes(rangeCodes, 2 * comps);
    }
    const int perBin = 1 << binPower;
    std::vector<float> decoded(4 * numBones);
    for (int bin = 0; bin * perBin < numKeys; ++bin) {
        const int first = bin * perBin, last = std::min(numKeys, first + perBin);
        const size_t binStart = record.Size();
        for (int b = 0; b < numBones; ++b) EncQPhysical(record, fast, &keys[4 * (first * numBones + b)], &decoded[4 * b]);
        for (int k = first + 1; k < last; ++k)
            for (int b = 0; b < numBones; ++b) {
                float* q = &decoded[4 * b];
                int codes[4] = {};
                for (int c = 0; c < comps; ++c) {
                    const float step = steps[4 * b + c];
                    codes[c] = step > 0 ? EncRound((value(k, b, c) - q[c] - mins[4 * b + c]) / step, 0,
                                                   static_cast<int>(deltaLevels[c]))
                                        : 0;
                    q[c] += codes[c] * step + mins[4 * b + c];
                }
                uint8_t delta[3];
                if (fast) {
                    // Each byte holds a 6-bit code above two bits of w, highest pair first: a w
                    // code of 45 (101101 in binary) is spread as 10, 11 and 01.
                    for (int c = 0; c < 3; ++c) delta[c] = static_cast<uint8_t>(codes[c] << 2 | ((codes[3] >> (4 - 2 * c)) & 3));
                } else {
                    // The sign comes from the key being coded. w is not accumulated but set anew
                    // by DeltaQRecoverW, which has to run after x, y and z have taken their step.
                    const int sign = value(k, b, 3) < 0;
                    delta[0] = static_cast<uint8_t>(codes[0] << 1 | sign), delta[1] = static_cast<uint8_t>(codes[1]);
                    delta[2] = static_cast<uint8_t>(codes[2]);
                    DeltaQRecoverW(sign, q);
                }
                record.PutBytes(delta, 3);
            }
        // Only full bins are padded. A short last bin ends where its data ends, and the constant
        // bone numbers follow at once. With 3 bones and 4 keys to a bin, a full bin is 18 + 27 =
        // 45 bytes, padded to 46, while a last bin of 2 keys stays at 27.
        if (last - first == perBin) record.bytes.resize(binStart + BinLayout::RoundEven(record.Size() - binStart), 0);
    }
    record.PutBytes(constBones.data(), constBones.size());
    // The constant bones' quaternions are made of 16-bit words, so an odd number of bone bytes
    // needs one byte of padding.
    record.AlignTo(2);
    for (size_t i = 0; i < constBones.size(); ++i) {
        float ignored[4];
        // The same 6-byte form as a bin's first key. `constQuats` must hold four floats for each
        // constant bone. No steps follow, so the decoded value is dropped.
        EncQPhysical(record, fast, &constQuats[4 * i], ignored);
    }
    const uint32_t at = Append(record.bytes.data(), record.Size());
    PointTo(at + 12, Append(bones.data(), bones.size(), 1));
    if (!times.empty()) PointTo(at + 8, Append(times.data(), times.size() * 2, 2));
    return at;
}

// Works like AddDeltaQuat with two components per bone: one byte each in a bin's first key, four
// bits each in the steps. The keys' signs are taken as given, with no hemisphere pass, so a flip
// between neighbouring keys widens the step range.
uint32_t AnimBankWriter::AddDeltaSingleQ(uint16_t checkSum, int binPower, const std::vector<SingleAxisBone>& bones,
                                         const std::vector<uint16_t>& times, const std::vector<float>& keys)
{
    const int numBones = static_cast<int>(bones.size());
    const int numKeys = numBones ? static_cast<int>(keys.size()) / (2 * numBones) : 0;
    auto value = [&](int k, int b, int c) { return keys[2 * (k * numBones + b) + c]; };
    RecordBytes record;
    DeltaSingleQ head = {};
    head.mAnimTypeId.mId = AnimTypeId::ANIM_DELTASINGLEQ;
    head.mTargetCheckSum = checkSum;
    head.mNumKeys = static_cast<uint16_t>(numKeys);
    head.mNumBones = static_cast<uint8_t>(numBones);
    head.mBinLengthPower = static_cast<uint8_t>(binPower);
    record.Put(head);
    constexpr float kPi = 3.1415927410125732f;
    std::vector<float> mins(2 * numBones), steps(2 * numBones);
    for (int b = 0; b < numBones; ++b) {
        DeltaSingleQMinRange range = {};
        // Maps -pi..pi onto 0..65535. An angle outside that span is clamped to its end, not
        // wrapped round.
        range.mConst0 = static_cast<uint16_t>(EncRound((bones[b].angle0 + kPi) / 9.587526437826455e-05f, 0, 65535));
        range.mConst1 = static_cast<uint16_t>(EncRound((bones[b].angle1 + kPi) / 9.587526437826455e-05f, 0, 65535));
        range.mIndex = bones[b].axis;
        for (int c = 0; c < 2; ++c) {
            const auto [low, high] = EncSpan(numKeys - 1, [&](int k) { return value(k + 1, b, c) - value(k, b, c); });
            // The margin is one step of the 8-bit first key plus one of the 15 delta steps, so
            // that closed-loop steps stay within the range.
            const auto [minCode, rangeCode] = EncQuatRange(low, high, 2.0f / 255 + (high - low) / 15);
            range.mMin[c] = minCode, range.mRange[c] = rangeCode;
            mins[2 * b + c] = UnQuantizeQuatMin(minCode);
            steps[2 * b + c] = UnQuantizeQuatRange(rangeCode) * 0.06666667014360428f;
        }
        record.Put(range);
    }
    const int perBin = 1 << binPower;
    std::vector<float> decoded(2 * numBones);
    for (int bin = 0; bin * perBin < numKeys; ++bin) {
        const int first = bin * perBin, last = std::min(numKeys, first + perBin);
        const size_t binStart = record.Size();
        for (int b = 0; b < numBones; ++b)
            for (int c = 0; c < 2; ++c) {
                // -1..1 is spread over 0..255, so 0 has no exact code: it becomes 128 and decodes
                // to about 0.0039. The steps after it start from that value and work the error
                // off.
                const int code = EncRound((value(first, b, c) + 1) * 255.0f / 2, 0, 255);
                decoded[2 * b + c] = code * 0.007843137718737125f - 1;
                record.Put(static_cast<uint8_t>(code));
            }
        for (int k = first + 1; k < last; ++k)
            for (int b = 0; b < numBones; ++b) {
                int codes[2];
                for (int c = 0; c < 2; ++c) {
                    const float step = steps[2 * b + c];
                    codes[c] = step > 0 ? EncRound((value(k, b, c) - decoded[2 * b + c] - mins[2 * b + c]) / step, 0, 15) : 0;
                    decoded[2 * b + c] += codes[c] * step + mins[2 * b + c];
                }
                // The axis component takes the upper four bits and w the lower: codes 5 and 9 make
                // 0x59.
                record.Put(static_cast<uint8_t>(codes[0] << 4 | codes[1]));
            }
        if (last - first == perBin) record.bytes.resize(binStart + BinLayout::RoundEven(record.Size() - binStart), 0);
    }
    const uint32_t at = Append(record.bytes.data(), record.Size());
    std::vector<uint8_t> boneNumbers;
    for (const SingleAxisBone& bone : bones) boneNumbers.push_back(bone.bone);
    PointTo(at + 12, Append(boneNumbers.data(), boneNumbers.size(), 1));
    if (!times.empty()) PointTo(at + 8, Append(times.data(), times.size() * 2, 2));
    return at;
}

// --- stateless --------------------------------------------------------------------------

namespace {
// Packs a float into 16 bits: its sign, the low 7 bits of the exponent and the top 8 of the
// mantissa. The exponent's highest bit is dropped, so the value must lie strictly between -2 and
// 2, as quaternion components do. 1.0 (0x3F800000) becomes 0x7F00 and -0.5 becomes 0xFE00.
uint16_t EncStatelessComponent(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return static_cast<uint16_t>(((bits >> 16) & 0x8000) | ((bits >> 15) & 0x7FFF));  // truncated
}
}  // namespace

// The body holds the rest of the header, the scales, the 16-bit keys and the constant values.
// AddInBankRecord puts the function object and the first four header bytes before it; the offsets
// patched afterwards count from the record it returns.
uint32_t AnimBankWriter::AddStatelessF3(uint16_t checkSum, int fps, const std::vector<uint16_t>& times,
                                        const std::vector<uint16_t>& positions, const std::vector<float>& keys,
                                        const std::vector<uint16_t>& constPositions,
                                        const std::vector<float>& constValues)
{
    const int entries = static_cast<int>(positions.size());
    const int numKeys = entries ? static_cast<int>(keys.size()) / (3 * entries) : 0;
    StatelessF3 head = {};
    head.mNumKeys = static_cast<uint16_t>(numKeys);
    head.mNumBones = static_cast<uint8_t>(entries);
    head.mNumConstBones = static_cast<uint8_t>(constPositions.size());
    RecordBytes body;  // from the header's end
    // Skips the type id and checksum, which AddInBankRecord writes from its own arguments. They
    // are left unset in `head`.
    body.PutBytes(reinterpret_cast<const uint8_t*>(&head) + 4, sizeof(head) - 4);
    std::vector<StatelessF3::DofInfo> infos(entries);
    for (int b = 0; b < entries; ++b) {
        for (int c = 0; c < 3; ++c) {
            const auto [low, high] = EncSpan(numKeys, [&](int k) { return keys[3 * (k * entries + b) + c]; });
            // The scale follows the largest magnitude, so zero stays exactly zero and the extreme
            // uses the full code: a track from -2 to 1 gets 2 / 32767, and -2 is stored as -32767.
            // An all-zero track takes scale 1 to avoid dividing by zero.
            const float largest = std::max(std::fabs(low), std::fabs(high));
            infos[b].mScale[c] = largest > 0 ? largest / 32767 : 1;
        }
        body.Put(infos[b]);
    }
    for (int k = 0; k < numKeys; ++k)
        for (int b = 0; b < entries; ++b)
            for (int c = 0; c < 3; ++c)
                body.Put(static_cast<int16_t>(EncRound(keys[3 * (k * entries + b) + c] / infos[b].mScale[c], -32767, 32767)));
    body.AlignTo(4);  // the record and its header start on a multiple of 4
    body.PutBytes(constValues.data(), constValues.size() * 4);
    const uint32_t at = AddInBankRecord(AnimTypeId::ANIM_STATELESSF3, checkSum, 24, body.bytes);
    // One array serves both kinds of entry: animated positions first, then the constant ones, in
    // the order of their values at the end of the body.
    std::vector<uint16_t> all(positions);
    all.insert(all.end(), constPositions.begin(), constPositions.end());
    PointTo(at + 12, Append(all.data(), all.size() * 2, 2));
    if (!times.empty()) PointTo(at + 8, Append(times.data(), times.size() * 2, 2));
    if (fps >= 0) {
        const int32_t count = 1;
        // The count and the attribute must be neighbours, as the pointer covers both; nothing may
        // be appended between them. An fps of 0 still writes a block.
        const uint32_t block = Append(&count, 4);
        const Attribute attribute = {FPS, 1, static_cast<uint32_t>(fps)};
        Append(&attribute, sizeof(attribute));
        PointTo(at + 4, block);
    }
    return at;
}

// Every component goes through EncStatelessComponent, with no scales and no hemisphere pass. The
// bone list holds animated bones first, then the constant ones.
uint32_t AnimBankWriter::AddStatelessQ(uint16_t checkSum, int fps, const std::vector<uint16_t>& times,
                                       const std::vector<uint8_t>& bones, const std::vector<float>& keys,
                                       const std::vector<uint8_t>& constBones, const std::vector<float>& constQuats,
                                       uint32_t companion)
{
    const int numBones = static_cast<int>(bones.size());
    StatelessQ head = {};
    head.mNumKeys = static_cast<uint16_t>(numBones ? keys.size() / (4 * numBones) : 0);
    head.mNumBones = static_cast<uint8_t>(numBones);
    head.mNumConstBones = static_cast<uint8_t>(constBones.size());
    RecordBytes body;
    body.PutBytes(reinterpret_cast<const uint8_t*>(&head) + 4, sizeof(head) - 4);
    // The constants follow the keys directly. `keys` must hold whole keys of 4 * numBones floats:
    // leftover values would be written but not counted in the header, and the constants would
    // shift.
    for (float v : keys) body.Put(EncStatelessComponent(v));
    for (float v : constQuats) body.Put(EncStatelessComponent(v));
    const uint32_t at = AddInBankRecord(AnimTypeId::ANIM_STATELESSQ, checkSum, 24, body.bytes);
    std::vector<uint8_t> all(bones);
    all.insert(all.end(), constBones.begin(), constBones.end());
    PointTo(at + 12, Append(all.data(), all.size(), 1));
    if (!times.empty()) PointTo(at + 8, Append(times.data(), times.size() * 2, 2));
    if (companion != kNoRecord) PointTo(at + 16, companion);
    if (fps >= 0) {
        const int32_t count = 1;
        const uint32_t block = Append(&count, 4);
        const Attribute attribute = {FPS, 1, static_cast<uint32_t>(fps)};
        Append(&attribute, sizeof(attribute));
        PointTo(at + 4, block);
    }
    return at;
}

// --- state, events, phase ------------------------------------------------------------------

uint32_t AnimBankWriter::AddRawState(uint16_t checkSum, uint16_t numFrames, const std::vector<StateField>& fields,
                                     const std::vector<StateKey>& keys)
{
    // Packs one key's fields as the runtime unpacks them: sub-byte fields
    // from a byte's most significant bits down, wider ones whole.
    auto pack = [&](const StateKey& key) {
        std::vector<uint8_t> bytes;
        int bit = 0;
        for (size_t f = 0; f < fields.size(); ++f) {
            // Code 0 is one bit, 3 a byte and 5 a 32-bit word.
            const int width = 1 << fields[f].widthCode;
            // Missing values count as 0, so a key's packed size depends on the fields alone. The
            // record stores one size for all keys and needs this.
            const uint32_t value = f < key.values.size() ? key.values[f] : 0;
            if (width < 8) {
                if (bit + width > 8) bit = 0;  // a layout the bank check refuses; kept in bounds
                if (bit == 0) bytes.push_back(0);
                // `bit` moves past the field first, so 8 - bit is the shift that puts it right
                // below the fields before it. A 1-bit field of 1 followed by a 2-bit field of 2
                // gives 0x80, then 0xC0.
                bit += width;
                bytes.back() |= static_cast<uint8_t>((value & ((1u << width) - 1)) << (8 - bit));
                if (bit == 8) bit = 0;
            } else {
                const auto* p = reinterpret_cast<const uint8_t*>(&value);
                bytes.insert(bytes.end(), p, p + std::min(width / 8, 4));
            }
        }
        return bytes;
    };
    const size_t packed = keys.empty() ? 0 : pack(keys[0]).size();
    RecordBytes record;
    record.Put(AnimMemoryMap{{AnimTypeId::ANIM_RAWSTATE}, checkSum});
    record.Put(numFrames);
    record.Put(static_cast<uint16_t>(keys.size()));
    record.Put(static_cast<uint8_t>(fields.size()));
    // The size of one key: its 4-byte time and the packed fields. It has to fit in a byte.
    record.Put(static_cast<uint8_t>(4 + packed));
    // Three bits of width code, two of size less one, then 11 bits for the offset. Sizes 1 to 4
    // can be stored: code 3, size 4 and offset 8 give 0x7808.
    for (const StateField& field : fields)
        record.Put(static_cast<uint16_t>(field.widthCode << 13 | ((field.destSize - 1) & 3) << 11 | field.destOffset));
    // Aligns the first key only. Later keys follow without padding, so with a packed size of 1 the
    // second time starts 5 bytes after the first.
    record.AlignTo(4);
    for (const StateKey& key : keys) {
        record.Put(key.time);
        const std::vector<uint8_t> bytes = pack(key);
        record.PutBytes(bytes.data(), bytes.size());
    }
    return Append(record.bytes.data(), record.Size());
}

uint32_t AnimBankWriter::AddRawEvents(uint16_t checkSum, const std::vector<Event>& events)
{
    RecordBytes record;
    record.Put(AnimMemoryMap{{AnimTypeId::ANIM_RAWEVENT}, checkSum});
    record.Put(static_cast<int32_t>(events.size()));
    // Events go in as they lie in memory and in the order given; they are not sorted by time here.
    record.PutBytes(events.data(), events.size() * sizeof(Event));
    return Append(record.bytes.data(), record.Size());
}

// Start values and bit counts of all kinds are pooled in two parallel arrays, pointed to at
// offsets 4 and 8. Each kind stores its parameter count and the index of its first parameter:
// kinds with 2 and 3 parameters start at 0 and 2.
uint32_t AnimBankWriter::AddTrelDictionary(const std::vector<TrelKind>& kinds)
{
    std::vector<int32_t> starts;
    std::vector<uint8_t> widths;
    RecordBytes dict;
    dict.Put(static_cast<int32_t>(kinds.size()));
    dict.Put(uint32_t(0)), dict.Put(uint32_t(0));
    for (const TrelKind& kind : kinds) {
        const TrelMetaData meta = {kind.eventId, static_cast<uint16_t>(kind.params.size()), kind.interfaceCRC,
                                   static_cast<int>(starts.size())};
        dict.Put(meta);
        for (const auto& [start, bits] : kind.params) starts.push_back(start), widths.push_back(bits);
    }
    const uint32_t at = Append(dict.bytes.data(), dict.Size());
    PointTo(at + 4, Append(starts.data(), starts.size() * 4));
    PointTo(at + 8, Append(widths.data(), widths.size(), 1));
    return at;
}

// The stream stores neither start values nor widths, so `kinds` must be the list the dictionary
// was built from, and each event's kind must be an index into it.
uint32_t AnimBankWriter::AddTrelEvents(uint16_t checkSum, uint32_t dictionary, const std::vector<TrelKind>& kinds,
                                       const std::vector<TrelKey>& events)
{
    std::vector<uint16_t> index;
    std::vector<uint8_t> stream;
    RecordBytes record;
    record.Put(AnimMemoryMap{{AnimTypeId::ANIM_TRELEVENT}, checkSum});
    record.Put(static_cast<int32_t>(events.size()));
    record.Put(uint32_t(0)), record.Put(uint32_t(0)), record.Put(uint32_t(0));
    for (size_t i = 0; i < events.size(); ++i) {
        const TrelKey& event = events[i];
        // The event's own number is its place in the offset array, which gets one entry per event
        // in the same order.
        const TrelEvent stored = {event.kind, static_cast<uint16_t>(i), event.time};
        record.Put(stored);
        // Parameters less their start values, least significant bits first.
        index.push_back(static_cast<uint16_t>(stream.size()));
        uint32_t bit = 0;
        const size_t base = stream.size();
        for (size_t p = 0; p < kinds[event.kind].params.size(); ++p) {
            const auto [start, bits] = kinds[event.kind].params[p];
            // A missing parameter takes the start value and is stored as 0. With start 10 and 4
            // bits, 13 is stored as 3, and the next parameter goes on at bit 4 of the same byte.
            const uint32_t value = static_cast<uint32_t>((p < event.params.size() ? event.params[p] : start) - start);
            for (int k = 0; k < bits; ++k, ++bit) {
                if (base + bit / 8 >= stream.size()) stream.push_back(0);
                // Shifting a 32-bit value by 32 or more is undefined, so bits beyond the 32nd are
                // written as 0.
                const uint32_t set = k < 32 ? (value >> k) & 1 : 0;
                stream[base + bit / 8] |= static_cast<uint8_t>(set << (bit % 8));
            }
        }
    }
    const uint32_t at = Append(record.bytes.data(), record.Size());
    PointTo(at + 8, dictionary);
    PointTo(at + 12, Append(index.data(), index.size() * 2, 2));
    PointTo(at + 16, Append(stream.data(), stream.size(), 1));
    return at;
}

uint32_t AnimBankWriter::AddPhase(uint16_t checkSum, uint16_t numFrames, uint16_t startTime, uint8_t flag,
                                  const std::vector<uint8_t>& cycles, const std::vector<float>& anglesDegrees)
{
    RecordBytes record;
    PhaseChan head = {};
    head.mAnimTypeId.mId = AnimTypeId::ANIM_PHASE;
    head.mTargetCheckSum = checkSum;
    head.mNumFrames = numFrames;
    head.mStartTime = startTime;
    head.mFlag = flag;
    head.mNumCycles = static_cast<uint8_t>(cycles.size());
    record.Put(head);
    record.PutBytes(cycles.data(), cycles.size());
    // At least two cycle bytes are kept, zero-filled, so the samples never start sooner than two
    // bytes after the header.
    record.bytes.resize(sizeof(head) + std::max<size_t>(cycles.size(), 2), 0);
    // The header works out the sample count itself, so its frame count and flag have to be set
    // before this call.
    std::vector<uint8_t> samples(head.NumSamples(), 0);
    // Surplus angles are ignored, and samples without an angle stay 0, the code of -180 degrees. 0
    // degrees becomes 128 and 180 becomes 255; angles beyond that are clamped, not wrapped, so 190
    // is stored as 255.
    for (size_t i = 0; i < samples.size() && i < anglesDegrees.size(); ++i)
        samples[i] = static_cast<uint8_t>(EncRound((anglesDegrees[i] + 180) * 255 / 360, 0, 255));
    record.PutBytes(samples.data(), samples.size());
    return Append(record.bytes.data(), record.Size());
}
