// Packed tables: columns of delta- and run-length-coded variable-length
// integers, read row by row from one byte stream shared by the columns.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

struct Unpack0 {
    // One integer of one to five bytes; the bytes used.
    static int32_t UnpackInt32(const uint8_t* p, int32_t* value);
};

// First bytes and magnitude bases of the multi-byte integer forms.
constexpr uint8_t kPackedTwoByteLead = 0xC0, kPackedThreeByteLead = 0xF0, kPackedFourByteLead = 0xFC,
                  kPackedFiveByteLead = 0xFF;
constexpr int32_t kPackedTwoByteBase = 96, kPackedThreeByteBase = 6240, kPackedFourByteBase = 399456;

class PackedTableReader;

class PackedColumnReader {
public:
    int32_t GetNextValue();
    void ReadRunInfo();
    int32_t ReadSymbol();

    PackedTableReader* mpTable = nullptr;
    int32_t mPrevSymbol = 0;
    int32_t mRunLengthRemaining = 0;
    bool mIsLikeRun = false;
};

class PackedTableReader {
public:
    static constexpr int kColumns = 4;

    PackedTableReader() = default;
    void Init(int columns, const uint8_t* data);
    void UnpackNextRow(int32_t* out);

    const uint8_t* mpPackedTableData = nullptr;
    PackedColumnReader mColumn[kColumns];
};

}}}  // namespace qv::audio::core
