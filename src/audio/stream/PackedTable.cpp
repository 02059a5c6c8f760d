// Packed-table reading.
#include "audio/stream/PackedTable.h"

namespace qv { namespace audio { namespace core {

// Decodes rows of integers whose columns take turns on one shared byte cursor. UnpackNextRow asks
// each column for a value, and a column reads a run header only when its last run is used up.
// Values are running sums, so rows can only be read forwards from Init.
int32_t Unpack0::UnpackInt32(const uint8_t* p, int32_t* value)
{
    uint32_t m;
    uint32_t s;
    int32_t used;
    const uint8_t b0 = p[0];
    if (b0 < kPackedTwoByteLead) {
        m = b0 >> 1;
        s = b0 & 1;
        used = 1;
    } else if (b0 < kPackedThreeByteLead) {
        // The bases join the ranges without overlap: one byte ends at 95 (0xBF >> 1), C0 00 gives
        // 96, and EF FF gives 6239, just below the three-byte base.
        m = ((uint32_t(b0 & 0x3F) << 8 | p[1]) >> 1) + kPackedTwoByteBase;
        s = p[1] & 1;
        used = 2;
    } else if (b0 < kPackedFourByteLead) {
        m = ((uint32_t(b0 & 0x0F) << 16 | uint32_t(p[1]) << 8 | p[2]) >> 1) + kPackedThreeByteBase;
        s = p[2] & 1;
        used = 3;
    } else if (b0 < kPackedFiveByteLead) {
        const uint32_t w = uint32_t(b0) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        m = ((w & 0x03FFFFFFu) >> 1) + kPackedFourByteBase;
        s = p[3] & 1;
        used = 4;
    } else {
        // This form holds a plain 32-bit word with no sign bit: five FF bytes give -1.
        m = uint32_t(p[1]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 8 | p[4];
        s = 0;
        used = 5;
    }
    // -m - 1 in unsigned arithmetic: no signed overflow for any m.
    *value = static_cast<int32_t>(s ? ~m : m);
    return used;
}

int32_t PackedColumnReader::ReadSymbol()
{
    int32_t v;
    mpTable->mpPackedTableData += Unpack0::UnpackInt32(mpTable->mpPackedTableData, &v);
    return v;
}

void PackedColumnReader::ReadRunInfo()
{
    const int32_t n = ReadSymbol();
    mIsLikeRun = n >= 0;
    // A like-run repeats one value n + 1 times; a literal run has 1 - n values.
    mRunLengthRemaining = static_cast<int32_t>(mIsLikeRun ? uint32_t(n) + 1 : 1u - uint32_t(n));
    // A like-run has one delta, added here once: n = 3 yields four equal values. For n = -2,
    // GetNextValue reads three deltas instead.
    if (mIsLikeRun) mPrevSymbol = static_cast<int32_t>(uint32_t(mPrevSymbol) + uint32_t(ReadSymbol()));
}

int32_t PackedColumnReader::GetNextValue()
{
    if (mRunLengthRemaining <= 0) ReadRunInfo();
    if (!mIsLikeRun) mPrevSymbol = static_cast<int32_t>(uint32_t(mPrevSymbol) + uint32_t(ReadSymbol()));
    --mRunLengthRemaining;
    return mPrevSymbol;
}

void PackedTableReader::Init(int columns, const uint8_t* data)
{
    mpPackedTableData = data;
    for (int i = 0; i < columns && i < kColumns; ++i) {
        mColumn[i] = PackedColumnReader();
        mColumn[i].mpTable = this;
    }
}

void PackedTableReader::UnpackNextRow(int32_t* out)
{
    // The column order is part of the format, since each read moves the cursor for the next
    // column.
    for (int i = 0; i < kColumns; ++i) out[i] = mColumn[i].GetNextValue();
}

}}}  // namespace qv::audio::core
